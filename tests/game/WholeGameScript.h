#pragma once
// The whole game as a player plays it, as a test script for the real program (TVEK_SCRIPT) on a
// scratch install tree: a new game "abc" from the logo and the title, on the easy handicap, then
// each level from its movie and its map, played by the rules (the level scripts, levelN.txt,
// flying the hero through the stand-in joystick), its score screen, its high scores and the save;
// after the attic its last movie, the scores, the whole game's high scores, the credits and the
// way back to the prolog, where the game is paused, the Extras item read and the game quit. For
// the end-to-end test and the whole game's benchmark.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace whole_game {

// Turns a level may take (at 20 ms a frame, ten minutes).
inline const std::string LEVEL_TURNS = "30000";

struct RunKind {
    bool movies;   // the stand-in movies, each skipped with a key once it plays
    bool windowed; // in a 640x480 window on SDL's offscreen driver, a screenshot in each level
                   // at the first cue of its script
};

// A movie plays from the first turn of its state; a key then skips it.
inline std::string SkipMovie(const RunKind& kind) {
    return kind.movies ? "state 3\nwait 5\nkey space\n" : "";
}

// From a level's end (its score screen, or after the attic its last movie) to the next level's
// movie (or, after the attic, the prolog).
inline std::string LevelEndScript(const RunKind& kind, int level) {
    std::string script;
    // The level is played to its end, however long it takes; after the attic its last movie.
    if (level == 7 && kind.movies)
        script += "state 3 " + LEVEL_TURNS + "\nwait 5\nkey space\nstate 7\n";
    else
        script += "state 7 " + LEVEL_TURNS + "\n";
    script += "wait 3\nkey c\nstate 8\nwait 3\nkey c\n";
    if (level == 7) {
        script += "state 9\nwait 3\nkey c\n";
        if (kind.movies) script += "state 3\nwait 5\nkey space\nwait 5\nkey space\n"; // credits
    }
    return script;
}

// The next level (or, after the attic, the prolog again) until its play; there the game is
// paused, the Extras item read, and the game quit.
inline std::string QuitInPlayScript(const RunKind& kind) {
    return SkipMovie(kind) +
           "state 1\nwait 3\nkey escape\nstate 2\nitem 40111\nmenu 40093\nwait 3\nkey enter\n";
}

// The first `levels` levels won (eight: the whole game, with its ending; fewer ends the run in the
// play of the next level), their scripts in levelScripts; windowed, a screenshot of each level
// in shots.
inline std::string GameScript(const RunKind& kind, int levels,
                              const std::filesystem::path& levelScripts,
                              const std::filesystem::path& shots = {}) {
    std::string script = SkipMovie(kind); // the logo
    // "Nouveau", the name, then Jouer from the second row of buttons.
    script += "state 14\nbutton 0\nwait 3\ntype abc\nkey enter\nwait 3\n";
    // The easy handicap, which the level scripts are played on.
    script += "button 4\nwait 3\ncontrol 1052\nwait 2\ncontrol 1\nwait 5\n";
    if (kind.windowed) {
        // The screen settings: a window, large and high resolution.
        script +=
            "button 5\nwait 3\ncontrol 1010\nwait 2\ncontrol 1019\nwait 2\ncontrol 1\nwait 10\n";
    }
    script += "button 7\n";
    for (int level = 0; level < levels; ++level) {
        const std::string name = "level" + std::to_string(level);
        script +=
            SkipMovie(kind) + "state 1\nplay " + (levelScripts / (name + ".txt")).string() + "\n";
        // The shot is taken at the script's cue, where the hero faces the level's characters.
        if (kind.windowed)
            script += "cue 1 " + LEVEL_TURNS + "\nscreenshot " +
                      (shots / (name + ".png")).string() + "\n";
        script += LevelEndScript(kind, level);
    }
    return script + QuitInPlayScript(kind);
}

// A scratch install tree in root (which exists): the game tree's folders read through links, an
// Exe folder of its own and a registry naming it.
inline void MakeScratchTree(const std::filesystem::path& root,
                            const std::filesystem::path& gameDir) {
    for (const char* folder : {"Data", "Control", "Assets", "Video", "help"})
        std::filesystem::create_directory_symlink(gameDir / folder, root / folder);
    std::filesystem::create_directory(root / "Exe");
    std::ofstream(root / "registry")
        << "[SOFTWARE\\Corvane, Inc.\\Tolvek Bug\\Directory]\nExe=" << (root / "Exe").string()
        << "\n[SOFTWARE\\Corvane, Inc.\\Tolvek Bug\\INSTALL OPTIONS]\n1=1\n2=1\n";
}

// The environment a run of the script in root/script adds, traced, on a fixed seed and frame
// time of 20 ms.
inline std::vector<std::string> RunEnvironment(const std::filesystem::path& root,
                                               const RunKind& kind) {
    std::vector<std::string> set = {"TVEK_REGISTRY=" + (root / "registry").string(),
                                    "TVEK_SCRIPT=" + (root / "script").string(), "TVEK_TRACE=1",
                                    "TVEK_SEED=7", "TVEK_FRAME_MS=20"};
    if (kind.windowed) set.push_back("SDL_VIDEODRIVER=offscreen");
    return set;
}

} // namespace whole_game
