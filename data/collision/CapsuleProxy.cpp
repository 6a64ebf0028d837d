/*
 * Tests an upright capsule against spheres, boxes, other capsules and stuck proxies.
 * IsLevelTwoCollision hands the capsule to the other proxy, whose CollideCapsule picks the test
 * for that pair of shapes. The tests here reduce the capsule to one or more spheres and pass them
 * to IsSphereViolation on one of the two proxies.
 */
#include "data/collision/CapsuleProxy.h"

#include "data/collision/SphereProxy.h"
#include "data/collision/StuckProxy.h"

namespace {

// Spacing of the column of test spheres, in radii.
constexpr float COLUMN_STEP = 0.36f;

} // namespace

CapsuleProxy::CapsuleProxy(int group, float radius, float halfHeight) : VolumeProxy(group) {
    volume.radius = radius;
    // The volume uses both the radius and its square, so the two must change together.
    volume.radiusSquared = radius * radius;
    volume.halfHeight = halfHeight;
}

bool CapsuleProxy::IsLevelTwoCollision(Proxy& other) {
    return other.CollideCapsule(*this);
}

Position CapsuleProxy::LowCorner() {
    const float r = volume.radius;
    return Position(position.x - r, position.y - r - volume.halfHeight, position.z - r);
}

Position CapsuleProxy::HighCorner() {
    const float r = volume.radius;
    return Position(position.x + r, position.y + r + volume.halfHeight, position.z + r);
}

bool CapsuleProxy::CollideSphere(SphereProxy& sphere) {
    return IsSphereViolation(sphere.position, sphere.volume.radius);
}

bool CapsuleProxy::CollideCapsule(CapsuleProxy& other) {
    const float rT = volume.radius;
    const float rO = other.volume.radius;
    const float hT = volume.halfHeight;
    const float hO = other.volume.halfHeight;
    const float dx = position.x - other.position.x;
    const float dz = position.z - other.position.z;
    // Seen from above the circles are apart, so no height can make the capsules meet.
    if (dx * dx + dz * dz > (rT + rO) * (rT + rO)) return false;
    const Position& o = other.position;
    // This axis lies wholly above the other, so the other's top end is its nearest part. For
    // example, an axis from 4 to 6 over one from -1 to 1 is tested against a sphere at height 1.
    if (position.y - hT > o.y + hO) return IsSphereViolation(Position(o.x, o.y + hO, o.z), rO);
    if (position.y + hT < o.y - hO) return IsSphereViolation(Position(o.x, o.y - hO, o.z), rO);
    // The axes overlap in height, so their shortest distance is the horizontal one already found
    // to be within reach.
    return true;
}

bool CapsuleProxy::CollideBox(Proxy& other) {
    const Position low = other.LowCorner();
    const Position high = other.HighCorner();
    const float top = position.y + volume.halfHeight;
    const float bottom = position.y - volume.halfHeight;
    const float y = (top < high.y || bottom > low.y) ? top : (low.y + high.y) * 0.5f;
    return other.IsSphereViolation(Position(position.x, y, position.z), volume.radius);
}

bool CapsuleProxy::CollideStuck(StuckProxy& stuck) {
    const float r = volume.radius;
    const float h = volume.halfHeight;
    const Position& c = position;
    if (stuck.IsSphereViolation(Position(c.x, c.y + h, c.z), r) ||
        stuck.IsSphereViolation(Position(c.x, c.y - h, c.z), r))
        return true;
    const float step = COLUMN_STEP * r;
    // A capsule of no thickness is its two ends: the column would never advance.
    if (!(step > 0.0f)) return false;
    // With radius 1 and half height 0.5 the step is 0.36: spheres sit at -0.14 and 0.22 from the
    // centre, and 0.58 is past the limit of 0.32. Multiplying by k avoids the drift of repeated
    // adding.
    for (int k = 1;; ++k) {
        const float y = c.y - h + static_cast<float>(k) * step;
        if (!(y < c.y + h - step * 0.5f)) return false;
        if (stuck.IsSphereViolation(Position(c.x, y, c.z), r)) return true;
    }
}
