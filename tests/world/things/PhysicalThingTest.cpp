#include "data/collision/RoomProxy.h"
#include "framework/objects/HandlerFlags.h"
#include "framework/states/CharacterStates.h"
#include "framework/time/FrameTiming.h"
#include "world/things/Gozone.h"
#include "world/things/Phantom.h"
#include "world/things/Zone.h"

#include "TestKinds.h"
#include "tests/data/GeometryChecks.h"

#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

inline constinit ClassID RED_ID;   // ITEM
inline constinit ClassID BLUE_ID;  // ITEM
inline constinit ClassID GREEN_ID; // ITEM
inline constinit ClassID WALL_ID;  // ITEM

const MotiveState STAND(0, 0.0f);
const auto FATAL_EXIT = testing::ExitedWithCode(1);

// A thing of the given kind and item class that keeps the notices it is told.
template <class Kind>
class Body : public Kind {
public:
    Body(ClassID item, Proxy* proxy, const Position& where) {
        if (proxy) {
            this->UseBaseProxy(*proxy);
            this->Place(where, Orientation());
        }
        this->SetItemClass(item, HandlerFlagsOf<Body>());
        this->States()->NewMotive(STAND);
        this->EndConstruction();
    }
    void BumpHandler(CharacterStates&, const BumpInfo& bump) override { told.push_back(bump); }

    // Names the thing in a trace.
    int tag = -1;

    // The notices queued since the last call, delivered by the state machine.
    std::vector<BumpInfo> Told() {
        told.clear();
        this->States()->Dispatch(*this, this->HandlerFlags());
        return told;
    }

private:
    std::vector<BumpInfo> told;
};

using Block = Body<Zone>;

// A mover whose Move runs a hook, once, after the kind's own step, as a game class extending Move
// would.
class Ball : public Body<Gozone> {
public:
    using Body::Body;
    void Move(const Position& where, const Orientation& facing, const Vector& velocity,
              const Vector& spin) override {
        Gozone::Move(where, facing, velocity, spin);
        if (onMove) {
            const std::function<void()> hook = std::move(onMove);
            onMove = nullptr;
            hook();
        }
    }

    std::function<void()> onMove;
};

struct PhysicalThingTest : KindsTest {
    void SetUp() override {
        KindsTest::SetUp();
        static const bool registered = [] {
            RED_ID.Register("Red", ITEM);
            BLUE_ID.Register("Blue", ITEM);
            GREEN_ID.Register("Green", ITEM);
            WALL_ID.Register("Wall", ITEM);
            return true;
        }();
        (void)registered;
        StartFrameTiming();
        dt = 0.1f;
        collisionsEnabled = 1;
        presentClasses = ClassBits();
        declaredClasses = ClassBits();
    }

    // A ball of radius 0.5 without drag.
    Ball* MakeBall(ClassID item, const Position& where, const Vector& velocity, float mass = 1.0f) {
        auto* ball = new Ball(item, &balls, where);
        ball->SetDrag(0.0f, 0.0f);
        ball->SetMass(mass);
        ball->SetVelocity(velocity, NULLVECTOR);
        return ball;
    }

    // The tick's motion steps for every mover, the collision pass, then the clock.
    static void Frame() {
        MovingThing::InstanceList& movers = MovingThing::Instances();
        for (MovingThing* m = movers.HeadInScene(); m; m = movers.Next(m))
            m->ApplyForces(dt);
        for (MovingThing* m = movers.HeadInScene(); m; m = movers.Next(m))
            m->Integrate(dt);
        PhysicalThing::DetectCollisions();
        AdvanceGameClock();
    }

    SphereProxy balls{1, 0.5f};
    SphereProxy blocks{1, 1.0f};
    RoomProxy roomProxy{7, "room", "BOX"};
};

void ExpectVector(const Vector& actual, const Vector& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << actual;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << actual;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << actual;
}

TEST_F(PhysicalThingTest, DeclarationsAndBumpWithMoveAClassBetweenTheSets) {
    enum Set { COLLIDE = 1, EXCLUDE = 2, NOTIFY = 4, POINT = 8, NO_EXCHANGE = 16 };
    const struct {
        const char* name;
        std::function<void(PhysicalThing&)> steps;
        int sets;
    } cases[] = {
        {"collide and notify", [](PhysicalThing& t) { t.DeclareCollisionClass(RED_ID, 0, true); },
         COLLIDE | NOTIFY},
        {"without exchange",
         [](PhysicalThing& t) { t.DeclareCollisionClass(RED_ID, COLLIDE_WITHOUT_EXCHANGE, false); },
         COLLIDE | NO_EXCHANGE},
        {"point test", [](PhysicalThing& t) { t.DeclareCollisionClass(RED_ID, 2, true); },
         COLLIDE | NOTIFY | POINT},
        {"declaring again clears the flags",
         [](PhysicalThing& t) {
             t.DeclareCollisionClass(RED_ID, 3, true);
             t.DeclareCollisionClass(RED_ID, 0, false);
         },
         COLLIDE},
        {"excluded after declared",
         [](PhysicalThing& t) {
             t.DeclareCollisionClass(RED_ID, 0, true);
             t.BumpWith(RED_ID, 0);
         },
         EXCLUDE},
        {"forgotten",
         [](PhysicalThing& t) {
             t.DeclareCollisionClass(RED_ID, 3, true);
             t.BumpWith(RED_ID, 1);
         },
         0},
        {"declared after excluded",
         [](PhysicalThing& t) {
             t.BumpWith(RED_ID, 0);
             t.DeclareCollisionClass(RED_ID, 0, false);
         },
         COLLIDE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        declaredClasses = ClassBits();
        Ball* ball = MakeBall(BLUE_ID, Position(), NULLVECTOR);
        ball->DeclareCollisionClass(ALL_PROPS_CLASS_ID, 0, true);
        c.steps(*ball);
        const ClassBits* sets[] = {&ball->CollideClasses(), &ball->ExcludeClasses(),
                                   &ball->NotifyClasses(), &ball->PointTestClasses(),
                                   &ball->NoExchangeClasses()};
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(sets[i]->Contains(RED_ID), (c.sets & (1 << i)) != 0) << "set " << i;
        // The other class declared beside it is untouched; declaring is final for the pass.
        EXPECT_TRUE(ball->NotifyClasses().Contains(ALL_PROPS_CLASS_ID));
        EXPECT_TRUE(declaredClasses.Contains(RED_ID));
        delete ball;
    }
}

TEST_F(PhysicalThingTest, DefaultsRangesAndFatalDeclarations) {
    Ball* ball = MakeBall(RED_ID, Position(), NULLVECTOR);
    EXPECT_EQ(ball->Friction(), 0.5f);
    EXPECT_EQ(ball->Elasticity(), 0.8f);
    EXPECT_EQ(ball->ExchangeCount(), 0);
    EXPECT_TRUE(ball->CollideClasses().IsEmpty());
    EXPECT_TRUE(ball->IsSphereViolation(Position(0.9f, 0, 0), 0.5f));
    EXPECT_FALSE(ball->IsSphereViolation(Position(1.1f, 0, 0), 0.5f));
    for (float ok : {0.0f, -0.0f, 1.0f, 0.25f}) {
        ball->SetFriction(ok);
        ball->SetElasticity(ok);
        EXPECT_EQ(ball->Friction(), ok);
        EXPECT_EQ(ball->Elasticity(), ok);
    }
    const struct {
        std::function<void()> call;
        std::string text;
    } fatal[] = {
        {[&] { ball->SetFriction(1.0001f); }, "friction out of range: 1.0001"},
        {[&] { ball->SetFriction(-0.5f); }, "friction out of range: -0.5"},
        {[&] { ball->SetElasticity(1.5f); }, "elasticity out of range: 1.5"},
        {[&] { ball->SetElasticity(-0.001f); }, "elasticity out of range: -0.001"},
        {[&] { ball->BumpWith(RED_ID, 2); }, "Bad BumpWith excludeOption"},
        {[&] { ball->BumpWith(RED_ID, -1); }, "Bad BumpWith excludeOption"},
        {[&] { ball->DeclareCollisionClass(ACTOR_CLASS_ID, 0, false); },
         "illegal ClassID in ClassBits: <BASE:Actor 0>"},
    };
    for (const auto& f : fatal)
        EXPECT_EXIT(f.call(), FATAL_EXIT, FATAL + f.text + "\n$");
}

TEST_F(PhysicalThingTest, ConstructionRegistersThePresentClassesAndEachPassReplacesThem) {
    // Only things with a physical part are registered.
    delete new Piece<Phantom>;
    EXPECT_TRUE(presentClasses.IsEmpty());
    Ball* red = MakeBall(RED_ID, Position(), NULLVECTOR);
    EXPECT_TRUE(presentClasses.Contains(RED_ID));
    red->DeclareCollisionClass(GREEN_ID, 0, false);
    EXPECT_TRUE(declaredClasses.Contains(GREEN_ID));

    // Switched off, the pass leaves both sets as they are.
    Ball* blue = MakeBall(BLUE_ID, Position(5, 0, 0), NULLVECTOR);
    delete red;
    collisionsEnabled = 0;
    PhysicalThing::DetectCollisions();
    EXPECT_TRUE(presentClasses.Contains(RED_ID));
    EXPECT_TRUE(declaredClasses.Contains(GREEN_ID));
    // A pass keeps the classes of the things it saw only.
    collisionsEnabled = 1;
    PhysicalThing::DetectCollisions();
    EXPECT_FALSE(presentClasses.Contains(RED_ID));
    EXPECT_TRUE(presentClasses.Contains(BLUE_ID));
    EXPECT_TRUE(declaredClasses.IsEmpty());
    delete blue;

    // Switched off, two balls run into each other untold.
    Ball* a = MakeBall(RED_ID, Position(-0.6f, 0, 0), Vector(3, 0, 0));
    Ball* b = MakeBall(BLUE_ID, Position(0.6f, 0, 0), Vector(-3, 0, 0));
    a->DeclareCollisionClass(BLUE_ID, 0, true);
    b->DeclareCollisionClass(RED_ID, 0, true);
    AdvanceGameClock();
    collisionsEnabled = 0;
    Frame();
    ExpectVector(a->GetPosition(), Vector(-0.3f, 0, 0));
    EXPECT_EQ(a->Velocity(), Vector(3, 0, 0));
    EXPECT_EQ(b->Velocity(), Vector(-3, 0, 0));
    EXPECT_TRUE(a->Told().empty());
    EXPECT_TRUE(b->Told().empty());
}

// Two balls of radius 0.5 that close on each other at 6 units a second: after one frame of 0.1 s
// they overlap by 0.4. Which class sets each declares decides what happens.
TEST_F(PhysicalThingTest, TheClassSetsDecideWhichPairsAreExaminedAndWhoIsTold) {
    struct Told {
        int count; // notices told; -1 for none
        int kind;
    };
    const struct {
        const char* name;
        std::function<void(Ball&, Ball&)> declare;
        bool bounced;
        Told a, b;
    } cases[] = {
        {"a declares b, b declares nothing",
         [](Ball& a, Ball&) { a.DeclareCollisionClass(BLUE_ID, 0, true); },
         true,
         {1, 0},
         {0, 0}},
        {"a declares b without asking to be told",
         [](Ball& a, Ball&) { a.DeclareCollisionClass(BLUE_ID, 0, false); },
         true,
         {0, 0},
         {0, 0}},
        {"each declares the other",
         [](Ball& a, Ball& b) {
             a.DeclareCollisionClass(BLUE_ID, 0, true);
             b.DeclareCollisionClass(RED_ID, 0, true);
         },
         true,
         {1, 0},
         {1, 0}},
        {"b excludes a, which declared it",
         [](Ball& a, Ball& b) {
             a.DeclareCollisionClass(BLUE_ID, 0, true);
             b.BumpWith(RED_ID, 0);
         },
         false,
         {0, 0},
         {0, 0}},
        {"a excludes b, which declared it",
         [](Ball& a, Ball& b) {
             b.DeclareCollisionClass(RED_ID, 0, true);
             a.BumpWith(BLUE_ID, 0);
         },
         false,
         {0, 0},
         {0, 0}},
        {"a declares b's group",
         [](Ball& a, Ball&) { a.DeclareCollisionClass(ALL_PROPS_CLASS_ID, 0, true); },
         false,
         {0, 0},
         {0, 0}},
        {"both ask for a point test",
         [](Ball& a, Ball& b) {
             a.DeclareCollisionClass(BLUE_ID, COLLIDE_BY_POINT_TEST, true);
             b.DeclareCollisionClass(RED_ID, COLLIDE_BY_POINT_TEST, true);
         },
         false,
         {0, 0},
         {0, 0}},
        {"a point-tests b, whose centre is outside a",
         [](Ball& a, Ball& b) {
             a.DeclareCollisionClass(BLUE_ID, COLLIDE_BY_POINT_TEST, true);
             b.DeclareCollisionClass(RED_ID, 0, true);
         },
         false,
         {0, 0},
         {0, 0}},
        {"without exchange",
         [](Ball& a, Ball& b) {
             a.DeclareCollisionClass(BLUE_ID, COLLIDE_WITHOUT_EXCHANGE, true);
             b.DeclareCollisionClass(RED_ID, 0, true);
         },
         false,
         {1, 1},
         {1, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Ball* a = MakeBall(RED_ID, Position(-0.6f, 0, 0), Vector(3, 0, 0));
        Ball* b = MakeBall(BLUE_ID, Position(0.6f, 0, 0), Vector(-3, 0, 0));
        c.declare(*a, *b);
        AdvanceGameClock();
        Frame();
        EXPECT_EQ(a->Velocity().x < 0.0f, c.bounced) << a->Velocity();
        EXPECT_EQ(b->Velocity().x > 0.0f, c.bounced) << b->Velocity();
        for (auto [ball, told] : {std::pair{a, c.a}, std::pair{b, c.b}}) {
            const std::vector<BumpInfo> notices = ball->Told();
            ASSERT_EQ(static_cast<int>(notices.size()), told.count);
            if (told.count == 0) continue;
            EXPECT_EQ(notices[0].kind, told.kind);
            EXPECT_EQ(notices[0].other.Get(), ball == a ? static_cast<Thing*>(b) : a);
            EXPECT_EQ(notices[0].otherClass, ball == a ? BLUE_ID : RED_ID);
        }
        delete a;
        delete b;
    }
}

TEST_F(PhysicalThingTest, AHeadOnBounceOfEqualMassesSwapsTheVelocities) {
    Ball* a = MakeBall(RED_ID, Position(-0.6f, 0, 0), Vector(3, 0, 0), 2.0f);
    Ball* b = MakeBall(BLUE_ID, Position(0.6f, 0, 0), Vector(-3, 0, 0), 2.0f);
    for (Ball* ball : {a, b}) {
        ball->SetElasticity(1.0f);
        ball->SetFriction(0.0f);
    }
    a->DeclareCollisionClass(BLUE_ID, 0, true);
    b->DeclareCollisionClass(RED_ID, 0, true);
    AdvanceGameClock(); // 100 ms
    Frame();
    // They touched 0.4 / 6 s before the clock's 100 ms, at x = -0.5 and 0.5, and then went back
    // for what was left of that time.
    ExpectVector(a->Velocity(), Vector(-3, 0, 0));
    ExpectVector(b->Velocity(), Vector(3, 0, 0));
    ExpectVector(a->GetPosition(), Vector(-0.702f, 0, 0));
    ExpectVector(b->GetPosition(), Vector(0.702f, 0, 0));
    EXPECT_EQ(a->ExchangeCount(), 1);
    EXPECT_EQ(b->ExchangeCount(), 1);
    const std::vector<BumpInfo> toA = a->Told(), toB = b->Told();
    ASSERT_EQ(toA.size(), 1u);
    ASSERT_EQ(toB.size(), 1u);
    // The impulse is the mass times the closing speed.
    for (const auto& [notice, normal, x, v] :
         {std::tuple{&toA[0], EAST, -0.501f, 3.0f}, std::tuple{&toB[0], WEST, 0.501f, -3.0f}}) {
        EXPECT_EQ(notice->kind, 0);
        EXPECT_EQ(notice->time.Milliseconds(), 33);
        ExpectVector(notice->normal, normal);
        ExpectVector(notice->contactPoint, Vector(0, 0, 0));
        EXPECT_NEAR(notice->impulse, 12.0f, 1e-4f);
        ExpectVector(notice->position, Vector(x, 0, 0));
        ExpectVector(notice->velocity, Vector(v, 0, 0));
    }
}

// A ball in three exchanges in one pass: it and its first partner are told; the partners of its
// second and third exchanges are told nothing, though they bounce all the same.
TEST_F(PhysicalThingTest, OnlyTheFirstExchangeOfAThingInAPassIsTold) {
    Ball* middle = MakeBall(RED_ID, Position(), NULLVECTOR);
    middle->DeclareCollisionClass(BLUE_ID, 0, true);
    const Position from[] = {Position(1.2f, 0, 0), Position(-1.2f, 0, 0), Position(0, 0, 1.2f)};
    std::vector<Ball*> others;
    for (const Position& where : from) {
        Ball* other = MakeBall(BLUE_ID, where, -Direction(where) * 3.0f);
        other->DeclareCollisionClass(RED_ID, 0, true);
        others.push_back(other);
    }
    AdvanceGameClock();
    Frame();
    EXPECT_EQ(middle->ExchangeCount(), 3);
    const std::vector<BumpInfo> toMiddle = middle->Told();
    ASSERT_EQ(toMiddle.size(), 1u);
    EXPECT_EQ(toMiddle[0].other.Get(), others[0]);
    for (std::size_t i = 0; i < others.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(others[i]->ExchangeCount(), 1);
        EXPECT_EQ(others[i]->Told().size(), i == 0 ? 1u : 0u);
        // Each was slowed from its 3 units a second towards the middle.
        EXPECT_GT(Dot(others[i]->Velocity(), Direction(from[i])), -2.9f);
    }
}

// A ball overlaps a partner built in this frame, one clock step after the ball.
TEST_F(PhysicalThingTest, ContactsWithoutDetailsAreTouches) {
    const struct {
        const char* name;
        bool fixedPartner;
        float speed; // of both, towards each other
        float partnerAt;
        // The ball's normal: the pass only examines a fixed thing's pairs from the fixed side,
        // and the second side of a pair is told the opposite of the first's NORTH.
        Direction normal;
    } cases[] = {
        // They touched 67 ms before the clock, before the partner existed.
        {"a contact earlier than a thing's creation", false, 3.0f, 0.6f, NORTH},
        // Nothing approaches: no contact time.
        {"two movers at rest", false, 0.0f, 0.3f, NORTH},
        {"a mover at rest against a fixed thing", true, 0.0f, 0.3f, SOUTH},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Ball* ball = MakeBall(RED_ID, Position(-0.6f, 0, 0), Vector(c.speed, 0, 0));
        ball->DeclareCollisionClass(BLUE_ID, 0, true);
        AdvanceGameClock();
        Thing* partner = nullptr;
        if (c.fixedPartner)
            partner = new Block(BLUE_ID, &balls, Position(c.partnerAt, 0, 0));
        else
            partner = MakeBall(BLUE_ID, Position(c.partnerAt, 0, 0), Vector(-c.speed, 0, 0));
        Frame();
        EXPECT_EQ(ball->Velocity(), Vector(c.speed, 0, 0));
        const std::vector<BumpInfo> notices = ball->Told();
        ASSERT_EQ(notices.size(), 1u);
        EXPECT_EQ(notices[0].kind, 1);
        EXPECT_EQ(notices[0].time.Milliseconds(), 100);
        EXPECT_EQ(notices[0].normal, c.normal);
        EXPECT_EQ(notices[0].contactPoint, Position());
        EXPECT_EQ(notices[0].impulse, 0.0f);
        EXPECT_EQ(notices[0].position, Position());
        EXPECT_EQ(notices[0].velocity, NULLVECTOR);
        EXPECT_EQ(notices[0].other.Get(), partner);
        delete ball;
        delete partner;
        StartFrameTiming();
        dt = 0.1f;
    }
}

TEST_F(PhysicalThingTest, APointTestTellsBothSidesTheyAreInside) {
    Block* block = new Block(GREEN_ID, &blocks, Position());
    block->DeclareCollisionClass(RED_ID, COLLIDE_BY_POINT_TEST, true);
    Ball* ball = MakeBall(RED_ID, Position(0.5f, 0, 0), Vector(1, 0, 0));
    ball->DeclareCollisionClass(GREEN_ID, 0, true);
    AdvanceGameClock();
    Frame();
    EXPECT_EQ(ball->Velocity(), Vector(1, 0, 0));
    const std::vector<BumpInfo> toBlock = block->Told(), toBall = ball->Told();
    ASSERT_EQ(toBlock.size(), 1u);
    ASSERT_EQ(toBall.size(), 1u);
    EXPECT_EQ(toBlock[0].kind, 2);
    EXPECT_EQ(toBlock[0].time.Milliseconds(), 100);
    EXPECT_EQ(toBlock[0].normal, NORTH);
    EXPECT_EQ(toBlock[0].other.Get(), ball);
    // The other side's copy is turned round like any other.
    EXPECT_EQ(toBall[0].kind, 2);
    EXPECT_EQ(toBall[0].normal, SOUTH);
    EXPECT_EQ(toBall[0].otherClass, GREEN_ID);
    // Out of the block's proxy, the centre is no longer inside.
    ball->SetPlacement(Position(1.2f, 0, 0), Orientation());
    Frame();
    EXPECT_TRUE(block->Told().empty());
}

TEST_F(PhysicalThingTest, ThingsThatDoNotMoveNeverMeetEachOther) {
    Block* first = new Block(RED_ID, &blocks, Position());
    Block* second = new Block(BLUE_ID, &blocks, Position(0.5f, 0, 0));
    first->DeclareCollisionClass(BLUE_ID, COLLIDE_WITHOUT_EXCHANGE, true);
    second->DeclareCollisionClass(RED_ID, COLLIDE_WITHOUT_EXCHANGE, true);
    Frame();
    EXPECT_TRUE(first->Told().empty());
    EXPECT_TRUE(second->Told().empty());
    // A mover in the same spot is met.
    Ball* ball = MakeBall(RED_ID, Position(0.5f, 0, 0), NULLVECTOR);
    Frame();
    EXPECT_EQ(second->Told().size(), 1u);
    (void)ball;
}

TEST_F(PhysicalThingTest, AGlancingBounceOffAFixedThingWithFriction) {
    // The ball comes down at (2, -3, 0) onto a floor: e = 0.8 x 0.8, mu = 0.5 x 0.5, mass 1,
    // the contact point half a unit below its centre. Worked by hand: the normal impulse
    // 1.64 x 3 = 4.92 goes straight up through the centre; the friction impulse is cut to
    // 0.25 x 4.92 = 1.23 against the sliding and, off the centre line, goes half into the
    // velocity and half into spin about -z: (0.5 x 0.615) / 0.07225 = 4.256.
    Block* floor = new Block(WALL_ID, &blocks, Position(0, -2, 0));
    Ball* ball = MakeBall(RED_ID, Position(0, 0.5f, 0), Vector(2, -3, 0));
    ball->Integrate(0.0f); // the proxy takes the velocity
    BumpInfo contact;
    contact.normal = UP;
    contact.contactPoint = Position(0, 0, 0);
    EXPECT_NEAR(PhysicalThing::ExchangeMomentumWithFixed(*floor, *ball, contact), 4.92f, 1e-5f);
    ExpectVector(ball->Velocity(), Vector(1.385f, 1.92f, 0));
    ExpectVector(ball->RotationalVelocity(), Vector(0, 0, -4.256f), 1e-3f);

    // At rest against it: no impulse and no change.
    ball->SetVelocity(NULLVECTOR, NULLVECTOR);
    ball->Integrate(0.0f); // the proxy takes the velocity
    EXPECT_EQ(PhysicalThing::ExchangeMomentumWithFixed(*floor, *ball, contact), 0.0f);
    EXPECT_EQ(ball->Velocity(), NULLVECTOR);
    EXPECT_EQ(ball->RotationalVelocity(), NULLVECTOR);
}

TEST_F(PhysicalThingTest, MomentumExchangeNeedsProxiesAndMovers) {
    Block* block = new Block(WALL_ID, &blocks, Position());
    Ball* ball = MakeBall(RED_ID, Position(), NULLVECTOR);
    auto* bare = new Ball(BLUE_ID, nullptr, Position());
    auto* bareBlock = new Block(GREEN_ID, nullptr, Position());
    BumpInfo contact;
    const std::string nonMoving = "Physical thing is non-moving in  momentum exchange routine";
    const std::string noProxy = "A proxy must be defined to exchange momentum";
    const struct {
        std::function<void()> call;
        std::string text;
    } cases[] = {
        {[&] { PhysicalThing::ExchangeMomentumWithFixed(*ball, *block, contact); }, nonMoving},
        // The mover is checked before the proxies.
        {[&] { PhysicalThing::ExchangeMomentumWithFixed(*ball, *bareBlock, contact); }, nonMoving},
        {[&] { PhysicalThing::ExchangeMomentumWithFixed(*block, *bare, contact); }, noProxy},
        {[&] { PhysicalThing::ExchangeMomentum(*ball, *block, contact); }, nonMoving},
        // The proxies are checked before the movers.
        {[&] { PhysicalThing::ExchangeMomentum(*bareBlock, *ball, contact); }, noProxy},
        {[&] { PhysicalThing::ExchangeMomentum(*ball, *bare, contact); }, noProxy},
        // A pair that asks for the shapes needs both proxies.
        {[&] {
             ball->DeclareCollisionClass(BLUE_ID, 0, false);
             PhysicalThing::DetectCollisions();
         },
         "no base proxy specified in: " + Printed(*bare)},
    };
    for (const auto& c : cases)
        EXPECT_EXIT(c.call(), FATAL_EXIT, FATAL + c.text + "\n$");
}

// Moving a thing runs its Move, which a game class may extend with code that deletes or builds
// things. The pass never reads a deleted thing, those left go on from where they were put back,
// and every scan it opened is closed.
TEST_F(PhysicalThingTest, ThingsDeletedOrBuiltWhileMovedDoNotDisturbThePass) {
    const struct {
        const char* name;
        // The hook goes on the ball given by the index (0 a, 1 b) and does its work.
        int on;
        std::function<void(std::vector<Ball*>&, PhysicalThingTest&)> hook;
        bool aLives, bLives, cLives;
    } cases[] = {
        {"a deletes b as it is put back", 0,
         [](std::vector<Ball*>& all, PhysicalThingTest&) { delete all[1]; }, true, false, true},
        {"b deletes a as it is put back", 1,
         [](std::vector<Ball*>& all, PhysicalThingTest&) { delete all[0]; }, false, true, true},
        {"a deletes the next ball of the list", 0,
         [](std::vector<Ball*>& all, PhysicalThingTest&) { delete all[2]; }, true, true, false},
        {"b deletes itself", 1, [](std::vector<Ball*>& all, PhysicalThingTest&) { delete all[1]; },
         true, false, true},
        {"a builds a ball where it stands", 0,
         [](std::vector<Ball*>& all, PhysicalThingTest& test) {
             test.MakeBall(RED_ID, all[0]->GetPosition(), NULLVECTOR)
                 ->DeclareCollisionClass(BLUE_ID, 0, true);
         },
         true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Ball*> all = {MakeBall(RED_ID, Position(-0.6f, 0, 0), Vector(3, 0, 0)),
                                  MakeBall(BLUE_ID, Position(0.6f, 0, 0), Vector(-3, 0, 0)),
                                  MakeBall(BLUE_ID, Position(0, 5, 0), NULLVECTOR)};
        all[0]->DeclareCollisionClass(BLUE_ID, 0, true);
        all[1]->DeclareCollisionClass(RED_ID, 0, true);
        const Smart<Thing> handles[] = {all[0], all[1], all[2]};
        AdvanceGameClock();
        MovingThing::InstanceList& movers = MovingThing::Instances();
        for (MovingThing* m = movers.HeadInScene(); m; m = movers.Next(m))
            m->Integrate(dt);
        // The hook fires on the first Move of the pass: the step back.
        all[c.on]->onMove = [&] { c.hook(all, *this); };
        PhysicalThing::DetectCollisions();
        EXPECT_EQ(handles[0].IsValid(), c.aLives);
        EXPECT_EQ(handles[1].IsValid(), c.bLives);
        EXPECT_EQ(handles[2].IsValid(), c.cLives);
        EXPECT_EQ(Thing::Instances().ScanDepth(), 0);
        EXPECT_EQ(PhysicalThing::Instances().ScanDepth(), 0);
        EXPECT_EQ(MovingThing::Instances().ScanDepth(), 0);
        // A survivor of a broken pair keeps its velocity and its place.
        if (c.aLives != c.bLives) {
            Ball* survivor = c.aLives ? all[0] : all[1];
            EXPECT_EQ(survivor->Velocity().x, c.aLives ? 3.0f : -3.0f);
            EXPECT_NEAR(survivor->GetPosition().x, c.aLives ? -0.3f : 0.3f, 1e-5f);
            EXPECT_TRUE(survivor->Told().empty());
        }
        scene.reset();
        scene = std::make_unique<Scene>();
    }
}

// A closed room of balls of several masses with neither drag, fall nor friction, and elasticity
// 1, none moving as far as its radius in a frame: the bounces keep the kinetic energy and the
// room keeps the balls. The balls run in lanes along the three axes that never come within a
// ball's width of each other, so that every bounce, off a wall or off a ball, is head-on. Glancing
// bounces do not keep the energy: the contact point is taken at a contact time rounded to the
// millisecond and, between two balls, from a ray along their relative motion, so the lever arms
// lean off the normal and each ball's impulse is split along its own arm, partly into spin.
TEST_F(PhysicalThingTest, AClosedRoomOfBallsKeepsItsEnergy) {
    constexpr float HALF = 5.0f;
    roomProxy.tree = Hollow(Position(), Vector(HALF, HALF, HALF));
    roomProxy.radius = 2.0f * HALF;
    Block* room = new Block(WALL_ID, &roomProxy, Position());
    room->SetFriction(0.0f);
    room->SetElasticity(1.0f);
    room->DeclareCollisionClass(RED_ID, 0, false);

    // Lanes along x in the layer y = -2.5, along z in the layer y = 2.5, and upright ones
    // between them, two balls in each.
    struct Lane {
        Position middle;
        Direction axis;
    };
    std::vector<Lane> lanes;
    for (float c : {-3.0f, 0.0f, 3.0f}) {
        lanes.push_back({Position(0, -2.5f, c), EAST});
        lanes.push_back({Position(c, 2.5f, 0), NORTH});
    }
    for (float x : {-1.5f, 1.5f})
        for (float z : {-1.5f, 1.5f})
            lanes.push_back({Position(x, 0, z), UP});
    std::mt19937 random(5);
    std::uniform_real_distribution<float> speed(2.0f, 12.0f), mass(0.5f, 2.0f);
    std::vector<Ball*> balls;
    for (const Lane& lane : lanes) {
        for (float side : {-1.0f, 1.0f}) {
            Ball* ball = MakeBall(RED_ID, lane.middle + lane.axis * (2.5f * side),
                                  lane.axis * (speed(random) * -side), mass(random));
            ball->SetFriction(0.0f);
            ball->SetElasticity(1.0f);
            ball->DeclareCollisionClass(RED_ID, 0, false);
            balls.push_back(ball);
        }
    }
    const auto energy = [&] {
        double sum = 0.0;
        for (Ball* ball : balls)
            sum += 0.5 * ball->Mass() * ball->Velocity().SquaredLength();
        return sum;
    };
    const double start = energy();
    dt = 0.033f; // at 12 units a second, 0.4 of the radius of 0.5
    double worst = 0.0;
    int bounces = 0;
    for (int frame = 1; frame <= 1000; ++frame) {
        std::vector<Vector> before;
        for (Ball* ball : balls)
            before.push_back(ball->Velocity());
        Frame();
        worst = std::max(worst, std::fabs(energy() - start) / start);
        for (std::size_t i = 0; i < balls.size(); ++i) {
            if (!(balls[i]->Velocity() == before[i])) ++bounces;
            ASSERT_FALSE(roomProxy.IsPositionViolation(balls[i]->GetPosition()))
                << "frame " << frame << " ball at " << balls[i]->GetPosition();
        }
    }
    EXPECT_LT(worst, 1e-3) << "energy " << start << " -> " << energy();
    EXPECT_GT(bounces, 1000);
    delete room;
}

// Moving a thing may run game code that moves another thing: the pass sees where things stand
// when it comes to their pair, whether it set pairs aside from a copy or asked every pair of the
// things themselves. a and b meet head-on; a's Move, on its step back, does the work; c and d
// stand apart (c at the origin's side, d at (0, 10, 0)) and c is told of every class.
TEST_F(PhysicalThingTest, AThingMovedDuringThePassIsMetWhereItWasPut) {
    const Position D(0, 10, 0);
    const struct {
        const char* name;
        Position cAt; // c's place before the pass
        std::function<void(Ball& a, Ball& c, Ball& d, PhysicalThingTest&)> hook;
        // c's notices, by the other's tag, in order.
        std::vector<int> cTold;
    } cases[] = {
        {"c put onto d, whose pair comes in a later row",
         Position(0, 5, 0),
         [&](Ball&, Ball& c, Ball&, PhysicalThingTest&) {
             c.SetPlacement(D + Vector(0.5f, 0, 0), Orientation());
         },
         {3}},
        {"c taken off d",
         D + Vector(0.5f, 0, 0),
         [](Ball&, Ball& c, Ball&, PhysicalThingTest&) {
             c.SetPlacement(Position(0, -20, 0), Orientation());
         },
         {}},
        {"c put beside a, whose row it is",
         Position(0, 5, 0),
         [](Ball& a, Ball& c, Ball&, PhysicalThingTest&) {
             c.SetPlacement(a.GetPosition() + Vector(0, 0.9f, 0), Orientation());
         },
         {0}},
        {"e built onto c",
         Position(0, 5, 0),
         [](Ball&, Ball& c, Ball&, PhysicalThingTest& test) {
             Ball* e = test.MakeBall(GREEN_ID, c.GetPosition() + Vector(0.5f, 0, 0), NULLVECTOR);
             e->tag = 4;
         },
         {4}},
    };
    for (bool quick : {true, false}) {
        PhysicalThing::UseQuickRejection(quick);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (quick ? ", quick" : ", plain"));
            Ball* a = MakeBall(RED_ID, Position(-0.6f, 0, 0), Vector(3, 0, 0));
            Ball* b = MakeBall(BLUE_ID, Position(0.6f, 0, 0), Vector(-3, 0, 0));
            Ball* cBall = MakeBall(GREEN_ID, c.cAt, NULLVECTOR);
            Ball* d = MakeBall(GREEN_ID, D, NULLVECTOR);
            a->DeclareCollisionClass(BLUE_ID, 0, true);
            b->DeclareCollisionClass(RED_ID, 0, true);
            for (ClassID id : {RED_ID, BLUE_ID, GREEN_ID})
                cBall->DeclareCollisionClass(id, 0, true);
            int tag = 0;
            for (Ball* ball : {a, b, cBall, d})
                ball->tag = tag++;
            AdvanceGameClock();
            MovingThing::InstanceList& movers = MovingThing::Instances();
            for (MovingThing* m = movers.HeadInScene(); m; m = movers.Next(m))
                m->Integrate(dt);
            a->onMove = [&] { c.hook(*a, *cBall, *d, *this); };
            PhysicalThing::DetectCollisions();
            EXPECT_EQ(a->onMove, nullptr) << "the hook never ran";
            std::vector<int> told;
            for (const BumpInfo& notice : cBall->Told())
                told.push_back(dynamic_cast<Ball*>(notice.other.Get())->tag);
            EXPECT_EQ(told, c.cTold);
            // a and b bounced whatever the hook did.
            EXPECT_LT(a->Velocity().x, 0.0f);
            EXPECT_GT(b->Velocity().x, 0.0f);
            scene.reset();
            scene = std::make_unique<Scene>();
        }
    }
    PhysicalThing::UseQuickRejection(true);
}

// A crowded room run twice, once setting pairs aside and once asking every pair of the things
// themselves, gives the same trace bit for bit: the places, speeds and exchange counts after
// every frame and every notice told. Some balls test by point, some exclude a class, some meet
// without exchange, and some run game code in their Move during the pass that puts another ball
// onto a third, deletes a ball or builds one.
TEST_F(PhysicalThingTest, ACrowdedRoomRunsAsWhenEveryPairIsAsked) {
    constexpr int BALLS = 40;
    constexpr int FRAMES = 150;
    struct Run {
        std::string trace;
        int notices = 0;
        int movedInPass = 0;
    };
    const auto run = [&](bool quick) {
        PhysicalThing::UseQuickRejection(quick);
        scene.reset();
        scene = std::make_unique<Scene>();
        StartFrameTiming();
        presentClasses = ClassBits();
        declaredClasses = ClassBits();
        Run result;
        std::mt19937 random(23);
        std::uniform_real_distribution<float> across(-3.4f, 3.4f), speed(-4.0f, 4.0f);
        roomProxy.tree = Hollow(Position(), Vector(4, 4, 4));
        roomProxy.radius = 8.0f;
        Block* room = new Block(WALL_ID, &roomProxy, Position());
        room->tag = 100;
        room->DeclareCollisionClass(RED_ID, 0, false);
        Block* post = new Block(GREEN_ID, &blocks, Position(1.5f, 0, 1.5f));
        post->tag = 101;
        post->DeclareCollisionClass(BLUE_ID, COLLIDE_BY_POINT_TEST, true);
        std::vector<Smart<Thing>> handles;
        std::vector<Ball*> all;
        bool inPass = false;
        int built = 0;
        const auto make = [&](const Position& where, const Vector& velocity) {
            const int i = static_cast<int>(all.size());
            Ball* ball = MakeBall(i % 3 == 0 ? BLUE_ID : RED_ID, where, velocity);
            ball->tag = i;
            ball->SetFriction(0.2f);
            ball->DeclareCollisionClass(RED_ID, i % 7 == 0 ? COLLIDE_WITHOUT_EXCHANGE : 0, true);
            ball->DeclareCollisionClass(WALL_ID, 0, i % 2 == 0);
            ball->DeclareCollisionClass(GREEN_ID, 0, true);
            if (i % 5 == 0) ball->BumpWith(BLUE_ID, 0);
            if (i % 11 == 0) ball->DeclareCollisionClass(BLUE_ID, COLLIDE_BY_POINT_TEST, true);
            handles.emplace_back(ball);
            all.push_back(ball);
            return ball;
        };
        const auto live = [&](int i) {
            return handles[static_cast<std::size_t>(i)].IsValid() ? all[static_cast<std::size_t>(i)]
                                                                  : nullptr;
        };
        // Game code in a Move, armed again after each time it runs; it acts only inside the pass.
        std::function<void(int)> arm = [&](int i) {
            live(i)->onMove = [&, i] {
                if (inPass) {
                    const std::size_t n = all.size();
                    const int victim = static_cast<int>(random() % n);
                    const int target = static_cast<int>(random() % n);
                    switch (random() % 4) {
                    case 0:
                    case 1:
                        if (live(victim) && live(target) && victim != i) {
                            live(victim)->SetPlacement(
                                live(target)->GetPosition() + Vector(0, 0.7f, 0), Orientation());
                            ++result.movedInPass;
                        }
                        break;
                    case 2:
                        if (live(victim) && victim != i && victim % 4 != 1) delete live(victim);
                        break;
                    default:
                        if (built < 10) {
                            ++built;
                            make(Position(across(random), across(random), across(random)),
                                 Vector(speed(random), speed(random), speed(random)));
                        }
                    }
                }
                if (live(i)) arm(i);
            };
        };
        for (int i = 0; i < BALLS; ++i)
            make(Position(across(random), across(random), across(random)),
                 Vector(speed(random), speed(random), speed(random)));
        for (int i = 1; i < BALLS; i += 4)
            arm(i);

        std::ostringstream out;
        out << std::hexfloat;
        const auto tagOf = [](Thing* thing) {
            if (!thing) return -1;
            if (auto* ball = dynamic_cast<Ball*>(thing)) return ball->tag;
            return dynamic_cast<Block*>(thing)->tag;
        };
        for (int frame = 0; frame < FRAMES; ++frame) {
            MovingThing::InstanceList& movers = MovingThing::Instances();
            for (MovingThing* m = movers.HeadInScene(); m; m = movers.Next(m))
                m->ApplyForces(dt);
            inPass = false;
            for (MovingThing* m = movers.HeadInScene(); m; m = movers.Next(m))
                m->Integrate(dt);
            inPass = true;
            PhysicalThing::DetectCollisions();
            inPass = false;
            AdvanceGameClock();
            out << "frame " << frame << '\n';
            for (int i = 0; i < static_cast<int>(all.size()); ++i) {
                Ball* ball = live(i);
                if (!ball) continue;
                out << i << ' ' << ball->GetPosition() << ' ' << ball->Velocity() << ' '
                    << ball->ExchangeCount() << '\n';
                for (const BumpInfo& n : ball->Told()) {
                    ++result.notices;
                    out << "  told " << n.kind << ' ' << tagOf(n.other.Get()) << ' '
                        << n.time.Milliseconds() << ' ' << n.normal << ' ' << n.impulse << ' '
                        << n.contactPoint << ' ' << n.position << ' ' << n.velocity << '\n';
                }
            }
        }
        result.trace = out.str();
        return result;
    };
    dt = 0.033f;
    const Run quick = run(true);
    const Run plain = run(false);
    PhysicalThing::UseQuickRejection(true);
    // The scene does what it is for: many contacts, and things moved during the pass.
    EXPECT_GT(plain.notices, 300);
    EXPECT_GT(plain.movedInPass, 20);
    EXPECT_EQ(quick.movedInPass, plain.movedInPass);
    EXPECT_EQ(quick.notices, plain.notices);
    ASSERT_EQ(quick.trace.size(), plain.trace.size());
    // The first line that differs, rather than two long texts.
    std::istringstream q(quick.trace), p(plain.trace);
    std::string ql, pl;
    int line = 0;
    while (std::getline(q, ql) && std::getline(p, pl)) {
        ++line;
        ASSERT_EQ(ql, pl) << "line " << line;
    }
}

} // namespace
