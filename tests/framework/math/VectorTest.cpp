/*
 * Checks the arithmetic of vectors and positions, a few constants and operators at compile time
 * and the rest at run time. Expected values that floats hold exactly are compared exactly, while
 * results of a normalization or an angle get a tolerance of a few units in the last place. The
 * death tests run the failing statement in a child process and match its exit code and error text,
 * so a fatal error there leaves the test program running.
 */
#include "framework/math/Vector.h"

#include <gtest/gtest.h>

#include <limits>
#include <numbers>
#include <sstream>

namespace {

const std::string FATAL = "^Fatal error in Tolvek Bugs: ";

static_assert(NULLVECTOR == Vector(0.0f, 0.0f, 0.0f));
static_assert(HALF_PI == 1.5707964f && TWO_PI == 6.2831855f);
static_assert(Cross(Vector(1, 0, 0), Vector(0, 1, 0)) == Vector(0, 0, 1));

TEST(VectorTest, LengthAndNormalize) {
    Vector v(3.0f, 4.0f, 0.0f);
    EXPECT_EQ(v.Length(), 5.0f);
    EXPECT_EQ(v.SquaredLength(), 25.0f);
    v.Normalize();
    EXPECT_FLOAT_EQ(v.x, 0.6f);
    EXPECT_FLOAT_EQ(v.y, 0.8f);
    EXPECT_EQ(v.z, 0.0f);
}

TEST(VectorTest, ArithmeticAndExactEquality) {
    const Vector a(1.0f, 2.0f, 3.0f);
    const Vector b(4.0f, -5.0f, 6.0f);
    EXPECT_EQ(a + b, Vector(5.0f, -3.0f, 9.0f));
    EXPECT_EQ(a - b, Vector(-3.0f, 7.0f, -3.0f));
    EXPECT_EQ(-a, Vector(-1.0f, -2.0f, -3.0f));
    EXPECT_EQ(a * 2.0f, Vector(2.0f, 4.0f, 6.0f));
    EXPECT_EQ(b / 2.0f, Vector(2.0f, -2.5f, 3.0f));
    EXPECT_EQ(Dot(a, b), 12.0f);
    // Worked out: x = 2*6 - 3*(-5) = 27, y = 3*4 - 1*6 = 6, z = 1*(-5) - 2*4 = -13.
    EXPECT_EQ(Cross(a, b), Vector(27.0f, 6.0f, -13.0f));
    // The z here is the next float above 3, so equality must have no tolerance at all.
    EXPECT_FALSE(a == Vector(1.0f, 2.0f, std::nextafter(3.0f, 4.0f)));
    Vector c = a;
    c += b;
    c *= 2.0f;
    c /= 4.0f;
    // For x: (1 + 4) * 2 / 4 = 2.5. The steps stay exact in binary, so an exact comparison holds.
    EXPECT_EQ(c, Vector(2.5f, -1.5f, 4.5f));
    // A tiny divisor is not zero.
    EXPECT_EQ((a / 1e-30f).x, 1.0f / 1e-30f);
}

TEST(VectorTest, PositionMovesAndDifferences) {
    Position p(1.0f, 2.0f, 3.0f);
    const Position q(0.5f, 0.0f, -1.0f);
    const Vector d = p - q;
    EXPECT_EQ(d, Vector(0.5f, 2.0f, 4.0f));
    const Position moved = q + d;
    EXPECT_EQ(moved, p);
    p += Vector(1.0f, 1.0f, 1.0f);
    EXPECT_EQ(p, Position(2.0f, 3.0f, 4.0f));
    p -= Vector(2.0f, 3.0f, 4.0f);
    EXPECT_EQ(p, Position());
}

TEST(VectorTest, AngleBetween) {
    struct Case {
        Vector a, b;
        float angle;
    } cases[] = {
        {{1, 0, 0}, {0, 1, 0}, std::numbers::pi_v<float> / 2},
        {{2, 0, 0}, {-3, 0, 0}, std::numbers::pi_v<float>},
        {{1, 1, 0}, {2, 2, 0}, 0.0f},
        // The dot product rounds above the product of the lengths: clamped, not a failure.
        {{0.1f, 0.1f, 0.3f}, {0.1f, 0.1f, 0.3f}, 0.0f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(AngleBetween(c.a, c.b), c.angle) << c.a << c.b;
}

TEST(VectorTest, PrintsInBrackets) {
    std::ostringstream out;
    out << Vector(1.5f, -2.0f, 0.25f);
    EXPECT_EQ(out.str(), "[ 1.5, -2, 0.25 ]");
}

TEST(VectorDeathTest, DivisionByZeroIsFatal) {
    const std::string text = FATAL + "may not divide a vector by zero\n$";
    const Vector v(1.0f, 2.0f, 3.0f);
    EXPECT_EXIT(v / 0.0f, testing::ExitedWithCode(1), text);
    EXPECT_EXIT(v / -0.0f, testing::ExitedWithCode(1), text);
    // The divisor is rejected by value, and -0.0f compares equal to 0.0f. The copy is needed
    // because v is const.
    EXPECT_EXIT(Vector(v) /= -0.0f, testing::ExitedWithCode(1), text);
    EXPECT_EXIT(Vector().Normalize(), testing::ExitedWithCode(1), text);
}

TEST(VectorDeathTest, AngleBetweenFailures) {
    EXPECT_EXIT(AngleBetween(Vector(1, 0, 0), Vector(0, 0, 0)), testing::ExitedWithCode(1),
                FATAL + "divide by 0 in AngleBetween\\(\\)\n$");
    // NaN compares unequal to zero, so this input is expected to get past the zero-length message
    // and be reported by the acos one.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EXIT(AngleBetween(Vector(1, 0, 0), Vector(nan, 0, 0)), testing::ExitedWithCode(1),
                FATAL + "bad acos value in AngleBetween\n$");
}

} // namespace
