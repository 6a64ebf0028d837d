#pragma once
// The fixture of the zapper's tests: the area weapons' world with the zapper's block, the
// Director's stand-in and the stand-ins of the nid's door, the matchbox, Voziriza and Roriro.
#include "../effects/WeaponTest.h"

#include "framework/objects/HandlerFlags.h"
#include "framework/states/CharacterStates.h"
#include "robobugs/Zapper.h"
#include "testkit/standins/BuckyStandIns.h"
#include "testkit/standins/ZapperStandIns.h"
#include "testkit/worlds/WorldClasses.h"

#include <functional>

class ZapperTest : public WeaponTest {
protected:
    static void SetUpTestSuite() {
        WeaponTest::SetUpTestSuite();
        RegisterZapperWorldClasses();
    }

    void Open(int frameMs = FRAME_MS, bool furnished = false) {
        WeaponTest::Open(frameMs, furnished);
        LoadZapperParameters();
    }

    static const ZapperParameters& P() { return zapperParameters; }

    // A letter posted between ticks is read by the second tick after it.
    void Deliver() {
        world->Tick();
        world->Tick();
    }
    // The Director's letter 8: an idle zapper chooses its task.
    void Free(Zapper* zapper) { zapper->SendMail(nullptr, 8, StateArgs(), 0.0f); }

    // Ticks until the condition holds, for at most the seconds; whether it came to hold.
    bool TickUntil(const std::function<bool()>& done, float seconds) {
        const int until = EffectWorld::Now() + static_cast<int>(seconds * 1000.0f);
        while (!done()) {
            if (EffectWorld::Now() > until) return false;
            world->Tick();
        }
        return true;
    }

    // Starts a motive as a global handler does.
    static void StartMotive(Thing* zapper, std::int32_t motive, Thing* on = nullptr) {
        CharacterStates& states = *zapper->States();
        states.SetHandlerContext(MAIL_HANDLER_FLAG);
        states.ZapMotive(Zapper::MotiveOf(motive), on ? StateArgs(Smart<Thing>(on)) : StateArgs());
        states.SetHandlerContext(0);
    }

    static std::int32_t MotiveOf(Thing* t) { return t->States()->GetMotive().type; }
    static std::int32_t IntentOf(Thing* t) { return t->States()->GetIntent().type; }
    static std::int32_t ActionOf(Thing* t) { return t->States()->GetAction().type; }
    static Thing* MotiveTarget(Thing* t) {
        const Smart<Thing>& s = t->States()->GetMotive().args.thing;
        return s.IsValid() ? s.Get() : nullptr;
    }
    static Thing* IntentTarget(Thing* t) {
        const Smart<Thing>& s = t->States()->GetIntent().args.thing;
        return s.IsValid() ? s.Get() : nullptr;
    }
    template <class T>
    static int InScene() {
        return T::Instances().CountInScene();
    }
};
