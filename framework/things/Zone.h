#pragma once
// The kind of an invisible region that stands still and collides: a base proxy only.
#include "framework/things/ClassMember.h"
#include "framework/things/KindClassIDs.h"
#include "framework/things/PhysicalThing.h"

class Zone : public ClassMember<Zone, PhysicalThing> {
public:
    static const ClassID& ClassId() { return ZONE_CLASS_ID; }

    void UseBaseProxy(Proxy& proxy) override;
    void UseBaseModel(Model& model) override;
    void UseBaseModelAndProxy(Model& model, Proxy& proxy) override;
    void SwitchBaseProxy(Proxy& proxy) override;
    void SwitchBaseModel(Model& model) override;
    void SwitchBaseModelAndProxy(Model& model, Proxy& proxy) override;
    void Place(const Position& where, const Orientation& facing) override;

protected:
    Zone() { SetBaseClass(ZONE_CLASS_ID); }
};
