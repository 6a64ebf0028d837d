#pragma once
// The kind of a thing that stands still, is drawn and collides: a base model and a base proxy,
// declared together. The camera walks the Fixture list to keep out of them.
#include "framework/things/ClassMember.h"
#include "framework/things/KindClassIDs.h"
#include "framework/things/PhysicalThing.h"
#include "framework/things/VisibleThing.h"

class Fixture : public ClassMember<Fixture, VisibleThing, PhysicalThing> {
public:
    static const ClassID& ClassId() { return FIXTURE_CLASS_ID; }

    void UseBaseProxy(Proxy& proxy) override;
    void UseBaseModel(Model& model) override;
    void UseBaseModelAndProxy(Model& model, Proxy& proxy) override;
    void SwitchBaseProxy(Proxy& proxy) override;
    void SwitchBaseModel(Model& model) override;
    void SwitchBaseModelAndProxy(Model& model, Proxy& proxy) override;
    void Place(const Position& where, const Orientation& facing) override;

protected:
    Fixture() { SetBaseClass(FIXTURE_CLASS_ID); }
};
