// The match: the contacts that bring a free match to rest, the 0.15 s after a throw in which the
// hero cannot catch it, a robot's spit, and the modes it may be made in.
#include "PropTest.h"

#include "effects/Explosion.h"
#include "effects/RoboSpit.h"
#include "level/Match.h"
#include "render/models/Model.h"
#include "testkit/standins/HeroStandIns.h"

#include <cmath>
#include <numbers>

namespace {

using MatchTest = PropTest;

constexpr float DEGREE = std::numbers::pi_v<float> / 180.0f;

std::vector<Match*> Resting() {
    std::vector<Match*> resting;
    for (auto* m = Match::Instances().HeadInScene(); m; m = Match::Instances().Next(m))
        if (Match::Of(m)->States()->GetMotive().type == Match::RESTING)
            resting.push_back(Match::Of(m));
    return resting;
}

// Notices handed to a free match one by one: F a contact with the fixed thing underneath it (a
// prop standing in for the floor), W a wall, Sn a surface sloping by n degrees, X a contact whose
// other thing is gone. Three contacts underneath in a row bring it to rest, lit as it was,
// facing along its heading; anything else starts the count again and frees it.
TEST_F(MatchTest, ThreeContactsUnderneathInARowBringAMatchToRest) {
    Open(false);
    const struct {
        std::vector<std::string> notices;
        int restsAt; // index of the notice; -1 never
    } cases[] = {
        {{"F", "F", "F"}, 2},
        {{"F", "F", "W", "F", "F"}, -1},
        {{"F", "F", "W", "F", "F", "F"}, 5},
        {{"S9", "S9", "S9"}, 2},
        {{"S11", "S11", "S11", "S11", "S11"}, -1},
        {{"F", "X", "F", "F"}, -1},
        {{"F", "X", "F", "F", "F"}, 4},
    };
    auto* floor =
        NewHeroTarget<TargetProp>(TARGET_PROP_CLASS_ID, Position(0.0f, 0.0f, 300.0f), 0.0f);
    auto* gone =
        NewHeroTarget<TargetProp>(TARGET_PROP_CLASS_ID, Position(0.0f, 0.0f, -300.0f), 0.0f);
    const Smart<Thing> goneHandle(gone);
    delete gone;
    for (bool lit : {false, true})
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << c.notices.size() << " notices, lit " << lit);
            const Orientation facing(Direction(Vector(1.0f, -0.5f, 1.0f)));
            auto* match = new Match(Position(0.0f, 30.0f, 0.0f), facing, NULLVECTOR, NULLVECTOR,
                                    lit, Match::FREE);
            const Smart<Thing> free(match);
            world->Tick();
            int rested = -1;
            for (std::size_t i = 0; i < c.notices.size() && rested < 0; ++i) {
                const std::string& n = c.notices[i];
                float slope = 0.0f;
                if (n == "W") slope = 90.0f * DEGREE;
                if (n[0] == 'S') slope = std::stof(n.substr(1)) * DEGREE;
                BumpInfo bump = Notice(floor, Direction(Vector(std::sin(slope), -std::cos(slope), 0.0f)));
                if (n == "X") bump.other = goneHandle;
                Bump(*match, bump);
                if (match->States()->DeleteRequested()) {
                    rested = static_cast<int>(i);
                } else if (match->floorContacts == 0) {
                    EXPECT_EQ(match->States()->GetMotive().type, Match::FREE) << i;
                }
            }
            EXPECT_EQ(rested, c.restsAt);
            if (rested >= 0) {
                ASSERT_EQ(Resting().size(), 1u);
                Match* rest = Resting()[0];
                EXPECT_EQ(rest->GetPosition(), match->GetPosition());
                EXPECT_EQ(rest->GetOrientation().forward, match->Heading());
                EXPECT_EQ(rest->IsLit(), lit);
                EXPECT_EQ(rest->BaseModel().IsVisualShown(0), !lit);
                EXPECT_EQ(rest->BaseModel().IsVisualShown(1), lit);
                EXPECT_EQ(rest->Velocity(), NULLVECTOR);
            }
            world->Tick();
            EXPECT_EQ(free.IsValid(), rested < 0);
            for (Match* rest : Resting())
                delete rest;
            if (free.IsValid()) delete match;
        }
}

// A match thrown into the hovering hero stays out of his reach for 0.15 s; the first tick after
// that, he has it.
TEST_F(MatchTest, AThrownMatchCannotBeCaughtInItsFirstFifteenHundredths) {
    Open();
    world->Tick();
    const float thrown = Now();
    const Smart<Thing> match(new Match(hero->GetPosition(), Orientation(), NULLVECTOR, NULLVECTOR,
                                       false, Match::FREE));
    float caught = -1.0f;
    while (caught < 0.0f && Now() < thrown + 1.0f) {
        world->Tick();
        if (!match.IsValid()) caught = Now() - thrown;
        else EXPECT_EQ(hero->HeroIntent(), Tolvek::FLYING);
    }
    EXPECT_GT(caught, 0.15f);
    EXPECT_LT(caught, 0.15f + 0.035f);
    Ticks(1);
    EXPECT_EQ(hero->HeroIntent(), Tolvek::CARRYING_MATCH);
}

// A robot's spit sets a match off, resting or free: an explosion where it was, and it is gone.
// Any other notice frees a resting match, which still does not move: its locks stay.
TEST_F(MatchTest, ASpitSetsAMatchOffAndOtherContactsLeaveARestingMatchWhereItIs) {
    Open(false);
    auto* other =
        NewHeroTarget<TargetProp>(TARGET_PROP_CLASS_ID, Position(0.0f, 0.0f, 300.0f), 0.0f);
    // A robot spit as the match is told of one: by its class.
    auto* spit = NewHeroTarget<TargetProp>(ROBO_SPIT_CLASS_ID, Position(0.0f, 0.0f, -300.0f), 0.0f);
    for (std::int32_t mode : {Match::RESTING, Match::FREE}) {
        SCOPED_TRACE(mode);
        const Position at(10.0f, 50.0f, 0.0f);
        auto* match = new Match(at, Orientation(), NULLVECTOR, NULLVECTOR, false, mode);
        const Smart<Thing> handle(match);
        world->Tick();
        const int explosions = CountOf<Explosion>();
        const Position now = match->GetPosition();
        Bump(*match, Notice(spit));
        EXPECT_TRUE(match->States()->DeleteRequested());
        ASSERT_EQ(CountOf<Explosion>(), explosions + 1);
        EXPECT_EQ(Newest<Explosion>()->GetPosition(), now);
        world->Tick();
        EXPECT_FALSE(handle.IsValid());
    }
    auto* match = new Match(Position(10.0f, 50.0f, 0.0f), Orientation(), NULLVECTOR, NULLVECTOR,
                            false, Match::RESTING);
    world->Tick();
    Bump(*match, Notice(other, NORTH));
    world->Tick();
    EXPECT_EQ(match->States()->GetMotive().type, Match::FREE);
    EXPECT_EQ(match->FallAcceleration(), Match::FALL_ACCELERATION);
    TicksFor(1.0f);
    EXPECT_EQ(match->GetPosition(), Position(10.0f, 50.0f, 0.0f));
}

TEST_F(MatchTest, AMatchInAnotherModeIsFatal) {
    Open(false);
    for (int mode : {2, -1})
        EXPECT_EXIT(new Match(Position(), Orientation(), NULLVECTOR, NULLVECTOR, false, mode),
                    testing::ExitedWithCode(1), FATAL + "Match constructed with illegal parameter\n");
}

// The level's call makes real matches for the characters.
TEST_F(MatchTest, TheLevelsCallMakesAMatch) {
    Open(false);
    ASSERT_NE(TheLevelCalls().newMatch, nullptr);
    Thing* made = TheLevelCalls().newMatch(Position(1.0f, 2.0f, 3.0f), Orientation(), NULLVECTOR,
                                           NULLVECTOR, 1, Match::FREE);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->ItemClass(), MATCH_CLASS_ID);
    EXPECT_TRUE(made->TestSignal(0));
}

} // namespace
