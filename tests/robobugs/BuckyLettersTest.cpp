// The bucky bugs' letters: who bursts, with what, who is counted, who is dazed.
#include "BuckyTest.h"

#include "effects/BigShrapnel.h"
#include "effects/Buzz.h"
#include "effects/Explosion.h"
#include "effects/PesticideCloud.h"
#include "effects/Shrapnel.h"
#include "effects/Zing.h"

namespace {

using BuckyLettersTest = BuckyTest;

const Position HOME(0.0f, 50.0f, 0.0f);

TEST_F(BuckyLettersTest, Smoke) {
    Open();
    for (BuckyKind kind : KINDS) {
        BuckyBug* bug = NewBuckyBug(kind, HOME, Orientation(NORTH), NULLVECTOR);
        Smart<Thing> alive(bug);
        world->Tick();
        EXPECT_TRUE(alive.IsValid());
        EXPECT_GE(MotiveOf(bug), 0);
    }
}

} // namespace
