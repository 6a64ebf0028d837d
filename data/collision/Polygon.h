#pragma once
// Polygon: a convex planar face, its vertices in order. The right-hand normal of the first three
// vertices is the face's outside.
//
// Against a plane a vertex is in front when its signed distance is above 0.001, behind when it
// is below -0.001, and on the plane otherwise.
#include "framework/math/Matrix4D.h"

#include <cstdint>
#include <vector>

class Plane;

class Polygon {
public:
    // What Classify answers.
    enum Side { BEHIND = 0, IN_FRONT = 1, SPANNING = 2, ON_PLANE = 3 };

    Polygon() = default;
    Polygon(const Position& a, const Position& b, const Position& c) : vertices{a, b, c} {}

    std::uint32_t Count() const { return static_cast<std::uint32_t>(vertices.size()); }
    // The index of a vertex equal to v (all three components); else v is appended.
    std::uint32_t AddVertex(const Position& v);
    // Fatal "GetVertex index out of range" past the last vertex.
    const Position& GetVertex(std::uint32_t i) const;
    // The Direction of (B - A) x (C - A) of the first three vertices.
    Direction Normal() const;
    // True when p lies on the inner side of every edge or on it (p is taken in the face's plane).
    bool Contains(const Position& p) const;
    // The point of the face nearest p, and its distance.
    Position NearestPoint(const Position& p, float& distance) const;
    void Transform(const Matrix4D& m);

    // IN_FRONT when every vertex is in front or on the plane, BEHIND likewise, ON_PLANE when all
    // are on it, SPANNING when some are in front and some behind.
    Side Classify(const Plane& plane) const;
    // True when one vertex is behind and another in front.
    bool Straddles(const Plane& plane) const;
    // Cuts a straddling polygon along the plane into the part behind and the part in front, each
    // built with AddVertex; false (and nothing cut) when it does not straddle. Fatal "Split face
    // did not yield two polygons with at least 3 vertices" when a part comes out smaller.
    bool Split(const Plane& plane, Polygon& back, Polygon& front) const;
    // A quad A, B, C, D as the triangles A, B, C and A, C, D; fatal "This face is not a quad".
    void SplitQuad(Polygon& a, Polygon& b) const;

private:
    std::vector<Position> vertices;
};
