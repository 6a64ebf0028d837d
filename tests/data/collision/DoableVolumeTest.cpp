// The doable list with the game's own collision volumes as areas.
#include "data/collision/CapsuleVolume.h"
#include "data/collision/SphereVolume.h"
#include "framework/math/Direction.h"
#include "framework/objects/DoMe.h"
#include "framework/objects/Scene.h"

#include "../framework/TestThings.h"

#include <gtest/gtest.h>

namespace {

TEST(DoableVolume, SphereAndCapsuleAreasAreFoundByTheirCentres) {
    RegisterTestClasses();
    auto scene = std::make_unique<Scene>();
    auto* west = new Pebble;
    auto* east = new Pebble;
    {
        DoMe westEntry(SphereVolume(Position(-1, 0, 0), 2.0f), west);
        CapsuleVolume capsule;
        capsule.centre = Position(1.5f, 0, 0);
        capsule.radius = 1.6f;
        capsule.radiusSquared = 1.6f * 1.6f;
        capsule.halfHeight = 1.0f;
        DoMe eastEntry(capsule, east);
        // Both areas hold the origin; the facing picks the one whose centre lies that way.
        EXPECT_EQ(FindDoable(Position(0, 0, 0), WEST, HALF_PI), west);
        EXPECT_EQ(FindDoable(Position(0, 0, 0), EAST, HALF_PI), east);
        // Only the sphere reaches x = -2.5.
        EXPECT_EQ(FindDoable(Position(-2.5f, 0, 0), EAST, 3.1415927f), west);
        EXPECT_EQ(FindDoable(Position(0, 5, 0), EAST, 3.1415927f), nullptr);
    }
    EXPECT_EQ(FindDoable(Position(0, 0, 0), WEST, 3.1415927f), nullptr);
}

} // namespace
