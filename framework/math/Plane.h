#pragma once
// Plane: a unit normal, a point on the plane and the distance term -(normal . point), so that
// normal . q + distance is the signed distance of q.
#include "framework/math/Line.h"
#include "framework/math/Matrix4D.h"

class Plane {
public:
    Direction normal;
    Position point;
    float distance;

    // Normal NORTH through the origin.
    constexpr Plane() : distance(0.0f) {}
    Plane(const Direction& n, const Position& p) : normal(n), point(p), distance(-Dot(n, p)) {}
    // The right-hand normal of the polygon a, b, c: the same as (b - a) x (c - a).
    Plane(const Position& a, const Position& b, const Position& c);

    const Direction& Normal() const { return normal; }
    float SignedDistance(const Position& q) const { return Dot(normal, q - point); }
    Position ClosestPoint(const Position& q) const { return q + normal * -SignedDistance(q); }

    // False for a line (nearly) parallel to the plane; else the line's parameter at the plane.
    bool IntersectLine(const Line& line, float& t) const;
    // The same test; the point where the line meets the plane.
    bool IntersectLine(const Line& line, Position& p) const;

    // In place: the normal through the upper 3x3 and made unit again, the point as a point.
    void Transform(const Matrix4D& m);
};
