#pragma once
// SphereProxy: a ball. Its orientation and spin stay at their defaults.
#include "data/SphereVolume.h"
#include "data/VolumeProxy.h"

class SphereProxy : public VolumeProxy {
public:
    SphereVolume volume;

    // The radius is kept as given, sign included.
    SphereProxy(int group, float radius);
    // An instance with the master's volume, centre included, until its thing places it.
    explicit SphereProxy(SphereProxy& master) : VolumeProxy(master), volume(master.volume) {}

    const char* ClassName() const override { return "SphereProxy"; }
    void Place(const Position& p, const Orientation& o) override;
    void Move(const Position& p, const Orientation& o, const Vector& newVelocity,
              const Vector& newSpin) override;
    bool IsPositionViolation(const Position& p) override;
    bool IsSphereViolation(const Position& centre, float radius) override;
    bool CastRay(const Position& origin, const Direction& direction, float range, Position& hit,
                 Direction& normal) override;
    bool NearestPointOnSurface(const Position& p, float range, Position& point,
                               Direction& normal) override;
    bool NearestCollisionSurface(const Position& p, const Direction& direction, float range,
                                 Position& point, Direction& normal) override;
    bool IsLevelTwoCollision(Proxy& other) override;
    float Radius() override { return volume.radius; }
    // The bounding spheres have decided already.
    bool CollideSphere(SphereProxy&) override { return true; }
    bool CollideCapsule(CapsuleProxy& capsule) override;
    bool CollideBox(Proxy& other) override;
    bool CollideStuck(StuckProxy& stuck) override;
    std::unique_ptr<Proxy> Clone() override { return std::make_unique<SphereProxy>(*this); }
};
