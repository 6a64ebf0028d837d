#pragma once
// What the hero's scenarios and tests run in: a scratch Exe folder beside the Data, Control and
// Assets of an install tree (so that nothing is written into the tree), the game's window on
// SDL's dummy driver with a sound card that mixes on demand, the groups the hero loads with those
// of the effects it leaves (a poof of sparkles, a static ball), the shell's objects the hero reads
// (game control at a level, a game record, the settings with a handicap, the player's input from a
// scripted track), the frame timing at a fixed frame time, and a scene with the hero's camera. Each
// tick renders the frame's samples, so sounds end on the game clock. Everything goes again, in the
// reverse order, when it ends.
#include "hooks/InputTrack.h"
#include "testkit/worlds/ScratchFolder.h"
#include "testkit/worlds/ShellObjects.h"

#include "framework/math/Orientation.h"

#include <filesystem>
#include <memory>
#include <vector>

class Camera;
class Scene;
class Tolvek;
struct RoomKind;

enum class Handicap { EASY, MEDIUM, HARD };

struct HeroWorldOptions {
    int frameMs = 33;
    int level = 0;
    Handicap handicap = Handicap::EASY;
    // The game record's lives, zings and zaps for the level.
    int lives = 0;
    int zings = 0;
    int zaps = 0;
    // The level's room and one piece of each of its furniture classes.
    bool room = false;
};

class HeroWorld {
public:
    // The tree's Data, Control and Assets are used in place.
    HeroWorld(const std::filesystem::path& tree, const HeroWorldOptions& options,
              std::vector<InputStep> track = {});
    ~HeroWorld();
    HeroWorld(const HeroWorld&) = delete;
    HeroWorld& operator=(const HeroWorld&) = delete;

    Tolvek& AddHero(const Position& where, const Orientation& facing);
    Camera& TheCamera() { return *camera; }
    InputTrack& Track() { return track; }
    // One simulation tick, then the frame's sound.
    void Tick();

private:
    std::filesystem::path before;
    ScratchFolder scratch; // gone after the destructor went back to `before`
    InputTrack track;
    ShellObjects shell;
    std::vector<int> groups;
    std::unique_ptr<Scene> scene;
    Camera* camera = nullptr;
    int frameMs;
};
