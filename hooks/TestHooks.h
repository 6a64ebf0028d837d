#pragma once
// Hooks that let a test drive the real program without a person. Each is an environment variable;
// unset (or empty), it changes nothing. TVEK_SCRIPT, TVEK_SEED and TVEK_FRAME_MS are read here and
// nowhere else, once, as the program starts (TheTestHookVariables); the platform's own are read by
// the module each names.
//
// TVEK_SCRIPT=FILE  a script of input, one step a line ('#' starts a comment), run one step a turn
//                   of the main loop or of any modal loop (dialogs, message boxes, menus), after
//                   the messages the step before posted have been handled:
//     key NAME          a key pressed and released: enter, escape, space, tab, backspace, f1 to
//                       f12, a letter or a digit (these three also type their character between
//                       the press and the release, as the keyboard does)
//     type TEXT         the characters typed (the rest of the line)
//     click X Y [B]     a button pressed and released at a point of the picture: the left one,
//                       or B "right" or "middle"
//     button ID         a click on the middle of push button ID (the title screen's)
//     control ID        a click on the middle of control ID of the open dialog
//     menu ID           the menu bar's item ID chosen as a player chooses it, one move a turn:
//                       its bar entry pressed (F10 while the bar is hidden), the popups on the
//                       way pointed at, the item clicked (during play the press pauses the game
//                       and the menu opens a turn later). An item that is absent, greyed (or in a
//                       greyed menu) or out of reach (a dialog or a box open, the window
//                       minimised, the menu not open within 100 turns) ends the program as below,
//                       naming the item
//     menubar           a press on the menu bar's first entry
//     item ID           "item ID enabled", "item ID greyed" or "item ID absent" in the trace
//                       (" ticked" after the first two when it bears a check mark): the menu bar's
//                       item ID as the player would find it (greyed in a greyed menu too)
//     close             the window's close box
//     minimize          the window minimised
//     move X Y          the window moved, its top-left corner to X Y on the desktop, as a person
//                       drags it
//     activate 0|1      the application switched away from (0) or back to (1)
//     wait N            N turns
//     mark TEXT         "mark TEXT" in the trace (benchmarks time the turns between two marks),
//                       then "presents N ms", the processor time the window's presents have
//                       taken so far
//     shot FILE         what the window shows now, at its size, menus and dialogs included, as a
//                       binary PPM file
//     picture FILE      the game's picture alone, at the display's size, as a binary PPM
//     screenshot FILE   the same picture as a PNG (8-bit RGB), as tvek-display --screenshot
//                       writes it; a file that cannot be written ends the program as below
//     state N [T]       waits until the game state is N; after T turns (3000 unless given) the
//                       program ends with a line on standard error and exit code 3
//     play FILE         from this turn the hero of the level being played, or of the next one to
//                       be played, is flown by the level script FILE (hooks/LevelScript.h)
//                       through a stand-in joystick, until that level ends; then the player's
//                       own input is back. The step does not wait (a `state N` after it does). A
//                       script that cannot be read, one of its steps that fails, or the level
//                       lost ends the program with a line on standard error naming the level and
//                       the game time, and exit code 3
//     lose FILE         the same for a level the script is to lose: the level lost (by any of
//                       its losses) gives the player's input back, and the level won ends the
//                       program as a miss does above
//     cue N [T]         waits until the level script of the running `play` or `lose` step has
//                       passed its N-th `cue` (from 1); after T turns (3000 unless given) the
//                       program ends with a line on standard error and exit code 3, as it does
//                       at once when no level script is playing
//   A line the hook does not understand ends the program the same way before the game starts.
//   The fatal box, drawn in the window while a script runs, is closed by the script at once, as a
//   person would close it, whatever the script's next step: the game then ends with code 1.
// TVEK_SEED=N       the random generator's seed, in place of the clock's milliseconds.
// TVEK_FRAME_MS=N   a fixed frame time of N ms: every frame of play advances the game by N ms and
//                   no turn waits for the clock (program/PlayLevel.h); the sounds are mixed on the
//                   game's own time, a frame of play mixing N ms, rather than pulled by the sound
//                   device (program/GameMain.cpp), so a sound ends in the same frame at any pace.
// The platform's, read by its modules:
// TVEK_TRACE=1      a trace on standard error (platform/trace): the game states the main loop
//                   enters, the movies it starts, the sounds, the files written, the exit code.
// TVEK_REGISTRY=FILE the registry file in place of the user's (platform/registry).
// TVEK_CDROM_ROOTS=DIR[:DIR...] the CD-ROM drives' roots in place of the mounted discs
//                   (platform/drives).
// TVEK_FONT_DIR=DIR a folder searched first for the fonts (platform/surfaces).
// TVEK_LOCK_DIR=DIR the folder of the mark by which the launcher knows the game runs
//                   (platform/process).
#include <cstdint>
#include <optional>
#include <string>

// TVEK_SCRIPT, TVEK_SEED and TVEK_FRAME_MS as the program found them.
struct TestHookVariables {
    // The script's path; empty without one.
    std::string script;
    // The seed (a decimal, as strtoul reads it).
    std::optional<std::uint32_t> seed;
    // The frame time in ms (a decimal, as strtol reads it).
    std::optional<std::int32_t> frameMs;
};
// Read on the first call; the same ever after.
const TestHookVariables& TheTestHookVariables();

// Reads the script (before the game starts) and hooks it into the modal loops.
void InstallTestHooks();
// One step of the script, if one is due; the main loop calls it once a turn.
void RunTestScriptTurn();
// TVEK_SEED, else the clock.
std::uint32_t RandomSeed();

// The steps' way into the program, which fills it at start-up; an empty slot stops the script at
// its step.
struct TestHookCalls {
    // Reads the level script and has it fly the hero: "" when it was read, else the fault.
    std::string (*playLevelScript)(const std::string& file) = nullptr;
    // The same for `lose`: the script is to lose its level.
    std::string (*loseLevelScript)(const std::string& file) = nullptr;
    // The cues the level script of the running step has passed; -1 when none is playing.
    int (*levelScriptCues)() = nullptr;
};
TestHookCalls& TheTestHookCalls();
// Ends the program as a step that fails does: "tvek: test script: WHY" on standard error, exit
// code 3.
[[noreturn]] void StopTestScript(const std::string& why);
