/*
 * Gives a still thing a model and a proxy that must be declared together, since either one alone
 * is fatal. Afterwards they may be switched separately, and a new proxy is placed where the thing
 * stands.
 */
#include "framework/things/Fixture.h"

#include "data/collision/Proxy.h"
#include "framework/core/FatalError.h"
#include "render/models/Model.h"

void Fixture::UseBaseProxy(Proxy&) {
    FatalError("Fixtures must also specify base model");
}

void Fixture::UseBaseModel(Model&) {
    FatalError("Fixtures must also specify base proxy");
}

void Fixture::UseBaseModelAndProxy(Model& model, Proxy& proxy) {
    VisibleThing::UseBaseModel(model);
    SetBaseProxy(proxy);
}

void Fixture::SwitchBaseProxy(Proxy& proxy) {
    SwitchAndPlaceBaseProxy(proxy);
}

void Fixture::SwitchBaseModel(Model& model) {
    SwitchAndPlaceBaseModel(model);
}

void Fixture::SwitchBaseModelAndProxy(Model& model, Proxy& proxy) {
    SwitchAndPlaceBaseModel(model);
    SwitchAndPlaceBaseProxy(proxy);
}

void Fixture::Place(const Position& where, const Orientation& facing) {
    // Records the pose at which a later SwitchBaseProxy places the new proxy.
    Thing::Place(where, facing);
    PlaceBaseModel(where, facing);
    PlaceBaseProxy(where, facing);
}
