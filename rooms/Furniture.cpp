#include "rooms/Furniture.h"

#include "rooms/RoomAssets.h"

Furniture::Furniture(const FurnitureKind& kind_, const Position& position,
                     const Orientation& orientation, float friction, float elasticity)
    : kind(kind_) {
    RoomAssets& assets = AssetsOfRoom(kind.room->level);
    UseBaseModelAndProxy(assets.FurnitureModel(kind.row), assets.FurnitureProxy(kind.row));
    Place(position, orientation);
    SetFriction(friction);
    SetElasticity(elasticity);
    SetIconClass(kind.id);
    EndConstruction();
}

Furniture::~Furniture() = default;
