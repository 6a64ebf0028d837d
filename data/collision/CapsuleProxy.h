#pragma once
// CapsuleProxy: an upright capsule, for characters taller than they are wide. Its orientation
// and spin stay at their defaults.
#include "data/collision/CapsuleVolume.h"
#include "data/collision/VolumeProxy.h"

class CapsuleProxy : public VolumeProxy<CapsuleVolume> {
public:
    CapsuleProxy(int group, float radius, float halfHeight);
    explicit CapsuleProxy(CapsuleProxy& master) : VolumeProxy(master) {}

    const char* ClassName() const override { return "CapsuleProxy"; }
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
