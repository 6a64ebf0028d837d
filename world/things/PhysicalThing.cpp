#include "world/things/PhysicalThing.h"

#include "data/collision/Proxy.h"
#include "framework/core/FatalError.h"
#include "framework/objects/Smart.h"
#include "framework/states/BumpInfo.h"
#include "framework/time/FrameTiming.h"
#include "world/things/MovingThing.h"

#include <algorithm>
#include <cmath>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <utility>
#include <vector>

namespace {

// Lever arms this short or shorter take no part in the contact point's velocity.
constexpr float SHORT_LEVER_SQUARED = 0.01f;

bool IsZero(const Vector& v) {
    return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f;
}

// The velocity of the mover's proxy at the end of the lever arm.
Vector ContactVelocity(const MovingThing& mover, Proxy& proxy, const Vector& lever) {
    Vector v = proxy.velocity;
    if (!(mover.MotionLocks() & MOTION_LOCK_ROTATION) &&
        lever.SquaredLength() > SHORT_LEVER_SQUARED)
        v += Cross(proxy.spin, lever);
    return v;
}

// The two things of a pair, held so that the pass notices when one is deleted: moving a thing
// runs its kind's Move, which a game class may extend with code that creates or deletes things.
class PairHandles {
public:
    PairHandles(Thing& s, Thing& b) : s(&s), b(&b) {}
    bool SAlive() const { return s.IsValid(); }
    bool BAlive() const { return b.IsValid(); }
    bool BothAlive() const { return s.IsValid() && b.IsValid(); }

private:
    Smart<Thing> s;
    Smart<Thing> b;
};

// Completes the receiver's notice of the pair and queues it when the pass tells the pair.
void Tell(Thing& receiver, BumpInfo& notice, Thing& other, float impulse, const Position& position,
          const Vector& velocity, bool told) {
    notice.otherClass = other.ItemClass();
    notice.other = &other;
    notice.impulse = impulse;
    if (notice.kind == 0) {
        notice.position = position;
        notice.velocity = velocity;
    }
    if (told) receiver.QueueBump(notice);
}

bool quickRejection = true;
// Pairs that came into contact: only there does the pass move things, which may run game code.
std::uint64_t contactsReached = 0;

// What decides at the classes whether a pair parts before its things are asked.
struct PairKey {
    ClassBits groups;
    ClassBits collide;
    MovingThing* mover = nullptr;
    PhysicalThing* physical = nullptr;
};

PairKey KeyOf(PhysicalThing& p) {
    return {p.Groups(), p.CollideClasses(), nullptr, &p};
}

bool PartsAtClasses(const PairKey& s, const PairKey& b) {
    return !s.collide.Intersects(b.groups) && !b.collide.Intersects(s.groups);
}

// A bounding sphere the pass may test itself: the thing has a proxy and no point test and, on the
// scanning side, its proxy's level one is the sphere test.
struct Bounds {
    Position centre;
    float radius = 0.0f;
    bool ready = false;
};

Bounds BoundsOf(PhysicalThing& p, bool scanning) {
    Bounds bounds;
    if (!p.HasBaseProxy() || !p.PointTestClasses().IsEmpty()) return bounds;
    Proxy& proxy = p.BaseProxy();
    if (scanning && !proxy.LevelOneIsSpheres()) return bounds;
    bounds.centre = proxy.position;
    bounds.radius = proxy.Radius();
    bounds.ready = true;
    return bounds;
}

// The movers' bounding spheres, tested four at a time. The lanes are padded on purpose to a
// whole block of four with lanes that are not ready.
class SphereLanes {
public:
    void Clear() {
        for (std::vector<float>* v : {&x, &y, &z, &radius})
            v->clear();
        ready.clear();
    }
    void Push(const Bounds& b) {
        x.push_back(b.centre.x);
        y.push_back(b.centre.y);
        z.push_back(b.centre.z);
        radius.push_back(b.radius);
        ready.push_back(b.ready ? ~std::uint32_t{0} : 0);
    }
    void Set(std::size_t i, const Bounds& b) {
        x[i] = b.centre.x;
        y[i] = b.centre.y;
        z[i] = b.centre.z;
        radius[i] = b.radius;
        ready[i] = b.ready ? ~std::uint32_t{0} : 0;
    }
    void Pad() {
        while (ready.size() % 4 != 0)
            Push(Bounds());
    }

    // Bit k set: lane block + k is ready and its sphere and own's do not meet. The same
    // operations as SpheresMeet, in the same order, lane by lane.
    unsigned Apart(std::size_t block, const Bounds& own) const {
#if defined(__SSE2__)
        const __m128 dx = _mm_sub_ps(_mm_set1_ps(own.centre.x), _mm_loadu_ps(&x[block]));
        const __m128 dy = _mm_sub_ps(_mm_set1_ps(own.centre.y), _mm_loadu_ps(&y[block]));
        const __m128 dz = _mm_sub_ps(_mm_set1_ps(own.centre.z), _mm_loadu_ps(&z[block]));
        const __m128 squared =
            _mm_add_ps(_mm_add_ps(_mm_mul_ps(dx, dx), _mm_mul_ps(dy, dy)), _mm_mul_ps(dz, dz));
        const __m128 reach = _mm_add_ps(_mm_set1_ps(own.radius), _mm_loadu_ps(&radius[block]));
        const __m128 meet = _mm_cmplt_ps(squared, _mm_mul_ps(reach, reach));
        const __m128 lanes =
            _mm_castsi128_ps(_mm_loadu_si128(reinterpret_cast<const __m128i*>(&ready[block])));
        return static_cast<unsigned>(_mm_movemask_ps(_mm_andnot_ps(meet, lanes)));
#else
        unsigned apart = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            const std::size_t i = block + k;
            if (ready[i] &&
                !SpheresMeet(own.centre, own.radius, Position(x[i], y[i], z[i]), radius[i]))
                apart |= 1u << k;
        }
        return apart;
#endif
    }

private:
    std::vector<float> x, y, z, radius;
    std::vector<std::uint32_t> ready;
};

// The copy's buffers, kept from one pass to the next.
std::vector<PairKey> spareKeys;
SphereLanes spareLanes;

} // namespace

// The pass's copy of what decides the movers' pairs, in the list's order.
class PhysicalThing::QuickPass {
public:
    QuickPass() : keys(std::move(spareKeys)), lanes(std::move(spareLanes)) {}
    ~QuickPass() {
        spareKeys = std::move(keys);
        spareLanes = std::move(lanes);
    }
    QuickPass(const QuickPass&) = delete;
    QuickPass& operator=(const QuickPass&) = delete;

    // s's pairs from the movers scan's cursor on, as ExamineRow examines them, those that part
    // set aside from the copy; false when s was deleted.
    bool ExamineRow(PhysicalThing& s) {
        MovingThing::InstanceList& movers = MovingThing::Instances();
        if (!Current()) Take();
        std::size_t i = Find(movers.ScanCursor());
        PairKey own = KeyOf(s);
        Bounds bounds = BoundsOf(s, true);
        while (i < keys.size()) {
            const std::size_t block = i - i % 4;
            const unsigned apart = bounds.ready ? lanes.Apart(block, bounds) : 0u;
            const std::size_t end = std::min(block + 4, keys.size());
            for (; i < end; ++i) {
                if ((apart >> (i - block)) & 1u) continue;
                const PairKey& b = keys[i];
                if (!b.physical || PartsAtClasses(own, b)) continue;
                // The scan stands where NextScan would have left it, for ExaminePair's deletions
                // and creations to move it.
                movers.ScanPast(b.mover);
                if (!PhysicalThing::ExaminePair(s, *b.physical)) return false;
                if (Current()) continue;
                // The pair came into contact: things may have moved, been built or deleted.
                Take();
                own = KeyOf(s);
                bounds = BoundsOf(s, true);
                i = Find(movers.ScanCursor());
                break;
            }
        }
        // A cursor outside the copy (another scene's list): the plain way.
        return i == NOT_FOUND ? PhysicalThing::ExamineRow(s) : true;
    }

private:
    static constexpr std::size_t NOT_FOUND = ~std::size_t{0};

    bool Current() const { return taken && contactsAt == contactsReached; }

    void Take() {
        MovingThing::InstanceList& movers = MovingThing::Instances();
        if (taken && movers.Changes() == changesAt && CurrentSceneIndex() == sceneAt) {
            // The same movers in the same order: what may have changed is read again.
            for (std::size_t i = 0; i < keys.size(); ++i) {
                PairKey& key = keys[i];
                if (!key.physical) continue;
                key.groups = key.physical->Groups();
                key.collide = key.physical->CollideClasses();
                lanes.Set(i, BoundsOf(*key.physical, false));
            }
            contactsAt = contactsReached;
            return;
        }
        keys.clear();
        lanes.Clear();
        for (MovingThing* m = movers.HeadInScene(); m; m = MovingThing::InstanceList::Next(m)) {
            PhysicalThing* p = m->IsPhysicalThing();
            keys.push_back(p ? KeyOf(*p) : PairKey());
            keys.back().mover = m;
            lanes.Push(p ? BoundsOf(*p, false) : Bounds());
        }
        lanes.Pad();
        taken = true;
        contactsAt = contactsReached;
        changesAt = movers.Changes();
        sceneAt = CurrentSceneIndex();
        last = 0;
    }

    // The index of the mover in the copy, the end for null. The rows go down the list, so the
    // search starts at the head (a thing that does not move) or where the last one ended.
    std::size_t Find(const MovingThing* m) {
        if (!m) return keys.size();
        if (!keys.empty() && keys.front().mover == m) return 0;
        for (std::size_t n = 0; n < keys.size(); ++n) {
            const std::size_t i = (last + n) % keys.size();
            if (keys[i].mover == m) return last = i;
        }
        return NOT_FOUND;
    }

    std::vector<PairKey> keys;
    SphereLanes lanes;
    std::uint64_t contactsAt = 0;
    std::uint64_t changesAt = 0;
    int sceneAt = 0;
    std::size_t last = 0;
    bool taken = false;
};

void PhysicalThing::UseQuickRejection(bool on) {
    quickRejection = on;
}

PhysicalThing::InstanceList& PhysicalThing::Instances() {
    static InstanceList list(PHYSICAL_THING_CLASS_ID);
    return list;
}

PhysicalThing::PhysicalThing() {
    Instances().Join(this);
}

PhysicalThing::~PhysicalThing() {
    if (baseProxy) {
        baseProxy->Relinquish();
        baseProxy = nullptr;
    }
    Instances().Leave(this);
}

void PhysicalThing::SetFriction(float f) {
    if (f > 1.0f || f < 0.0f) FatalErrorWithValue("friction out of range:", f);
    friction = f;
}

void PhysicalThing::SetElasticity(float e) {
    if (e > 1.0f || e < 0.0f) FatalErrorWithValue("elasticity out of range:", e);
    elasticity = e;
}

void PhysicalThing::DeclareCollisionClass(ClassID c, int flags, bool notify) {
    const ClassBits bit(c);
    collideClasses |= bit;
    excludeClasses.Remove(bit);
    declaredClasses |= bit;
    if (notify)
        notifyClasses |= bit;
    else
        notifyClasses.Remove(bit);
    if (flags & COLLIDE_BY_POINT_TEST)
        pointTestClasses |= bit;
    else
        pointTestClasses.Remove(bit);
    if (flags & COLLIDE_WITHOUT_EXCHANGE)
        noExchangeClasses |= bit;
    else
        noExchangeClasses.Remove(bit);
}

void PhysicalThing::BumpWith(ClassID c, int excludeOption) {
    if (excludeOption != 0 && excludeOption != 1) FatalError("Bad BumpWith excludeOption");
    const ClassBits bit(c);
    collideClasses.Remove(bit);
    notifyClasses.Remove(bit);
    pointTestClasses.Remove(bit);
    noExchangeClasses.Remove(bit);
    if (excludeOption == 0)
        excludeClasses |= bit;
    else
        excludeClasses.Remove(bit);
}

void PhysicalThing::SetBaseProxy(Proxy& proxy) {
    if (baseProxy) Fatal("two base proxies specified in: ", *this);
    baseProxy = proxy.Acquire();
}

void PhysicalThing::SwitchBaseProxy(Proxy& proxy) {
    if (!baseProxy) Fatal("SwitchBaseProxy has no existing base proxy: ", *this);
    baseProxy->Relinquish();
    baseProxy = proxy.Acquire();
}

Proxy& PhysicalThing::BaseProxy() const {
    if (!baseProxy) Fatal("no base proxy specified in: ", *this);
    return *baseProxy;
}

bool PhysicalThing::IsSphereViolation(const Position& centre, float radius) const {
    return BaseProxy().IsSphereViolation(centre, radius);
}

void PhysicalThing::RegisterPresentClasses() const {
    ::RegisterPresentClasses(Groups());
}

void PhysicalThing::PlaceBaseProxy(const Position& where, const Orientation& facing) {
    if (!baseProxy) Fatal("base proxy not declared before placing character: ", *this);
    baseProxy->Place(where, facing);
}

void PhysicalThing::SwitchAndPlaceBaseProxy(Proxy& proxy) {
    // The mix-in's own step: the kinds override SwitchBaseProxy with this function.
    PhysicalThing::SwitchBaseProxy(proxy);
    baseProxy->Place(position, orientation);
}

// --- the collision pass ---

void PhysicalThing::DetectCollisions() {
    if (!collisionsEnabled) return;
    ClassBits newPresent;
    ClassBits newDeclared;
    InstanceList& physical = Instances();
    for (PhysicalThing* p = physical.HeadInScene(); p; p = InstanceList::Next(p))
        p->exchangeCount = 0;

    // Scans, not plain walks: a thing deleted during the pass moves the cursors past itself,
    // and one created during it is still visited.
    MovingThing::InstanceList& movers = MovingThing::Instances();
    QuickPass quick;
    physical.BeginScan();
    while (PhysicalThing* s = physical.NextScan()) {
        newPresent |= s->Groups();
        newDeclared |= s->collideClasses;
        if (!s->collideClasses.Intersects(presentClasses) &&
            !s->Groups().Intersects(declaredClasses))
            continue;
        // Each pair of movers once: a mover meets the movers after it; a thing that does not
        // move meets them all.
        if (MovingThing* own = s->IsMovingThing())
            movers.BeginScanAfter(own);
        else
            movers.BeginScan();
        if (quickRejection)
            quick.ExamineRow(*s);
        else
            ExamineRow(*s);
        movers.EndScan();
    }
    physical.EndScan();
    declaredClasses = newDeclared;
    presentClasses = newPresent;
}

bool PhysicalThing::ExamineRow(PhysicalThing& s) {
    MovingThing::InstanceList& movers = MovingThing::Instances();
    while (MovingThing* m = movers.NextScan()) {
        PhysicalThing* b = m->IsPhysicalThing();
        if (b && !ExaminePair(s, *b)) return false;
    }
    return true;
}

bool PhysicalThing::ExaminePair(PhysicalThing& s, PhysicalThing& b) {
    const ClassBits x = s.collideClasses & b.Groups();
    const ClassBits y = b.collideClasses & s.Groups();
    if (x.IsEmpty() && y.IsEmpty()) return true;
    if (s.excludeClasses.Intersects(b.Groups()) || b.excludeClasses.Intersects(s.Groups()))
        return true;

    const bool sPoint = x.Intersects(s.pointTestClasses);
    const bool bPoint = y.Intersects(b.pointTestClasses);
    if (sPoint && bPoint) return true;
    if (sPoint || bPoint) {
        PhysicalThing& around = sPoint ? s : b;
        const PhysicalThing& inside = sPoint ? b : s;
        if (!around.BaseProxy().IsPositionViolation(inside.GetPosition())) return true;
    } else {
        Proxy& sProxy = s.BaseProxy();
        if (!sProxy.IsLevelOneCollision(b.BaseProxy()) ||
            !sProxy.IsLevelTwoCollision(b.BaseProxy()))
            return true;
    }

    // Built only for the pairs in contact: most pairs part at the bounding spheres.
    ++contactsReached;
    BumpInfo contact;
    float impulse = 0.0f;
    Position sPosition, bPosition;
    Vector sVelocity, bVelocity;
    if (sPoint || bPoint) {
        contact.kind = 2;
        contact.time = gameClock;
    } else {
        Proxy& sProxy = s.BaseProxy();
        Proxy& bProxy = b.BaseProxy();
        if (!sProxy.IsLevelThreeCollision(bProxy, contact.time, contact.normal,
                                          contact.contactPoint) ||
            contact.time < s.Created() || contact.time < b.Created()) {
            // A resting contact, or one from before a thing existed: no details.
            contact.kind = 1;
            contact.time = gameClock;
            contact.normal = NORTH;
            contact.contactPoint = Position();
        } else if (x.Intersects(s.noExchangeClasses) || y.Intersects(b.noExchangeClasses)) {
            contact.kind = 1;
            contact.normal = NORTH;
            contact.contactPoint = Position();
        } else {
            // Back to the moment of contact, bounce, and forward again with the new velocities.
            contact.kind = 0;
            const PairHandles pair(s, b);
            const float back =
                contact.time < gameClock ? (gameClock - contact.time).Seconds() : 0.0f;
            MovingThing* sMover = s.IsMovingThing();
            MovingThing& bMover = *b.IsMovingThing();
            if (sMover) sMover->Integrate(-back);
            const bool bMovedBack = pair.BothAlive();
            if (bMovedBack) bMover.Integrate(-back);
            const bool bounced = pair.BothAlive();
            if (bounced) {
                sPosition = s.GetPosition();
                bPosition = b.GetPosition();
                bVelocity = bMover.Velocity();
                if (sMover) {
                    sVelocity = sMover->Velocity();
                    impulse = ExchangeMomentum(s, b, contact);
                } else {
                    impulse = ExchangeMomentumWithFixed(s, b, contact);
                }
            }
            // Whoever is left goes on from where it was put back.
            if (sMover && pair.SAlive()) sMover->Integrate(back);
            if (bMovedBack && pair.BAlive()) bMover.Integrate(back);
            if (!bounced || !pair.BothAlive()) return pair.SAlive();
            if (sMover) ++s.exchangeCount;
            ++b.exchangeCount;
        }
    }

    // The notices: b's copy is taken before s's record is completed.
    BumpInfo toB(contact);
    toB.normal = toB.normal.Opposite();
    const bool told = s.exchangeCount <= 1 && b.exchangeCount <= 1;
    if (x.Intersects(s.notifyClasses)) Tell(s, contact, b, impulse, sPosition, sVelocity, told);
    if (y.Intersects(b.notifyClasses)) Tell(b, toB, s, impulse, bPosition, bVelocity, told);
    return true;
}

float PhysicalThing::ExchangeMomentumWithFixed(PhysicalThing& fixed, PhysicalThing& mover,
                                               const BumpInfo& contact) {
    MovingThing* body = mover.IsMovingThing();
    if (!body) FatalError("Physical thing is non-moving in  momentum exchange routine");
    if (!fixed.baseProxy || !mover.baseProxy)
        FatalError("A proxy must be defined to exchange momentum");
    Proxy& proxy = *mover.baseProxy;
    const Direction& n = contact.normal;
    const float e = mover.elasticity * fixed.elasticity;
    const float mu = fixed.friction * mover.friction;
    const float m = body->Mass();

    const Vector r = proxy.ClampToBounds(contact.contactPoint);
    const Vector v = ContactVelocity(*body, proxy, r);
    if (IsZero(v)) return 0.0f;
    const float vn = Dot(v, n);
    const Vector vt = v - n * vn;
    const float inertia = proxy.MomentOfInertia(m, Cross(vt, r));

    const float j = -(1.0f + e) * vn * m;
    body->ApplyImpulse(n * j, r, inertia);
    if (IsZero(vt)) return std::fabs(j);

    // Friction stops the sliding, up to mu times the normal impulse.
    float f = vt.Length() * m;
    const float limit = mu * (1.0f + e) * vn * m;
    if (std::fabs(f) > std::fabs(limit)) f = limit;
    body->ApplyImpulse(Direction(-vt) * std::fabs(f), r, inertia);
    return std::fabs(j);
}

float PhysicalThing::ExchangeMomentum(PhysicalThing& a, PhysicalThing& b, const BumpInfo& contact) {
    if (!a.baseProxy || !b.baseProxy) FatalError("A proxy must be defined to exchange momentum");
    MovingThing* aBody = a.IsMovingThing();
    MovingThing* bBody = b.IsMovingThing();
    if (!aBody || !bBody) FatalError("Physical thing is non-moving in  momentum exchange routine");
    Proxy& aProxy = *a.baseProxy;
    Proxy& bProxy = *b.baseProxy;
    const Direction& n = contact.normal;

    const Vector ra = aProxy.ClampToBounds(contact.contactPoint);
    const Vector rb = bProxy.ClampToBounds(contact.contactPoint);
    const float e = b.elasticity * a.elasticity;
    const float mu = a.friction * b.friction;
    const float ma = aBody->Mass();
    const float mb = bBody->Mass();

    const Vector va = ContactVelocity(*aBody, aProxy, ra);
    const Vector vb = ContactVelocity(*bBody, bProxy, rb);
    const float an = Dot(va, n);
    const float bn = Dot(vb, n);
    // a's sliding relative to b.
    const Vector w = (va - n * an) - (vb - n * bn);
    const float ia = aProxy.MomentOfInertia(ma, Cross(w, ra));
    const float ib = bProxy.MomentOfInertia(mb, Cross(-w, rb));

    // Momentum kept, the closing speed scaled by e.
    const float closing = e * (bn - an);
    const float ua = (ma * an + mb * bn + mb * closing) / (ma + mb);
    const float ub = ua - closing;
    const float ja = ma * (ua - an);
    const float jb = mb * (ub - bn);
    aBody->ApplyImpulse(n * ja, ra, ia);
    bBody->ApplyImpulse(n * jb, rb, ib);
    if (IsZero(w)) return std::fabs(ja);

    float f = w.Length() * std::min(ma, mb);
    if (std::fabs(f) > std::fabs(mu * ja)) f = mu * ja;
    const Vector g = Direction(-w) * std::fabs(f);
    aBody->ApplyImpulse(g, ra, ia);
    bBody->ApplyImpulse(-g, rb, ib);
    return std::fabs(ja);
}
