#pragma once
// The fixture of the effects' tests: the test kit's effects world (EffectWorld), opened
// in the build's install tree's Exe with a fixed seed, and the measure every lifetime test takes.
#include "framework/objects/InitializeClassIDs.h"
#include "framework/objects/Smart.h"
#include "platform/clock/Clock.h"
#include "testkit/worlds/EffectWorld.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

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
        world.reset();
        platform::Srand(seed);
        world = std::make_unique<EffectWorld>(frameMs, furnished);
    }

    // Ticks until the things are gone and returns their ages, in ms, on the clock their last
    // frame's handlers saw; -1 for one that outlives `limit` seconds. A state of D seconds that
    // ends a thing gives an age above D by at most one frame.
    std::vector<int> AgesAtDeletion(const std::vector<Thing*>& things, float limit = 10.0f) {
        std::vector<Smart<Thing>> alive(things.begin(), things.end());
        std::vector<int> born, ages(things.size(), -1);
        for (Thing* thing : things)
            born.push_back(thing->Created().Milliseconds());
        const int until = EffectWorld::Now() + static_cast<int>(limit * 1000.0f);
        for (std::size_t left = things.size(); left > 0 && EffectWorld::Now() <= until;) {
            const int clock = EffectWorld::Now();
            world->Tick();
            for (std::size_t i = 0; i < things.size(); ++i)
                if (ages[i] < 0 && !alive[i].IsValid()) {
                    ages[i] = clock - born[i];
                    --left;
                }
        }
        return ages;
    }
    int AgeAtDeletion(Thing* thing, float limit = 10.0f) {
        return AgesAtDeletion({thing}, limit)[0];
    }

    static constexpr int FRAME_MS = 10;
    std::unique_ptr<EffectWorld> world;
    static inline std::filesystem::path before;
};
