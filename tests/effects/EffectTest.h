#pragma once
// The fixture of the effects' tests: the world of their tvek-sim scenarios (EffectWorld), opened
// in the build's install tree's Exe with a fixed seed, and the measure every lifetime test takes.
#include "framework/objects/InitializeClassIDs.h"
#include "framework/objects/Smart.h"
#include "platform/clock/Clock.h"
#include "tools/tvek-sim/EffectWorld.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

inline const std::string FATAL = "Fatal error in Tolvek Bugs: ";

class EffectTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        static const bool registered = [] {
            InitializeClassIDs();
            RegisterEffectWorldClasses();
            return true;
        }();
        (void)registered;
        before = std::filesystem::current_path();
        std::filesystem::current_path(std::filesystem::path(TVEK_GAME_DIR) / "Exe");
    }
    static void TearDownTestSuite() { std::filesystem::current_path(before); }
    void TearDown() override { world.reset(); }

    // Frames of frameMs after the world's first.
    void Open(int frameMs = FRAME_MS, bool furnished = false, unsigned seed = 1) {
        platform::Srand(seed);
        world = std::make_unique<EffectWorld>(frameMs, furnished);
    }

    // Ticks until the thing is gone and returns its age, in ms, on the clock its last frame's
    // handlers saw; -1 when it outlives `limit` seconds. A state of D seconds that ends a thing
    // gives an age above D by at most one frame.
    int AgeAtDeletion(Thing* thing, float limit = 10.0f) {
        const Smart<Thing> alive(thing);
        const int born = thing->Created().Milliseconds();
        while (alive.IsValid()) {
            const int clock = EffectWorld::Now();
            if (clock - born > static_cast<int>(limit * 1000.0f)) return -1;
            world->Tick();
            if (!alive.IsValid()) return clock - born;
        }
        return -1;
    }

    static constexpr int FRAME_MS = 10;
    std::unique_ptr<EffectWorld> world;
    static inline std::filesystem::path before;
};
