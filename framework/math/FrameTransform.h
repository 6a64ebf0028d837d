#pragma once
// FrameTransform: the compact form of a rigid transform that keyframe data stores, columns 0 to
// 2 of the four rows of a homogeneous Matrix4D, row by row: m00 m01 m02 m10 ... m32. The fourth
// column is always (0, 0, 0, 1). The default constructor leaves it unset (arrays are filled by
// reading).
#include "framework/math/Matrix4D.h"

class FrameTransform {
public:
    static constexpr int VALUE_COUNT = 12;
    float values[VALUE_COUNT];

    FrameTransform() = default;
    // The fourth column must be (0, 0, 0, 1) within 0.001, or it is fatal.
    explicit FrameTransform(const Matrix4D& m);

    void ToMatrix(Matrix4D& m) const;
};

// All twelve floats equal, no tolerance.
bool operator==(const FrameTransform& a, const FrameTransform& b);
