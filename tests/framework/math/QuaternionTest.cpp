/*
 * Checks building quaternions from an angle and an axis, and multiplying them, including the
 * shortcut for an identity factor.
 */
#include "framework/math/Quaternion.h"

#include <gtest/gtest.h>

namespace {

void ExpectEqual(const Quaternion& a, const Quaternion& b) {
    EXPECT_EQ(a.w, b.w);
    EXPECT_EQ(a.x, b.x);
    EXPECT_EQ(a.y, b.y);
    EXPECT_EQ(a.z, b.z);
}

void ExpectNear(const Quaternion& a, const Quaternion& b) {
    EXPECT_NEAR(a.w, b.w, 1e-6f);
    EXPECT_NEAR(a.x, b.x, 1e-6f);
    EXPECT_NEAR(a.y, b.y, 1e-6f);
    EXPECT_NEAR(a.z, b.z, 1e-6f);
}

TEST(QuaternionTest, FromAngleAndAxis) {
    ExpectEqual(Quaternion(), Quaternion(1.0f, 0.0f, 0.0f, 0.0f));
    // A zero angle has to give the exact identity for these axes, with no stray rounding or sign.
    ExpectEqual(Quaternion(0.0f, NORTHEASTUP), Quaternion());
    ExpectEqual(Quaternion(-0.0f, WEST), Quaternion());
    // The parts use half the angle: cos 45° goes into w and sin 45° along the axis.
    ExpectNear(Quaternion(HALF_PI, UP), Quaternion(ROOT_HALF, 0.0f, ROOT_HALF, 0.0f));
    // Half of minus a half turn is -90°, so w is 0 and x is -1.
    ExpectNear(Quaternion(-2.0f * HALF_PI, EAST), Quaternion(0.0f, -1.0f, 0.0f, 0.0f));
}

TEST(QuaternionTest, Product) {
    const Quaternion q(0.5f, -0.5f, 0.25f, 0.75f);
    ExpectEqual(Quaternion() * q, q);
    ExpectEqual(q * Quaternion(), q);
    // A w of exactly 1 counts as the identity, whatever the vector part.
    ExpectEqual(Quaternion(1.0f, 2.0f, 3.0f, 4.0f) * q, q);
    ExpectEqual(q * Quaternion(1.0f, 2.0f, 3.0f, 4.0f), q);
    // i j = k, j i = -k.
    ExpectEqual(Quaternion(0, 1, 0, 0) * Quaternion(0, 0, 1, 0), Quaternion(0, 0, 0, 1));
    ExpectEqual(Quaternion(0, 0, 1, 0) * Quaternion(0, 1, 0, 0), Quaternion(0, 0, 0, -1));
    // (2 + i)(3 + j) = 6 + 3i + 2j + k.
    ExpectEqual(Quaternion(2, 1, 0, 0) * Quaternion(3, 0, 1, 0), Quaternion(6, 3, 2, 1));
    Quaternion turn(HALF_PI, UP);
    // Two quarter turns about one axis add up to a half turn.
    turn *= Quaternion(HALF_PI, UP);
    ExpectNear(turn, Quaternion(2.0f * HALF_PI, UP));
}

} // namespace
