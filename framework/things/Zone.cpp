/*
 * Gives a region its collision shape: calls naming only a proxy go on to the base proxy helpers,
 * while calls that bring a model end fatally.
 */
#include "framework/things/Zone.h"

#include "data/collision/Proxy.h"
#include "framework/core/FatalError.h"

void Zone::UseBaseProxy(Proxy& proxy) {
    SetBaseProxy(proxy);
}

void Zone::UseBaseModel(Model&) {
    FatalError("Zones do not require a base model");
}

void Zone::UseBaseModelAndProxy(Model&, Proxy&) {
    FatalError("Zones do not require a base model");
}

void Zone::SwitchBaseProxy(Proxy& proxy) {
    SwitchAndPlaceBaseProxy(proxy);
}

void Zone::SwitchBaseModel(Model&) {
    FatalError("Zones do not require a base model");
}

void Zone::SwitchBaseModelAndProxy(Model&, Proxy&) {
    FatalError("Zones do not require a base model");
}

void Zone::Place(const Position& where, const Orientation& facing) {
    Thing::Place(where, facing);
    // The proxy gets the same position and facing, so collisions follow the thing.
    PlaceBaseProxy(where, facing);
}
