#pragma once
// Volume: a plain solid for the volume-holding proxies. The owner moves it by writing its centre;
// volumes are never assets. A range of 0 (either sign) means unlimited in CastRay and
// NearestSurface; ranges are passed by reference and shortened to what a cast found.
#include "data/collision/UnlimitedRange.h"
#include "framework/math/Direction.h"

#include <memory>

class Volume {
public:
    virtual ~Volume() = default;

    virtual bool IsPositionViolation(const Position& p) const;
    virtual bool DoesSphereIntersect(const Position& centre, const float& radius) const;
    // No kind implements it.
    virtual bool IsSphereInside(const Position& centre, const float& radius) const;
    virtual bool CastRay(const Position& origin, const Direction& direction, float& range,
                         Position& hit, Direction& normal) const;
    virtual bool NearestSurface(const Position& p, float& range, Position& point,
                                Direction& normal) const;
    virtual Position Centre() const { return Position(); }
    virtual std::unique_ptr<Volume> Clone() const = 0;

protected:
    Volume() = default;
    Volume(const Volume&) = default;
    Volume& operator=(const Volume&) = default;
};
