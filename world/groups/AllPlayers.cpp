#include "world/groups/AllPlayers.h"

#include "data/collision/Proxy.h"
#include "world/groups/ObjectGroups.h"

namespace {

// One test's working record: the segment, and the piece that blocked it.
struct FurnitureLineProbe {
    Smart<AllFurniture> hit;
    Position from;
    Position to;

    bool Visit(const Smart<AllFurniture>& piece) {
        if (!piece->BaseProxy().IsLineViolation(from, to)) return false;
        hit = piece;
        return true;
    }
};

} // namespace

bool AllPlayers::IsLineClearOfFurniture(const Smart<Thing>& target) {
    FurnitureLineProbe probe{Smart<AllFurniture>(), position, target->GetPosition()};
    // Nothing lies between two things on one spot; the furniture's line test refuses such a
    // segment, and robot bugs ask it of a target they touch in normal play.
    if (probe.from == probe.to) {
        blockingFurniture = Smart<Thing>();
        return true;
    }
    if (blockingFurniture.IsValid() && probe.Visit(Smart<AllFurniture>(blockingFurniture)))
        return false;

    AllFurniture::InstanceList& pieces = AllFurniture::Instances();
    pieces.BeginScan();
    while (auto* member = pieces.NextScan()) {
        if (probe.Visit(Smart<AllFurniture>(AllFurniture::Of(member)))) {
            pieces.EndScan();
            blockingFurniture = probe.hit;
            return false;
        }
    }
    pieces.EndScan();
    blockingFurniture = Smart<Thing>();
    return true;
}
