/*
 * Builds a plane from three points, intersects it with lines and moves it by a matrix. A point p
 * lies on the plane when Dot(normal, p) + distance is 0, so distance must change whenever normal
 * or point does.
 */
#include "framework/math/Plane.h"

#include <cmath>

namespace {

constexpr float PARALLEL_LIMIT = 1e-10f;

} // namespace

// The distance is computed from normal, so normal must be initialised first.
Plane::Plane(const Position& a, const Position& b, const Position& c)
    : normal(Cross(c - b, a - b)), point(a), distance(-Dot(normal, a)) {}

bool Plane::IntersectLine(const Line& line, float& t) const {
    const float along = Dot(normal, line.direction);
    // A line lying within the plane also counts as a miss, and t stays unset.
    if (std::fabs(along) < PARALLEL_LIMIT) return false;
    // For the plane y = 2 with normal UP, distance is -2; a line going down from y = 5 gives -(5 -
    // 2) / -1 = 3.
    t = -(Dot(normal, line.point) + distance) / along;
    return true;
}

bool Plane::IntersectLine(const Line& line, Position& p) const {
    float t;
    if (!IntersectLine(line, t)) return false;
    p = line.PointAt(t);
    return true;
}

void Plane::Transform(const Matrix4D& m) {
    const Vector n = m.TransformVector(normal);
    const float length = n.Length();
    if (length == 0.0f) FatalError("Attempt to transfrom Plane by an illegal matrix");
    normal = Direction(n, length);
    point = m.TransformPosition(point);
    // Comes last because it needs both the new normal and the new point.
    distance = -Dot(point, normal);
}
