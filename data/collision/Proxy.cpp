/*
 * Hands out collision shapes and works out when and where two of them first touched. Acquire and
 * Relinquish share the inUse mark, so one holder at a time has a given shape. Shape queries that
 * the base cannot answer end in NotAvailable, which is fatal. IsLevelThreeCollision builds on
 * those queries: it picks a point of the smaller shape, FindCollisionSurface finds the face that
 * point met, and ContactTime turns the depth past that face into seconds. It reads the placement
 * and velocity last stored, so both proxies must be up to date first.
 */
#include "data/collision/Proxy.h"

#include "framework/time/FrameTiming.h"

#include <cmath>
#include <cstdint>

namespace {

// How far the second look behind a surface that faces the wrong way starts from it.
constexpr float LOOK_BEHIND = 0.1f;
// The latest contact time still reckoned from the clock: Time - Duration must not wrap, so a
// contact so long ago lands before every creation time, which the collision pass treats as a
// contact without details.
constexpr double LONGEST_CONTACT_MS = 2147483647.0;

} // namespace

Proxy::Proxy(int group) : BaseRecord(group), root(this) {}

Proxy::Proxy(int group, const char* directory, const char* name)
    : BaseRecord(group, directory, name, name), root(this) {}

// Only the base record is built from the master. Velocity and inUse start at their defaults here,
// so Acquire has to mark the new instance itself.
Proxy::Proxy(Proxy& master) : BaseRecord(master), root(&master) {}

Proxy::~Proxy() {
    if (inUse) FatalError("destroyed Proxy in use");
}

Proxy* Proxy::Acquire() {
    if (!inUse) {
        inUse = 1;
        return this;
    }
    // The holder owns the instance until it gives it back.
    Proxy* instance = Clone().release();
    instance->inUse = 1;
    return instance;
}

// The mark is cleared before the delete because the destructor is fatal while it is set. The
// caller must drop its pointer to an instance afterwards.
void Proxy::Relinquish() {
    inUse = 0;
    if (IsInstance()) delete this;
}

void Proxy::NotAvailable(const char* operation) {
    Fatal(operation, " not available for proxy: ", *this);
}

void Proxy::Place(const Position& p, const Orientation& o) {
    position = p;
    orientation = o;
}

void Proxy::Move(const Position& p, const Orientation& o, const Vector& newVelocity,
                 const Vector& newSpin) {
    position = p;
    orientation = o;
    velocity = newVelocity;
    spin = newSpin;
}

bool Proxy::IsPositionViolation(const Position&) {
    NotAvailable("IsPositionViolation");
}

bool Proxy::IsSphereViolation(const Position&, float) {
    NotAvailable("IsSphereViolation");
}

bool Proxy::IsLineViolation(const Position&, const Position&) {
    NotAvailable("IsLineViolation");
}

bool Proxy::CastRay(const Position&, const Direction&, float, Position&, Direction&) {
    NotAvailable("CastRay");
}

bool Proxy::NearestPointOnSurface(const Position&, float, Position&, Direction&) {
    NotAvailable("NearestPointOnSurface");
}

bool Proxy::NearestCollisionSurface(const Position&, const Direction&, float, Position&,
                                    Direction&) {
    NotAvailable("NearestCollisionSurface");
}

bool Proxy::IsLevelOneCollision(Proxy& other) {
    return SpheresMeet(position, Radius(), other.position, other.Radius());
}

bool Proxy::IsLevelTwoCollision(Proxy&) {
    NotAvailable("IsLevelTwoCollision");
}

bool Proxy::CollideCapsule(CapsuleProxy&) {
    NotAvailable("IsLevelTwoCollision");
}

bool Proxy::CollideBox(Proxy&) {
    NotAvailable("IsLevelTwoCollision");
}

bool Proxy::CollideSphere(SphereProxy&) {
    NotAvailable("IsLevelTwoCollision");
}

bool Proxy::CollideReserved(Proxy&) {
    NotAvailable("IsLevelTwoCollision");
}

bool Proxy::CollideStuck(StuckProxy&) {
    NotAvailable("IsLevelTwoCollision");
}

Position Proxy::LowCorner() {
    const float r = Radius();
    return Position(position.x - r, position.y - r, position.z - r);
}

Position Proxy::HighCorner() {
    const float r = Radius();
    return Position(position.x + r, position.y + r, position.z + r);
}

// Two fifths of m r squared, with r at 85% of the bounding radius: mass 10 and radius 2 give r =
// 1.7 and a result of 11.56.
float Proxy::MomentOfInertia(float mass, const Vector&) {
    const float r = 0.85f * Radius();
    return 0.4f * mass * r * r;
}

Vector Proxy::ClampToBounds(const Position& point) {
    const Vector arm = point - position;
    const float r = Radius();
    if (arm.Length() > r) return Direction(arm) * r;
    return arm;
}

bool Proxy::IsLevelThreeCollision(Proxy& other, Time& time, Direction& normal,
                                  Position& contactPoint) {
    // The smaller shape against the larger.
    Proxy& small = other.Radius() < Radius() ? other : *this;
    // With equal radii this proxy counts as the small one.
    Proxy& large = &small == this ? other : *this;

    // The deepest point of the small shape in the large one.
    Position deepest = small.position;
    // The centre serves when it lies inside the large shape. Otherwise the small shape's point
    // nearest the large centre is tried, and if that is outside too, its point nearest the large
    // surface.
    if (!large.IsPositionViolation(small.position)) {
        Position point;
        Direction unused;
        if (small.NearestPointOnSurface(large.position, 0.0f, point, unused)) deepest = point;
        if (!large.IsPositionViolation(deepest)) {
            Position onLarge;
            if (large.NearestPointOnSurface(small.position, 0.0f, onLarge, unused) &&
                small.NearestPointOnSurface(onLarge, 0.0f, point, unused))
                deepest = point;
        }
    }

    const Vector u = small.velocity - large.velocity;
    Position h;
    Direction n;
    if (!large.FindCollisionSurface(deepest, u, h, n)) return false;

    // The small shape's extent towards the large one.
    float reach = small.Radius();
    // The radius overstates a shape that is not a ball, so a ray from the centre against the
    // normal measures the real extent. The radius remains when the ray finds nothing.
    if (reach > 0.0f) {
        Position exit;
        Direction unused;
        if (small.CastRay(small.position, n.Opposite(), 0.0f, exit, unused))
            reach = (exit - small.position).Length();
    }

    float t;
    if (!ContactTime(small.position, reach, u, h, n, t)) return false;
    const double ms = static_cast<double>(t) * 1000.0 + 0.5;
    time = ms < LONGEST_CONTACT_MS
               ? gameClock - Duration(t)
               : gameClock -
                     Duration::FromMilliseconds(static_cast<std::uint32_t>(LONGEST_CONTACT_MS));
    // Steps back with the small shape's own velocity, not the relative one, because the contact
    // point is wanted in world space at the moment of touching.
    contactPoint = Position((small.position - small.velocity * t) - n * reach);
    normal = &large == this ? n : n.Opposite();
    return true;
}

bool Proxy::FindCollisionSurface(const Position& p, const Vector& u, Position& point,
                                 Direction& normal) {
    // Without relative motion there is no direction to search along, and a Direction cannot be
    // made from a zero vector.
    if (u == NULLVECTOR || u.Length() == 0.0f) return false;
    if (IsPositionViolation(p)) {
        // From inside, the way back along the motion leads to the surface the point came in
        // through; the nearest surface is the fallback.
        if (!CastRay(p, Direction(-u), 0.0f, point, normal) &&
            !NearestPointOnSurface(p, 0.0f, point, normal))
            return false;
    } else {
        if (NearestCollisionSurface(p, Direction(u), 0.0f, point, normal)) return true;
        if (!NearestPointOnSurface(p, 0.0f, point, normal))
            Fatal("couldn't find a collision surface on: ", *this);
    }
    if (Dot(u, normal) < 0.0f) return true;
    // That surface faces the wrong way: look once more, behind it.
    const Direction back(-u);
    Position behind;
    Direction behindNormal;
    // The second search reaches back three seconds of travel: a relative speed of 2 gives a range
    // of 6.
    if (!CastRay(point + back * LOOK_BEHIND, back, 3.0f * u.Length(), behind, behindNormal))
        return false;
    point = behind;
    normal = behindNormal;
    return Dot(u, behindNormal) < 0.0f;
}

bool Proxy::ContactTime(const Position& c, float r, const Vector& u, const Position& h,
                        const Direction& n, float& t) {
    if (!(Dot(u, n) < 0.0f)) return false;
    // How far the sphere's foremost point is past the plane. With h at the origin, n up, c 0.5
    // above it and r = 1, the depth is 0.5; falling straight down at 2 gives t = 0.25.
    const float depth = Dot(h - c, n) + r;
    if (depth < 0.0f) return false;
    t = depth / (std::cos(AngleBetween(n.Opposite(), u)) * u.Length());
    return !(t < 0.0f);
}
