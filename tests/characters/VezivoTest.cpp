// The Vezivo: its guard forces about Roriro, its bumps and shoves, its letters and its
// destruction, against stand-ins of Roriro, the Director and the hero.
#include "../effects/WeaponTest.h"

#include "characters/Vezivo.h"
#include "data/collision/SphereProxy.h"
#include "effects/DyingScream.h"
#include "effects/RoboSpit.h"
#include "effects/SaltSpit.h"
#include "effects/Shrapnel.h"
#include "effects/TolvekSpit.h"
#include "framework/objects/HandlerFlags.h"
#include "framework/states/Action.h"
#include "framework/states/BumpInfo.h"
#include "framework/states/Intent.h"
#include "framework/states/Motive.h"
#include "render/models/FrameModel.h"
#include "testkit/standins/BuckyStandIns.h"
#include "testkit/worlds/WorldClasses.h"

namespace {

using Z = Vezivo;

const MotiveState HOVER(0, 0.0f);

SphereProxy& StandInBody() {
    static SphereProxy body(4, 2.9f);
    return body;
}

// Roriro where he is put, keeping his letters.
class RoriroStandIn : public RoriroMember {
public:
    explicit RoriroStandIn(const Position& where) {
        UseBaseModelAndProxy(TheFrameModel(), StandInBody());
        Place(where, Orientation());
        SetDrag(0.0f, 0.0f);
        States()->NewMotive(HOVER);
        SetItemClass(RORIRO_CLASS_ID, HandlerFlagsOf<RoriroStandIn>());
        EndConstruction();
    }
    void MailHandler(CharacterStates&, const MailInfo& letter) override {
        letters.push_back(letter.code);
    }
    std::vector<std::int32_t> letters;
};

const Position RORIRO_AT(0.0f, 60.0f, 0.0f);

class VezivoTest : public WeaponTest {
protected:
    void SetUp() override {
        RegisterBuckyWorldClasses();
        LoadVezivoParameters();
    }

    // The attic: a Director, Roriro unless not wanted, the hero `heroAway` north of Roriro.
    void OpenAttic(bool withRoriro = true, float heroAway = 400.0f) {
        Open();
        director = NewDirectorStandIn();
        roriro = withRoriro ? new RoriroStandIn(RORIRO_AT) : nullptr;
        hero = NewHeroStandIn("hero", RORIRO_AT + NORTH * heroAway);
    }
    Z* Make(const Position& at) {
        auto* z = new Z(at, Orientation(NORTH));
        world->Tick();
        world->ClearSounds();
        return z;
    }

    static void Bump(Z* z, const ClassID& cls) {
        BumpInfo info;
        info.otherClass = cls;
        z->States()->SetHandlerContext(BUMP_HANDLER_FLAG);
        z->BumpHandler(*z->States(), info);
        z->States()->SetHandlerContext(0);
    }
    // The force its running intent adds this tick, from rest.
    static Vector IntentForce(Z* z) {
        z->force = NULLVECTOR;
        z->torque = NULLVECTOR;
        auto& states = *z->States();
        z->IntentForceHandler(const_cast<Intent&>(states.GetIntent()), states.GetMotive());
        return z->force;
    }
    static void ActionForce(Z* z) {
        auto& states = *z->States();
        z->ActionForceHandler(const_cast<Action&>(states.GetAction()), states.GetIntent());
    }
    void Mail(Z* z, std::int32_t code) {
        z->SendMail(nullptr, code, StateArgs(), 0.0f);
        world->Tick();
        world->Tick();
    }
    static std::int32_t MotiveOf(const Z* z) { return z->States()->GetMotive().type; }
    static std::int32_t IntentOf(const Z* z) { return z->States()->GetIntent().type; }
    static std::int32_t ActionOf(const Z* z) { return z->States()->GetAction().type; }

    DirectorStandIn* director = nullptr;
    RoriroStandIn* roriro = nullptr;
    HeroStandIn* hero = nullptr;
};

// Guarding, by its distance to Roriro: too close, both pushes (away from him and towards him,
// equal at full speed, so no force is left); within the guard range only towards him. A Vezivo
// whose Roriro is gone applies no force, though it keeps flying.
TEST_F(VezivoTest, GuardForcesByTheDistanceToRoriro) {
    const VezivoParameters& p = vezivoParameters;
    ASSERT_LT(p.tooCloseRange, p.guardRange);
    ASSERT_GT(p.tooCloseRange, 12.0f); // outside the 10 of the approach
    {
        SCOPED_TRACE("too close");
        OpenAttic();
        Z* z = Make(RORIRO_AT + EAST * (p.tooCloseRange - 1.0f));
        ASSERT_EQ(IntentOf(z), Z::GUARD);
        EXPECT_LT(IntentForce(z).Length(), 1e-3f);
        EXPECT_GT(z->torque.Length(), 0.0f); // it still turns to face the hero
    }
    {
        SCOPED_TRACE("within the guard range");
        OpenAttic();
        Z* z = Make(RORIRO_AT + EAST * (0.5f * (p.tooCloseRange + p.guardRange)));
        const Vector f = IntentForce(z);
        EXPECT_GT(f.Length(), 1.0f);
        EXPECT_LT(f.x, -0.99f * f.Length()); // west, at Roriro
    }
    {
        SCOPED_TRACE("no Roriro");
        OpenAttic(false);
        Z* z = Make(RORIRO_AT + EAST * 40.0f);
        for (int i = 0; i < 100; ++i)
            world->Tick();
        EXPECT_EQ(IntentForce(z), NULLVECTOR);
        EXPECT_EQ(z->torque, NULLVECTOR);
        EXPECT_EQ(ActionOf(z), Z::FLY);
    }
}

// Each bump replaces the action: the hero's touch a shove (with its grunt), a spit of any kind
// knocks it prone, anything else bumps it; of several in one tick the last wins.
TEST_F(VezivoTest, TheLastBumpOfATickWins) {
    struct Case {
        const char* what;
        std::vector<const ClassID*> bumps;
        std::int32_t action;
        int grunts;
    };
    const Case cases[] = {
        {"the hero", {&TOLVEK_CLASS_ID}, Z::PUSH, 1},
        {"a spit", {&TOLVEK_SPIT_CLASS_ID}, Z::PRONE, 0},
        {"a salt spit", {&SALT_SPIT_CLASS_ID}, Z::PRONE, 0},
        {"a robot spit", {&ROBO_SPIT_CLASS_ID}, Z::PRONE, 0},
        {"a wall", {&ALL_ROOMS_CLASS_ID}, Z::BUMPED, 0},
        {"the hero, then a spit", {&TOLVEK_CLASS_ID, &TOLVEK_SPIT_CLASS_ID}, Z::PRONE, 1},
        {"a spit, then the hero", {&TOLVEK_SPIT_CLASS_ID, &TOLVEK_CLASS_ID}, Z::PUSH, 1},
        {"a spit, then a wall", {&TOLVEK_SPIT_CLASS_ID, &ALL_ROOMS_CLASS_ID}, Z::BUMPED, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OpenAttic();
        Z* z = Make(RORIRO_AT + EAST * 40.0f);
        for (const ClassID* cls : c.bumps)
            Bump(z, *cls);
        EXPECT_EQ(ActionOf(z), c.action);
        EXPECT_EQ(Played("BSV_PUSH01"), c.grunts);
        EXPECT_EQ(IntentOf(z), Z::GUARD); // the intent goes on
    }
}

// A shove pushes the hero away from it; a spit leaves it alive, pushing itself away from him.
TEST_F(VezivoTest, ItShovesTheHeroAndASpitKnocksItBack) {
    OpenAttic(true, 60.0f);
    Z* z = Make(RORIRO_AT + NORTH * 50.0f); // the hero 10 north of it
    Bump(z, TOLVEK_CLASS_ID);
    hero->force = NULLVECTOR;
    ActionForce(z);
    EXPECT_GT(hero->force.z, 1.0f);
    Bump(z, TOLVEK_SPIT_CLASS_ID);
    z->force = NULLVECTOR;
    hero->force = NULLVECTOR;
    ActionForce(z);
    EXPECT_LT(z->force.z, -1.0f);
    EXPECT_EQ(hero->force, NULLVECTOR);
    for (int i = 0; i < 10; ++i)
        world->Tick();
    EXPECT_EQ(Z::Instances().CountInScene(), 1);
}

// Letters 0, 5 and 6 destroy it: letter 7 to Roriro, a dying scream, nine shrapnel, letter 6 to
// the Director, and it is gone; without Roriro his letter is skipped. Letter 1 bumps it, 7 sets
// it on the hero for good, the others change nothing.
TEST_F(VezivoTest, ItsLetters) {
    for (const std::int32_t code : {0, 5, 6}) {
        for (const bool withRoriro : {true, false}) {
            SCOPED_TRACE(std::to_string(code) + (withRoriro ? " with Roriro" : " alone"));
            OpenAttic(withRoriro);
            Z* z = Make(RORIRO_AT + EAST * 40.0f);
            const Smart<Thing> alive(z);
            z->SendMail(nullptr, code, StateArgs(), 0.0f);
            world->Tick();
            world->Tick();
            EXPECT_FALSE(alive.IsValid());
            EXPECT_EQ(Shrapnel::Instances().CountInScene(), Z::SHRAPNEL);
            EXPECT_EQ(DyingScream::Instances().CountInScene(), 1);
            world->Tick();
            world->Tick();
            if (roriro) {
                EXPECT_EQ(roriro->letters, std::vector<std::int32_t>{7});
            }
            EXPECT_EQ(director->Codes(), std::vector<std::int32_t>{6});
        }
    }
    struct Case {
        std::int32_t code;
        std::int32_t motive, action;
    };
    for (const Case c : {Case{1, Z::GUARD_RORIRO, Z::BUMPED}, Case{7, Z::ATTACK, Z::FLY},
                         Case{2, Z::GUARD_RORIRO, Z::FLY}, Case{3, Z::GUARD_RORIRO, Z::FLY},
                         Case{4, Z::GUARD_RORIRO, Z::FLY}}) {
        SCOPED_TRACE(c.code);
        OpenAttic();
        Z* z = Make(RORIRO_AT + EAST * 40.0f);
        Mail(z, c.code);
        EXPECT_EQ(MotiveOf(z), c.motive);
        EXPECT_EQ(ActionOf(z), c.action);
        if (c.code == 7) {
            EXPECT_EQ(IntentOf(z), Z::CHARGE);
        }
        EXPECT_TRUE(director->letters.empty());
    }
}

// The hero near Roriro sets the charge flag, which the guard intent does not read: it runs its
// 4 s, then the next one is the short charge.
TEST_F(VezivoTest, TheChargeWaitsForTheGuardToEnd) {
    OpenAttic(true, 20.0f);
    Z* z = Make(RORIRO_AT + EAST * 40.0f);
    const int born = EffectWorld::Now();
    while (!z->ChargeNow() && EffectWorld::Now() - born < 1000)
        world->Tick();
    ASSERT_TRUE(z->ChargeNow());
    EXPECT_EQ(IntentOf(z), Z::GUARD);
    while (IntentOf(z) == Z::GUARD && EffectWorld::Now() - born < 6000)
        world->Tick();
    EXPECT_EQ(IntentOf(z), Z::SHORT_CHARGE);
    EXPECT_GE(EffectWorld::Now() - born, 4000);
    EXPECT_FALSE(z->ChargeNow());
}

} // namespace
