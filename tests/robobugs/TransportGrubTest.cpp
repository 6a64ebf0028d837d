// The transport grub: loading, waiting for the door, queueing, its bumps, its fall and death,
// and the fatal checks of its global spawn handler, against stand-ins of the Director, the nid's
// door and the dad zone.
#include "../effects/WeaponTest.h"

#include "effects/DyingScream.h"
#include "effects/Mortar.h"
#include "effects/RoboSpit.h"
#include "effects/SaltSpit.h"
#include "effects/Shrapnel.h"
#include "effects/TolvekSpit.h"
#include "framework/objects/HandlerFlags.h"
#include "framework/states/BumpInfo.h"
#include "framework/states/Intent.h"
#include "framework/states/Motive.h"
#include "robobugs/TransportGrub.h"
#include "testkit/standins/GrubStandIns.h"
#include "testkit/worlds/WorldClasses.h"

#include <cmath>
#include <functional>

namespace {

using G = TransportGrub;

const Position FAR_AWAY(-300.0f, 100.0f, -300.0f);

class TransportGrubTest : public WeaponTest {
protected:
    // The weapons' world with the grub's classes; a Director and a closed door unless not wanted.
    void OpenGrubWorld(bool withDirector = true, bool withDoor = true) {
        Open();
        RegisterGrubWorldClasses();
        director = withDirector ? NewDirectorStandIn() : nullptr;
        door = withDoor ? new NidDoorStandIn(Position(0.0f, 100.0f, 400.0f), Orientation(SOUTH),
                                             false)
                        : nullptr;
        world->ClearSounds();
    }

    G* Make(const Position& at = FAR_AWAY) { return new G(at, Orientation(NORTH)); }

    // As the collision pass would tell it, in the next state pass: straight to the handler.
    static void Bump(G* grub, const ClassID& cls, Thing* other = nullptr) {
        BumpInfo info;
        info.otherClass = cls;
        info.other = Smart<Thing>(other);
        grub->States()->SetHandlerContext(BUMP_HANDLER_FLAG);
        grub->BumpHandler(*grub->States(), info);
        grub->States()->SetHandlerContext(0);
    }
    // Loads the grub as the dad zone does, then lets it pick its next motive.
    void Load(G* grub) {
        Bump(grub, TRANSPORT_GRUB_DAD_ZONE_CLASS_ID, nullptr);
        world->Tick();
    }
    // The ticks that deliver the letters sent now (due after the next frame's clock).
    void Deliver() {
        world->Tick();
        world->Tick();
    }
    static std::int32_t MotiveOf(const G* g) { return g->States()->GetMotive().type; }
    static std::int32_t IntentOf(const G* g) { return g->States()->GetIntent().type; }
    static std::int32_t ActionOf(const G* g) { return g->States()->GetAction().type; }
    // Ticks until the condition holds; false when it still does not after the seconds.
    bool TickUntil(const std::function<bool()>& done, float seconds) {
        const int until = EffectWorld::Now() + static_cast<int>(seconds * 1000.0f);
        while (!done()) {
            if (EffectWorld::Now() > until) return false;
            world->Tick();
        }
        return true;
    }

    DirectorStandIn* director = nullptr;
    NidDoorStandIn* door = nullptr;
};

// The dad zone loads an empty grub: signal 0, letter 15 to the Director and 10 to the door, and
// the motive ends; a missing Director only skips its letter. (A loaded grub without a door is
// fatal at its next decision: the fatal checks below.)
TEST_F(TransportGrubTest, LoadingRaisesSignalZeroAndMailsDirectorAndDoor) {
    for (const bool withDirector : {true, false}) {
        SCOPED_TRACE(withDirector ? "with a Director" : "without a Director");
        OpenGrubWorld(withDirector, true);
        G* grub = Make();
        world->Tick();
        ASSERT_EQ(MotiveOf(grub), G::HOVER);
        EXPECT_FALSE(grub->Loaded());
        EXPECT_EQ(ActionOf(grub), G::FLY_ACTION);
        Bump(grub, TRANSPORT_GRUB_DAD_ZONE_CLASS_ID);
        EXPECT_TRUE(grub->Loaded());
        EXPECT_FALSE(grub->States()->GetMotive().IsSet());
        Deliver();
        if (director) EXPECT_EQ(director->Codes(), std::vector<std::int32_t>{15});
        EXPECT_EQ(door->letters, std::vector<std::int32_t>{10});
        // The door is closed: it waits, the load shown.
        EXPECT_EQ(MotiveOf(grub), G::WAIT);
        EXPECT_EQ(IntentOf(grub), G::WAIT_NEAR_SPOT);
        EXPECT_EQ(ActionOf(grub), G::FLY_ACTION + G::LOADED);
    }
}

// The first grub makes the scene's only dad zone at dadZoneSpot; a grub that flies into it is
// loaded by the contact itself. A grub leaves at 10 to 30 along its forward direction.
TEST_F(TransportGrubTest, TheFirstGrubMakesTheDadZoneAndItsContactLoads) {
    OpenGrubWorld();
    const Position spot = transportGrubParameters.dadZoneSpot;
    G* grub = new G(spot + WEST * 5.0f, Orientation(EAST));
    const float speed = grub->Velocity().Length();
    EXPECT_GE(speed, 10.0f);
    EXPECT_LE(speed, 30.0f);
    EXPECT_NEAR(grub->Velocity().x, speed, 1e-3f);
    Make();
    ASSERT_EQ(TransportGrubDadZoneMember::Instances().CountInScene(), 1);
    EXPECT_EQ(TransportGrubDadZoneMember::Instances().HeadInScene()->GetPosition(), spot);
    EXPECT_TRUE(TickUntil([&] { return grub->Loaded(); }, 0.5f));
    Deliver();
    EXPECT_EQ(director->Codes(), std::vector<std::int32_t>{15});
}

// What a bump does, by the other's class, the load and the motive the grub is in.
TEST_F(TransportGrubTest, BumpsSendItWanderingOrShowTheBump) {
    struct Case {
        const char* what;
        ClassID cls;
        bool loaded;
        bool wandering; // put into motive 2 first
        std::int32_t motive; // the motive after the bump (-1: ended)
        std::int32_t action; // after the bump, -1 for not looked at
        int bumpSounds;
    };
    const Case cases[] = {
        {"the dad zone, loaded", TRANSPORT_GRUB_DAD_ZONE_CLASS_ID, true, false, G::WANDER, -1, 0},
        {"a robot bug", ROBO_BUG_STAND_IN_CLASS_ID, false, false, G::WANDER, -1, 0},
        {"the hero, hovering", TOLVEK_CLASS_ID, false, false, G::HOVER, G::BUMPED_ACTION, 1},
        {"the hero, loaded", TOLVEK_CLASS_ID, true, false, G::WAIT, G::BUMPED_ACTION + G::LOADED,
         1},
        {"the hero cuts a wander", TOLVEK_CLASS_ID, false, true, -1, G::BUMPED_ACTION, 1},
        {"the door, empty", NID_DOOR_CLASS_ID, false, false, G::HOVER, G::BUMPED_ACTION, 0},
        {"another grub, not queueing", TRANSPORT_GRUB_CLASS_ID, true, false, G::WAIT,
         G::BUMPED_ACTION + G::LOADED, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OpenGrubWorld();
        G* grub = Make();
        world->Tick();
        if (c.loaded) Load(grub);
        if (c.wandering) {
            Bump(grub, ROBO_BUG_STAND_IN_CLASS_ID);
            world->Tick();
            ASSERT_EQ(MotiveOf(grub), G::WANDER);
            EXPECT_EQ(IntentOf(grub), G::FLY_AT_THING);
        }
        world->ClearSounds();
        Bump(grub, c.cls);
        if (c.motive < 0)
            EXPECT_FALSE(grub->States()->GetMotive().IsSet());
        else
            EXPECT_EQ(MotiveOf(grub), c.motive);
        if (c.action >= 0) EXPECT_EQ(ActionOf(grub), c.action);
        EXPECT_EQ(Played("trv_bmp01"), c.bumpSounds);
    }
}

// A loaded grub waits within 20 of waitSpot while the door's signal 0 is lowered, deciding anew
// every 4 s; once the door raises it, the grub makes for the door at its next decision.
TEST_F(TransportGrubTest, ALoadedGrubWaitsWhileTheDoorIsClosed) {
    OpenGrubWorld();
    G* grub = Make(transportGrubParameters.waitSpot + EAST * 60.0f);
    world->Tick();
    Load(grub);
    ASSERT_EQ(MotiveOf(grub), G::WAIT);
    TickFor(12.0f);
    EXPECT_EQ(MotiveOf(grub), G::WAIT);
    EXPECT_LT((grub->GetPosition() - transportGrubParameters.waitSpot).Length(), 30.0f);
    door->SetOpen(true);
    EXPECT_TRUE(TickUntil([&] { return MotiveOf(grub) == G::MAKE_FOR_DOOR; }, 4.2f));
    EXPECT_EQ(IntentOf(grub), G::FLY_AT_DOOR);
    EXPECT_EQ(grub->States()->GetIntent().args.thing.Get(), door);
}

// Touching the door while loaded: a push of 30 backwards and the queue; half speed to the point
// 40 before the door, in at twice the speed once within 2 of it; a second touch while queueing
// only shows the bump.
TEST_F(TransportGrubTest, TheDoorKnocksALoadedGrubBackIntoTheQueue) {
    OpenGrubWorld();
    door->SetOpen(true);
    const Position before = door->AheadBy(40.0f);
    struct Case {
        const char* what;
        Position at;
        std::int32_t intent;
    };
    for (const Case& c : {Case{"far from the door", before + WEST * 50.0f, G::BEFORE_DOOR},
                          Case{"before the door", before + UP * 1.5f, G::PUSH_INTO_DOOR}}) {
        SCOPED_TRACE(c.what);
        G* grub = Make(c.at);
        world->Tick();
        Load(grub);
        ASSERT_EQ(MotiveOf(grub), G::MAKE_FOR_DOOR);
        grub->SetVelocity(NULLVECTOR, NULLVECTOR);
        grub->SetPlacement(c.at, Orientation(SOUTH));
        const Vector pushed = grub->force;
        Bump(grub, NID_DOOR_CLASS_ID, door);
        EXPECT_NEAR((grub->force - pushed - NORTH * G::KNOCK_BACK).Length(), 0.0f, 1e-4f);
        EXPECT_EQ(MotiveOf(grub), G::QUEUE);
        world->Tick();
        EXPECT_EQ(IntentOf(grub), c.intent);
        EXPECT_EQ(grub->States()->GetIntent().args.thing.Get(), door);
        const Vector again = grub->force;
        Bump(grub, NID_DOOR_CLASS_ID, door);
        EXPECT_EQ(grub->force, again);
        EXPECT_EQ(MotiveOf(grub), G::QUEUE);
        EXPECT_EQ(ActionOf(grub), G::BUMPED_ACTION + G::LOADED);
        delete grub;
    }
}

// Two loaded grubs meet while queueing: the first to hear of it claims the door, the other gives
// way (intent 6, back to 80 before the door) and drops its claim.
TEST_F(TransportGrubTest, OfTwoQueueingGrubsTheFirstClaimsTheDoor) {
    OpenGrubWorld();
    door->SetOpen(true);
    G* a = Make(door->AheadBy(60.0f) + WEST * 10.0f);
    G* b = Make(door->AheadBy(60.0f) + EAST * 10.0f);
    world->Tick();
    Load(a);
    Load(b);
    Bump(a, NID_DOOR_CLASS_ID, door);
    Bump(b, NID_DOOR_CLASS_ID, door);
    world->Tick();
    ASSERT_EQ(MotiveOf(a), G::QUEUE);
    ASSERT_EQ(MotiveOf(b), G::QUEUE);
    Bump(a, TRANSPORT_GRUB_CLASS_ID, b);
    EXPECT_TRUE(a->ClaimsDoor());
    Bump(b, TRANSPORT_GRUB_CLASS_ID, a);
    EXPECT_FALSE(b->ClaimsDoor());
    EXPECT_EQ(IntentOf(b), G::GIVE_WAY);
    EXPECT_EQ(b->States()->GetIntent().args.thing.Get(), door);
    EXPECT_EQ(IntentOf(a), G::BEFORE_DOOR);
    // A partner gone: nothing.
    delete b;
    Bump(a, TRANSPORT_GRUB_CLASS_ID, nullptr);
    EXPECT_TRUE(a->ClaimsDoor());
    EXPECT_EQ(MotiveOf(a), G::QUEUE);
}

// Every hit: the cry at once, the fall (acceleration 15) while it lies prone 4 s, the load still
// shown, then the death: letter 9 to the door, 14 to the Director, six shrapnel and the dying
// scream with the grub's cry.
TEST_F(TransportGrubTest, AHitMakesItFallLieProneAndDie) {
    struct Case {
        const char* what;
        int letter; // -1: a bump of the class
        ClassID cls;
        bool loaded;
    };
    const Case cases[] = {
        {"the gas", 0, {}, false},
        {"letter 2", 2, {}, true},
        {"the cheat", 3, {}, false},
        {"a robot spit", -1, ROBO_SPIT_CLASS_ID, true},
        {"the hero's spit", -1, TOLVEK_SPIT_CLASS_ID, false},
        {"a salt spit", -1, SALT_SPIT_CLASS_ID, false},
        {"Dad's mortar", -1, MORTAR_CLASS_ID, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OpenGrubWorld();
        G* grub = Make();
        world->Tick();
        if (c.loaded) Load(grub);
        world->ClearSounds();
        if (c.letter >= 0)
            grub->SendMail(nullptr, c.letter, StateArgs(), 0.0f);
        else
            Bump(grub, c.cls);
        const int hitAt = EffectWorld::Now();
        Deliver();
        EXPECT_EQ(Played("trs_die01"), 1);
        EXPECT_EQ(grub->hitPoints.points, 0);
        ASSERT_EQ(MotiveOf(grub), G::FALL);
        EXPECT_EQ(IntentOf(grub), G::LIE_PRONE);
        EXPECT_EQ(ActionOf(grub), G::PRONE_ACTION + (c.loaded ? G::LOADED : 0));
        EXPECT_EQ(grub->FallAcceleration(), G::FALL_ACCELERATION);
        const float y = grub->GetPosition().y;
        TickFor(1.0f);
        EXPECT_LT(grub->GetPosition().y, y);
        EXPECT_TRUE(door->letters.empty() || door->letters == std::vector<std::int32_t>{10});
        Smart<Thing> alive(grub);
        ASSERT_TRUE(TickUntil([&] { return !alive.IsValid(); }, 4.0f));
        // Prone for 4 s; the fall ends with its 4.1-s intent.
        EXPECT_NEAR(EffectWorld::Now() - hitAt, 4100, 3 * FRAME_MS);
        Deliver();
        EXPECT_EQ(door->letters.back(), 9);
        EXPECT_EQ(director->letters.back().code, 14);
        EXPECT_EQ(Shrapnel::Instances().CountInScene(), G::SHRAPNEL);
        ASSERT_EQ(DyingScream::Instances().CountInScene(), 1);
    }
}

// Letters other than 0, 2 and 3 are ignored; a hit while it falls ends the fall at once and it
// dies in that same tick.
TEST_F(TransportGrubTest, AHitWhileFallingKillsThatTickAndOtherLettersAreIgnored) {
    OpenGrubWorld();
    G* grub = Make();
    world->Tick();
    for (int letter : {1, 4, 9, 15})
        grub->SendMail(nullptr, letter, StateArgs(), 0.0f);
    TickFor(0.5f);
    EXPECT_EQ(grub->hitPoints.points, 1);
    EXPECT_EQ(MotiveOf(grub), G::HOVER);
    grub->SendMail(nullptr, 0, StateArgs(), 0.0f);
    TickFor(1.0f);
    ASSERT_EQ(MotiveOf(grub), G::FALL);
    // A falling grub is not sent wandering.
    Bump(grub, ROBO_BUG_STAND_IN_CLASS_ID);
    EXPECT_EQ(MotiveOf(grub), G::FALL);
    Smart<Thing> alive(grub);
    grub->SendMail(nullptr, 0, StateArgs(), 0.0f);
    // Up to the tick that delivers the letter.
    while (alive.IsValid() && grub->States()->MailCount() > 0)
        world->Tick();
    EXPECT_FALSE(alive.IsValid());
    EXPECT_EQ(Shrapnel::Instances().CountInScene(), G::SHRAPNEL);
    Deliver();
    EXPECT_EQ(door->letters, std::vector<std::int32_t>{9});
    EXPECT_EQ(director->Codes(), std::vector<std::int32_t>{14});
}

using TransportGrubDeathTest = TransportGrubTest;

// The three fatal checks of the global spawn handler: dying without a door or a Director, and a
// loaded grub in a scene without a door.
TEST_F(TransportGrubDeathTest, ItsFatalChecks) {
    struct Case {
        const char* text;
        bool director, door, loaded;
    };
    const Case cases[] = {
        {"niddoor not found in transport grub global spawn handler", true, false, false},
        {"director not found in transport grub global spawn handler", false, true, false},
        {"niddoor invalid in livingroom", true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EXIT(
            {
                OpenGrubWorld(c.director, c.door);
                G* grub = Make();
                world->Tick();
                if (c.loaded) {
                    Load(grub);
                } else {
                    grub->SendMail(nullptr, 3, StateArgs(), 0.0f);
                    TickFor(5.0f);
                }
                std::_Exit(0);
            },
            testing::ExitedWithCode(1), FATAL + c.text);
    }
}

} // namespace
