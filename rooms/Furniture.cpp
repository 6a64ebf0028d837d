/*
 * Builds pieces of furniture from the rows of the room tables, and can show a room with one piece
 * of each row set in a ring.
 */
#include "rooms/Furniture.h"

#include "rooms/Room.h"
#include "rooms/RoomAssets.h"

#include <algorithm>
#include <cmath>
#include <numbers>

// The kind is kept by reference, so it must outlive the piece.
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

Room* PlaceRoomWithFurniture(RoomKind& room) {
    Room* placed = new Room(room, Position(0.0f, 0.0f, 0.0f), Orientation(), 0.5f, 0.5f);
    RoomAssets& assets = AssetsOfRoom(room.table.level);
    const int pieces = static_cast<int>(room.table.furniture.size());
    float around = 0.0f;
    for (int i = 0; i < pieces; ++i)
        around += 2.0f * assets.FurnitureModel(i).GetRadius();
    const float roomRadius = assets.Model().GetRadius();
    // Adds up the pieces' diameters as the ring's circumference: eight pieces of radius 20 give
    // 320, a radius of about 51, raised to 60. The clamp requires a room radius of at least 120.
    const float radius =
        std::clamp(around / (2.0f * std::numbers::pi_v<float>), 60.0f, roomRadius * 0.5f);
    for (int i = 0; i < pieces; ++i) {
        const float angle =
            2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(pieces);
        // The radius is at least 60, so the inward direction below is never a null vector.
        const Position at(radius * std::sin(angle), 0.0f, radius * std::cos(angle));
        new Furniture(FurnitureKindOf(room.table.level, i), at,
                      Orientation(Direction(Vector(-at.x, 0.0f, -at.z)), UP), 0.5f, 0.5f);
    }
    return placed;
}
