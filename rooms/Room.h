#pragma once
// The eight rooms: one class each, described by its table (RoomTables.h) and built by this one
// set of code. A room is an ITEM class of the group AllRooms, with its own per-scene instance
// list and one motive that never ends; it defines no handler. It stands at the origin facing
// north (its RoomProxy accepts nothing else), and its model is left out of the pass over visible
// things: the render pass draws it first, on its own. Six of the rooms draw that model unsorted
// with the z-buffer off; the pipes and the hallway keep their frame's defaults.
#include "framework/objects/ClassList.h"
#include "framework/states/MotiveState.h"
#include "rooms/RoomTables.h"
#include "world/groups/ObjectGroups.h"

struct RoomKind;

class Room : public AllRooms {
public:
    // The room of the kind's class, from a layout record's values: friction and elasticity must
    // lie in 0 to 1.
    Room(RoomKind& kind, const Position& position, const Orientation& orientation, float friction,
         float elasticity);
    ~Room() override;

    const RoomKind& Kind() const { return kind; }

    DoubleLink<Room> roomLink;

private:
    RoomKind& kind;
};

// A room class: its identity, its instances by scene and its motive, index 0 and 0 seconds.
struct RoomKind {
    explicit RoomKind(const RoomTable& table) : table(table) {}
    RoomKind(const RoomKind&) = delete;
    RoomKind& operator=(const RoomKind&) = delete;

    const RoomTable& table;
    ClassID id;
    ClassList<Room, &Room::roomLink> instances{id};
    MotiveState motive{0, 0.0f};
};

// The start-up step of the rooms (after InitializeClassIDs): the BASE kinds and groups if need
// be, then, in level order, each room class (ITEM) followed by its furniture classes (ICON) in
// the order of its table. Registers once.
void RegisterRoomClasses();

// By level, and by registered name (null when no room is so named).
RoomKind& RoomKindOf(int level);
RoomKind* FindRoomKind(const char* className);
