#pragma once
// A 4x4 transform for row vectors: a point p maps to p * M, so the translation is the last row
// and a chain "local, then parent" is local * parent. The world is left-handed (x east, y up,
// z north); a rotation about y by a positive angle turns north towards east.
#include <cmath>

namespace platform {

struct Point3 {
    float x = 0.0f, y = 0.0f, z = 0.0f;
    friend bool operator==(const Point3&, const Point3&) = default;
};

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

    static Matrix4 RotationY(float radians) {
        Matrix4 r;
        const float c = std::cos(radians), s = std::sin(radians);
        r.m[0][0] = c;
        r.m[0][2] = -s;
        r.m[2][0] = s;
        r.m[2][2] = c;
        return r;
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

    friend bool operator==(const Matrix4& a, const Matrix4& b) {
        for (int row = 0; row < 4; ++row)
            for (int col = 0; col < 4; ++col)
                if (a.m[row][col] != b.m[row][col]) return false;
        return true;
    }
};

} // namespace platform
