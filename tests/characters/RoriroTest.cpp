// Roriro: salt and his allies, his letters and the release of the Vezivo, his route, his hits,
// his death with its debris and the Director's letter, and the check of his route, against
// stand-ins of the Director, the hero and the zappers.
#include "../effects/WeaponTest.h"

#include "characters/Roriro.h"
#include "characters/Vezivo.h"
#include "effects/Lightning.h"
#include "effects/SaltSpit.h"
#include "effects/Shrapnel.h"
#include "effects/StaticBall.h"
#include "effects/TolvekSpit.h"
#include "effects/ZapperSpiral.h"
#include "framework/objects/HandlerFlags.h"
#include "framework/states/BumpInfo.h"
#include "framework/states/Intent.h"
#include "framework/states/Motive.h"
#include "testkit/standins/BuckyStandIns.h"
#include "testkit/worlds/WorldClasses.h"

#include <set>

namespace {

using R = Roriro;

const Position HOME(0.0f, 100.0f, 0.0f);
const Position FAR_AWAY(0.0f, 100.0f, 2000.0f);

// The things of a class made since the last look, by serial.
template <class T>
class NewOnes {
public:
    int Count() {
        int n = 0;
        for (auto* m = T::Instances().HeadInScene(); m; m = T::InstanceList::Next(m))
            if (seen.insert(T::Of(m)->Serial()).second) ++n;
        return n;
    }

private:
    std::set<std::int32_t> seen;
};

class RoriroTest : public WeaponTest {
protected:
    void SetUp() override {
        RegisterBuckyWorldClasses();
        LoadRoriroParameters();
        LoadVezivoParameters();
        saved = roriroParameters;
        roriroParameters.homeSpot = HOME;
    }
    void TearDown() override {
        roriroParameters = saved;
        WeaponTest::TearDown();
    }

    // The attic with a Director and Roriro at home; the hero far off unless asked for.
    R* OpenAttic(int zappers = 0, bool withHero = true) {
        Open();
        director = NewDirectorStandIn();
        hero = withHero ? NewHeroStandIn("hero", FAR_AWAY) : nullptr;
        for (int i = 0; i < zappers; ++i)
            NewZapperStandIn("zapper", Position(300.0f, 50.0f, 100.0f * static_cast<float>(i)));
        auto* r = new R(HOME, Orientation(NORTH));
        world->Tick();
        world->ClearSounds();
        return r;
    }

    static void Bump(R* r, const ClassID& cls) {
        BumpInfo info;
        info.otherClass = cls;
        r->States()->SetHandlerContext(BUMP_HANDLER_FLAG);
        r->BumpHandler(*r->States(), info);
        r->States()->SetHandlerContext(0);
    }
    void Mail(Thing* to, std::int32_t code) {
        to->SendMail(nullptr, code, StateArgs(), 0.0f);
        world->Tick();
        world->Tick();
    }
    // Alone: no ally left, so letter 7 sends him on his route.
    void MakeAlone(R* r) {
        Mail(r, 7);
        ASSERT_EQ(MotiveOf(r), R::ALONE);
    }
    static void KillZappers() {
        while (auto* z = ZapperMember::Instances().HeadInScene())
            delete ZapperMember::Of(z);
    }
    static std::int32_t MotiveOf(const R* r) { return r->States()->GetMotive().type; }
    static std::int32_t IntentOf(const R* r) { return r->States()->GetIntent().type; }
    static std::int32_t ActionOf(const R* r) { return r->States()->GetAction().type; }

    DirectorStandIn* director = nullptr;
    HeroStandIn* hero = nullptr;
    RoriroParameters saved{};
};

// Only a salt spit hurts him, and only once he is alone.
TEST_F(RoriroTest, OnlySaltHurtsAndOnlyWhenAlone) {
    struct Case {
        const char* what;
        int zappers;
        const ClassID* cls;
        bool hurt;
    };
    const Case cases[] = {
        {"salt, a zapper alive", 1, &SALT_SPIT_CLASS_ID, false},
        {"salt, alone", 0, &SALT_SPIT_CLASS_ID, true},
        {"a spit, alone", 0, &TOLVEK_SPIT_CLASS_ID, false},
        {"the hero's projectiles, alone", 0, &ALL_TOLVEK_PROJECTILES_CLASS_ID, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        R* r = OpenAttic(c.zappers);
        if (c.zappers == 0) MakeAlone(r);
        Bump(r, *c.cls);
        EXPECT_EQ(r->hitPoints.points, roriroParameters.hitPoints - (c.hurt ? 1 : 0));
        EXPECT_EQ(IntentOf(r) == R::HIT, c.hurt);
    }
}

// Letter 7 ends his motive only when no Vezivo is left, letter 8 releases only when no ally at
// all is left; the release deletes every spiral (there may be none) and makes six Vezivo at
// their points, facing south.
TEST_F(RoriroTest, LettersSevenAndEightAndTheRelease) {
    {
        SCOPED_TRACE("a zapper and a Vezivo left");
        R* r = OpenAttic(1);
        new Vezivo(Position(-300.0f, 100.0f, 0.0f), Orientation());
        const Time started = r->States()->GetMotive().start;
        Mail(r, 7);
        Mail(r, 8);
        EXPECT_EQ(r->States()->GetMotive().start.Milliseconds(), started.Milliseconds());
        EXPECT_EQ(VezivoMember::Instances().CountInScene(), 1);
    }
    {
        SCOPED_TRACE("no Vezivo, a zapper left: letter 7 ends the motive, 0 again");
        R* r = OpenAttic(1);
        const Time started = r->States()->GetMotive().start;
        Mail(r, 7);
        EXPECT_EQ(MotiveOf(r), R::WITH_ALLIES);
        EXPECT_GT(r->States()->GetMotive().start.Milliseconds(), started.Milliseconds());
        Mail(r, 8);
        EXPECT_EQ(VezivoMember::Instances().CountInScene(), 0);
    }
    for (const int spirals : {0, 2}) {
        SCOPED_TRACE(std::to_string(spirals) + " spirals, the last zapper gone");
        R* r = OpenAttic(1);
        for (int i = 0; i < spirals; ++i)
            new ZapperSpiral(Position(0.0f, 20.0f, 50.0f * static_cast<float>(i)));
        KillZappers();
        Mail(r, 8);
        EXPECT_EQ(ZapperSpiral::Instances().CountInScene(), 0);
        ASSERT_EQ(VezivoMember::Instances().CountInScene(), R::RELEASED);
        int i = 0;
        for (auto* v = VezivoMember::Instances().HeadInScene(); v;
             v = VezivoMember::InstanceList::Next(v), ++i) {
            // A tick after the release: they have barely moved.
            const Thing* z = VezivoMember::Of(v);
            EXPECT_LT((z->GetPosition() - R::RELEASE_POINTS[i]).Length(), 0.1f) << i;
            EXPECT_GT(Dot(z->GetOrientation().forward, SOUTH), 0.999f) << i;
        }
        EXPECT_EQ(MotiveOf(r), R::WITH_ALLIES);
    }
}

// The hero near him raises the alarm and sends one Vezivo, and no other while one attacks (the
// hero held in place against the alarm's push).
TEST_F(RoriroTest, TheAlarmSendsOneVezivoAtATime) {
    R* r = OpenAttic();
    for (int i = 0; i < 3; ++i)
        new Vezivo(Position(-300.0f, 100.0f, 20.0f * static_cast<float>(i)), Orientation());
    const Position held = HOME + NORTH * (roriroParameters.alarmRange - 20.0f);
    const int until = EffectWorld::Now() + 8000;
    while (EffectWorld::Now() < until) {
        hero->SetPlacement(held, Orientation());
        hero->SetVelocity(NULLVECTOR, NULLVECTOR);
        world->Tick();
    }
    int attacking = 0;
    for (auto* v = VezivoMember::Instances().HeadInScene(); v;
         v = VezivoMember::InstanceList::Next(v))
        attacking += VezivoMember::Of(v)->States()->GetMotive().type == Vezivo::ATTACK;
    EXPECT_EQ(attacking, 1);
    EXPECT_EQ(IntentOf(r), R::ALARM);
}

// The route: on from a plain node by link0, or link1 when link0 is where he came from; fleeing
// from a perch by one of its three links, even back the way he came.
TEST_F(RoriroTest, TheRouteTakesLinkOneWhenLinkZeroLeadsBack) {
    for (RoriroNode& node : roriroParameters.nodes)
        node = RoriroNode{Position(300.0f, 100.0f, 300.0f), 0, 0, 0, 0, 0};
    roriroParameters.nodes[5] = RoriroNode{HOME, 0, 0, 6, 7, 7};
    roriroParameters.nodes[6] = RoriroNode{Position(-200.0f, 100.0f, 0.0f), 0, 0, 0, 0, 0};
    roriroParameters.nodes[7] = RoriroNode{Position(200.0f, 100.0f, 0.0f), 0, 0, 0, 0, 0};
    struct Case {
        const char* what;
        std::int16_t from;
        std::int16_t to;
    };
    for (const Case c : {Case{"from elsewhere", 9, 6}, Case{"from link0", 6, 7}}) {
        SCOPED_TRACE(c.what);
        R* r = OpenAttic();
        r->SetRoute(5, c.from); // he is at node 5, his home
        MakeAlone(r);
        EXPECT_EQ(r->CurrentNode(), c.to);
        EXPECT_EQ(r->PreviousNode(), 5);
        EXPECT_EQ(IntentOf(r), R::FLY_TO_NODE);
    }
    // A perch with the hero near: never waits, and over many flights takes each link.
    roriroParameters.nodes[5] = RoriroNode{HOME, 1, 0, 6, 7, 8};
    std::set<std::int16_t> taken;
    for (unsigned seed = 1; seed <= 12; ++seed) {
        Open(FRAME_MS, false, seed);
        director = NewDirectorStandIn();
        hero = NewHeroStandIn("hero", HOME + NORTH * (roriroParameters.fleeRange * 0.5f));
        auto* r = new R(HOME, Orientation(NORTH));
        world->Tick();
        r->SetRoute(5, 6);
        MakeAlone(r);
        EXPECT_EQ(IntentOf(r), R::FLY_TO_NODE);
        taken.insert(r->CurrentNode());
    }
    EXPECT_EQ(taken, (std::set<std::int16_t>{6, 7, 8}));
}

// A hit with one point left starts dying, never the hit; a second salt spit while dying changes
// nothing. Dying: ten shrapnel and a static ball, then ten shrapnel and five lightnings, then
// fifteen shrapnel and the Director's letter 7, 3.0 s after it was sent.
TEST_F(RoriroTest, TheLastPointStartsDyingWithItsDebris) {
    R* r = OpenAttic();
    MakeAlone(r);
    r->hitPoints.SetPoints(1);
    NewOnes<Shrapnel> shrapnel;
    NewOnes<StaticBall> balls;
    NewOnes<Lightning> lightnings;
    Bump(r, SALT_SPIT_CLASS_ID);
    EXPECT_EQ(IntentOf(r), R::DYING);
    world->Tick();
    EXPECT_EQ(r->hitPoints.points, 0);
    EXPECT_EQ(ActionOf(r), R::SLOW_PRONE);
    EXPECT_EQ(shrapnel.Count(), 10);
    EXPECT_EQ(balls.Count(), 1);
    EXPECT_EQ(Played("Sls_dft01"), 1);
    Bump(r, SALT_SPIT_CLASS_ID);
    EXPECT_EQ(IntentOf(r), R::DYING);
    EXPECT_EQ(r->hitPoints.points, 0);
    // The slow prone of 4 steps at time scale 5 lasts 20/12 s.
    int secondAt = -1, lastAt = -1;
    int lightningsSeen = 0, balls2 = 0, rest = 0;
    const int until = EffectWorld::Now() + 6000;
    while (EffectWorld::Now() < until && lastAt < 0) {
        world->Tick();
        const int made = shrapnel.Count();
        lightningsSeen += lightnings.Count();
        balls2 += balls.Count();
        if (made == 10 && secondAt < 0) {
            secondAt = EffectWorld::Now();
        } else if (made == 15) {
            lastAt = EffectWorld::Now();
        } else {
            rest += made;
        }
    }
    EXPECT_GT(secondAt, 0);
    EXPECT_GT(lastAt, secondAt);
    EXPECT_EQ(lightningsSeen, 5);
    EXPECT_EQ(balls2, 0);
    EXPECT_EQ(rest, 0);
    EXPECT_FALSE(r->States()->GetIntent().IsSet());
    // The Director's letter comes 3.0 s after the last debris.
    while (director->letters.empty() && EffectWorld::Now() < lastAt + 4000)
        world->Tick();
    ASSERT_EQ(director->Codes(), std::vector<std::int32_t>{7});
    EXPECT_NEAR(EffectWorld::Now() - lastAt, 3000, 3 * FRAME_MS);
}

// Without a hero he stays at home with his allies and hovers at each waypoint alone.
TEST_F(RoriroTest, WithoutTheHeroHeStaysOrHovers) {
    R* r = OpenAttic(1, false);
    for (int i = 0; i < 300; ++i)
        world->Tick();
    EXPECT_EQ(IntentOf(r), R::HOME);
    KillZappers();
    roriroParameters.nodes[roriroParameters.startNode].position = HOME;
    MakeAlone(r);
    world->Tick();
    EXPECT_EQ(IntentOf(r), R::HOVER_AT_NODE);
    EXPECT_EQ(r->CurrentNode(), roriroParameters.startNode);
}

// The route is checked when he is built: a start node or a link outside 0..43 is fatal and names
// the node.
TEST_F(RoriroTest, ABadRouteIsFatal) {
    struct Case {
        const char* what;
        int node;
        int link; // 0..2, or -1 for the start node
        std::int16_t value;
        const char* text;
    };
    const Case cases[] = {
        {"a link of 44", 7, 1, 44, "bad link in roriro's route at node 7: 44"},
        {"a negative third link", 43, 2, -1, "bad link in roriro's route at node 43: -1"},
        {"a start node of 44", 0, -1, 44, "bad startNode in roriro's route: 44"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RoriroParameters block = saved;
        if (c.link < 0) {
            block.startNode = c.value;
        } else {
            std::int16_t* links[] = {&block.nodes[c.node].link0, &block.nodes[c.node].link1,
                                     &block.nodes[c.node].link2};
            *links[c.link] = c.value;
        }
        EXPECT_EXIT(R::CheckRoute(block), testing::ExitedWithCode(1), FATAL + c.text);
    }
    // The block the game ships passes.
    R::CheckRoute(saved);
}

} // namespace
