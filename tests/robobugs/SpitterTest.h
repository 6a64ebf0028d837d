#pragma once
// The fixture of the spitters' tests: the bucky bugs' world (with its stand-ins of the Director,
// the hero and the grubs) with the attack and stat spitters' classes and blocks, and a stand-in
// match.
#include "BuckyTest.h"

#include "robobugs/AttackSpitter.h"
#include "robobugs/StatSpitter.h"
#include "testkit/standins/SpitterStandIns.h"
#include "testkit/worlds/WorldClasses.h"

class SpitterTest : public BuckyTest {
protected:
    static void SetUpTestSuite() {
        BuckyTest::SetUpTestSuite();
        RegisterSpitterWorldClasses();
    }

    void Open(int frameMs = FRAME_MS, bool furnished = false, unsigned seed = 1) {
        BuckyTest::Open(frameMs, furnished, seed);
        LoadAttackSpitterParameters();
        LoadStatSpitterParameters();
    }

    static constexpr SpitterKind MEMBERS[3] = {SpitterKind::EASY, SpitterKind::INTERMEDIATE,
                                               SpitterKind::HARD};
    static constexpr TurretKind TURRETS[3] = {TurretKind::EASY, TurretKind::INTERMEDIATE,
                                              TurretKind::HARD};
    static const char* NameOf(TurretKind kind) { return NameOf(static_cast<SpitterKind>(kind)); }
    static const char* NameOf(SpitterKind kind) {
        return kind == SpitterKind::EASY           ? "Easy"
               : kind == SpitterKind::INTERMEDIATE ? "Intermediate"
                                                   : "Hard";
    }
};
