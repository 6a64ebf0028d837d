/*
 * Backs an invisible thing with a base proxy alone: each call that involves a model is fatal, even
 * when it also passes a proxy. UseBaseProxy must come before Place or Move, which both stop the
 * game without a proxy.
 */
#include "framework/things/Gozone.h"

#include "data/collision/Proxy.h"
#include "framework/core/FatalError.h"

void Gozone::UseBaseProxy(Proxy& proxy) {
    // A second declaration is fatal; a held proxy is replaced through SwitchBaseProxy.
    SetBaseProxy(proxy);
}

void Gozone::UseBaseModel(Model&) {
    FatalError("Gozones do not require a base model");
}

void Gozone::UseBaseModelAndProxy(Model&, Proxy&) {
    FatalError("Gozones do not require a base model");
}

void Gozone::SwitchBaseProxy(Proxy& proxy) {
    SwitchAndPlaceBaseProxy(proxy);
}

void Gozone::SwitchBaseModel(Model&) {
    FatalError("Gozones do not require a base model");
}

void Gozone::SwitchBaseModelAndProxy(Model&, Proxy&) {
    FatalError("Gozones do not require a base model");
}

void Gozone::Place(const Position& where, const Orientation& facing) {
    Thing::Place(where, facing);
    PlaceBaseProxy(where, facing);
}

void Gozone::Move(const Position& where, const Orientation& facing, const Vector& velocity,
                  const Vector& spin) {
    BaseProxy().Move(where, facing, velocity, spin);
}
