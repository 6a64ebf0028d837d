#pragma once
// CapsuleVolume: the points within radius of the vertical segment from centre - halfHeight to
// centre + halfHeight (the world's y axis). The owner writes radius, radiusSquared and halfHeight.
#include "data/collision/Volume.h"

class CapsuleVolume : public Volume {
public:
    Position centre;
    float radius = 1.0f;
    float radiusSquared = 1.0f;
    float halfHeight = 0.0f;

    CapsuleVolume() = default;

    Position Bottom() const { return Position(centre.x, centre.y - halfHeight, centre.z); }
    Position Top() const { return Position(centre.x, centre.y + halfHeight, centre.z); }
    // The point of the axis segment nearest p.
    Position AxisPoint(const Position& p) const;

    bool IsPositionViolation(const Position& p) const override;
    bool DoesSphereIntersect(const Position& c, const float& r) const override;
    // A negative range is fatal.
    bool CastRay(const Position& origin, const Direction& direction, float& range, Position& hit,
                 Direction& normal) const override;
    // A negative range is fatal; p on the axis segment is fatal in the Direction constructor.
    bool NearestSurface(const Position& p, float& range, Position& point,
                        Direction& normal) const override;
    Position Centre() const override { return centre; }
    std::unique_ptr<Volume> Clone() const override;

private:
    bool CastAtEnd(const Position& end, const Position& origin, const Direction& direction,
                   float& range, Position& hit, Direction& normal) const;
};
