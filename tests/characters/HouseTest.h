#pragma once
// The fixture of the house characters' tests: the area weapons' world with the bucky bugs'
// classes and blocks, the house characters' blocks, a hero stand-in (a Tolvek) and the Director
// stand-in that keeps its letters.
#include "../effects/WeaponTest.h"

#include "characters/Vudade.h"
#include "framework/objects/HandlerFlags.h"
#include "framework/states/CharacterStates.h"
#include "robobugs/BuckyBug.h"
#include "testkit/standins/BuckyStandIns.h"
#include "testkit/worlds/HouseWorld.h"

#include <functional>

class HouseTest : public WeaponTest {
protected:
    static void SetUpTestSuite() {
        WeaponTest::SetUpTestSuite();
        RegisterHouseWorldClasses();
    }

    void Open(int frameMs = FRAME_MS, bool furnished = false, unsigned seed = 1) {
        WeaponTest::Open(frameMs, furnished, seed);
        LoadHouseWorldParameters();
        world->ClearSounds();
    }

    // A letter posted between ticks is read by the second tick's pass.
    void Deliver() {
        world->Tick();
        world->Tick();
    }
    void Mail(Thing* to, std::int32_t code, Thing* from = nullptr,
              const StateArgs& args = StateArgs()) {
        to->SendMail(from, code, args, 0.0f);
        Deliver();
    }
    // Ticks until the condition holds; false when it still does not after the seconds.
    bool TickUntil(const std::function<bool()>& done, float seconds) {
        const int until = EffectWorld::Now() + static_cast<int>(seconds * 1000.0f);
        while (!done()) {
            if (EffectWorld::Now() > until) return false;
            world->Tick();
        }
        return true;
    }
    // Ticks until the thing is silent (at most 5 s).
    void UntilSilent(Thing* t) {
        EXPECT_TRUE(TickUntil([&] { return !t->IsSoundPlaying(); }, 5.0f));
    }

    static std::int32_t MotiveOf(const Thing* t) { return t->States()->GetMotive().type; }
    static std::int32_t IntentOf(const Thing* t) { return t->States()->GetIntent().type; }
    static std::int32_t ActionOf(const Thing* t) { return t->States()->GetAction().type; }
    static bool HasIntent(const Thing* t) { return t->States()->GetIntent().IsSet(); }
    // The names of the sounds started since the last ClearSounds, in order.
    std::vector<std::string> SoundNames() const {
        std::vector<std::string> names;
        for (const auto& s : world->Sounds())
            names.push_back(EffectWorld::NameOf(s.sound));
        return names;
    }
};
