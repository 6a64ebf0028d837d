/*
 * Pins the conventions of a 4x4 matrix that multiplies row vectors, so a translation sits in the
 * bottom row and the left factor of a product acts first. Points take part in translation while
 * vectors ignore it. Quaternion conversion, construction from an orientation, transposing and
 * inverting are checked against these conventions, with a tolerance where rounding can occur.
 */
#include "framework/math/Matrix4D.h"

#include <gtest/gtest.h>

namespace {

const std::string FATAL = "^Fatal error in Tolvek Bugs: ";

// A tolerance of 0 demands equal values, which the tests use where small whole numbers leave
// nothing to round.
void ExpectNear(const Matrix4D& actual, const Matrix4D& expected, float tolerance = 1e-6f) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(actual[r][c], expected[r][c], tolerance) << "[" << r << "][" << c << "]";
}

void ExpectNear(const Vector& actual, const Vector& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-6f) << actual;
    EXPECT_NEAR(actual.y, expected.y, 1e-6f) << actual;
    EXPECT_NEAR(actual.z, expected.z, 1e-6f) << actual;
}

// Fills row by row and expects sixteen values; a shorter list would be read past its end.
Matrix4D Rows(std::initializer_list<float> values) {
    Matrix4D m;
    auto it = values.begin();
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            m[r][c] = *it++;
    return m;
}

// The quaternion (1, 2, 3, 4) is not of unit length and is converted without normalising. Entry
// [0][0] is 1 - 2 * (9 + 16) = -49, and [0][1] is 2 * (2 * 3 - 1 * 4) = 4, whereas its mirror
// [1][0] adds and gives 20.
TEST(Matrix4DTest, QuaternionConversionIsPinned) {
    // Every term of the conversion, with distinct components so that no sign can hide.
    ExpectNear(Matrix4D(Quaternion(1.0f, 2.0f, 3.0f, 4.0f)),
               Rows({-49, 4, 22, 0, 20, -39, 20, 0, 10, 28, -25, 0, 0, 0, 0, 1}));
    ExpectNear(RotationMatrix(Quaternion()), Matrix4D::Identity);
    // A positive turn about UP maps NORTH to WEST here, the opposite of Direction::Rotate.
    const Matrix4D m(Quaternion(HALF_PI, UP));
    ExpectNear(m.TransformVector(NORTH), WEST);
    ExpectNear(m.TransformVector(EAST), NORTH);
    Direction turned = NORTH;
    turned.Rotate(UP, HALF_PI);
    ExpectNear(turned, EAST);
}

TEST(Matrix4DTest, FromOrientationAndPosition) {
    ExpectNear(Matrix4D(Orientation(), Position()), Matrix4D::Identity, 0.0f);
    const Matrix4D m(Orientation(), Position(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(m.TransformPoint(Vector(0, 0, 1)), Vector(1, 2, 4));
    EXPECT_EQ(m.TransformPosition(Position(0, 0, 1)), Position(1, 2, 4));
    EXPECT_EQ(m.TransformVector(Vector(0, 0, 1)), Vector(0, 0, 1));
    // Facing east: the object's right side is south, its front east.
    const Matrix4D east(Orientation(EAST), Position(0.0f, 0.0f, 0.0f));
    ExpectNear(east.TransformVector(Vector(1, 0, 0)), SOUTH);
    ExpectNear(east.TransformVector(Vector(0, 0, 1)), EAST);
    ExpectNear(east.TransformVector(Vector(0, 1, 0)), UP);
}

TEST(Matrix4DTest, ProductAppliesLeftFactorFirst) {
    // The point (0, 1, 1) moves to (1, 1, 1) and is then scaled to (2, 3, 4).
    const Matrix4D moveThenScale = TranslationMatrix(Vector(1, 0, 0)) * ScaleMatrix(2, 3, 4);
    EXPECT_EQ(moveThenScale.TransformPoint(Vector(0, 1, 1)), Vector(2, 3, 4));
    // Scaling first gives (0, 3, 4), and the move then adds an unscaled 1.
    const Matrix4D scaleThenMove = ScaleMatrix(2, 3, 4) * TranslationMatrix(Vector(1, 0, 0));
    EXPECT_EQ(scaleThenMove.TransformPoint(Vector(0, 1, 1)), Vector(1, 3, 4));
    // Vectors ignore the translation.
    EXPECT_EQ(moveThenScale.TransformVector(Vector(1, 1, 1)), Vector(2, 3, 4));
    const Matrix4D a = Rows({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
    const Matrix4D b = Rows({2, 0, 0, 1, 0, 1, 0, 0, 0, 0, 3, 0, 1, 0, 0, 1});
    // Each entry is a row of a times a column of b: the first is 1 * 2 + 2 * 0 + 3 * 0 + 4 * 1 =
    // 6.
    ExpectNear(a * b, Rows({6, 2, 9, 5, 18, 6, 21, 13, 30, 10, 33, 21, 42, 14, 45, 29}), 0.0f);
}

TEST(Matrix4DTest, Transpose) {
    Matrix4D m = Rows({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
    const Matrix4D expected = Rows({1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15, 4, 8, 12, 16});
    Matrix4D t;
    m.Transpose(t);
    ExpectNear(t, expected, 0.0f);
    // Source and target are the same object, so writing an entry before its mirror has been read
    // would lose a value.
    m.Transpose(m); // into itself
    ExpectNear(m, expected, 0.0f);
}

TEST(Matrix4DTest, Inverse) {
    Matrix4D result;
    Matrix4D::Identity.Inverse(result);
    ExpectNear(result, Matrix4D::Identity, 0.0f);

    // A zero in the first pivot place: only the row exchange makes it invertible.
    Rows({0, 0, 1, 0, 0, 1, 0, 0, 2, 0, 0, 0, 0, 0, 0, 1}).Inverse(result);
    ExpectNear(result, Rows({0, 0, 0.5f, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1}), 0.0f);

    // These cover a row exchange, a rotation with a move, and a rotation combined with unequal
    // scaling.
    const Matrix4D cases[] = {
        // First column largest in row 2.
        Rows({1, 2, 0, 0, 0, 1, 3, 0, 4, 0, 1, 0, 0, 0, 0, 1}),
        Matrix4D(Orientation(NORTHEASTUP), Position(3, -2, 5)),
        TranslationMatrix(Vector(1, 2, 3)) * ScaleMatrix(2, 0.5f, 4) *
            RotationMatrix(Quaternion(0.7f, SOUTHWESTDOWN)),
    };
    for (const Matrix4D& m : cases) {
        m.Inverse(result);
        // Both orders are checked, with a looser tolerance because rounding errors build up
        // through elimination and product.
        ExpectNear(m * result, Matrix4D::Identity, 1e-5f);
        ExpectNear(result * m, Matrix4D::Identity, 1e-5f);
    }
}

TEST(Matrix4DDeathTest, FailuresAreFatal) {
    Matrix4D m = Matrix4D::Identity;
    // The const reference selects the const index operator, while m uses the writable one.
    const Matrix4D& c = m;
    EXPECT_EXIT(m[4], testing::ExitedWithCode(1),
                FATAL + "Matrix4D \\[\\] operator: illegal access; index = 4\n$");
    EXPECT_EXIT(c[-1], testing::ExitedWithCode(1),
                FATAL + "Matrix4D \\[\\] operator: illegal access; index = -1\n$");
    // The row index is valid here, so the error comes from the row's own bounds check.
    EXPECT_EXIT(c[0][4], testing::ExitedWithCode(1),
                FATAL + "Vector4D \\[\\] operator: illegal access; index = 4\n$");
    // A row of zeros leaves no usable pivot, so no inverse exists.
    m[1] = Vector4D(0.0f, 0.0f, 0.0f, 0.0f);
    Matrix4D result;
    EXPECT_EXIT(m.Inverse(result), testing::ExitedWithCode(1),
                FATAL + "Matrix4D::Inverse\\(\\): singular matrix; can't invert\n$");
}

} // namespace
