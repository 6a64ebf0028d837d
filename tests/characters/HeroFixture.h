#pragma once
// The hero on the build's install tree, flown by a scripted player, with a Director that keeps
// the letters it gets: what the hero's tests share.
#include "characters/Camera.h"
#include "characters/Tolvek.h"
#include "framework/objects/HandlerFlags.h"
#include "framework/objects/InitializeClassIDs.h"
#include "framework/states/CharacterStates.h"
#include "framework/states/IntentState.h"
#include "framework/states/MotiveState.h"
#include "framework/time/FrameTiming.h"
#include "render/models/FullModel.h"
#include "testkit/standins/HeroStandIns.h"
#include "testkit/standins/StandIn.h"
#include "testkit/worlds/HeroWorld.h"
#include "world/groups/LevelClasses.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

struct HeroFixture : testing::Test {
    static void SetUpTestSuite() {
        static const bool registered = (InitializeClassIDs(), true);
        (void)registered;
        // The classes the hero recognises, before any table of cases names them.
        RegisterHeroStandInClasses();
    }

    Tolvek& Start(const HeroWorldOptions& options, std::vector<InputStep> track = {}) {
        world = std::make_unique<HeroWorld>(TVEK_GAME_DIR, options, std::move(track));
        frameMs = options.frameMs;
        director = NewDirectorStandIn();
        hero = &world->AddHero(Position(0.0f, 100.0f, 0.0f), Orientation());
        return *hero;
    }
    // Flying at once, in the living room.
    Tolvek& Flying(std::vector<InputStep> track = {}, int frameMs = 33) {
        HeroWorldOptions o;
        o.level = 3;
        o.frameMs = frameMs;
        return Start(o, std::move(track));
    }
    void Ticks(int n) {
        for (int i = 0; i < n; ++i)
            world->Tick();
    }
    // As a letter or a bump would: from a global handler.
    template <class Call>
    void FromMail(Call call) {
        hero->States()->SetHandlerContext(MAIL_HANDLER_FLAG);
        call();
        hero->States()->SetHandlerContext(0);
    }
    // Puts the hero in the intent (one of the hero's own), as its letters and bumps will; the
    // hero reads it as its intent from the next tick on.
    void SetIntent(std::int32_t intent) {
        static const IntentState states[7] = {
            IntentState(0, 0.0f), IntentState(1, 0.0f), IntentState(2, 0.0f),
            IntentState(3, 0.0f), IntentState(4, 0.0f), IntentState(5, 0.0f),
            IntentState(6, 0.0f),
        };
        FromMail([&] { hero->States()->ZapIntent(states[intent]); });
    }
    std::int32_t Action() const { return hero->States()->GetAction().type; }
    std::int32_t Intent() const { return hero->States()->GetIntent().type; }

    std::unique_ptr<HeroWorld> world;
    DirectorStandIn* director = nullptr;
    Tolvek* hero = nullptr;
    int frameMs = 33;
};
