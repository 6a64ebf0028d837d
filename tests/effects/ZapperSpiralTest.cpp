// The attic's spiral: the zappers' points, the turns and the shrinking.
#include "WeaponTest.h"

#include "effects/ZapperSpiral.h"

#include <cmath>

namespace {

using ZapperSpiralTest = WeaponTest;

const Position CENTRE(0.0f, 80.0f, 0.0f);

// The angle of a point about the centre, on the ground, 0 to 2 pi; the point must lie on the
// circle.
float AngleOf(const ZapperSpiral& spiral, std::uint16_t n) {
    Position p;
    spiral.PointAt(n, p);
    const Vector d = p - CENTRE;
    EXPECT_EQ(d.y, 0.0f);
    EXPECT_NEAR(d.Length(), spiral.Radius(), 1e-3f);
    const float angle = std::atan2(d.x, d.z);
    return angle < 0.0f ? angle + TWO_PI : angle;
}

float Apart(float a, float b) {
    const float d = std::fabs(a - b);
    return std::min(d, TWO_PI - d);
}

// Three zappers stand 120 degrees apart, from before the first turn on; the turn after one of
// them dies spaces the two left 180 degrees apart.
TEST_F(ZapperSpiralTest, TheZappersStandEvenlySpacedAndCloseUpAfterADeath) {
    Open();
    std::vector<ZapperStandIn*> zappers;
    for (int i = 0; i < 3; ++i)
        zappers.push_back(NewZapperStandIn("zapper", CENTRE + EAST * (50.0f + i)));
    auto* spiral = new ZapperSpiral(CENTRE);
    EXPECT_EQ(spiral->Radius(), spiralParameters.startRadius);
    for (int turn = 0; turn < 2; ++turn) {
        const float a0 = AngleOf(*spiral, 0), a1 = AngleOf(*spiral, 1), a2 = AngleOf(*spiral, 2);
        EXPECT_NEAR(Apart(a0, a1), TWO_PI / 3.0f, 1e-4f);
        EXPECT_NEAR(Apart(a1, a2), TWO_PI / 3.0f, 1e-4f);
        EXPECT_NEAR(Apart(a0, a2), TWO_PI / 3.0f, 1e-4f);
        if (turn == 0) TickFor(1.05f);
    }
    EXPECT_NEAR(spiral->Phase(), spiralParameters.phaseStep, 1e-5f);
    EXPECT_NEAR(spiral->Radius(), spiralParameters.startRadius - spiralParameters.radiusStep,
                1e-4f);
    delete zappers[1];
    // Until the next turn the spacing stays.
    EXPECT_NEAR(spiral->Step(), TWO_PI / 3.0f, 1e-6f);
    TickFor(1.0f);
    EXPECT_NEAR(spiral->Step(), TWO_PI / 2.0f, 1e-6f);
    EXPECT_NEAR(Apart(AngleOf(*spiral, 0), AngleOf(*spiral, 1)), TWO_PI / 2.0f, 1e-4f);
    // An index beyond the zappers is still on the circle.
    AngleOf(*spiral, 7);
    AngleOf(*spiral, 65535);
}

// Before the first turn the spacing follows the zappers there are (one point at least).
TEST_F(ZapperSpiralTest, BeforeTheFirstTurnTheSpacingFollowsTheZappersThereAre) {
    Open();
    auto* spiral = new ZapperSpiral(CENTRE);
    EXPECT_NEAR(spiral->Step(), TWO_PI, 1e-6f);
    auto* a = NewZapperStandIn("a", CENTRE);
    NewZapperStandIn("b", CENTRE);
    EXPECT_NEAR(spiral->Step(), TWO_PI / 2.0f, 1e-6f);
    delete a;
    EXPECT_NEAR(spiral->Step(), TWO_PI, 1e-6f);
}

// The circle shrinks once a second, to 0 and never below; a phase reaching 2 pi exactly starts
// again at 0. Without zappers a turn keeps the last spacing.
TEST_F(ZapperSpiralTest, TheRadiusStopsAtZeroAndThePhaseStartsAgainAtTwoPi) {
    Open();
    const SpiralParameters kept = spiralParameters;
    spiralParameters.phaseStep = TWO_PI / 2.0f;
    spiralParameters.radiusStep = kept.startRadius * 0.4f;
    NewZapperStandIn("z", CENTRE);
    auto* spiral = new ZapperSpiral(CENTRE);
    std::vector<float> phases, radii;
    for (int turn = 0; turn < 4; ++turn) {
        TickFor(1.0f);
        phases.push_back(spiral->Phase());
        radii.push_back(spiral->Radius());
    }
    spiralParameters = kept;
    EXPECT_EQ(phases, (std::vector<float>{TWO_PI / 2.0f, 0.0f, TWO_PI / 2.0f, 0.0f}));
    EXPECT_NEAR(radii[0], kept.startRadius * 0.6f, 1e-3f);
    EXPECT_NEAR(radii[1], kept.startRadius * 0.2f, 1e-3f);
    EXPECT_EQ(radii[2], 0.0f);
    EXPECT_EQ(radii[3], 0.0f);
    Position p;
    spiral->PointAt(0, p);
    EXPECT_EQ(p, CENTRE);
}

} // namespace
