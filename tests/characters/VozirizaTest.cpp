// Voziriza: her touches and hits, the kiss, being lost, the salt reminder and her calls, against
// stand-ins of the Director, the hero, the zappers and the Vezivo.
#include "../effects/WeaponTest.h"

#include "characters/Voziriza.h"
#include "data/collision/SphereProxy.h"
#include "effects/SaltSpit.h"
#include "effects/TolvekSpit.h"
#include "framework/objects/DoMe.h"
#include "framework/objects/HandlerFlags.h"
#include "framework/states/BumpInfo.h"
#include "framework/states/Intent.h"
#include "framework/time/FrameTiming.h"
#include "render/models/FrameModel.h"
#include "testkit/standins/BuckyStandIns.h"
#include "testkit/worlds/WorldClasses.h"
#include "world/groups/Letters.h"

#include <bit>
#include <set>

namespace {

using V = Voziriza;

const MotiveState HOVER(0, 0.0f);

SphereProxy& StandInBody() {
    static SphereProxy body(4, 2.0f);
    return body;
}

// A Vezivo that only hovers where it is put.
class VezivoStandIn : public VezivoMember {
public:
    explicit VezivoStandIn(const Position& where) {
        UseBaseModelAndProxy(TheFrameModel(), StandInBody());
        Place(where, Orientation());
        States()->NewMotive(HOVER);
        SetItemClass(VEZIVO_CLASS_ID, HandlerFlagsOf<VezivoStandIn>());
        EndConstruction();
    }
};

StateArgs FloatValue(float f) {
    StateArgs args;
    args.value = std::bit_cast<std::int32_t>(f);
    return args;
}

class VozirizaTest : public WeaponTest {
protected:
    void SetUp() override {
        RegisterBuckyWorldClasses();
        LoadVozirizaParameters();
        saved = vozirizaParameters;
    }
    void TearDown() override {
        vozirizaParameters = saved;
        WeaponTest::TearDown();
    }

    // Her world: a Director unless not wanted; she faces north at the origin, 40 up.
    V* OpenAttic(bool withDirector = true) {
        Open();
        director = withDirector ? NewDirectorStandIn() : nullptr;
        auto* v = new V(Position(0.0f, 40.0f, 0.0f), Orientation(NORTH));
        world->Tick();
        world->ClearSounds();
        return v;
    }

    static void Bump(V* v, const ClassID& cls) {
        BumpInfo info;
        info.otherClass = cls;
        v->States()->SetHandlerContext(BUMP_HANDLER_FLAG);
        v->BumpHandler(*v->States(), info);
        v->States()->SetHandlerContext(0);
    }
    // Mails her now and ticks until the letter is handled.
    void Mail(V* v, Thing* sender, std::int32_t code, const StateArgs& args = StateArgs()) {
        v->SendMail(sender, code, args, 0.0f);
        world->Tick();
        world->Tick();
    }
    int Threats() const {
        int n = 0;
        for (int i = 1; i <= 8; ++i)
            n += Played("Gnv_threat0" + std::to_string(i));
        return n;
    }
    int Cries() const { return Played("Gnv_help01") + Played("Gnv_scrm01") + Played("Gnv_scrm02"); }
    static std::int32_t IntentOf(const V* v) { return v->States()->GetIntent().type; }
    static std::int32_t ActionOf(const V* v) { return v->States()->GetAction().type; }
    std::vector<std::int32_t> DirectorLetters() const { return director->Codes(); }

    DirectorStandIn* director = nullptr;
    VozirizaParameters saved{};
};

// The hero's touch threatens only after her first 9.5 s, once none of the villains is left, and
// then at most once every 9.5 s.
TEST_F(VozirizaTest, TheHerosTouchThreatensOnlyLateAndAlone) {
    enum class Villain { NONE, VEZIVO, ZAPPER };
    struct Case {
        const char* what;
        float wait; // seconds after her creation
        Villain villain;
        bool threat;
    };
    const Case cases[] = {
        {"early", 9.0f, Villain::NONE, false},
        {"late, alone", 10.0f, Villain::NONE, true},
        {"late, a Vezivo left", 10.0f, Villain::VEZIVO, false},
        {"late, a zapper left", 10.0f, Villain::ZAPPER, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        vozirizaParameters.callPeriod = 1.0e6f; // no calls in the way
        V* v = OpenAttic();
        if (c.villain == Villain::VEZIVO) new VezivoStandIn(Position(0.0f, 40.0f, 100.0f));
        if (c.villain == Villain::ZAPPER) NewZapperStandIn("zapper", Position(0.0f, 40.0f, 100.0f));
        TickFor(c.wait - 0.1f);
        world->ClearSounds();
        const float before = v->NextThreatTime();
        Bump(v, TOLVEK_CLASS_ID);
        EXPECT_EQ(Threats(), c.threat ? 1 : 0);
        EXPECT_EQ(ActionOf(v) == V::SLOW_STRUGGLE, c.threat);
        if (!c.threat) {
            EXPECT_EQ(v->NextThreatTime(), before);
            continue;
        }
        EXPECT_NEAR(v->NextThreatTime(), gameClock.Seconds() + V::THREAT_PAUSE, 1e-3f);
        // A second touch within the pause: nothing.
        TickFor(5.0f);
        world->ClearSounds();
        Bump(v, TOLVEK_CLASS_ID);
        EXPECT_EQ(Threats(), 0);
    }
}

// Of the hero's projectiles only his spits make her cry out, with the slow struggle.
TEST_F(VozirizaTest, OnlyTheHerosSpitsMakeHerCry) {
    struct Case {
        const char* what;
        const ClassID* cls;
        bool cry;
    };
    const Case cases[] = {
        {"a spit", &TOLVEK_SPIT_CLASS_ID, true},
        {"a salt spit", &SALT_SPIT_CLASS_ID, true},
        {"the projectiles' group", &ALL_TOLVEK_PROJECTILES_CLASS_ID, false},
        {"a zapper", &ZAPPER_CLASS_ID, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        V* v = OpenAttic();
        const std::int32_t action = ActionOf(v);
        Bump(v, *c.cls);
        EXPECT_EQ(Cries(), c.cry ? 1 : 0);
        EXPECT_EQ(ActionOf(v), c.cry ? V::SLOW_STRUGGLE : action);
    }
}

// The salt reminder is said saltHintCount times, saltHintInterval apart; none at all for 0 or
// less (a negative count must not repeat the line for ever).
TEST_F(VozirizaTest, TheSaltReminderIsSaidSaltHintCountTimes) {
    struct Case {
        std::int32_t count;
        int lines;
    };
    for (const Case c : {Case{0, 0}, Case{3, 3}, Case{-1, 0}, Case{1, 1}}) {
        SCOPED_TRACE(c.count);
        vozirizaParameters.saltHintCount = c.count;
        vozirizaParameters.saltHintInterval = 2.0f;
        vozirizaParameters.callPeriod = 1.0e6f;
        V* v = OpenAttic();
        std::vector<int> said;
        v->SendMail(director, TELL_TOLVEK_TO_USE_SALT, StateArgs(), 0.0f);
        const int until = EffectWorld::Now() + 12000;
        while (EffectWorld::Now() < until) {
            world->ClearSounds();
            world->Tick();
            if (Played("Gnv_salt01") > 0) said.push_back(EffectWorld::Now());
        }
        ASSERT_EQ(static_cast<int>(said.size()), c.lines);
        for (std::size_t i = 1; i < said.size(); ++i)
            EXPECT_NEAR(said[i] - said[0], 2000 * static_cast<int>(i), 2 * FRAME_MS);
    }
}

// The reminder from anyone but the Director or herself ends the game.
TEST_F(VozirizaTest, TheSaltReminderFromAnotherClassIsFatal) {
    EXPECT_EXIT(
        {
            V* v = OpenAttic();
            auto* hero = NewHeroStandIn("hero", Position(0.0f, 40.0f, 20.0f));
            Mail(v, hero, TELL_TOLVEK_TO_USE_SALT, FloatValue(2.0f));
        },
        testing::ExitedWithCode(1),
        FATAL + "TELL_TOLVEK_TO_USE_SALT letter can only be sent to Voziriza from herself or "
                "Director");
}

// Lost (letter 4 or 6): she screams and tells the Director at every struggle; a hit or letter 0
// replaces only the action, after which she screams again; a kiss replaces the lost intent by
// the kiss back (1.0) or the threat (0.0). Without a Director she only screams.
TEST_F(VozirizaTest, LostSheScreamsUntilAKissReplacesIt) {
    struct Case {
        const char* what;
        std::int32_t letter;
        bool withDirector;
        float kiss;
        std::int32_t after;
    };
    const Case cases[] = {
        {"zapped, kissed by a refilled hero", 4, true, 1.0f, V::KISS_BACK},
        {"by the cheat, kissed in vain", 6, true, 0.0f, V::THREATEN},
        {"no Director", 4, false, 1.0f, V::KISS_BACK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        vozirizaParameters.callPeriod = 1.0e6f;
        V* v = OpenAttic(c.withDirector);
        Mail(v, nullptr, c.letter);
        EXPECT_EQ(IntentOf(v), V::LOST);
        EXPECT_EQ(ActionOf(v), V::LOST_STRUGGLE);
        EXPECT_EQ(Played("Gnv_scrm02"), 1);
        // The lost struggle lasts 11/12 s: a second scream after it.
        TickFor(1.0f);
        EXPECT_EQ(Played("Gnv_scrm02"), 2);
        if (director) {
            EXPECT_EQ(DirectorLetters(), (std::vector<std::int32_t>{3, 3}));
        }
        // Letter 0: the slow struggle, the lost intent stays; it screams again when it ends.
        Mail(v, nullptr, 0);
        EXPECT_EQ(IntentOf(v), V::LOST);
        EXPECT_EQ(ActionOf(v), V::SLOW_STRUGGLE);
        world->ClearSounds();
        TickFor(8.0f);
        EXPECT_GE(Played("Gnv_scrm02"), 1);
        Mail(v, nullptr, 2, FloatValue(c.kiss));
        EXPECT_EQ(IntentOf(v), c.after);
    }
}

// Her calls: while a villain is left the trigger makes her call for help, once none is she
// threatens instead; between them she struggles.
TEST_F(VozirizaTest, HerCallsAreForHelpWhileAVillainIsLeft) {
    for (const bool villain : {true, false}) {
        SCOPED_TRACE(villain ? "a Vezivo left" : "alone");
        vozirizaParameters.callPeriod = 2.0f;
        V* v = OpenAttic();
        if (villain) new VezivoStandIn(Position(0.0f, 40.0f, 100.0f));
        std::set<std::int32_t> seen;
        const int until = EffectWorld::Now() + 20000;
        while (EffectWorld::Now() < until) {
            world->Tick();
            if (v->States()->GetIntent().IsSet()) seen.insert(IntentOf(v));
        }
        EXPECT_TRUE(seen.count(V::STRUGGLE));
        EXPECT_EQ(seen.count(V::CALL_FOR_HELP), villain ? 1u : 0u);
        EXPECT_EQ(seen.count(V::THREATEN), villain ? 0u : 1u);
        EXPECT_EQ(Played("Gnv_help01") + Played("Gnv_scrm01") + Played("Gnv_scrm02") > 0,
                  villain);
    }
}

// The hero's kiss finds her from a little ahead of her face, within doMeRadius.
TEST_F(VozirizaTest, TheKissFindsHerAheadOfHerFace) {
    V* v = OpenAttic();
    const float r = vozirizaParameters.doMeRadius;
    const Position face = v->GetPosition() + NORTH * 2.0f + UP * 1.3f;
    EXPECT_EQ(FindDoable(face + SOUTH * (r - 0.5f) + NORTH * 0.0f, NORTH, HALF_PI), v);
    EXPECT_EQ(FindDoable(face + NORTH * (r + 0.5f), SOUTH, HALF_PI), nullptr);
}

} // namespace
