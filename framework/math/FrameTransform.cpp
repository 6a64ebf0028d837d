/*
 * Packs a 4x4 matrix into twelve floats, unpacks it again and compares two packed transforms. The
 * fourth column is checked on packing and rewritten as exact constants on unpacking, so a
 * deviation within the tolerance does not survive a round trip.
 */
#include "framework/math/FrameTransform.h"

#include <cmath>

namespace {

constexpr float HOMOGENEOUS_TOLERANCE = 0.001f;

} // namespace

FrameTransform::FrameTransform(const Matrix4D& m) {
    if (std::fabs(m[0][3]) > HOMOGENEOUS_TOLERANCE || std::fabs(m[1][3]) > HOMOGENEOUS_TOLERANCE ||
        std::fabs(m[2][3]) > HOMOGENEOUS_TOLERANCE ||
        std::fabs(1.0f - m[3][3]) > HOMOGENEOUS_TOLERANCE)
        FatalError("Matrix4D is not homogeneous");
    // Element (r, c) goes to r * 3 + c, so the translation in row 3 lands in values 9 to 11.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c)
            values[r * 3 + c] = m[r][c];
}

void FrameTransform::ToMatrix(Matrix4D& m) const {
    for (int r = 0; r < 4; ++r)
        m[r] = Vector4D(values[r * 3], values[r * 3 + 1], values[r * 3 + 2], r == 3 ? 1.0f : 0.0f);
}

bool operator==(const FrameTransform& a, const FrameTransform& b) {
    // A NaN value makes a transform unequal even to itself.
    for (int i = 0; i < FrameTransform::VALUE_COUNT; ++i)
        if (a.values[i] != b.values[i]) return false;
    return true;
}
