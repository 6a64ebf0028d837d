/*
 * Joins the proxy ownership of PhysicalThing with MovingThing into a kind that has no model. The
 * model calls are still overridden, so that they fail with the kind's own message. A derived class
 * declares its proxy first and is placed after that.
 */
#pragma once
// The kind of an invisible region that moves and collides: a base proxy only.
#include "framework/things/ClassMember.h"
#include "framework/things/KindClassIDs.h"
#include "framework/things/MovingThing.h"
#include "framework/things/PhysicalThing.h"

class Gozone : public ClassMember<Gozone, PhysicalThing, MovingThing> {
public:
    static const ClassID& ClassId() { return GOZONE_CLASS_ID; }

    void UseBaseProxy(Proxy& proxy) override;
    void UseBaseModel(Model& model) override;
    void UseBaseModelAndProxy(Model& model, Proxy& proxy) override;
    void SwitchBaseProxy(Proxy& proxy) override;
    void SwitchBaseModel(Model& model) override;
    void SwitchBaseModelAndProxy(Model& model, Proxy& proxy) override;
    void Place(const Position& where, const Orientation& facing) override;
    void Move(const Position& where, const Orientation& facing, const Vector& velocity,
              const Vector& spin) override;

protected:
    // Protected, so a Gozone is built only as the base of another class.
    Gozone() { SetBaseClass(GOZONE_CLASS_ID); }
};
