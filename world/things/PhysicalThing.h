#pragma once
// The mix-in of a thing that takes part in collisions: its base collision proxy (the acquisition
// of the declared one: the proxy itself, or an instance when another thing holds it already),
// friction and elasticity, and five class sets that say which classes it meets and how. It keeps
// the thing in the scene's PhysicalThing list, which the collision pass walks. The proxy is given
// back when the thing dies.
//
// A class set meets a thing when it shares a member with the thing's own classes (its groups and
// its item class). The sets:
// - collide: the classes this thing collides with;
// - exclude: never; it vetoes the pair whatever the other side declares;
// - notify: collisions with these give this thing a BumpInfo;
// - point test: met by a point test, the other thing's position inside this thing's proxy;
// - no exchange: contacts reported without any momentum exchange.
//
// SwitchBaseProxy here is the mix-in's own step, which places nothing; the kinds decide which
// things may declare or switch a proxy and place it.
#include "framework/objects/ClassList.h"
#include "framework/objects/CollisionClasses.h"
#include "framework/objects/Thing.h"

#include <cstdint>

class BumpInfo;
class Proxy;

// 0 turns the collision pass off (a cheat command flips it).
inline constinit std::uint8_t collisionsEnabled = 1;

// DeclareCollisionClass flags.
inline constexpr int COLLIDE_WITHOUT_EXCHANGE = 1;
inline constexpr int COLLIDE_BY_POINT_TEST = 2;

class PhysicalThing : public virtual Thing {
public:
    static const ClassID& ClassId() { return PHYSICAL_THING_CLASS_ID; }
    DoubleLink<PhysicalThing> physicalLink;
    using InstanceList = ClassList<PhysicalThing, &PhysicalThing::physicalLink>;
    static InstanceList& Instances();

    PhysicalThing* IsPhysicalThing() override { return this; }
    PhysicalThing* AsPhysicalThing() override { return this; }

    // 0..1 (negative zero counts as 0); fatal outside, with the value.
    void SetFriction(float f);
    void SetElasticity(float e);
    float Friction() const { return friction; }
    float Elasticity() const { return elasticity; }

    // The class is collided with, and declared to the next pass at once; notify and the flags
    // (COLLIDE_WITHOUT_EXCHANGE, COLLIDE_BY_POINT_TEST) put it into or take it out of the other
    // sets. Classes must be META or ITEM.
    void DeclareCollisionClass(ClassID c, int flags, bool notify);
    // excludeOption 0 excludes the class, 1 forgets it; fatal for any other option.
    void BumpWith(ClassID c, int excludeOption);
    const ClassBits& CollideClasses() const { return collideClasses; }
    const ClassBits& ExcludeClasses() const { return excludeClasses; }
    const ClassBits& NotifyClasses() const { return notifyClasses; }
    const ClassBits& PointTestClasses() const { return pointTestClasses; }
    const ClassBits& NoExchangeClasses() const { return noExchangeClasses; }
    // The exchanges this thing took part in during the current pass.
    std::uint16_t ExchangeCount() const { return exchangeCount; }

    // Once; fatal when a base proxy is held already.
    void SetBaseProxy(Proxy& proxy);
    // Fatal when none is held; the old one is given back first.
    void SwitchBaseProxy(Proxy& proxy) override;
    // Fatal when none is held.
    Proxy& BaseProxy() const;
    bool HasBaseProxy() const { return baseProxy != nullptr; }
    bool IsSphereViolation(const Position& centre, float radius) const;

    // The thing's own classes become present to the collision pass.
    void RegisterPresentClasses() const;

    // The collision pass, once per tick after the moving things have moved. Each pair of the
    // scene whose class sets ask for it is tested through the proxies; touching movers bounce
    // off each other and off things that do not move, and each side that asked is told with a
    // BumpInfo queued for its next state pass. Pairs of two things that do not move are never
    // examined. A thing is told of its first exchange of a pass only: once either thing of a
    // pair has taken part in two, neither is told of that pair.
    static void DetectCollisions();
    // On (the default), the pass sets aside the pairs that part at the class sets or the bounding
    // spheres from a copy of what decides them, taken again after every pair that comes into
    // contact, the only point where things move. Off, it asks every pair of the things
    // themselves: the reference the tests compare the pass against.
    static void UseQuickRejection(bool on);
    // The bounce of a mover off a thing that does not move, and of two movers, at the contact's
    // normal (from the fixed thing, or from a, towards the other) and point: restitution, then
    // friction. Each returns the size of the normal impulse.
    static float ExchangeMomentumWithFixed(PhysicalThing& fixed, PhysicalThing& mover,
                                           const BumpInfo& contact);
    static float ExchangeMomentum(PhysicalThing& a, PhysicalThing& b, const BumpInfo& contact);

protected:
    PhysicalThing();
    ~PhysicalThing() override;

    // Fatal "base proxy not declared before placing character:" without one.
    void PlaceBaseProxy(const Position& where, const Orientation& facing);
    // Switches and places the new proxy where the thing stands.
    void SwitchAndPlaceBaseProxy(Proxy& proxy);

private:
    class QuickPass;
    // s's pairs with the movers from the movers scan's cursor on; false when s was deleted.
    static bool ExamineRow(PhysicalThing& s);
    // One pair of the pass; false when s was deleted meanwhile.
    static bool ExaminePair(PhysicalThing& s, PhysicalThing& b);

    float friction = 0.5f;
    float elasticity = 0.8f;
    ClassBits collideClasses;
    ClassBits excludeClasses;
    ClassBits notifyClasses;
    ClassBits pointTestClasses;
    ClassBits noExchangeClasses;
    std::uint16_t exchangeCount = 0;
    Proxy* baseProxy = nullptr;
};
