/*
 * Ties a thing's life to the collision list and to one acquired proxy: construction joins the
 * list, destruction gives the proxy back and leaves the list. SetBaseProxy must come first,
 * because placing, switching and reading the proxy are fatal without one.
 */
#include "framework/things/PhysicalThing.h"

#include "data/collision/Proxy.h"
#include "framework/core/FatalError.h"

PhysicalThing::InstanceList& PhysicalThing::Instances() {
    // Built on first use, so the list exists before the first thing joins it.
    static InstanceList list(PHYSICAL_THING_CLASS_ID);
    return list;
}

PhysicalThing::PhysicalThing() {
    Instances().Join(this);
}

PhysicalThing::~PhysicalThing() {
    if (baseProxy) {
        baseProxy->Relinquish();
        baseProxy = nullptr;
    }
    Instances().Leave(this);
}

void PhysicalThing::SetBaseProxy(Proxy& proxy) {
    if (baseProxy) Fatal("two base proxies specified in: ", *this);
    // Keeps what Acquire returns, not the argument: it may be an instance, and that is the one to
    // relinquish later.
    baseProxy = proxy.Acquire();
}

void PhysicalThing::SwitchBaseProxy(Proxy& proxy) {
    if (!baseProxy) Fatal("SwitchBaseProxy has no existing base proxy: ", *this);
    baseProxy->Relinquish();
    baseProxy = proxy.Acquire();
}

Proxy& PhysicalThing::BaseProxy() const {
    if (!baseProxy) Fatal("no base proxy specified in: ", *this);
    return *baseProxy;
}

void PhysicalThing::PlaceBaseProxy(const Position& where, const Orientation& facing) {
    if (!baseProxy) Fatal("base proxy not declared before placing character: ", *this);
    baseProxy->Place(where, facing);
}

// A virtual call to SwitchBaseProxy here would land in the kind's override, which calls this
// function again without end.
void PhysicalThing::SwitchAndPlaceBaseProxy(Proxy& proxy) {
    // The mix-in's own step: the kinds override SwitchBaseProxy with this function.
    PhysicalThing::SwitchBaseProxy(proxy);
    baseProxy->Place(position, orientation);
}
