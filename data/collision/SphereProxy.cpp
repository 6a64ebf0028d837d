/*
 * Supplies the ball's side of the double dispatch, passing its centre and radius to the other
 * shape's sphere test.
 */
#include "data/collision/SphereProxy.h"

#include "data/collision/CapsuleProxy.h"
#include "data/collision/StuckProxy.h"

// Writes the volume's fields directly, past the SphereVolume constructor that would drop the sign.
// Radius and square must change together, since the volume's tests read both.
SphereProxy::SphereProxy(int group, float radius) : VolumeProxy(group) {
    volume.radius = radius;
    volume.radiusSquared = radius * radius;
}

bool SphereProxy::IsLevelTwoCollision(Proxy& other) {
    return other.CollideSphere(*this);
}

bool SphereProxy::CollideCapsule(CapsuleProxy& capsule) {
    return capsule.IsSphereViolation(volume.centre, volume.radius);
}

bool SphereProxy::CollideBox(Proxy& other) {
    return other.IsSphereViolation(volume.centre, volume.radius);
}

bool SphereProxy::CollideStuck(StuckProxy& stuck) {
    return stuck.IsSphereViolation(volume.centre, volume.radius);
}
