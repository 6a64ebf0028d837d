#pragma once
// Proxy: the collision shape of a thing. An asset that one thing at a time may hold: Acquire gives
// the asset itself to the first taker and a fresh instance (sharing its name and copying its
// shape) to every further one; Relinquish gives it back and deletes an instance.
//
// The holder places the proxy when the thing is placed and moves it after every motion step.
// Contact is decided in three levels: bounding spheres, the exact shapes by double dispatch on
// the two kinds (IsLevelTwoCollision calls the other's Collide<own kind>), and the contact
// details the momentum exchange needs. Queries a kind does not answer are fatal.
#include "data/files/BaseRecord.h"
#include "framework/math/Orientation.h"
#include "framework/time/Time.h"

#include <cstdint>
#include <memory>

class SphereProxy;
class CapsuleProxy;
class StuckProxy;

// Two bounding spheres meet when their centres are strictly closer than the sum of the radii.
inline bool SpheresMeet(const Position& a, float aRadius, const Position& b, float bRadius) {
    const float reach = aRadius + bRadius;
    return (a - b).SquaredLength() < reach * reach;
}

class Proxy : public BaseRecord {
public:
    Position position;
    Orientation orientation;
    Vector velocity;
    // Only the base Move stores it.
    Vector spin;
    std::uint8_t inUse = 0;
    // The proxy itself for an asset, its master for an instance.
    Proxy* root;

    // No data file: the volume kinds.
    explicit Proxy(int group);
    // File and name are both the name: the BSP kinds.
    Proxy(int group, const char* directory, const char* name);
    // An instance of the master; it does not copy the master's placement.
    explicit Proxy(Proxy& master);
    // Fatal "destroyed Proxy in use" while a thing holds it.
    ~Proxy() override;

    // This proxy when free, else a new instance; either way marked in use. The holder gives
    // it back with Relinquish, which deletes an instance.
    Proxy* Acquire();
    void Relinquish();

    virtual void Place(const Position& p, const Orientation& o);
    virtual void Move(const Position& p, const Orientation& o, const Vector& newVelocity,
                      const Vector& newSpin);
    virtual bool IsPositionViolation(const Position& p);
    virtual bool IsSphereViolation(const Position& centre, float radius);
    // The segment a-b crosses the shape.
    virtual bool IsLineViolation(const Position& a, const Position& b);
    // A range of 0 is unlimited. The range is the caller's copy: it does not come back.
    virtual bool CastRay(const Position& origin, const Direction& direction, float range,
                         Position& hit, Direction& normal);
    virtual bool NearestPointOnSurface(const Position& p, float range, Position& point,
                                       Direction& normal);
    // The nearest surface facing against the direction.
    virtual bool NearestCollisionSurface(const Position& p, const Direction& direction, float range,
                                         Position& point, Direction& normal);
    // Bounding spheres: strictly closer than the sum of the radii (SpheresMeet).
    virtual bool IsLevelOneCollision(Proxy& other);
    // True while IsLevelOneCollision is SpheresMeet on the two Radius(): the collision pass then
    // runs that test itself on radii it copied. A kind that overrides IsLevelOneCollision says
    // false.
    virtual bool LevelOneIsSpheres() const { return true; }
    virtual bool IsLevelTwoCollision(Proxy& other);
    // The contact details: when the two first touched on the game clock, the normal from this
    // proxy's thing towards the other's, and the point where they touched. False when the
    // shapes give no details (a resting contact, or no surface to meet).
    virtual bool IsLevelThreeCollision(Proxy& other, Time& time, Direction& normal,
                                       Position& contactPoint);
    virtual void SpareHook(void*, void*, void*) {}
    virtual float Radius() { return 0.0f; }
    virtual Position LowCorner();
    virtual Position HighCorner();
    // Of a solid ball a little smaller than the bounding sphere; the axis is not used.
    virtual float MomentOfInertia(float mass, const Vector& axis);
    // The lever arm from position to the point, no longer than Radius.
    virtual Vector ClampToBounds(const Position& point);
    virtual bool CollideSpare(Proxy&) { return false; }
    virtual bool CollideCapsule(CapsuleProxy& capsule);
    virtual bool CollideBox(Proxy& other);
    virtual bool CollideSphere(SphereProxy& sphere);
    virtual bool CollideReserved(Proxy& other);
    virtual bool CollideStuck(StuckProxy& stuck);
    virtual std::unique_ptr<Proxy> Clone() = 0;

    // The surface of this proxy that a point moving with velocity u meets, and its normal.
    bool FindCollisionSurface(const Position& p, const Vector& u, Position& point,
                              Direction& normal);
    // Seconds since a sphere of radius r around c, moving with u, first touched the plane of h
    // and n. False when it is not approaching or not yet there.
    static bool ContactTime(const Position& c, float r, const Vector& u, const Position& h,
                            const Direction& n, float& t);

protected:
    [[noreturn]] void NotAvailable(const char* operation);
};
