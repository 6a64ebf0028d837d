/*
 * Checks that a matrix with fourth column 0, 0, 0, 1 can be stored as twelve floats and expanded
 * again. Small errors in that column are accepted and dropped, while larger ones are fatal.
 */
#include "framework/math/FrameTransform.h"

#include <gtest/gtest.h>

namespace {

// The kept entries count from 1 to 12 in storage order, so values[i] has to be i + 1.
Matrix4D Sample() {
    return Matrix4D(Vector4D(1, 2, 3, 0), Vector4D(4, 5, 6, 0), Vector4D(7, 8, 9, 0),
                    Vector4D(10, 11, 12, 1));
}

TEST(FrameTransformTest, KeepsTheFirstThreeColumnsRowByRow) {
    const FrameTransform f(Sample());
    for (int i = 0; i < FrameTransform::VALUE_COUNT; ++i)
        EXPECT_EQ(f.values[i], static_cast<float>(i + 1));
    Matrix4D m;
    f.ToMatrix(m);
    const Matrix4D expected = Sample();
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(m[r][c], expected[r][c]);
    EXPECT_TRUE(FrameTransform(m) == f);
    FrameTransform other = f;
    // This is the next float above 12, which shows that equality has no tolerance.
    other.values[11] = std::nextafter(12.0f, 13.0f);
    EXPECT_FALSE(other == f);
}

TEST(FrameTransformTest, FourthColumnWithinToleranceIsAccepted) {
    const struct {
        int row;
        float value;
    } cases[] = {{0, 0.0005f}, {1, -0.001f}, {2, 0.001f}, {3, 0.9995f}, {3, 1.0009f}};
    for (const auto& c : cases) {
        Matrix4D m = Sample();
        m[c.row][3] = c.value;
        Matrix4D back;
        FrameTransform(m).ToMatrix(back);
        // The expanded column is exact: an entry of 0.9995 comes back as 1.
        EXPECT_EQ(back[c.row][3], c.row == 3 ? 1.0f : 0.0f);
    }
}

TEST(FrameTransformDeathTest, NonHomogeneousMatrixIsFatal) {
    // Deviations just past about 0.001, on either side: 0.998 misses 1 by 0.002.
    const struct {
        int row;
        float value;
    } cases[] = {{0, 0.002f}, {1, -0.002f}, {2, 0.0011f}, {3, 0.998f}, {3, 1.002f}};
    for (const auto& c : cases) {
        Matrix4D m = Sample();
        m[c.row][3] = c.value;
        EXPECT_EXIT(FrameTransform{m}, testing::ExitedWithCode(1),
                    "^Fatal error in Tolvek Bugs: Matrix4D is not homogeneous\n$")
            << c.row << " " << c.value;
    }
}

} // namespace
