/*
 * Checks seven kinds of thing for which operations they accept, what an accepted operation leaves
 * behind, and under which class ids they are listed. The first test crosses a table of operations
 * with the table of kinds. The later ones follow single things through placing, switching, moving
 * and deletion. The models and proxies come from the fixture and are shared within a test, so a
 * part must be given back before another thing takes it. Refusals end the process, so they are
 * matched by exit code and error text.
 */
#include "world/things/Actor.h"
#include "world/things/Agent.h"
#include "world/things/Fixture.h"
#include "world/things/Gozone.h"
#include "world/things/Mirage.h"
#include "world/things/Phantom.h"
#include "world/things/Zone.h"

#include "TestKinds.h"

#include <functional>

namespace {

using BaseKindsTest = KindsTest;

// The kinds as the table's columns: how to build one, and the declaration it accepts.
struct KindColumn {
    // Used only in the failure trace.
    const char* name;
    // Builds a new, undeclared thing on each call, which the caller has to delete.
    std::function<Thing*()> make;
    // All kinds share one signature, so a kind that takes only a model or only a proxy ignores the
    // other argument, and Agent ignores both.
    std::function<void(Thing&, Model&, Proxy&)> declare;
};

// The position of a row is its index into the answers of every operation. A new kind needs a new
// entry at the same place in all seven lists, because answers[k] is read without a bounds check.
const KindColumn KINDS[] = {
    {"Actor", [] { return new Piece<Actor>; },
     [](Thing& t, Model& m, Proxy& p) { t.UseBaseModelAndProxy(m, p); }},
    {"Fixture", [] { return new Piece<Fixture>; },
     [](Thing& t, Model& m, Proxy& p) { t.UseBaseModelAndProxy(m, p); }},
    {"Phantom", [] { return new Piece<Phantom>; },
     [](Thing& t, Model& m, Proxy&) { t.UseBaseModel(m); }},
    {"Mirage", [] { return new Piece<Mirage>; },
     [](Thing& t, Model& m, Proxy&) { t.UseBaseModel(m); }},
    {"Zone", [] { return new Piece<Zone>; }, [](Thing& t, Model&, Proxy& p) { t.UseBaseProxy(p); }},
    {"Gozone", [] { return new Piece<Gozone>; },
     [](Thing& t, Model&, Proxy& p) { t.UseBaseProxy(p); }},
    {"Agent", [] { return new Piece<Agent>; }, [](Thing&, Model&, Proxy&) {}},
};

struct Operation {
    // Also compared with "Place" to pick the extra position checks, so renaming that row would
    // silently drop them.
    const char* name;
    bool switches; // runs on a thing that has declared what its kind accepts
    // Receives the second model and proxy, so that a switch really changes to other objects than
    // the ones declared first.
    std::function<void(Thing&, Model&, Proxy&)> call;
    // One entry per kind, in the order of KINDS: "" accepts, else the refusal.
    std::vector<std::string> answers;
};

const char* const NEEDS_MODEL = "Actors must also specify base model";

// Runs 7 operations on 7 kinds, 49 pairs in all. For example, UseBaseProxy has "" at index 4, so a
// Zone must take it in this process, while index 0 holds a text, so an Actor must exit with that
// refusal.
TEST_F(BaseKindsTest, EachKindAcceptsExactlyTheOperationsThatFitIt) {
    // Three different coordinates, so that a mixed-up axis would show.
    const Position where(1, 2, 3);
    const Orientation facing(EAST, UP);
    // Local to the test because the Place entry captures where and facing by reference.
    const Operation operations[] = {
        {"UseBaseProxy",
         false,
         [](Thing& t, Model&, Proxy& p) { t.UseBaseProxy(p); },
         {NEEDS_MODEL, "Fixtures must also specify base model",
          "Phantoms do not require a base proxy", "Mirages do not require a base proxy", "", "",
          "Agents do not require a base proxy"}},
        {"UseBaseModel",
         false,
         [](Thing& t, Model& m, Proxy&) { t.UseBaseModel(m); },
         {"Actors must also specify base proxy", "Fixtures must also specify base proxy", "", "",
          "Zones do not require a base model", "Gozones do not require a base model",
          "Agents do not require a base model"}},
        {"UseBaseModelAndProxy",
         false,
         [](Thing& t, Model& m, Proxy& p) { t.UseBaseModelAndProxy(m, p); },
         {"", "", "Phantoms do not require a base proxy", "Mirages do not require a base proxy",
          "Zones do not require a base model", "Gozones do not require a base model",
          "Agents do not require a base model or proxy"}},
        {"SwitchBaseProxy",
         true,
         [](Thing& t, Model&, Proxy& p) { t.SwitchBaseProxy(p); },
         {"", "", "Phantoms do not require a base proxy", "Mirages do not require a base proxy", "",
          "", "Agents do not require a base proxy"}},
        {"SwitchBaseModel",
         true,
         [](Thing& t, Model& m, Proxy&) { t.SwitchBaseModel(m); },
         {"", "", "", "", "Zones do not require a base model",
          "Gozones do not require a base model", "Agents do not require a base model"}},
        {"SwitchBaseModelAndProxy",
         true,
         [](Thing& t, Model& m, Proxy& p) { t.SwitchBaseModelAndProxy(m, p); },
         {"", "", "Phantoms do not require a base proxy", "Mirages do not require a base proxy",
          "Zones do not require a base model", "Gozones do not require a base model",
          "Agents do not require a base model or proxy"}},
        {"Place",
         true,
         [&](Thing& t, Model&, Proxy&) { t.Place(where, facing); },
         {"", "", "", "", "", "", ""}},
    };
    for (const Operation& op : operations) {
        for (std::size_t k = 0; k < std::size(KINDS); ++k) {
            const KindColumn& kind = KINDS[k];
            SCOPED_TRACE(std::string(op.name) + " on " + kind.name);
            // Builds a fresh thing for each pair, so no earlier operation can influence the
            // answer.
            auto run = [&] {
                Thing* thing = kind.make();
                // The Use operations are tried on a bare thing. The others come after a valid
                // declaration, so that a refusal is about the operation itself and not about a
                // part that was never declared.
                if (op.switches) kind.declare(*thing, model, proxy);
                op.call(*thing, otherModel, otherProxy);
                return thing;
            };
            // An empty answer means acceptance; any other text is the expected refusal.
            if (!op.answers[k].empty()) {
                // The death test evaluates run() in a child process, so the thing built there
                // never exists here. The trailing "\n$" requires the refusal to end the output.
                EXPECT_EXIT(run(), testing::ExitedWithCode(1), FATAL + op.answers[k] + "\n$");
                continue;
            }
            Thing* thing = run();
            // What an accepted operation leaves: the kind's parts hold what it declared.
            VisibleThing* visible = thing->AsVisibleThing();
            PhysicalThing* physical = thing->AsPhysicalThing();
            // A null pointer means the thing has no such part, and the check then passes through
            // its left side. For an accepted operation on a kind with the part, the part must be
            // declared by now.
            EXPECT_TRUE(!visible || visible->HasBaseModel());
            EXPECT_TRUE(!physical || physical->HasBaseProxy());
            if (std::string(op.name) == "Place") {
                EXPECT_EQ(thing->GetPosition(), where);
                EXPECT_EQ(thing->GetOrientation().forward, EAST);
                // Placing must carry the model and the proxy along, not just change the position
                // stored in the thing.
                if (visible) {
                    EXPECT_EQ(FramePosition(visible->BaseModel()), where);
                }
                if (physical) {
                    EXPECT_EQ(physical->BaseProxy().position, where);
                }
            }
            // The next pair declares the same shared model and proxy, so this thing has to go
            // first.
            delete thing;
        }
    }
}

// Shows the order of the checks in Place: the model is asked for first, then the proxy.
TEST_F(BaseKindsTest, PlacingNeedsTheDeclaredParts) {
    auto* bare = new Piece<Actor>;
    // Both parts are missing here, and the message names the model.
    EXPECT_EXIT(bare->Place(Position(), Orientation()), testing::ExitedWithCode(1),
                FATAL + "base model not declared before placing character: " + Printed(*bare));
    auto* halfDeclared = new Piece<Actor>;
    // The qualified call goes past the Actor's own UseBaseModel, which refuses a model without a
    // proxy, as the first test shows. That is the way to get an actor with only half its parts.
    halfDeclared->VisibleThing::UseBaseModel(model);
    EXPECT_EXIT(halfDeclared->Place(Position(), Orientation()), testing::ExitedWithCode(1),
                FATAL +
                    "base proxy not declared before placing character: " + Printed(*halfDeclared));
    // The printed form holds the kind, the class and the serial number, which ties a fatal message
    // to one particular thing.
    EXPECT_EQ(Printed(*halfDeclared),
              "<Actor:Piece:" + std::to_string(halfDeclared->Serial()) + ">");

    auto* zone = new Piece<Zone>;
    // A zone has no model to ask for, so the proxy is the first thing missing. The pattern has no
    // end anchor and leaves the printed thing after the colon unchecked.
    EXPECT_EXIT(zone->Place(Position(), Orientation()), testing::ExitedWithCode(1),
                FATAL + "base proxy not declared before placing character: ");
    // An agent only records where it is, whatever it holds.
    auto* agent = new Piece<Agent>;
    agent->Place(Position(4, 5, 6), Orientation(WEST, UP));
    EXPECT_EQ(agent->GetPosition(), Position(4, 5, 6));
    EXPECT_EQ(agent->GetOrientation().forward, WEST);
}

// The fixture is placed once, before the switch. The new model and proxy are never placed by the
// test, so the position they report can only come from the switch.
TEST_F(BaseKindsTest, SwitchingPlacesTheNewPartsWhereTheThingStands) {
    FrameModel& chair = model;
    FrameModel& brokenChair = otherModel;
    SphereProxy& whole = proxy;
    SphereProxy& broken = otherProxy;
    auto* fixture = new Piece<Fixture>;
    fixture->UseBaseModelAndProxy(chair, whole);
    fixture->Place(Position(7, 0, -2), Orientation());
    fixture->SwitchBaseModelAndProxy(brokenChair, broken);
    // Addresses are compared, because the thing must hold this very object and not an equal one.
    EXPECT_EQ(&fixture->BaseModel(), &brokenChair);
    EXPECT_EQ(FramePosition(brokenChair), Position(7, 0, -2));
    EXPECT_EQ(&fixture->BaseProxy(), &broken);
    EXPECT_EQ(broken.position, Position(7, 0, -2));
    // The old ones were given back.
    EXPECT_FALSE(chair.IsInUse());
    // The proxy counts its users, and the count must be back at zero after the switch.
    EXPECT_EQ(whole.inUse, 0);
}

// Follows one step for kinds with both parts, with a model only and with a proxy only.
TEST_F(BaseKindsTest, MotionReachesTheModelAndProxyOfItsKind) {
    const Vector velocity(10, 0, 0);
    auto* actor = new Piece<Actor>;
    actor->UseBaseModelAndProxy(model, proxy);
    actor->Place(Position(), Orientation());
    actor->SetVelocity(velocity, NULLVECTOR);
    // 10 units a second for 0.5 s gives x = 5, which both the model and the proxy must show.
    actor->Integrate(0.5f);
    EXPECT_EQ(FramePosition(model), Position(5, 0, 0));
    EXPECT_EQ(proxy.position, Position(5, 0, 0));
    EXPECT_EQ(proxy.velocity, velocity);
    // Frees the model for the phantom and the proxy for the gozone below.
    delete actor;

    auto* phantom = new Piece<Phantom>;
    phantom->UseBaseModel(model);
    phantom->SetPlacement(Position(0, 3, 0), Orientation());
    EXPECT_EQ(FramePosition(model), Position(0, 3, 0));

    // A gozone has no model, and its motion never asks for one.
    auto* gozone = new Piece<Gozone>;
    gozone->UseBaseProxy(proxy);
    gozone->SetVelocity(Vector(0, 0, -2), NULLVECTOR);
    // The gozone was never placed, so it starts from the origin: -2 units a second for 1 s gives z
    // = -2.
    gozone->Integrate(1.0f);
    EXPECT_EQ(proxy.position, Position(0, 0, -2));

    // A mover whose constructor declared nothing stops at its first step.
    auto* bareGozone = new Piece<Gozone>;
    EXPECT_EXIT(bareGozone->Integrate(0.1f), testing::ExitedWithCode(1),
                FATAL + "no base proxy specified in: " + Printed(*bareGozone));
    auto* barePhantom = new Piece<Phantom>;
    // The expected text is a regular expression, so its parentheses are escaped.
    EXPECT_EXIT(barePhantom->Integrate(0.1f), testing::ExitedWithCode(1),
                FATAL + "model access before UseBaseModel\\(\\): " + Printed(*barePhantom));
}

// Building a thing must add it to the list of each part it has, and deleting it must take it out
// again.
TEST_F(BaseKindsTest, EachThingIsListedByItsKindAndItsParts) {
    const struct {
        const char* name;
        std::function<Thing*()> make;
        ClassID kind;
        // Used both as expected IsA answers and as numbers: added to a count, true is one more
        // instance and false none.
        bool moving, visible, physical;
    } cases[] = {
        {"Actor", [] { return new Piece<Actor>; }, ACTOR_CLASS_ID, true, true, true},
        {"Fixture", [] { return new Piece<Fixture>; }, FIXTURE_CLASS_ID, false, true, true},
        {"Phantom", [] { return new Piece<Phantom>; }, PHANTOM_CLASS_ID, true, true, false},
        {"Mirage", [] { return new Piece<Mirage>; }, MIRAGE_CLASS_ID, false, true, false},
        {"Zone", [] { return new Piece<Zone>; }, ZONE_CLASS_ID, false, false, true},
        {"Gozone", [] { return new Piece<Gozone>; }, GOZONE_CLASS_ID, true, false, true},
        {"Agent", [] { return new Piece<Agent>; }, AGENT_CLASS_ID, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The counts are taken before the thing is built, so the checks measure only what this one
        // thing changes.
        const int moving = MovingThing::Instances().CountInScene();
        const int visible = VisibleThing::Instances().CountInScene();
        const int physical = PhysicalThing::Instances().CountInScene();
        Thing* thing = c.make();
        EXPECT_EQ(thing->BaseClass(), c.kind);
        EXPECT_TRUE(thing->IsA(c.kind));
        EXPECT_EQ(MovingThing::Instances().CountInScene(), moving + c.moving);
        EXPECT_EQ(VisibleThing::Instances().CountInScene(), visible + c.visible);
        EXPECT_EQ(PhysicalThing::Instances().CountInScene(), physical + c.physical);
        EXPECT_EQ(thing->IsA(MOVING_THING_CLASS_ID), c.moving);
        EXPECT_EQ(thing->IsA(VISIBLE_THING_CLASS_ID), c.visible);
        EXPECT_EQ(thing->IsA(PHYSICAL_THING_CLASS_ID), c.physical);
        // Compared as plain addresses; for a kind that does not move, both must be null.
        EXPECT_EQ(static_cast<void*>(thing->IsMovingThing()),
                  static_cast<void*>(thing->AsMovingThing()));
        delete thing;
        EXPECT_EQ(MovingThing::Instances().CountInScene(), moving);
        EXPECT_EQ(VisibleThing::Instances().CountInScene(), visible);
        EXPECT_EQ(PhysicalThing::Instances().CountInScene(), physical);
    }
    // The loop deleted its own zone, so exactly these two are listed, the older at the head and
    // the newer at the tail.
    auto* first = new Piece<Zone>;
    auto* second = new Piece<Zone>;
    EXPECT_EQ(Zone::Instances().CountInScene(), 2);
    EXPECT_EQ(Zone::Of(Zone::Instances().HeadInScene()), first);
    EXPECT_EQ(Zone::Of(Zone::Instances().TailIn(0)), second);
    // The numbers do not follow the rows of KINDS: Agent stands at index 6 there but prints 7.
    EXPECT_EQ(Printed(ZONE_CLASS_ID), "<BASE:Zone 4>");
    EXPECT_EQ(Printed(AGENT_CLASS_ID), "<BASE:Agent 7>");
    EXPECT_EQ(Printed(STEALTH_CLASS_ID), "<BASE:Stealth 5>");
}

} // namespace
