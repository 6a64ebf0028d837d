// Davur: his letters (throws, volleys, pings, crying) with and without a hero, the pending
// throws, the distraction by pings before and after Vudade's first counted punch, the aim of a
// volley and the gun pose by the hero's elevation.
#include "HouseTest.h"

#include "characters/Davur.h"
#include "effects/LaserBeam.h"
#include "effects/Ping.h"
#include "effects/TolvekSpit.h"
#include "framework/states/BumpInfo.h"
#include "framework/time/FrameTiming.h"
#include "world/groups/Letters.h"

#include <bit>
#include <cmath>
#include <string>
#include <vector>

namespace {

using D = Davur;

const Position HOME(0.0f, 35.0f, 0.0f);
// Vudade stands to his east, the hero before him (north).
const Position VUDADE_AT = HOME + EAST * 150.0f + DOWN * 15.0f;

class DavurTest : public HouseTest {
protected:
    void OpenRoom(bool withHero = true, bool withVudade = true) {
        Open();
        vudadeParameters.punchesToFree = 3;
        // No throw of his own: the tests make the throws pending.
        davurParameters.throwCount1 = davurParameters.throwCount2 = davurParameters.throwCount3 = 0;
        director = NewDirectorStandIn();
        davur = new D(HOME, Orientation(NORTH));
        vudade = withVudade ? new Vudade(VUDADE_AT, Orientation(WEST)) : nullptr;
        hero = withHero ? NewHeroStandIn("hero", HOME + NORTH * 200.0f) : nullptr;
        world->Tick();
        world->ClearSounds();
    }
    // A counted punch on Vudade (the hero is far from him): his signal 1.
    void PunchVudade() {
        Mail(vudade, 1, hero);
        ASSERT_TRUE(vudade->TestSignal(1));
    }
    void Ping(float angle) {
        StateArgs args;
        args.value = std::bit_cast<std::int32_t>(angle);
        Mail(davur, DAVUR_PINGED, nullptr, args);
    }
    static int Count(const ClassID& id) {
        int n = 0;
        for (Thing* t = Thing::Instances().HeadInScene(); t; t = Thing::InstanceList::Next(t))
            n += t->ItemClass() == id;
        return n;
    }
    static std::vector<LaserBeam*> Beams() {
        std::vector<LaserBeam*> beams;
        for (auto* b = LaserBeam::Instances().HeadInScene(); b;
             b = LaserBeam::InstanceList::Next(b))
            beams.push_back(LaserBeam::Of(b));
        return beams;
    }

    DirectorStandIn* director = nullptr;
    D* davur = nullptr;
    Vudade* vudade = nullptr;
    HeroStandIn* hero = nullptr;
};

// Without a hero every letter is ignored, the throw and volley letters included.
TEST_F(DavurTest, WithoutAHeroEveryLetterIsIgnored) {
    OpenRoom(false);
    davur->throwPending1 = true;
    for (const std::int32_t code : {0, 7, 11, 12, 13, 14, 15}) {
        SCOPED_TRACE(code);
        Mail(davur, code);
        EXPECT_NE(MotiveOf(davur), D::CRY);
        EXPECT_EQ(Count(INTERMEDIATE_BUCKY_BUG_CLASS_ID), 0);
        EXPECT_EQ(Count(LASER_BEAM_CLASS_ID), 0);
        EXPECT_TRUE(davur->throwPending1);
        EXPECT_FALSE(davur->pinged);
    }
}

// The throw letter serves the first pending flag only: one, two or three bugs at the throw spots,
// launched along his forward direction at the throw speeds; nothing pending throws nothing and
// leaves lastThrowTime.
TEST_F(DavurTest, AThrowServesTheFirstPendingFlag) {
    struct Case {
        bool p1, p2, p3;
        int bugs;
        bool left1, left2, left3;
    };
    const Case cases[] = {
        {false, false, false, 0, false, false, false}, {true, false, false, 1, false, false, false},
        {false, true, false, 2, false, false, false},  {false, false, true, 3, false, false, false},
        {true, false, true, 1, false, false, true},    {false, true, true, 2, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.p1 << c.p2 << c.p3);
        OpenRoom(true, false);
        davur->throwPending1 = c.p1;
        davur->throwPending2 = c.p2;
        davur->throwPending3 = c.p3;
        davur->SendMail(davur, 12, StateArgs(), 0.0f);
        const float before = gameClock.Seconds();
        world->Tick();
        world->Tick();
        ASSERT_EQ(Count(INTERMEDIATE_BUCKY_BUG_CLASS_ID), c.bugs);
        EXPECT_EQ(davur->throwPending1, c.left1);
        EXPECT_EQ(davur->throwPending2, c.left2);
        EXPECT_EQ(davur->throwPending3, c.left3);
        if (c.bugs == 0) {
            EXPECT_EQ(davur->lastThrowTime, 0.0f);
            EXPECT_TRUE(SoundNames().empty());
            continue;
        }
        EXPECT_GT(davur->lastThrowTime, before);
        const std::vector<std::string> sounds = SoundNames();
        EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "Bos_thrw01"), 1);
        const float spotsAhead[] = {58.0f, 66.0f, 74.0f};
        int k = 0;
        for (auto* b = IntermediateBuckyBug::Instances().HeadInScene(); b;
             b = IntermediateBuckyBug::InstanceList::Next(b), ++k) {
            auto* bug = IntermediateBuckyBug::Of(b);
            // Thrown north: its place lies about the spot's forward distance ahead.
            EXPECT_NEAR(bug->GetPosition().z - HOME.z, spotsAhead[k], 6.0f);
            EXPECT_GT(bug->Velocity().z, 0.0f);
        }
    }
}

// Pings distract him only once Vudade has counted a punch; while Vudade is captive only with the
// hero within the ping's angle of his sight from his eye; once Vudade is gone, always. Vudade
// made gone by the cheat without any punch leaves every ping without effect.
TEST_F(DavurTest, PingsBeforeAndAfterVudadesFirstCountedPunch) {
    struct Case {
        const char* what;
        bool punched;
        bool gone;
        bool heroBehind;
        bool distracted;
    };
    const Case cases[] = {
        {"before any punch, hero ahead", false, false, false, false},
        {"after a punch, hero ahead", true, false, false, true},
        {"after a punch, hero behind", true, false, true, false},
        {"gone after a punch, hero behind", true, true, true, true},
        {"gone by the cheat, hero ahead", false, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OpenRoom();
        if (c.punched) PunchVudade();
        if (c.gone) Mail(vudade, 5);
        hero->SetPlacement(HOME + (c.heroBehind ? SOUTH : NORTH) * 200.0f, Orientation(NORTH));
        hero->SetVelocity(NULLVECTOR, NULLVECTOR);
        world->Tick();
        Ping(0.5f);
        EXPECT_EQ(davur->pinged, c.distracted);
        if (c.distracted) {
            // Facing the hero he shoots at once; else he is startled first.
            EXPECT_EQ(MotiveOf(davur), D::DISTRACTED);
            EXPECT_EQ(IntentOf(davur), c.heroBehind ? D::STARTLE : D::SHOOT);
        } else {
            EXPECT_NE(MotiveOf(davur), D::DISTRACTED);
        }
    }
}

// A ping while he is distracted, or crying, renews pingTime without ending the motive; he calms
// pingSeconds after the last ping.
TEST_F(DavurTest, APingRenewsPingTimeWithoutEndingTheMotive) {
    for (const bool crying : {false, true}) {
        SCOPED_TRACE(crying ? "crying" : "distracted");
        OpenRoom();
        PunchVudade();
        Ping(0.5f);
        ASSERT_EQ(MotiveOf(davur), D::DISTRACTED);
        if (crying) Mail(davur, 14);
        TickFor(1.0f);
        const std::int32_t motive = MotiveOf(davur);
        ASSERT_EQ(motive, crying ? D::CRY : D::DISTRACTED);
        const float first = davur->pingTime;
        const int started = davur->States()->GetMotive().start.Milliseconds();
        Ping(0.5f);
        EXPECT_GT(davur->pingTime, first);
        EXPECT_EQ(MotiveOf(davur), motive);
        EXPECT_EQ(davur->States()->GetMotive().start.Milliseconds(), started);
        EXPECT_TRUE(davur->pinged);
        TickFor(davurParameters.pingSeconds + 0.2f);
        EXPECT_FALSE(davur->pinged);
    }
}

// A volley letter: six beams along the direction from the muzzle to the hero's place 0.7 s
// ahead, as the hero moves when the letter arrives: two from the muzzle at 400 and 300, four
// 6 from it (up, down, right, left) at 350; and the laser sound.
TEST_F(DavurTest, TheVolleyIsAimedWhereTheHeroWillBe) {
    for (const std::int32_t code : {7, 9, 11}) {
        SCOPED_TRACE(code);
        OpenRoom();
        hero->SetVelocity(EAST * 50.0f, NULLVECTOR);
        world->ClearSounds();
        davur->SendMail(davur, code, StateArgs(), 0.0f);
        world->Tick();
        // The letter is read in the pass of the next tick, before the hero moves in it.
        const Position ahead = hero->GetPosition() + hero->Velocity() * 0.7f;
        world->Tick();
        const std::vector<LaserBeam*> beams = Beams();
        ASSERT_EQ(beams.size(), 6u);
        std::vector<float> speeds;
        for (LaserBeam* beam : beams)
            speeds.push_back(std::round(beam->Velocity().Length()));
        EXPECT_EQ(speeds, (std::vector<float>{400.0f, 300.0f, 350.0f, 350.0f, 350.0f, 350.0f}));
        const Direction way = beams[0]->GetOrientation().forward;
        for (LaserBeam* beam : beams) {
            EXPECT_LT(AngleBetween(beam->GetOrientation().forward, way), 2e-3f);
            EXPECT_GT(Dot(beam->Velocity(), way), 0.0f);
        }
        // The line of the first beam passes the hero's place 0.7 s ahead.
        const Vector toAhead = ahead - beams[0]->GetPosition();
        const Vector across = toAhead - Vector(way) * Dot(toAhead, way);
        EXPECT_LT(across.Length(), 2.0f);
        EXPECT_EQ(SoundNames(), std::vector<std::string>{"Bos_laser"});
    }
}

// The gun pose by the hero's elevation seen from him: straight above Gun05, then by fifths of
// pi down to Gun01 below.
TEST_F(DavurTest, TheGunPoseFollowsTheHerosElevation) {
    struct Case {
        float elevation; // radians from straight up
        std::int32_t action;
    };
    const float pi = 3.14159265f;
    const Case cases[] = {{0.05f, D::GUN05},
                          {0.3f * pi, D::GUN05 + 1},
                          {0.5f * pi, D::GUN05 + 2},
                          {0.7f * pi, D::GUN05 + 3},
                          {0.9f * pi, D::GUN01}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.elevation);
        Open();
        auto* d = new D(HOME, Orientation(NORTH));
        NewHeroStandIn("hero",
                       HOME + Vector(0.0f, std::cos(c.elevation), std::sin(c.elevation)) * 150.0f);
        Intent intent;
        intent.Set(D::IntentDefinition(D::SHOOT), StateArgs(), false);
        d->States()->SetHandlerContext(INTENT_SPAWN_HANDLER_FLAG);
        d->IntentSpawnHandler(intent, CharacterStates::EmptyMotive());
        d->States()->SetHandlerContext(0);
        EXPECT_EQ(ActionOf(d), c.action);
    }
}

// Letters 0, 14 and 15 make him cry for cryingSeconds (Crying with Bov_cry01) and drop his
// pending throws; a spit makes him talk with Bov_shot01.
TEST_F(DavurTest, CryingAndTheSpit) {
    for (const std::int32_t code : {0, 14, 15}) {
        SCOPED_TRACE(code);
        OpenRoom();
        davur->throwPending2 = true;
        Mail(davur, code);
        EXPECT_EQ(MotiveOf(davur), D::CRY);
        EXPECT_EQ(IntentOf(davur), D::CRYING);
        EXPECT_EQ(ActionOf(davur), D::CRYING_ACTION);
        EXPECT_FALSE(davur->throwPending2);
        EXPECT_EQ(SoundNames(), std::vector<std::string>{"Bov_cry01"});
    }
    OpenRoom();
    BumpInfo spit;
    spit.otherClass = TOLVEK_SPIT_CLASS_ID;
    davur->States()->SetHandlerContext(BUMP_HANDLER_FLAG);
    davur->BumpHandler(*davur->States(), spit);
    davur->States()->SetHandlerContext(0);
    EXPECT_EQ(ActionOf(davur), D::TALK);
    EXPECT_EQ(SoundNames(), std::vector<std::string>{"Bov_shot01"});
}

// Left alone with a captive Vudade he throws now and then: motive 0 (turn to Vudade, throw),
// then always motive 4; the thrown bugs fly at Vudade.
TEST_F(DavurTest, HeTurnsToVudadeThrowsAndRests) {
    OpenRoom();
    davur->throwPending1 = true;
    ASSERT_TRUE(TickUntil([&] { return MotiveOf(davur) == D::DEAL_WITH_VUDADE; }, 3.0f));
    EXPECT_EQ(IntentOf(davur), D::TURN_TO_VUDADE);
    ASSERT_TRUE(TickUntil([&] { return Count(INTERMEDIATE_BUCKY_BUG_CLASS_ID) == 1; }, 15.0f));
    EXPECT_LT(AngleBetween(davur->GetOrientation().forward, davur->HeadingTo(vudade)), 0.35f);
    EXPECT_TRUE(TickUntil([&] { return MotiveOf(davur) == D::REST; }, 2.0f));
}

// The bugs he throws gas Vudade to death: Vudade dies and tells the Director (letter 4).
TEST_F(DavurTest, ThrownBugsGasVudadeToDeath) {
    OpenRoom();
    vudade->health = Pool(2, 2);
    // Vudade before him, the hero out of the way.
    hero->SetPlacement(HOME + WEST * 400.0f, Orientation(NORTH));
    davur->throwPending3 = true;
    ASSERT_TRUE(TickUntil([&] { return Count(INTERMEDIATE_BUCKY_BUG_CLASS_ID) > 0; }, 15.0f));
    ASSERT_TRUE(TickUntil(
        [&] {
            if (vudade->health.points > 0) davur->throwPending1 = true;
            return IntentOf(vudade) == Vudade::DYING;
        },
        60.0f));
    TickFor(2.0f);
    EXPECT_GT(director->Count(4), 0);
}

} // namespace
