#pragma once
// The head-up display and the spoken hints. ShowCounters draws the hero's lives, zings and zaps,
// each an icon over one digit (9 for 9 or more), into the window's head-up surfaces 3, 4 and 5;
// with no hero in the current scene (or no scene) it clears the three surfaces. GiveAudioHint
// speaks, in the first level only, the next of its five hints unless the last one still plays,
// and moves on to the next either way, so a hint skipped is not given later in its turn; the
// index runs on through the first level's replays. A hint started in the frame counts as
// playing only once the sound tick has started it.
//
// The program makes the one Communicator after GameControl and deletes it before; the Director
// asks it for counters and hints, the main loop for counters after a level is built and after a
// screen-mode change.
#include "framework/sound/SoundHandle.h"

#include <cstdint>

class Thing;
class WindowImage;

class Communicator {
public:
    static constexpr int HINTS = 5;
    // Surfaces of the lives, zings and zaps.
    static constexpr int LIVES_SURFACE = 3;

    Communicator() = default;
    ~Communicator() = default;
    Communicator(const Communicator&) = delete;
    Communicator& operator=(const Communicator&) = delete;

    void ShowCounters();
    // gameScene 0 to 7 (only 0 speaks); any other value is fatal.
    void GiveAudioHint(std::int32_t gameScene);

    std::int32_t HintIndex() const { return hintIndex; }
    // The pictures it draws: a digit 0 to 9, the icons of lives, zings and zaps (0 to 2).
    static WindowImage& Digit(int digit);
    static WindowImage& Icon(int counter);
    const SoundHandle& HintHandle() const { return hintHandle; }

private:
    std::int32_t hintIndex = 0;
    SoundHandle hintHandle;
};

extern Communicator* gCommunicator;

// What the display reads of the hero, filled in by the hero's class at its start-up step; while
// it is empty the counters read 0.
struct HeroCounters {
    std::int32_t lives = 0;
    std::int32_t zings = 0;
    std::int32_t zaps = 0;
};
using HeroCountersCall = HeroCounters (*)(Thing& hero);
HeroCountersCall& TheHeroCounters();
