/*
 * Stands in wherever a Proxy is required but nothing should collide: the tests ignore their
 * arguments and return false at once, without state of their own.
 */
#pragma once
// NullProxy: no shape at all; every test misses. One shared asset of data group 0.
#include "data/collision/Proxy.h"

class NullProxy : public Proxy {
public:
    explicit NullProxy(int group) : Proxy(group) {}
    explicit NullProxy(NullProxy& master) : Proxy(master) {}

    // The shared asset of group 0, built on first use.
    static NullProxy& Shared();

    const char* ClassName() const override { return "NullProxy"; }
    bool IsPositionViolation(const Position&) override { return false; }
    bool IsSphereViolation(const Position&, float) override { return false; }
    bool IsLineViolation(const Position&, const Position&) override { return false; }
    // The hit position and normal are left unwritten, so callers may read them only after a true
    // result.
    bool CastRay(const Position&, const Direction&, float, Position&, Direction&) override {
        return false;
    }
    bool NearestPointOnSurface(const Position&, float, Position&, Direction&) override {
        return false;
    }
    bool IsLevelOneCollision(Proxy&) override { return false; }
    bool LevelOneIsSpheres() const override { return false; }
    bool IsLevelTwoCollision(Proxy&) override { return false; }
    bool IsLevelThreeCollision(Proxy&, Time&, Direction&, Position&) override { return false; }
    // Another proxy's level two test may call back into these handlers; answering false here makes
    // the pair miss from either side.
    bool CollideCapsule(CapsuleProxy&) override { return false; }
    bool CollideBox(Proxy&) override { return false; }
    bool CollideSphere(SphereProxy&) override { return false; }
    bool CollideReserved(Proxy&) override { return false; }
    bool CollideStuck(StuckProxy&) override { return false; }
    // Makes a separate object, even when called on the shared one.
    std::unique_ptr<Proxy> Clone() override { return std::make_unique<NullProxy>(*this); }
};
