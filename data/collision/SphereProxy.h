#pragma once
// SphereProxy: a ball. Its orientation and spin stay at their defaults.
#include "data/collision/SphereVolume.h"
#include "data/collision/VolumeProxy.h"

class SphereProxy : public VolumeProxy<SphereVolume> {
public:
    // The radius is kept as given, sign included.
    SphereProxy(int group, float radius);
    explicit SphereProxy(SphereProxy& master) : VolumeProxy(master) {}

    const char* ClassName() const override { return "SphereProxy"; }
    bool IsLevelTwoCollision(Proxy& other) override;
    float Radius() override { return volume.radius; }
    // The bounding spheres have decided already.
    bool CollideSphere(SphereProxy&) override { return true; }
    bool CollideCapsule(CapsuleProxy& capsule) override;
    bool CollideBox(Proxy& other) override;
    bool CollideStuck(StuckProxy& stuck) override;
    std::unique_ptr<Proxy> Clone() override { return std::make_unique<SphereProxy>(*this); }
};
