/*
 * Checks a pool of points with a maximum: which setters change the points, and that negative
 * values end the program. The two values are independent apart from the refill when the maximum is
 * set.
 */
#include "framework/objects/Pool.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

const std::string FATAL = "^Fatal error in Tolvek Bugs: ";

TEST(PoolTest, MaximumRefillsAndPointsAreNotCapped) {
    Pool pool(3, 1);
    EXPECT_EQ(pool.maximum, 3);
    EXPECT_EQ(pool.points, 1);
    // The maximum is already 3, but setting it again still raises the points from 1 to 3.
    pool.SetMaximum(3);
    EXPECT_EQ(pool.points, 3);
    pool.SetPoints(5);
    EXPECT_EQ(pool.points, 5);
    EXPECT_EQ(pool.maximum, 3);
    pool.Empty();
    EXPECT_EQ(pool.points, 0);
    // Zero is a legal maximum; the values rejected below start at -1.
    pool.SetMaximum(0);
    EXPECT_EQ(pool.maximum, 0);
}

TEST(PoolTest, NegativeValuesAreFatal) {
    const struct {
        std::function<void()> call;
        const char* message;
    } cases[] = {
        {[] { Pool(2, -1); }, "Pool - illegal point value: -1"},
        {[] { Pool(-2, -1); }, "Pool - illegal point value: -1"}, // the points are checked first
        {[] { Pool(-2, 1); }, "Pool - illegal maximum value: -2"},
        {[] { Pool(2, 1).SetMaximum(-3); }, "Pool - illegal maximum value: -3"},
        {[] { Pool(2, 1).SetPoints(-4); }, "Pool - illegal point value: -4"},
    };
    for (const auto& c : cases)
        EXPECT_EXIT(c.call(), testing::ExitedWithCode(1), FATAL + c.message + "\n$");
}

} // namespace
