/*
 * Answers collision questions for a ball by handing them to its volume. For a pair of proxies,
 * IsLevelTwoCollision calls the other proxy's CollideSphere; the Collide methods here in turn pass
 * this ball's centre and radius to the other shape's sphere test.
 */
#include "data/SphereProxy.h"

#include "data/CapsuleProxy.h"
#include "data/StuckProxy.h"

SphereProxy::SphereProxy(int group, float radius) : VolumeProxy(group) {
    volume.radius = radius;
    // Stored beside the radius, so a change to one needs a change to the other.
    volume.radiusSquared = radius * radius;
}

void SphereProxy::Place(const Position& p, const Orientation&) {
    // The centre is held twice, in the volume and in position; Place and Move set both so that
    // they agree.
    volume.centre = p;
    position = p;
}

void SphereProxy::Move(const Position& p, const Orientation&, const Vector& newVelocity,
                       const Vector&) {
    volume.centre = p;
    position = p;
    velocity = newVelocity;
}

bool SphereProxy::IsPositionViolation(const Position& p) {
    return volume.IsPositionViolation(p);
}

bool SphereProxy::IsSphereViolation(const Position& centre, float radius) {
    // Zero is accepted; only a radius below zero is fatal.
    if (radius < 0.0f) FatalError("illegal negative radius in sphere violation check");
    return volume.DoesSphereIntersect(centre, radius);
}

bool SphereProxy::CastRay(const Position& origin, const Direction& direction, float range,
                          Position& hit, Direction& normal) {
    return volume.CastRay(origin, direction, range, hit, normal);
}

bool SphereProxy::NearestPointOnSurface(const Position& p, float range, Position& point,
                                        Direction& normal) {
    return volume.NearestSurface(p, range, point, normal);
}

bool SphereProxy::NearestCollisionSurface(const Position& p, const Direction& direction,
                                          float range, Position& point, Direction& normal) {
    if (!volume.NearestSurface(p, range, point, normal)) return false;
    // Only a surface facing against the direction counts: moving along (0, -1, 0) onto normal (0,
    // 1, 0) gives -1 and is accepted. No other point is tried when this one faces away.
    return Dot(normal, direction) < 0.0f;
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
