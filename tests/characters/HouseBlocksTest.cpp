// The house characters' blocks as the build's install tree has them: values that play and can be
// won. Triggers that fire, a Vudade that punches free from where the hero's punch reaches him,
// Nid's advice spots inside the pipes and apart from each other.
#include "HouseTest.h"

#include "characters/Dad.h"
#include "characters/Davur.h"
#include "characters/Nid.h"

#include <cmath>

namespace {

// The pipes' room (NidWalls): 1400 long (x), 180 high, 260 deep, its floor centre at the origin.
constexpr float PIPES_HALF_LENGTH = 700.0f;
constexpr float PIPES_HEIGHT = 180.0f;
constexpr float PIPES_HALF_DEPTH = 130.0f;

using HouseBlocksTest = HouseTest;

TEST_F(HouseBlocksTest, TriggersFireAndCountsAreWhole) {
    Open();
    const struct {
        const char* what;
        float period;
        int count;
    } triggers[] = {
        {"Davur's throw 1", davurParameters.throwPeriod1, davurParameters.throwCount1},
        {"Davur's throw 2", davurParameters.throwPeriod2, davurParameters.throwCount2},
        {"Davur's throw 3", davurParameters.throwPeriod3, davurParameters.throwCount3},
        {"Vudade's help", vudadeParameters.helpPeriod, 1},
        {"Vudade's shuffle", vudadeParameters.shufflePeriod, 1},
        {"Dad's mortar", dadParameters.mortarPeriod, 3},
        {"Dad's snore", dadParameters.snorePeriod, 1},
        {"Dad's talk", dadParameters.talkPeriod, 1},
    };
    for (const auto& t : triggers) {
        SCOPED_TRACE(t.what);
        EXPECT_GT(t.period, 0.0f);
        EXPECT_GE(t.count, 1);
    }
    EXPECT_GT(davurParameters.cryingSeconds, 0.0f);
    EXPECT_GT(davurParameters.pingSeconds, 0.0f);
    EXPECT_GT(davurParameters.turnSpeed, 0.0f);
    EXPECT_GT(davurParameters.mass, 0.0f);
    for (const float speed :
         {davurParameters.throwSpeed1, davurParameters.throwSpeed2, davurParameters.throwSpeed3})
        EXPECT_GT(speed, 0.0f);
}

// Freed by a few punches from where the hero's punch finds him (inside his doable sphere) and
// outside the close range; enough health for several gassings.
TEST_F(HouseBlocksTest, VudadeCanBePunchedFree) {
    Open();
    const VudadeParameters& v = vudadeParameters;
    EXPECT_GE(v.punchesToFree, 1);
    EXPECT_LE(v.punchesToFree, 5);
    EXPECT_LT(v.punchCloseRange, v.doMeRadius);
    EXPECT_GT(v.healthMax, v.gasDamage);
    EXPECT_GE(v.gasDamage, 1);
    EXPECT_GT(v.helpRange, v.doMeRadius);
}

// Each spot inside the pipes, and no two within twice the advice range of each other (each is
// advised on its own).
TEST_F(HouseBlocksTest, NidsSpotsLieInsideThePipesApart) {
    Open();
    const NidParameters& n = nidParameters;
    EXPECT_GT(n.adviceRange, 0.0f);
    for (int i = 0; i < NID_ADVICE_SPOTS; ++i) {
        SCOPED_TRACE(i);
        const Position& p = n.adviceSpots[i];
        EXPECT_LT(std::fabs(p.x), PIPES_HALF_LENGTH);
        EXPECT_GT(p.y, 0.0f);
        EXPECT_LT(p.y, PIPES_HEIGHT);
        EXPECT_LT(std::fabs(p.z), PIPES_HALF_DEPTH);
        for (int j = 0; j < i; ++j)
            EXPECT_GT((p - n.adviceSpots[j]).Length(), 2.0f * n.adviceRange) << "spot " << j;
    }
}

} // namespace
