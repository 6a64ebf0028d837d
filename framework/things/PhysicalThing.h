#pragma once
// The mix-in of a thing that takes part in collisions: it holds the thing's base collision
// proxy (the acquisition of the declared one: the proxy itself, or an instance when another
// thing holds it already) and keeps the thing in the scene's PhysicalThing list, which the
// collision pass walks. The proxy is given back when the thing dies.
//
// SwitchBaseProxy here is the mix-in's own step, which places nothing; the kinds decide which
// things may declare or switch a proxy and place it.
#include "framework/objects/ClassList.h"
#include "framework/objects/Thing.h"

class Proxy;

class PhysicalThing : public virtual Thing {
public:
    static const ClassID& ClassId() { return PHYSICAL_THING_CLASS_ID; }
    DoubleLink<PhysicalThing> physicalLink;
    using InstanceList = ClassList<PhysicalThing, &PhysicalThing::physicalLink>;
    static InstanceList& Instances();

    PhysicalThing* IsPhysicalThing() override { return this; }
    PhysicalThing* AsPhysicalThing() override { return this; }

    // Once; fatal when a base proxy is held already.
    void SetBaseProxy(Proxy& proxy);
    // Fatal when none is held; the old one is given back first.
    void SwitchBaseProxy(Proxy& proxy) override;
    // Fatal when none is held.
    Proxy& BaseProxy() const;
    bool HasBaseProxy() const { return baseProxy != nullptr; }

protected:
    PhysicalThing();
    ~PhysicalThing() override;

    // Fatal "base proxy not declared before placing character:" without one.
    void PlaceBaseProxy(const Position& where, const Orientation& facing);
    // Switches and places the new proxy where the thing stands.
    void SwitchAndPlaceBaseProxy(Proxy& proxy);

private:
    Proxy* baseProxy = nullptr;
};
