#pragma once
// The fixture of the spitters' tests: the bucky bugs' world (with its stand-ins of the Director,
// the hero and the grubs) with the attack spitters' classes and blocks.
#include "BuckyTest.h"

#include "robobugs/AttackSpitter.h"

class SpitterTest : public BuckyTest {
protected:
    static void SetUpTestSuite() {
        BuckyTest::SetUpTestSuite();
        RegisterAttackSpitterClasses();
    }

    void Open(int frameMs = FRAME_MS, bool furnished = false, unsigned seed = 1) {
        BuckyTest::Open(frameMs, furnished, seed);
        LoadAttackSpitterParameters();
    }

    static constexpr SpitterKind MEMBERS[3] = {SpitterKind::EASY, SpitterKind::INTERMEDIATE,
                                               SpitterKind::HARD};
    static const char* NameOf(SpitterKind kind) {
        return kind == SpitterKind::EASY           ? "Easy"
               : kind == SpitterKind::INTERMEDIATE ? "Intermediate"
                                                   : "Hard";
    }
};
