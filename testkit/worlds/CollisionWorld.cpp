/*
 * Runs balls, a hollow room, box furniture and a robot through the collision code and prints what
 * comes of it. CollisionWorld owns the scene and the proxies; its Add methods make a proxy first
 * and then the thing that uses it. Tick carries the world through one frame, and RunFrames repeats
 * it and lists the balls after each. Balls and furniture that were given an output also print
 * their bumps and line tests as they happen, between those listings.
 */
#include "testkit/worlds/CollisionWorld.h"

#include "framework/objects/HandlerFlags.h"
#include "framework/states/CharacterStates.h"
#include "framework/time/FrameTiming.h"
#include "toolkit/BoxTrees.h"
#include "world/groups/GroupClassIDs.h"
#include "world/things/PhysicalThing.h"

#include <algorithm>

namespace {

// A thing with states is deleted once it has none left; these only stand, in a state of length 0,
// which never expires.
const MotiveState STAND(0, 0.0f);

// Any kind but 0 and 1 reads as inside, so a kind added later would print that word until it gets
// a case.
const char* KindName(std::int32_t kind) {
    switch (kind) {
    case 0:
        return "bounced off";
    case 1:
        return "touched";
    default:
        return "inside";
    }
}

// A piece's own fixed proxy, which says each line test it answers when it has an output.
class TellingProxy : public FixedProxy {
public:
    TellingProxy(const char* name, std::ostream* out)
        : FixedProxy(10, "Furniture", name), out(out) {}
    // The answer is the base class's own; this override only reports it, so a run with output and
    // one without collide alike.
    bool IsLineViolation(const Position& a, const Position& b) override {
        const bool crosses = FixedProxy::IsLineViolation(a, b);
        if (out)
            *out << "    line test: the " << Name() << (crosses ? " crosses it\n" : " is clear\n");
        return crosses;
    }

private:
    // Not owned. Null keeps the proxy silent; otherwise the stream must outlive the proxy.
    std::ostream* out;
};

} // namespace

void RegisterCollisionWorld() {
    static const bool registered = [] {
        RegisterGroups();
        BALL_ID.Register("Ball", ITEM);
        ROOM_ID.Register("Room", ITEM);
        ROBOT_ID.Register("Robot", ITEM);
        TABLE_ID.Register("Table", ICON);
        CHAIR_ID.Register("Chair", ICON);
        SHELF_ID.Register("Shelf", ICON);
        return true;
    }();
    (void)registered;
}

void PrintVector(std::ostream& out, const Vector& v) {
    // Adding 0 turns a negative zero into a plain one.
    out << "(" << v.x + 0.0f << ", " << v.y + 0.0f << ", " << v.z + 0.0f << ")";
}

Ball::Ball(std::string name, Proxy& proxy, const Position& where, const Vector& velocity,
           std::ostream* out)
    : name(std::move(name)), out(out) {
    UseBaseProxy(proxy);
    Place(where, Orientation());
    SetVelocity(velocity, NULLVECTOR);
    SetItemClass(BALL_ID, HandlerFlagsOf<Ball>());
    // A ball asks to be told of other balls, rooms and furniture; a class left out here is one it
    // does not ask about.
    DeclareCollisionClass(BALL_ID, 0, true);
    DeclareCollisionClass(ALL_ROOMS_CLASS_ID, 0, true);
    DeclareCollisionClass(ALL_FURNITURE_CLASS_ID, 0, true);
    States()->NewMotive(STAND);
    EndConstruction();
}

// Without an output the notice is dropped. The other thing may be deleted before the notice is
// handled; NameOf then gets null and says so.
void Ball::BumpHandler(CharacterStates&, const BumpInfo& bump) {
    if (!out) return;
    *out << "  " << name << " told: " << KindName(bump.kind) << ' '
         << NameOf(bump.other.IsValid() ? bump.other.Get() : nullptr) << " at "
         << bump.time.Milliseconds() << " ms, normal ";
    PrintVector(*out, bump.normal);
    *out << ", impulse " << bump.impulse;
    // Only a bounce goes on to the contact point and the position and velocity carried by the
    // notice; the other kinds end at the impulse.
    if (bump.kind == 0) {
        *out << ", contact ";
        PrintVector(*out, bump.contactPoint);
        *out << ", was at ";
        PrintVector(*out, bump.position);
        *out << " moving ";
        PrintVector(*out, bump.velocity);
    }
    *out << '\n';
}

// Takes away drag, friction and the loss in a bounce, so that speeds can be followed by hand. Call
// it before the first Tick, or the earlier frames run with the ball's default values.
void Ball::MakeElastic() {
    SetDrag(0.0f, 0.0f);
    SetElasticity(1.0f);
    SetFriction(0.0f);
}

void Ball::PrintState(std::ostream& output) const {
    output << "  " << name << " at ";
    PrintVector(output, GetPosition());
    output << " moving ";
    PrintVector(output, Velocity());
    output << ", exchanges " << ExchangeCount() << '\n';
}

// Balls share one class, so each answers with its own name; other things go by the name of their
// item class. Null is accepted and stands for a thing already deleted.
std::string NameOf(const Thing* thing) {
    if (!thing) return "a deleted thing";
    if (const auto* ball = dynamic_cast<const Ball*>(thing)) return ball->name;
    return thing->ItemClass().Name();
}

BoxRoom::BoxRoom(Model& model, Proxy& proxy) {
    UseBaseModelAndProxy(model, proxy);
    Place(Position(), Orientation());
    // The flags are 0 because the room has no handlers; it only needs the motive below to go on
    // standing.
    SetItemClass(ROOM_ID, 0);
    States()->NewMotive(STAND);
    EndConstruction();
}

// Unlike the room and the robot, furniture is given an icon class and no motive. Tick asks
// HasStates before it dispatches, so a thing without states is passed over there.
BoxFurniture::BoxFurniture(ClassID icon, Model& model, Proxy& proxy, const Position& where) {
    UseBaseModelAndProxy(model, proxy);
    Place(where, Orientation());
    SetIconClass(icon);
    EndConstruction();
}

Robot::Robot(Model& model, Proxy& proxy, const Position& where) {
    UseBaseModelAndProxy(model, proxy);
    Place(where, Orientation());
    SetItemClass(ROBOT_ID, 0);
    States()->NewMotive(STAND);
    EndConstruction();
}

// The classes are registered and the frame timing started before the scene is made, so both are
// ready for whatever is added to it.
CollisionWorld::CollisionWorld() {
    RegisterCollisionWorld();
    StartFrameTiming();
    scene = std::make_unique<Scene>();
}

// Members are destroyed only after this body, so ending the scene here lets its teardown run while
// the model and the proxies still exist, in whatever order they are declared.
CollisionWorld::~CollisionWorld() {
    scene.reset();
}

BoxRoom& CollisionWorld::AddRoom(const Position& centre, const Vector& half) {
    roomProxy = std::make_unique<RoomProxy>(10, "Rooms", "ROOM");
    roomProxy->tree = Hollow(centre, half);
    // Measured from the origin to the corner centre + half, because the room is placed at the
    // origin and its tree is built about centre. A centre of (0, 5, 0) with half (10, 5, 10) gives
    // the length of (10, 10, 10), about 17.3.
    roomProxy->radius = (centre + half).Length();
    room = new BoxRoom(model, *roomProxy);
    return *room;
}

// Ends in a fatal error when AddRoom has not been called, rather than follow a null pointer.
BoxRoom& CollisionWorld::TheRoom() {
    if (!room) FatalError("the world has no room");
    return *room;
}

Ball& CollisionWorld::AddBall(const std::string& name, float radius, const Position& where,
                              const Vector& velocity, std::ostream* out) {
    // The vector holds pointers, so when it grows the proxies themselves stay put and references
    // given to earlier things remain valid.
    proxies.push_back(std::make_unique<SphereProxy>(1, radius));
    return *new Ball(name, *proxies.back(), where, velocity, out);
}

BoxFurniture& CollisionWorld::AddFurniture(ClassID icon, const Position& centre, const Vector& half,
                                           std::ostream* out) {
    auto proxy = std::make_unique<TellingProxy>(icon.Name(), out);
    // Here the box is built about its own origin and the thing is placed at centre, the reverse of
    // the room. The radius is then just the half diagonal: half (3, 4, 12) gives 13.
    proxy->tree = Box(Position(), half);
    proxy->radius = half.Length();
    // The local pointer is empty after the move, so the proxy is taken from the end of the vector
    // below.
    proxies.push_back(std::move(proxy));
    return *new BoxFurniture(icon, model, *proxies.back(), centre);
}

Robot& CollisionWorld::AddRobot(const Position& where) {
    proxies.push_back(std::make_unique<SphereProxy>(1, 0.5f));
    return *new Robot(model, *proxies.back(), where);
}

// One frame: states and handlers first, then forces, movement and collisions. The clock moves
// last, so all the steps before it read the same game time.
void CollisionWorld::Tick(float frameTime) {
    Thing::InstanceList& things = Thing::Instances();
    // Dispatch may end in a deletion, since a thing with no states left is deleted. So this loop
    // uses the list's own scan instead of stepping from the current thing as the loops below do,
    // and each BeginScan needs its EndScan.
    things.BeginScan();
    while (Thing* thing = things.NextScan())
        if (thing->HasStates()) thing->States()->Dispatch(*thing, thing->HandlerFlags());
    things.EndScan();
    MovingThing::InstanceList& movers = MovingThing::Instances();
    for (MovingThing* m = movers.HeadInScene(); m; m = movers.Next(m))
        m->ApplyForces(frameTime);
    // A second pass, so that forces are applied to all movers before any of them moves; in one
    // joint loop the later ones would meet the earlier ones already at their new places.
    for (MovingThing* m = movers.HeadInScene(); m; m = movers.Next(m))
        m->Integrate(frameTime);
    PhysicalThing::DetectCollisions();
    // AdvanceGameClock takes no argument, so the frame's length is stored in dt before the call.
    dt = frameTime;
    AdvanceGameClock();
}

void CollisionWorld::RunFrames(std::ostream& out, const std::vector<Ball*>& balls, int frames,
                               float dt) {
    for (int frame = 1; frame <= frames; ++frame) {
        out << "frame " << frame << " clock " << gameClock.Milliseconds() << " ms\n";
        // The heading above shows the clock before the frame, while the ball lines below show the
        // state after it. Bumps and line tests reported during Tick fall between the two.
        Tick(dt);
        for (const Ball* ball : balls)
            ball->PrintState(out);
    }
}
