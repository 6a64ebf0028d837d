#pragma once
// What `tvek-sim play` runs a level in: the game's own start of play (its classes and blocks) and
// its own build of the level, in a scratch Exe folder beside the Data, Control and Assets of an
// install tree, on SDL's dummy driver with a sound card that mixes on demand, the shell's objects
// a level reads (game control at the level, a game record, the settings on the easy handicap,
// the player's input from the stand-in joystick), and the frame timing at a fixed frame time.
// Each tick renders the frame's samples, so sounds end on the game clock. Everything goes again,
// in the reverse order, when it ends.
#include "shell/InputTrack.h"

#include <filesystem>
#include <memory>
#include <vector>

class DataDisplay;
class GameControl;
class GameInfo;
class GameSettings;
class UserInput;
namespace platform {
class Menu;
}

class PlayWorld {
public:
    // The tree's Data, Control and Assets are used in place.
    PlayWorld(const std::filesystem::path& tree, int level, int frameMs);
    ~PlayWorld();
    PlayWorld(const PlayWorld&) = delete;
    PlayWorld& operator=(const PlayWorld&) = delete;

    InputTrack& Track() { return track; }
    // One frame of the level, then the frame's sound.
    void Tick();

private:
    std::filesystem::path before;
    std::filesystem::path scratch;
    InputTrack track;
    std::unique_ptr<DataDisplay> display;
    std::unique_ptr<platform::Menu> menu;
    std::unique_ptr<UserInput> input;
    std::unique_ptr<GameSettings> settings;
    std::unique_ptr<GameInfo> record;
    std::unique_ptr<GameControl> control;
    int frameMs;
};

// `tvek-sim play` (RunPlayScenario in Scenario.h): the level played by the script, from the
// install tree's Exe; each letter the Director reads, each wave and the outcome printed with the
// game time. The verdict is 0 when the level is won, else 3 with a line naming the level, the
// game time and the reason (the failed step, the loss); 2 for a script that cannot be read.
