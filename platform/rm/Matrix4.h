#pragma once
// A 4x4 transform for row vectors: a point p maps to p * M, so the translation is the last row
// and a chain "local, then parent" is local * parent. The world is left-handed (x east, y up,
// z north); a rotation about y by a positive angle turns north towards east.
#include <cmath>

namespace platform {

struct Point3 {
    float x = 0.0f, y = 0.0f, z = 0.0f;
    friend bool operator==(const Point3&, const Point3&) = default;

    friend Point3 operator+(Point3 a, Point3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend Point3 operator-(Point3 a, Point3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend Point3 operator*(Point3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
};

inline float Dot(Point3 a, Point3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

inline Point3 Cross(Point3 a, Point3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// The zero vector stays zero.
inline Point3 Normalized(Point3 a) {
    const float length = std::sqrt(Dot(a, a));
    return length == 0.0f ? a : a * (1.0f / length);
}

struct Matrix4 {
    float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

    static Matrix4 Identity() { return {}; }

    static Matrix4 Translation(float x, float y, float z) {
        Matrix4 t;
        t.m[3][0] = x;
        t.m[3][1] = y;
        t.m[3][2] = z;
        return t;
    }

    static Matrix4 Scale(float x, float y, float z) {
        Matrix4 s;
        s.m[0][0] = x;
        s.m[1][1] = y;
        s.m[2][2] = z;
        return s;
    }

    static Matrix4 RotationY(float radians) {
        Matrix4 r;
        const float c = std::cos(radians), s = std::sin(radians);
        r.m[0][0] = c;
        r.m[0][2] = -s;
        r.m[2][0] = s;
        r.m[2][2] = c;
        return r;
    }

    static Matrix4 RotationX(float radians) {
        Matrix4 r;
        const float c = std::cos(radians), s = std::sin(radians);
        r.m[1][1] = c;
        r.m[1][2] = s;
        r.m[2][1] = -s;
        r.m[2][2] = c;
        return r;
    }

    // The rows are the axes x, y, z and the origin.
    static Matrix4 FromRows(Point3 x, Point3 y, Point3 z, Point3 origin) {
        Matrix4 r;
        r.SetRow(0, x);
        r.SetRow(1, y);
        r.SetRow(2, z);
        r.SetRow(3, origin);
        return r;
    }

    Point3 Row(int row) const { return {m[row][0], m[row][1], m[row][2]}; }
    void SetRow(int row, Point3 p) {
        m[row][0] = p.x;
        m[row][1] = p.y;
        m[row][2] = p.z;
    }

    friend Matrix4 operator*(const Matrix4& a, const Matrix4& b) {
        Matrix4 product;
        for (int row = 0; row < 4; ++row)
            for (int col = 0; col < 4; ++col) {
                float sum = 0.0f;
                for (int k = 0; k < 4; ++k)
                    sum += a.m[row][k] * b.m[k][col];
                product.m[row][col] = sum;
            }
        return product;
    }

    Point3 TransformPoint(Point3 p) const {
        return {p.x * m[0][0] + p.y * m[1][0] + p.z * m[2][0] + m[3][0],
                p.x * m[0][1] + p.y * m[1][1] + p.z * m[2][1] + m[3][1],
                p.x * m[0][2] + p.y * m[1][2] + p.z * m[2][2] + m[3][2]};
    }

    // Direction: the translation does not apply.
    Point3 TransformVector(Point3 p) const {
        return {p.x * m[0][0] + p.y * m[1][0] + p.z * m[2][0],
                p.x * m[0][1] + p.y * m[1][1] + p.z * m[2][1],
                p.x * m[0][2] + p.y * m[1][2] + p.z * m[2][2]};
    }

    // The inverse of an affine transform (last column 0, 0, 0, 1). A singular one gives the
    // identity: a frame scaled to nothing draws nothing anyway.
    Matrix4 AffineInverse() const {
        const float a = m[0][0], b = m[0][1], c = m[0][2];
        const float d = m[1][0], e = m[1][1], f = m[1][2];
        const float g = m[2][0], h = m[2][1], i = m[2][2];
        const float c00 = e * i - f * h, c01 = c * h - b * i, c02 = b * f - c * e;
        const float det = a * c00 + d * c01 + g * c02;
        if (det == 0.0f) return {};
        const float s = 1.0f / det;
        Matrix4 r;
        r.m[0][0] = c00 * s;
        r.m[0][1] = c01 * s;
        r.m[0][2] = c02 * s;
        r.m[1][0] = (f * g - d * i) * s;
        r.m[1][1] = (a * i - c * g) * s;
        r.m[1][2] = (c * d - a * f) * s;
        r.m[2][0] = (d * h - e * g) * s;
        r.m[2][1] = (b * g - a * h) * s;
        r.m[2][2] = (a * e - b * d) * s;
        const Point3 t = r.TransformVector(Row(3));
        r.SetRow(3, t * -1.0f);
        return r;
    }

    friend bool operator==(const Matrix4& a, const Matrix4& b) {
        for (int row = 0; row < 4; ++row)
            for (int col = 0; col < 4; ++col)
                if (a.m[row][col] != b.m[row][col]) return false;
        return true;
    }
};

} // namespace platform
