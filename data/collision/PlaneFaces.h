#pragma once
// PlaneFaces: the content of one BSP node, its splitting plane and the faces lying in it. Front
// faces face along the plane's normal, back faces against it.
#include "data/collision/Polygon.h"
#include "framework/math/Plane.h"

#include <vector>

class PlaneFaces {
public:
    Plane plane;
    std::vector<Polygon> frontFaces;
    std::vector<Polygon> backFaces;

    PlaneFaces() = default;
    explicit PlaneFaces(const Plane& plane) : plane(plane) {}

    std::int32_t FrontCount() const { return static_cast<std::int32_t>(frontFaces.size()); }
    std::int32_t BackCount() const { return static_cast<std::int32_t>(backFaces.size()); }

    // The nearest face point closer than |range|; range becomes its distance, signed by the side
    // of the plane p lies on. With facing given, only faces whose normal opposes it count. The
    // caller passes a real limit: a range of 0 here means a point at distance 0 was found.
    bool NearestFacePoint(const Position& p, Position& point, Direction& normal, float& range,
                          const Direction* facing = nullptr) const;
    // The first front face, then the first back face, that holds the point; none is null.
    const Polygon* FindFaceContaining(const Position& p) const;
    void Transform(const Matrix4D& m);
};
