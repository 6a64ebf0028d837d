#pragma once
// Shared checks and shapes for the collision tests.
#include "data/collision/BSPTree.h"
#include "data/collision/UnlimitedRange.h"
#include "toolkit/BoxTrees.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

inline void ExpectNear(const Vector& actual, const Vector& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << actual;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << actual;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << actual;
}

// The solid cube of half-size 1 around c.
inline std::unique_ptr<BSPTree> Cube(const Position& c = Position()) {
    return Box(c, Vector(1, 1, 1));
}
