/*
 * Keeps one lasting record for each room class and furniture class, registers their class IDs and
 * finds them by level or name. The records are built from the room tables on first use and stay at
 * fixed addresses, since each Room holds a reference to its own. A Room takes its model and proxy
 * from the room's assets, its motive and class ID from the record, and stays in the record's
 * instance list until it is destroyed.
 */
#include "rooms/Room.h"

#include "framework/states/CharacterStates.h"
#include "rooms/Furniture.h"
#include "rooms/RoomAssets.h"
#include "world/groups/GroupClassIDs.h"

#include <cstring>
#include <memory>
#include <vector>

namespace {

// Direct3D Retained Mode's sort mode "none" and z-buffer mode "disabled".
constexpr int SORT_NONE = 1;
constexpr int ZBUFFER_DISABLED = 2;

struct Kinds {
    Kinds() {
        for (int level = 0; level < ROOM_COUNT; ++level) {
            const RoomTable& table = RoomTableOf(level);
            rooms.push_back(std::make_unique<RoomKind>(table));
            std::vector<FurnitureKind> pieces(table.furniture.size());
            for (std::size_t row = 0; row < pieces.size(); ++row) {
                pieces[row].room = &table;
                pieces[row].row = static_cast<int>(row);
            }
            // Moving the vector hands over its storage, so the pieces keep their addresses even
            // when the outer vector grows.
            furniture.push_back(std::move(pieces));
        }
    }
    std::vector<std::unique_ptr<RoomKind>> rooms;
    std::vector<std::vector<FurnitureKind>> furniture; // by level, never resized after
};

Kinds& TheKinds() {
    static Kinds kinds;
    return kinds;
}

} // namespace

void RegisterRoomClasses() {
    static const bool registered = [] {
        RegisterGroups();
        Kinds& kinds = TheKinds();
        for (int level = 0; level < ROOM_COUNT; ++level) {
            RoomKind& room = *kinds.rooms[static_cast<std::size_t>(level)];
            room.id.Register(room.table.className, ITEM);
            for (FurnitureKind& piece : kinds.furniture[static_cast<std::size_t>(level)])
                piece.id.Register(piece.Row().className, ICON);
        }
        return true;
    }();
    (void)registered;
}

RoomKind& RoomKindOf(int level) {
    if (level < 0 || level >= ROOM_COUNT) FatalErrorWithValue("no room of level", level);
    return *TheKinds().rooms[static_cast<std::size_t>(level)];
}

RoomKind* FindRoomKind(const char* className) {
    for (const auto& room : TheKinds().rooms)
        if (std::strcmp(room->table.className, className) == 0) return room.get();
    return nullptr;
}

// A level or row out of range makes at() throw std::out_of_range; a negative one turns into a huge
// index in the cast and throws too.
const FurnitureKind& FurnitureKindOf(int level, int row) {
    return TheKinds()
        .furniture.at(static_cast<std::size_t>(level))
        .at(static_cast<std::size_t>(row));
}

// The match is exact, case included: "LivingroomFireplace" is found, "LivingRoomFireplace" gives
// null.
const FurnitureKind* FindFurnitureKind(const char* className) {
    for (const auto& pieces : TheKinds().furniture)
        for (const FurnitureKind& piece : pieces)
            if (std::strcmp(piece.Row().className, className) == 0) return &piece;
    return nullptr;
}

Room::Room(RoomKind& kind_, const Position& position, const Orientation& orientation,
           float friction, float elasticity)
    : kind(kind_) {
    RoomAssets& assets = AssetsOfRoom(kind.table.level);
    UseBaseModelAndProxy(assets.Model(), assets.Proxy());
    Place(position, orientation);
    SetFriction(friction);
    SetElasticity(elasticity);
    States()->NewMotive(kind.motive);
    // The render pass draws the room first, on its own.
    SetVisible(false);
    if (kind.table.unsortedWithoutZBuffer) {
        SetModelSortMode(SORT_NONE);
        SetModelZBufferMode(ZBUFFER_DISABLED);
    }
    SetItemClass(kind.id, 0);
    EndConstruction();
    // Joining comes last: if an earlier step throws, the destructor does not run, and nothing is
    // left behind in the list.
    kind.instances.Join(this);
}

Room::~Room() {
    kind.instances.Leave(this);
}
