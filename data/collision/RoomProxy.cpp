/*
 * Holds a room's proxy to its one legal placement and makes the first contact level a test of the
 * other's bounding sphere against the room's own shape.
 */
#include "data/collision/RoomProxy.h"

void RoomProxy::Place(const Position& p, const Orientation& o) {
    if (!(p == Position(0.0f, 0.0f, 0.0f))) FatalError("RoomProxy must be placed at the origin");
    if (!(o.forward == NORTH) || !(o.up == UP)) FatalError("A RoomProxy must be oriented north");
    position = p;
    orientation = o;
}

bool RoomProxy::IsLevelOneCollision(Proxy& other) {
    return IsSphereViolation(other.position, other.Radius());
}

// Proxy::Acquire comes here when the room is already held, so a second holder is fatal.
std::unique_ptr<Proxy> RoomProxy::Clone() {
    FatalError("attempt to instance RoomProxy");
}
