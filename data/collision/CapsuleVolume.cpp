/*
 * Answers containment, overlap, ray and nearest-surface questions for an upright capsule.
 * Containment, overlap and nearest surface all start from AxisPoint, which turns the capsule into
 * a sphere around one point of its axis. CastRay solves for the cylinder wall first and turns to
 * the end spheres through CastAtEnd when the wall gives no hit between the two ends.
 */
#include "data/collision/CapsuleVolume.h"

#include "data/collision/SphereVolume.h"
#include "framework/math/Line.h"

#include <algorithm>
#include <cmath>

namespace {

// Moving a hit that grazes the cylinder part on, to find the end sphere's far side.
constexpr float STEP_PAST = 0.1f;

} // namespace

// Only the height is clamped: on an axis from -2 to 2, a point at height 5 maps to 2 and one at 1
// stays at 1. halfHeight must not be negative, since std::clamp needs its lower bound not to
// exceed the upper.
Position CapsuleVolume::AxisPoint(const Position& p) const {
    return Position(centre.x, std::clamp(p.y, centre.y - halfHeight, centre.y + halfHeight),
                    centre.z);
}

bool CapsuleVolume::IsPositionViolation(const Position& p) const {
    return (p - AxisPoint(p)).SquaredLength() <= radiusSquared;
}

bool CapsuleVolume::DoesSphereIntersect(const Position& c, const float& r) const {
    const float reach = radius + r;
    // A sphere that just touches the surface counts as intersecting.
    return reach * reach >= (c - AxisPoint(c)).SquaredLength();
}

bool CapsuleVolume::CastRay(const Position& origin, const Direction& direction, float& range,
                            Position& hit, Direction& normal) const {
    if (range < 0.0f) FatalError("may not cast a ray with a negative range");
    if (range == 0.0f) range = UNLIMITED_RANGE;
    const Position bottom = Bottom();
    const Position top = Top();
    // A cheap rejection on unbounded lines: a ray that stays farther than radius from the whole
    // vertical line cannot meet the capsule.
    if (Line(origin, direction).DistanceTo(Line(bottom, UP)) > radius) return false;

    if (!(direction == UP) && !(direction == DOWN)) {
        // The infinite vertical cylinder, in units of the radius.
        const Vector v = origin - centre;
        // Coefficients of a t² + b t + c = 0. With radius 1, an origin 3 out along x and direction
        // (-1, 0, 0), a = 1, b = -6 and c = 8, giving roots 2 and 4; the nearer, 2, lands on the
        // wall at x = 1.
        const float a = (direction.x * direction.x + direction.z * direction.z) / radiusSquared;
        const float b = 2.0f * (direction.x * v.x + direction.z * v.z) / radiusSquared;
        const float c = (v.x * v.x + v.z * v.z) / radiusSquared - 1.0f;
        bool onCylinder = true;
        float t = 0.0f;
        // The squares of very small sideways components can underflow to zero even though the
        // direction is not exactly UP or DOWN, and the formula below divides by a.
        if (a != 0.0f) {
            const float discriminant = b * b - 4.0f * a * c;
            // The capsule lies within the infinite cylinder, so missing the cylinder, or having it
            // wholly behind the origin, rules out the end spheres too.
            if (discriminant < 0.0f) return false;
            const float root = std::sqrt(discriminant);
            const float far = (root - b) / (2.0f * a);
            const float near = -(b + root) / (2.0f * a);
            if (far < 0.0f && near < 0.0f) return false;
            if (far < 0.0f)
                t = near;
            else if (near < 0.0f)
                t = far;
            else
                t = std::min(near, far);
        } else if (b != 0.0f) {
            t = -c / b;
        } else {
            onCylinder = false;
        }
        if (onCylinder) {
            const Position point = origin + direction * t;
            // A crossing above or below the straight part is no capsule surface; control then
            // falls through to the end spheres.
            if (point.y >= bottom.y && point.y <= top.y) {
                const float distance = (point - origin).Length();
                if (distance > range) return false;
                range = distance;
                hit = point;
                normal = Direction(Vector(point.x - centre.x, 0.0f, point.z - centre.z));
                return true;
            }
        }
    }

    // The end spheres, the one on the origin's side first.
    const bool fromAbove = origin.y >= centre.y;
    // The second end is tried only when the first fails.
    return CastAtEnd(fromAbove ? top : bottom, origin, direction, range, hit, normal) ||
           CastAtEnd(fromAbove ? bottom : top, origin, direction, range, hit, normal);
}

bool CapsuleVolume::CastAtEnd(const Position& end, const Position& origin,
                              const Direction& direction, float& range, Position& hit,
                              Direction& normal) const {
    const SphereVolume sphere(end, radius);
    const float bottomY = centre.y - halfHeight;
    const float topY = centre.y + halfHeight;
    auto between = [&](const Position& p) { return p.y > bottomY && p.y < topY; };
    // Works on local copies, so a failed end leaves the caller's range, hit and normal as they
    // were for the other end.
    float reach = range;
    Position found;
    Direction foundNormal;
    if (!sphere.CastRay(origin, direction, reach, found, foundNormal)) return false;
    if (between(found)) {
        // That part of the end sphere lies inside the cylinder: look for its far side.
        const Position past = found + direction * STEP_PAST;
        if (!sphere.CastRay(past, direction, reach, found, foundNormal)) return false;
        // The second hit is also between the end heights, so this end contributes no surface
        // point.
        if (between(found)) return false;
    }
    range = reach;
    hit = found;
    normal = foundNormal;
    return true;
}

bool CapsuleVolume::NearestSurface(const Position& p, float& range, Position& point,
                                   Direction& normal) const {
    if (range < 0.0f) FatalError("Negative range not allowed in nearest surface function");
    if (range == 0.0f) range = UNLIMITED_RANGE;
    // For radius 1 and an axis from -2 to 2 at the origin, p = (3, 5, 0) has axis point (0, 2, 0)
    // and surface point about (0.71, 2.71, 0). A point inside the capsule is pushed outwards by
    // the same formula.
    const Position axis = AxisPoint(p);
    const Direction outward(p - axis);
    const Position surface = axis + outward * radius;
    if ((surface - p).Length() > std::fabs(range)) return false;
    point = surface;
    normal = outward;
    return true;
}

std::unique_ptr<Volume> CapsuleVolume::Clone() const {
    return std::make_unique<CapsuleVolume>(*this);
}
