/*
 * Builds transforms from quaternions, orientations, offsets and scales, and applies, combines,
 * transposes and inverts them. Everything follows the row-vector convention: rows 0 to 2 are the
 * images of the x, y and z axes and row 3 is the translation. Transpose and Inverse work on local
 * copies and write the result last, so the result may be the matrix itself.
 */
#include "framework/math/Matrix4D.h"

Matrix4D::Matrix4D(const Quaternion& q) {
    const float w = q.w;
    const float x = q.x;
    const float y = q.y;
    const float z = q.z;
    // The formula expects a unit quaternion; nothing here normalises q. With w = y = 0.7071 and x
    // = z = 0, row 2 becomes about (-1, 0, 0), so NORTH maps to WEST.
    rows[0] = Vector4D(1.0f - 2.0f * (y * y + z * z), 2.0f * (x * y - z * w),
                       2.0f * (x * z + y * w), 0.0f);
    rows[1] = Vector4D(2.0f * (x * y + z * w), 1.0f - 2.0f * (x * x + z * z),
                       2.0f * (y * z - x * w), 0.0f);
    rows[2] = Vector4D(2.0f * (x * z - y * w), 2.0f * (y * z + x * w),
                       1.0f - 2.0f * (x * x + y * y), 0.0f);
    rows[3] = Vector4D(0.0f, 0.0f, 0.0f, 1.0f);
}

Matrix4D::Matrix4D(const Orientation& orientation, const Position& position) {
    // UP x NORTH is (1, 0, 0), the x axis. The product is not normalised, so row 0 has unit length
    // only if up and forward are perpendicular.
    const Vector right = Cross(orientation.up, orientation.forward);
    const Direction& up = orientation.up;
    const Direction& forward = orientation.forward;
    rows[0] = Vector4D(right.x, right.y, right.z, 0.0f);
    rows[1] = Vector4D(up.x, up.y, up.z, 0.0f);
    rows[2] = Vector4D(forward.x, forward.y, forward.z, 0.0f);
    rows[3] = Vector4D(position.x, position.y, position.z, 1.0f);
}

void Matrix4D::BadIndex(int index) {
    Fatal("Matrix4D [] operator: illegal access; index =", ' ', index);
}

void Matrix4D::Transpose(Matrix4D& result) const {
    const Matrix4D& m = *this;
    // Built aside so that a matrix may be transposed into itself.
    Matrix4D t;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            t[r][c] = m[c][r];
    result = t;
}

void Matrix4D::Inverse(Matrix4D& result) const {
    Matrix4D a = *this;
    Matrix4D r = Identity;
    // After pass i, columns 0 to i of a match the identity. Every row operation is applied to r as
    // well, so when a has become the identity, r holds the inverse.
    for (int i = 0; i < 4; ++i) {
        int pivot = i;
        // Taking the largest remaining element of the column limits rounding error and finds a
        // usable row when the diagonal element is 0.
        for (int j = i + 1; j < 4; ++j)
            if (std::fabs(a.rows[j][i]) > std::fabs(a.rows[pivot][i])) pivot = j;
        Swap(a.rows[i], a.rows[pivot]);
        Swap(r.rows[i], r.rows[pivot]);
        // A copy is needed, because dividing the row changes the element it was read from.
        const float p = a.rows[i][i];
        if (p == 0.0f) FatalError("Matrix4D::Inverse(): singular matrix; can't invert");
        r.rows[i] /= p;
        a.rows[i] /= p;
        // Rows above the pivot are cleared as well as those below, so no back substitution is
        // needed.
        for (int j = 0; j < 4; ++j) {
            if (j == i) continue;
            const float f = a.rows[j][i];
            r.rows[j] -= f * r.rows[i];
            a.rows[j] -= f * a.rows[i];
        }
    }
    result = r;
}

Vector Matrix4D::TransformVector(const Vector& v) const {
    const Matrix4D& m = *this;
    return Vector(v.x * m[0][0] + v.y * m[1][0] + v.z * m[2][0],
                  v.x * m[0][1] + v.y * m[1][1] + v.z * m[2][1],
                  v.x * m[0][2] + v.y * m[1][2] + v.z * m[2][2]);
}

Vector Matrix4D::TransformPoint(const Vector& v) const {
    const Matrix4D& m = *this;
    // The fourth column is not read and there is no division by w, so a projection matrix would
    // not give projected points here.
    return TransformVector(v) + Vector(m[3][0], m[3][1], m[3][2]);
}

namespace {

inline float Element(const Matrix4D& a, const Matrix4D& b, int i, int j) {
    return a[i][0] * b[0][j] + a[i][1] * b[1][j] + a[i][2] * b[2][j] + a[i][3] * b[3][j];
}

} // namespace

// Order matters: ScaleMatrix(2, 2, 2) * TranslationMatrix((1, 0, 0)) takes x = 3 to 7, while the
// reverse order takes it to 8.
Matrix4D operator*(const Matrix4D& a, const Matrix4D& b) {
    return Matrix4D(Vector4D(Element(a, b, 0, 0), Element(a, b, 0, 1), Element(a, b, 0, 2),
                             Element(a, b, 0, 3)),
                    Vector4D(Element(a, b, 1, 0), Element(a, b, 1, 1), Element(a, b, 1, 2),
                             Element(a, b, 1, 3)),
                    Vector4D(Element(a, b, 2, 0), Element(a, b, 2, 1), Element(a, b, 2, 2),
                             Element(a, b, 2, 3)),
                    Vector4D(Element(a, b, 3, 0), Element(a, b, 3, 1), Element(a, b, 3, 2),
                             Element(a, b, 3, 3)));
}

Matrix4D TranslationMatrix(const Vector& t) {
    Matrix4D m = Matrix4D::Identity;
    m[3] = Vector4D(t.x, t.y, t.z, 1.0f);
    return m;
}

Matrix4D ScaleMatrix(float sx, float sy, float sz) {
    return Matrix4D(Vector4D(sx, 0.0f, 0.0f, 0.0f), Vector4D(0.0f, sy, 0.0f, 0.0f),
                    Vector4D(0.0f, 0.0f, sz, 0.0f), Vector4D(0.0f, 0.0f, 0.0f, 1.0f));
}
