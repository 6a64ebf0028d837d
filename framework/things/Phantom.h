/*
 * Combines VisibleThing with MovingThing and leaves PhysicalThing out, so a phantom holds no proxy
 * and does not join the list the collision pass walks. The proxy calls are overridden all the
 * same, to stop the game with the kind's own text.
 */
#pragma once
// The kind of a thing that moves and is drawn but never collides: a base model only.
#include "framework/things/ClassMember.h"
#include "framework/things/KindClassIDs.h"
#include "framework/things/MovingThing.h"
#include "framework/things/VisibleThing.h"

class Phantom : public ClassMember<Phantom, VisibleThing, MovingThing> {
public:
    static const ClassID& ClassId() { return PHANTOM_CLASS_ID; }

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
    // Protected, so only a derived class can construct one.
    Phantom() { SetBaseClass(PHANTOM_CLASS_ID); }
};
