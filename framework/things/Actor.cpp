/*
 * Treats a thing's model and proxy as a pair: declaring just one is fatal, while a switch may
 * replace either alone. The pair must be declared before Place, since placing without a proxy
 * stops the game.
 */
#include "framework/things/Actor.h"

#include "data/collision/Proxy.h"
#include "framework/core/FatalError.h"
#include "render/models/Model.h"

void Actor::UseBaseProxy(Proxy&) {
    FatalError("Actors must also specify base model");
}

void Actor::UseBaseModel(Model&) {
    FatalError("Actors must also specify base proxy");
}

void Actor::UseBaseModelAndProxy(Model& model, Proxy& proxy) {
    // Qualified, because the override in this class is fatal.
    VisibleThing::UseBaseModel(model);
    SetBaseProxy(proxy);
}

void Actor::SwitchBaseProxy(Proxy& proxy) {
    SwitchAndPlaceBaseProxy(proxy);
}

void Actor::SwitchBaseModel(Model& model) {
    SwitchAndPlaceBaseModel(model);
}

void Actor::SwitchBaseModelAndProxy(Model& model, Proxy& proxy) {
    SwitchAndPlaceBaseModel(model);
    SwitchAndPlaceBaseProxy(proxy);
}

void Actor::Place(const Position& where, const Orientation& facing) {
    Thing::Place(where, facing);
    PlaceBaseModel(where, facing);
    PlaceBaseProxy(where, facing);
}

void Actor::Move(const Position& where, const Orientation& facing, const Vector& velocity,
                 const Vector& spin) {
    // Both parts get identical arguments, so the drawn and the colliding body stay together.
    BaseModel().MoveModel(where, facing, velocity, spin);
    BaseProxy().Move(where, facing, velocity, spin);
}
