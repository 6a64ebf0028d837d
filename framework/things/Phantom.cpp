/*
 * Lets a thing be drawn and moved without colliding. Model calls go on to VisibleThing, calls that
 * pass a proxy stop the game, and Move reaches the model alone.
 */
#include "framework/things/Phantom.h"

#include "framework/core/FatalError.h"
#include "render/models/Model.h"

void Phantom::UseBaseProxy(Proxy&) {
    FatalError("Phantoms do not require a base proxy");
}

void Phantom::UseBaseModel(Model& model) {
    VisibleThing::UseBaseModel(model);
}

void Phantom::UseBaseModelAndProxy(Model&, Proxy&) {
    FatalError("Phantoms do not require a base proxy");
}

void Phantom::SwitchBaseProxy(Proxy&) {
    FatalError("Phantoms do not require a base proxy");
}

void Phantom::SwitchBaseModel(Model& model) {
    SwitchAndPlaceBaseModel(model);
}

void Phantom::SwitchBaseModelAndProxy(Model&, Proxy&) {
    FatalError("Phantoms do not require a base proxy");
}

void Phantom::Place(const Position& where, const Orientation& facing) {
    // The thing's own pose is recorded before the model is placed.
    Thing::Place(where, facing);
    PlaceBaseModel(where, facing);
}

void Phantom::Move(const Position& where, const Orientation& facing, const Vector& velocity,
                   const Vector& spin) {
    // Thing::Place is not called here; the pose and both velocities go straight to the model.
    BaseModel().MoveModel(where, facing, velocity, spin);
}
