/*
 * Gives a thing a base model and no collision: model calls go on to VisibleThing, and calls that
 * pass a proxy are fatal, the combined ones included.
 */
#include "framework/things/Mirage.h"

#include "framework/core/FatalError.h"
#include "render/models/Model.h"

void Mirage::UseBaseProxy(Proxy&) {
    FatalError("Mirages do not require a base proxy");
}

void Mirage::UseBaseModel(Model& model) {
    // Qualified, since a plain call would enter this override again without end.
    VisibleThing::UseBaseModel(model);
}

void Mirage::UseBaseModelAndProxy(Model&, Proxy&) {
    FatalError("Mirages do not require a base proxy");
}

void Mirage::SwitchBaseProxy(Proxy&) {
    FatalError("Mirages do not require a base proxy");
}

void Mirage::SwitchBaseModel(Model& model) {
    SwitchAndPlaceBaseModel(model);
}

void Mirage::SwitchBaseModelAndProxy(Model&, Proxy&) {
    FatalError("Mirages do not require a base proxy");
}

void Mirage::Place(const Position& where, const Orientation& facing) {
    Thing::Place(where, facing);
    PlaceBaseModel(where, facing);
}
