#pragma once
// CapsuleProxy: an upright capsule, for characters taller than they are wide. Its orientation
// and spin stay at their defaults.
#include "data/CapsuleVolume.h"
#include "data/VolumeProxy.h"

class CapsuleProxy : public VolumeProxy {
public:
    CapsuleVolume volume;

    CapsuleProxy(int group, float radius, float halfHeight);
    // An instance with the master's volume, centre included, until its thing places it.
    explicit CapsuleProxy(CapsuleProxy& master) : VolumeProxy(master), volume(master.volume) {}

    const char* ClassName() const override { return "CapsuleProxy"; }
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
    float Radius() override { return volume.radius + volume.halfHeight; }
    Position LowCorner() override;
    Position HighCorner() override;
    bool CollideSphere(SphereProxy& sphere) override;
    bool CollideCapsule(CapsuleProxy& capsule) override;
    bool CollideBox(Proxy& other) override;
    // A column of spheres from the bottom end to the top end.
    bool CollideStuck(StuckProxy& stuck) override;
    std::unique_ptr<Proxy> Clone() override { return std::make_unique<CapsuleProxy>(*this); }
};
