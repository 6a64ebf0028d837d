#pragma once
// Matrix4D: a homogeneous 4x4 transform, four rows, row-major. Points and vectors are row
// vectors multiplied on the left (v' = v M), so row 3 holds the translation and v (a b) applies
// a first, then b. This is the renderer's own layout: matrices are exchanged with it as sixteen
// floats, row by row. The default constructor leaves the matrix unset.
#include "framework/math/Orientation.h"
#include "framework/math/Quaternion.h"
#include "framework/math/Vector.h"
#include "framework/math/Vector4D.h"

class Matrix4D {
public:
    static const Matrix4D Identity;

    Matrix4D() = default;
    constexpr Matrix4D(const Vector4D& r0, const Vector4D& r1, const Vector4D& r2,
                       const Vector4D& r3)
        : rows{r0, r1, r2, r3} {}
    // The rotation of q = (w, x, y, z). Under the row-vector convention a positive angle about
    // UP turns NORTH towards WEST here, the opposite of Direction::Rotate; the converters rely
    // on this form.
    explicit Matrix4D(const Quaternion& q);
    // Maps a point given in the object's own axes (x right, y up, z forward) to the world.
    Matrix4D(const Orientation& orientation, const Position& position);

    // 0..3; any other index is fatal.
    Vector4D& operator[](int index) {
        if (index < 0 || index > 3) BadIndex(index);
        return rows[index];
    }
    const Vector4D& operator[](int index) const {
        if (index < 0 || index > 3) BadIndex(index);
        return rows[index];
    }

    void Transpose(Matrix4D& result) const;
    // Gauss-Jordan with partial pivoting; a pivot of exactly 0 is fatal.
    void Inverse(Matrix4D& result) const;

    // The upper 3x3 only.
    Vector TransformVector(const Vector& v) const;
    // The upper 3x3, then the translation of row 3.
    Vector TransformPoint(const Vector& v) const;
    Position TransformPosition(const Position& p) const { return Position(TransformPoint(p)); }

private:
    [[noreturn]] static void BadIndex(int index);

    Vector4D rows[4];
};

inline constexpr Matrix4D Matrix4D::Identity{
    {1.0f, 0.0f, 0.0f, 0.0f},
    {0.0f, 1.0f, 0.0f, 0.0f},
    {0.0f, 0.0f, 1.0f, 0.0f},
    {0.0f, 0.0f, 0.0f, 1.0f},
};

Matrix4D operator*(const Matrix4D& a, const Matrix4D& b);

Matrix4D TranslationMatrix(const Vector& t);
Matrix4D ScaleMatrix(float sx, float sy, float sz);
inline Matrix4D RotationMatrix(const Quaternion& q) {
    return Matrix4D(q);
}
