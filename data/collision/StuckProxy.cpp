/*
 * Makes motion, and contact between two unmoving shapes, fatal errors instead of silent results.
 */
#include "data/collision/StuckProxy.h"

void StuckProxy::Move(const Position&, const Orientation&, const Vector&, const Vector&) {
    FatalError("A StuckProxy cannot be moved");
}

bool StuckProxy::CollideStuck(StuckProxy&) {
    FatalError("Collision tests between 2 StuckProxies are not supported");
}
