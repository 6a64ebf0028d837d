#pragma once
// A real level, built as the game builds it, for `tvek-sim build`, the builders' tests and their
// benchmark: a scratch Exe folder beside an install tree's Data and Control (nothing is written
// into the tree) and a ControlFiles folder whose files are the tree's unless the options replace
// some; the game's window (640x480, 16 bits) on SDL's dummy driver unless the options name
// another, with a sound card that mixes on demand; the shell's objects the level reads (a game
// record, the settings on the easy handicap, GameControl at the level's play step, the player's
// input from a scripted track, silent unless given steps); every class the builders make with its
// blocks, the base data groups loaded as at start-up.
//
// Build() is the play state's first turn, the game's own BuildLevel: a new scene on the base
// request counts, RequestScene, SyncGameData, BuildScene (no Communicator). The level's first
// tick (the Director's start) runs only when Tick is called. Everything goes again, in the
// reverse order, when it ends.
#include "hooks/InputTrack.h"
#include "testkit/worlds/ScratchFolder.h"
#include "testkit/worlds/ShellObjects.h"

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class GameControl;

struct LevelWorldOptions {
    int level = 0;
    int frameMs = 33;
    // SDL's video driver for the window: "offscreen" gives it a framebuffer that each frame is
    // presented into, as a window on a display has (the benchmark's present).
    std::string videoDriver = "dummy";
    // Control files put in place of the tree's: the name without ".txt" ("sc_garage") and the
    // text.
    std::vector<std::pair<std::string, std::string>> controlFiles;
};

class LevelWorld {
public:
    LevelWorld(const std::filesystem::path& tree, const LevelWorldOptions& options,
               std::vector<InputStep> track = {});
    ~LevelWorld();
    LevelWorld(const LevelWorld&) = delete;
    LevelWorld& operator=(const LevelWorld&) = delete;

    // Builds the level in a new scene (the old one, if any, goes first).
    void Build();
    // The scene deleted and the level's data freed: back to the base groups alone.
    void Clear();
    // One simulation tick, then the frame's sound.
    void Tick();

    GameControl& Control() { return *shell.control; }
    InputTrack& Track() { return track; }

private:
    std::filesystem::path before;
    ScratchFolder scratch; // gone after the destructor went back to `before`
    InputTrack track;
    ShellObjects shell;
    int frameMs;
};
