/*
 * Answers point, sphere, ray and nearest-surface queries for a ball by comparing distances from
 * its centre, mostly squared to spare a root. CastRay and NearestSurface replace a zero range in
 * the caller's variable, and a hit shortens it to the distance found.
 */
#include "data/collision/SphereVolume.h"

#include "framework/math/Line.h"

#include <cmath>

SphereVolume::SphereVolume(const Position& centre, float radius)
    : centre(centre), radius(std::fabs(radius)), radiusSquared(this->radius * this->radius) {}

bool SphereVolume::IsPositionViolation(const Position& p) const {
    return (p - centre).SquaredLength() <= radiusSquared;
}

// Touching counts as meeting here, unlike in SpheresMeet, which wants strictly less.
bool SphereVolume::DoesSphereIntersect(const Position& c, const float& r) const {
    const float reach = radius + r;
    return reach * reach >= (c - centre).SquaredLength();
}

bool SphereVolume::CastRay(const Position& origin, const Direction& direction, float& range,
                           Position& hit, Direction& normal) const {
    const float side = IsPositionViolation(origin) ? 1.0f : -1.0f;
    if (range == 0.0f) range = UNLIMITED_RANGE;
    const Line line(origin, direction);
    const float offAxis = line.SquaredDistanceTo(centre);
    if (offAxis > radiusSquared) return false;
    // Half the chord is added to or taken from the line's point nearest the centre: radius 5 and a
    // squared offset of 9 give 4, taken off for an origin outside.
    const Position found =
        line.ClosestPoint(centre) + direction * (side * std::sqrt(radiusSquared - offAxis));
    // The line runs both ways, so a ball behind the origin is refused here.
    if (Dot(found - origin, direction) < 0.0f) return false;
    const float distance = (found - origin).Length();
    if (distance > std::fabs(range)) return false;
    range = distance;
    hit = found;
    normal = Direction(found - centre);
    return true;
}

bool SphereVolume::NearestSurface(const Position& p, float& range, Position& point,
                                  Direction& normal) const {
    if (range == 0.0f) range = UNLIMITED_RANGE;
    // A point inside the ball passes whatever the range is.
    if ((p - centre).Length() > std::fabs(range) + radius) return false;
    normal = Direction(p - centre);
    point = centre + normal * radius;
    return true;
}

std::unique_ptr<Volume> SphereVolume::Clone() const {
    return std::make_unique<SphereVolume>(*this);
}
