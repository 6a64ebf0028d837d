#pragma once
// SphereVolume: the points within radius of the centre, the surface included.
#include "data/collision/Volume.h"

class SphereVolume : public Volume {
public:
    Position centre;
    float radius = 1.0f;
    float radiusSquared = 1.0f;

    SphereVolume() = default;
    // The radius is taken as its absolute value.
    SphereVolume(const Position& centre, float radius);

    bool IsPositionViolation(const Position& p) const override;
    bool DoesSphereIntersect(const Position& c, const float& r) const override;
    // From outside: the entry point. From inside: the exit point. The normal points outwards.
    bool CastRay(const Position& origin, const Direction& direction, float& range, Position& hit,
                 Direction& normal) const override;
    // p at the centre is fatal in the Direction constructor.
    bool NearestSurface(const Position& p, float& range, Position& point,
                        Direction& normal) const override;
    Position Centre() const override { return centre; }
    std::unique_ptr<Volume> Clone() const override;
};
