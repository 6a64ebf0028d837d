// Nid: its hover offsets, the advice at the spots (never the same one twice in a row), the
// follow-up lines and their retries, the bumps by the hero, its steering only with a hero, and
// its fatal check.
#include "HouseTest.h"

#include "audio/sound/MonoSound.h"
#include "characters/Nid.h"
#include "framework/states/BumpInfo.h"

#include <string>
#include <vector>

namespace {

class NidTest : public HouseTest {
protected:
    void OpenPipes(bool withHero = false) {
        Open();
        nid = new Nid(Position(0.0f, 90.0f, 0.0f) + UP * 500.0f, Orientation(NORTH));
        hero = withHero ? NewHeroStandIn("hero", Position(0.0f, 90.0f, 0.0f)) : nullptr;
        world->Tick();
        world->ClearSounds();
    }
    void MoveTo(std::int32_t spot) {
        nid->SetPlacement(nidParameters.adviceSpots[spot], Orientation(NORTH));
        nid->SetVelocity(NULLVECTOR, NULLVECTOR);
    }
    // The lines started since the last ClearSounds whose names begin so.
    std::vector<std::string> Lines(const std::string& prefix) const {
        std::vector<std::string> lines;
        for (const std::string& name : SoundNames())
            if (name.rfind(prefix, 0) == 0) lines.push_back(name);
        return lines;
    }
    void Bump(float impulse) {
        BumpInfo info;
        info.otherClass = TOLVEK_CLASS_ID;
        info.impulse = impulse;
        nid->States()->SetHandlerContext(BUMP_HANDLER_FLAG);
        nid->BumpHandler(*nid->States(), info);
        nid->States()->SetHandlerContext(0);
    }

    Nid* nid = nullptr;
    HeroStandIn* hero = nullptr;
};

const char* const ROOM_LINES[] = {"plv_garage01", "plv_workshop01", "plv_livingroom01",
                                  "plv_davur01",  "plv_kitchen01",  "plv_hallway01",
                                  "plv_attic01",  "plv_basement01"};

// The draws come from a list, in turn.
std::vector<float> draws;
std::size_t drawn = 0;
float Listed() {
    return draws[drawn++ % draws.size()];
}

// The offset's formula at its ends and on each side of 0, then over many fresh draws: x in
// [-4, 7], y in [-6.8, 6.9], z in [-7.5, 7.5].
TEST_F(NidTest, HoverOffsetsStayWithinTheirBounds) {
    struct Case {
        std::vector<float> draws;
        Position offset;
    };
    const Case cases[] = {
        {{0.0f}, Position(-3.0f, -3.5f, -4.0f)},       {{1.0f}, Position(7.0f, 6.9f, 7.5f)},
        {{0.0f, 1.0f}, Position(-4.0f, -6.8f, -7.5f)}, {{1.0f, 0.0f}, Position(3.0f, 3.5f, 4.0f)},
        {{0.75f, 0.5f}, Position(3.5f, 3.45f, 3.75f)},
    };
    for (const Case& c : cases) {
        draws = c.draws;
        drawn = 0;
        const Position o = Nid::HoverOffset(Listed);
        EXPECT_NEAR(o.x, c.offset.x, 1e-5f);
        EXPECT_NEAR(o.y, c.offset.y, 1e-5f);
        EXPECT_NEAR(o.z, c.offset.z, 1e-5f);
    }
    OpenPipes();
    Position low(100, 100, 100), high(-100, -100, -100);
    for (int i = 0; i < 2000; ++i) {
        // Each hover intent that ends draws a new offset.
        world->Tick();
        const Position& o = nid->hoverOffset;
        low = Position(std::min(low.x, o.x), std::min(low.y, o.y), std::min(low.z, o.z));
        high = Position(std::max(high.x, o.x), std::max(high.y, o.y), std::max(high.z, o.z));
    }
    EXPECT_GE(low.x, -4.0f);
    EXPECT_LE(high.x, 7.0f);
    EXPECT_GE(low.y, -6.8f);
    EXPECT_LE(high.y, 6.9f);
    EXPECT_GE(low.z, -7.5f);
    EXPECT_LE(high.z, 7.5f);
    EXPECT_LT(low.x, -1.0f);
    EXPECT_GT(high.x, 2.0f);
}

// Each spot's room line, with its gesture until the line ends; a follow-up line 3 s later for
// spots 1 to 6 only.
TEST_F(NidTest, EachSpotsLineAndItsFollowUp) {
    for (std::int32_t spot = 0; spot < NID_ADVICE_SPOTS; ++spot) {
        SCOPED_TRACE(spot);
        OpenPipes();
        MoveTo(spot);
        world->Tick();
        world->Tick();
        EXPECT_EQ(Lines(ROOM_LINES[spot]), std::vector<std::string>{ROOM_LINES[spot]});
        EXPECT_EQ(nid->lastAdvice, spot);
        EXPECT_EQ(IntentOf(nid), Nid::ADVICE);
        EXPECT_EQ(ActionOf(nid), Nid::GIVE_ADVICE);
        // The gesture lasts as long as the line (and the follow-up, when it comes meanwhile).
        const int advised = EffectWorld::Now();
        ASSERT_TRUE(TickUntil([&] { return IntentOf(nid) != Nid::ADVICE; }, 8.0f));
        EXPECT_GE(EffectWorld::Now() - advised, 1400 + 100 * spot - FRAME_MS);
        // The follow-up is due 3 s after the advice (5.5 s if a waiting line was playing).
        TickUntil([&] { return EffectWorld::Now() >= advised + 6000; }, 7.0f);
        EXPECT_EQ(Lines("plv_slug").size(), Nid::HasFollowUp(spot) ? 1u : 0u);
    }
    EXPECT_FALSE(Nid::HasFollowUp(0));
    EXPECT_FALSE(Nid::HasFollowUp(7));
}

// However long it stays at a spot it advises it once; after another spot, again.
TEST_F(NidTest, NeverTheSameSpotTwiceInARow) {
    OpenPipes();
    MoveTo(2);
    TickFor(10.0f);
    EXPECT_EQ(Lines("plv_livingroom01").size(), 1u);
    MoveTo(5);
    TickFor(4.0f);
    EXPECT_EQ(Lines("plv_hallway01").size(), 1u);
    MoveTo(2);
    TickFor(4.0f);
    EXPECT_EQ(Lines("plv_livingroom01").size(), 2u);
    EXPECT_EQ(nid->lastAdvice, 2);
}

// A follow-up that finds Nid speaking is put off by 2.5 s; two advices in quick succession queue
// two follow-ups, each of which plays.
TEST_F(NidTest, AFollowUpIsRetriedWhileNidSpeaks) {
    OpenPipes();
    MoveTo(3);
    world->Tick();
    world->Tick();
    const int advised = EffectWorld::Now();
    // A long line of its own just before the follow-up is due.
    ASSERT_TRUE(TickUntil([&] { return EffectWorld::Now() >= advised + 2900; }, 3.0f));
    nid->PlaySound(Nid::Voice("plv_wait09"), false, 1.0f);
    ASSERT_TRUE(TickUntil([&] { return !Lines("plv_slug").empty(); }, 6.0f));
    EXPECT_NEAR(EffectWorld::Now() - advised, 5500, 60);

    OpenPipes();
    MoveTo(1);
    world->Tick();
    world->Tick();
    MoveTo(4);
    TickFor(9.0f);
    EXPECT_EQ(Lines("plv_kitchen01").size(), 1u);
    EXPECT_EQ(Lines("plv_slug").size(), 2u);
}

// A bump by the hero ends the intent, advice included: the line plays on, and the spot is not
// advised again; silent, a hard bump says plv_hit01 and shows Bumped, a soft one only Bumped.
TEST_F(NidTest, TheHerosBumps) {
    OpenPipes();
    MoveTo(6);
    world->Tick();
    world->Tick();
    ASSERT_EQ(IntentOf(nid), Nid::ADVICE);
    world->ClearSounds();
    Bump(nidParameters.hitImpulse + 10.0f);
    EXPECT_FALSE(HasIntent(nid));
    EXPECT_TRUE(nid->IsSoundPlaying());
    EXPECT_TRUE(SoundNames().empty());
    world->Tick();
    EXPECT_NE(IntentOf(nid), Nid::ADVICE);
    TickFor(5.0f);
    EXPECT_TRUE(Lines("plv_attic01").empty());

    for (const bool hard : {true, false}) {
        SCOPED_TRACE(hard ? "hard" : "soft");
        UntilSilent(nid);
        world->ClearSounds();
        Bump(nidParameters.hitImpulse + (hard ? 1.0f : -1.0f));
        EXPECT_EQ(ActionOf(nid), Nid::BUMPED);
        EXPECT_EQ(Lines("plv_hit01").size(), hard ? 1u : 0u);
    }
}

// Without a hero it neither moves nor turns; with one it makes for its offset in the hero's frame.
TEST_F(NidTest, ItSteersOnlyWithAHero) {
    OpenPipes();
    const Position start = nid->GetPosition();
    const Orientation facing = nid->GetOrientation();
    TickFor(3.0f);
    EXPECT_LT((nid->GetPosition() - start).Length(), 1e-3f);
    EXPECT_LT(AngleBetween(nid->GetOrientation().forward, facing.forward), 1e-4f);

    OpenPipes(true);
    TickFor(8.0f);
    EXPECT_LT((nid->GetPosition() - hero->GetPosition()).Length(), 30.0f);
}

using NidDeathTest = NidTest;

TEST_F(NidDeathTest, AnUnknownIntentIsFatal) {
    EXPECT_EXIT(
        {
            Open();
            auto* n = new Nid(Position(0.0f, 500.0f, 0.0f), Orientation(NORTH));
            Intent intent;
            intent.Set(IntentState(4, 0.0f), StateArgs(), false);
            n->States()->SetHandlerContext(INTENT_SPAWN_HANDLER_FLAG);
            n->IntentSpawnHandler(intent, CharacterStates::EmptyMotive());
        },
        testing::ExitedWithCode(1), FATAL + "Unhandled intent in Nid's INTENT_SPAWN_HANDLER");
}

} // namespace
