#pragma once
// The fixture of the bucky bugs' tests: the area weapons' world with the bucky bugs' classes and
// blocks and the stand-ins of the Director, the mouse traps and Vudade.
#include "../effects/WeaponTest.h"

#include "framework/states/CharacterStates.h"
#include "robobugs/BuckyBug.h"
#include "testkit/standins/BuckyStandIns.h"
#include "testkit/worlds/WorldClasses.h"

class BuckyTest : public WeaponTest {
protected:
    static void SetUpTestSuite() {
        WeaponTest::SetUpTestSuite();
        RegisterBuckyWorldClasses();
    }

    void Open(int frameMs = FRAME_MS, bool furnished = false, unsigned seed = 1) {
        WeaponTest::Open(frameMs, furnished, seed);
        LoadBuckyBugParameters();
    }

    // A letter posted between ticks is due at the clock it was posted at, and read by the first
    // pass whose clock has gone past it: the second tick's.
    void Deliver() {
        world->Tick();
        world->Tick();
    }
    template <class T>
    static int InScene() {
        return T::Instances().CountInScene();
    }

    static std::int32_t MotiveOf(Thing* bug) { return bug->States()->GetMotive().type; }
    static std::int32_t IntentOf(Thing* bug) { return bug->States()->GetIntent().type; }
    static std::int32_t ActionOf(Thing* bug) { return bug->States()->GetAction().type; }
    static Thing* IntentTarget(Thing* bug) {
        const Smart<Thing>& t = bug->States()->GetIntent().args.thing;
        return t.IsValid() ? t.Get() : nullptr;
    }
    static Thing* MotiveTarget(Thing* bug) {
        const Smart<Thing>& t = bug->States()->GetMotive().args.thing;
        return t.IsValid() ? t.Get() : nullptr;
    }

    static constexpr BuckyKind KINDS[3] = {BuckyKind::EASY, BuckyKind::INTERMEDIATE,
                                           BuckyKind::HARD};
    static const char* NameOf(BuckyKind kind) {
        return kind == BuckyKind::EASY ? "Easy" : kind == BuckyKind::INTERMEDIATE ? "Intermediate"
                                                                                   : "Hard";
    }
};
