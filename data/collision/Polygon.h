#pragma once
// Polygon: a convex planar face, its vertices in order. The right-hand normal of the first three
// vertices is the face's outside.
#include "framework/math/Matrix4D.h"

#include <cstdint>
#include <vector>

class Polygon {
public:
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

private:
    std::vector<Position> vertices;
};
