#pragma once
// The furniture: 83 classes, each a row of its room's table (RoomTables.h), built by this one set
// of code. A piece is an ICON thing of the group AllFurniture: it keeps no states and no list of
// its own class, defines no handler, and is placed anywhere. The first piece of a class takes the
// class's model and proxy, each further piece alive at once an instance and a clone that share
// the loaded data.
#include "rooms/RoomTables.h"
#include "world/groups/ObjectGroups.h"

class Room;
struct FurnitureKind;
struct RoomKind;

class Furniture : public AllFurniture {
public:
    // Friction and elasticity must lie in 0 to 1.
    Furniture(const FurnitureKind& kind, const Position& position, const Orientation& orientation,
              float friction, float elasticity);
    ~Furniture() override;

    const FurnitureKind& Kind() const { return kind; }

private:
    const FurnitureKind& kind;
};

struct FurnitureKind {
    const RoomTable* room = nullptr;
    int row = 0; // in the room's table
    ClassID id;

    const FurnitureRow& Row() const { return room->furniture[static_cast<std::size_t>(row)]; }
};

// The row-th furniture class of the room of that level.
const FurnitureKind& FurnitureKindOf(int level, int row);
// By registered name; null when no furniture class is so named.
const FurnitureKind* FindFurnitureKind(const char* className);

// A room at the origin with one piece of each of its furniture classes standing in a ring round
// its middle, facing in: what shows a room until a level's layout places its furniture. The
// room's data group must be loaded. The ring keeps to half the room.
Room* PlaceRoomWithFurniture(RoomKind& room);
