#pragma once
// The hidden cheat menus and the programmers' debug commands. Three menus exist only with their
// command-line switches: the player's cheats at menu position 5 (one life, one bomb, one shield,
// one salt spit), the level cheats at position 6 (destroy all enemies, open all levels) and the
// programmers' menu at position 7 (hero cheats, level goals, enemies, rendering switches, traces).
//
// The commands keep no state. Almost all of them mail a numbered letter, from no sender, with an
// empty argument record and no delay, to the newest receiver of a class in the current scene, or
// to every member of a class list (a nested scan of that list); the receiver's mail handler gives
// the letter its meaning. Without a current scene, or without a live receiver, a command does
// nothing. A scan that finds a dead member, and a receiver that cannot be reached, are fatal with
// the three-word Smart messages ("Attempt to convert deleted Smart<", "AllVillians", ">").
//
// The three switches (keyframe animation, texture animation, collisions) stay flipped until
// flipped again; nothing saves them. The traces walk the things of the scene and print nothing.
#include <cstdint>

// Menu positions 5 and 6 (40188 to 40193), run by the window procedure without pausing. False
// for an identifier that is not theirs, which then does nothing.
bool RunPlayerCheat(std::uint32_t id);

// The programmers' menu, run between the menu's pause and resume. Fatal "unrecognized cheatkey in
// ProcessCheatKey" for an identifier that is not on it.
void ProcessCheatKey(std::uint32_t id);

// W with the programmer switch: a box "TOLVEK IS AT: [ x, y, z ]" titled "Message from Tolvek
// Bugs", over the desktop surface; the game goes on once it is closed. Nothing without a current
// scene or a live hero.
void ShowHeroPosition();

// What "Option 2" tallies of the Retained Mode objects alive; it shows none of it.
struct RetainedModeCounts {
    int meshes = 0;
    int materials = 0;
    int devices = 0;
    int frames = 0;
    int textures = 0;
    int others = 0; // lights
    bool operator==(const RetainedModeCounts&) const = default;
};
RetainedModeCounts CountRetainedModeObjects();
