/*
 * Checks indexing, arithmetic and swapping on a four-component vector, and that a bad index or a
 * zero divisor is fatal.
 */
#include "framework/math/Vector4D.h"

#include <gtest/gtest.h>

namespace {

const std::string FATAL = "^Fatal error in Tolvek Bugs: ";

void ExpectEqual(const Vector4D& a, const Vector4D& b) {
    EXPECT_EQ(a.x, b.x);
    EXPECT_EQ(a.y, b.y);
    EXPECT_EQ(a.z, b.z);
    EXPECT_EQ(a.w, b.w);
}

TEST(Vector4DTest, IndexAndArithmetic) {
    Vector4D v(1.0f, 2.0f, 3.0f, 4.0f);
    // Reading through a const reference exercises the const index operator.
    const Vector4D& c = v;
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(c[i], static_cast<float>(i + 1));
    // Writing by index has to reach the named field, so index 2 is z.
    v[2] = 7.0f;
    EXPECT_EQ(v.z, 7.0f);
    v -= Vector4D(1.0f, 1.0f, 1.0f, 1.0f);
    ExpectEqual(v, Vector4D(0.0f, 1.0f, 6.0f, 3.0f));
    v /= 4.0f;
    // Dividing by 4 is exact in binary, so the results can be compared without a tolerance.
    ExpectEqual(v, Vector4D(0.0f, 0.25f, 1.5f, 0.75f));
    ExpectEqual(2.0f * v, Vector4D(0.0f, 0.5f, 3.0f, 1.5f));
    Vector4D other(9.0f, 8.0f, 7.0f, 6.0f);
    Swap(v, other);
    ExpectEqual(v, Vector4D(9.0f, 8.0f, 7.0f, 6.0f));
    ExpectEqual(other, Vector4D(0.0f, 0.25f, 1.5f, 0.75f));
}

TEST(Vector4DDeathTest, FailuresAreFatal) {
    Vector4D v(1.0f, 2.0f, 3.0f, 4.0f);
    const Vector4D& c = v;
    // The brackets are escaped because the expected text is a regular expression.
    EXPECT_EXIT(v[4], testing::ExitedWithCode(1),
                FATAL + "Vector4D \\[\\] operator: illegal access; index = 4\n$");
    EXPECT_EXIT(c[-1], testing::ExitedWithCode(1),
                FATAL + "Vector4D \\[\\] operator: illegal access; index = -1\n$");
    EXPECT_EXIT(v /= 0.0f, testing::ExitedWithCode(1),
                FATAL + "may not divide a Vector4D by zero\n$");
    // -0.0 compares equal to zero and has to be refused just like 0.0.
    EXPECT_EXIT(v /= -0.0f, testing::ExitedWithCode(1),
                FATAL + "may not divide a Vector4D by zero\n$");
}

} // namespace
