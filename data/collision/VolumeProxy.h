#pragma once
// VolumeProxy: a proxy that holds one volume by value and has no data file. The volume follows
// the proxy's position; orientation and spin are not kept, since the volumes are upright.
#include "data/collision/Proxy.h"
#include "framework/core/FatalError.h"

template <class V>
class VolumeProxy : public Proxy {
public:
    V volume;

    void Place(const Position& p, const Orientation&) override {
        volume.centre = p;
        position = p;
    }
    void Move(const Position& p, const Orientation&, const Vector& newVelocity,
              const Vector&) override {
        volume.centre = p;
        position = p;
        velocity = newVelocity;
    }
    bool IsPositionViolation(const Position& p) override { return volume.IsPositionViolation(p); }
    bool IsSphereViolation(const Position& centre, float radius) override {
        if (radius < 0.0f) FatalError("illegal negative radius in sphere violation check");
        return volume.DoesSphereIntersect(centre, radius);
    }
    bool CastRay(const Position& origin, const Direction& direction, float range, Position& hit,
                 Direction& normal) override {
        return volume.CastRay(origin, direction, range, hit, normal);
    }
    bool NearestPointOnSurface(const Position& p, float range, Position& point,
                               Direction& normal) override {
        return volume.NearestSurface(p, range, point, normal);
    }
    bool NearestCollisionSurface(const Position& p, const Direction& direction, float range,
                                 Position& point, Direction& normal) override {
        if (!volume.NearestSurface(p, range, point, normal)) return false;
        return Dot(normal, direction) < 0.0f;
    }

protected:
    explicit VolumeProxy(int group) : Proxy(group) {}
    // An instance with the master's volume, centre included, until its thing places it.
    explicit VolumeProxy(VolumeProxy& master) : Proxy(master), volume(master.volume) {}
};
