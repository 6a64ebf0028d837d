#pragma once
// The group of every acting character: each member is a villain or a good bug. A character can
// ask whether the line from itself to another thing is clear of furniture; it remembers the piece
// that blocked its last test, since the same piece tends to block the next one too.
#include "framework/objects/Smart.h"
#include "world/groups/Group.h"
#include "world/groups/GroupClassIDs.h"
#include "world/things/Actor.h"

class AllPlayers : public Group<AllPlayers, Actor> {
public:
    static const ClassID& ClassId() { return ALL_PLAYERS_CLASS_ID; }

    // True when no furniture piece of the current scene crosses the segment from this
    // character's position to the target's. The piece that blocked last time is tried first and
    // kept while it still blocks; otherwise the pieces are tried in the order they were built,
    // and the first that blocks is remembered (none: forgotten). A target standing on this
    // character's own spot is clear. Fatal for a null or stale target.
    bool IsLineClearOfFurniture(const Smart<Thing>& target);

    Smart<Thing> blockingFurniture;
};
