#pragma once
// The kind of a thing that moves, is drawn and collides: a base model and a base proxy, both
// declared together, placed together and moved together.
#include "framework/things/ClassMember.h"
#include "framework/things/KindClassIDs.h"
#include "framework/things/MovingThing.h"
#include "framework/things/PhysicalThing.h"
#include "framework/things/VisibleThing.h"

class Actor : public ClassMember<Actor, VisibleThing, PhysicalThing, MovingThing> {
public:
    static const ClassID& ClassId() { return ACTOR_CLASS_ID; }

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
    Actor() { SetBaseClass(ACTOR_CLASS_ID); }
};
