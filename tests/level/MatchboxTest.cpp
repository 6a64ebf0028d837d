// The matchbox: a punch opens the closed box over its opening time, frame by frame, while later
// punches are lost; the open box throws a match at the hero, or nothing without one; the doable
// spheres; the guard handed on; the modes it may be made in.
#include "PropTest.h"

#include "data/collision/SphereVolume.h"
#include "framework/objects/DoMe.h"
#include "framework/states/CharacterStates.h"
#include "framework/states/MailInfo.h"
#include "level/Match.h"
#include "level/Matchbox.h"
#include "render/models/Model.h"

#include <cmath>

namespace {

using MatchboxTest = PropTest;

// The one of the six frames shown, 0 for none, -1 for more than one.
int FrameShown(Matchbox& box) {
    int shown = 0;
    for (unsigned k = 1; k <= Matchbox::FRAMES; ++k)
        if (box.BaseModel().IsVisualShown(k)) shown = shown == 0 ? static_cast<int>(k) : -1;
    return shown;
}

void Punch(Thing& box, Thing* from) {
    box.SendMail(from, 0, StateArgs(), 0.0f);
}

// Punched, the closed box gives way to an opening box, which plays its bump and shows frames 1
// to 6 for a sixth of the opening time each; a punch while it opens throws nothing and changes
// nothing; after exactly the opening time an open box showing frame 6 takes its place. The
// zapper guarding the box (here the Director, as any thing would do) stays with it.
TEST_F(MatchboxTest, APunchOpensTheBoxOverItsOpeningTimeAndPunchesWhileItOpensAreLost) {
    Open();
    const float T = matchboxParameters.openingSeconds;
    ASSERT_GT(T, 0.1f);
    auto* closed = new Matchbox(Position(0.0f, 100.0f, 40.0f), Orientation(SOUTH), Matchbox::CLOSED);
    closed->guard = Smart<Thing>(director);
    world->Tick();
    EXPECT_EQ(FrameShown(*closed), 1);
    EXPECT_NE(closed->Doable(), nullptr);
    const Smart<Thing> first(closed);
    Punch(*closed, hero);
    Deliver();
    EXPECT_FALSE(first.IsValid());
    ASSERT_EQ(CountOf<MatchboxMember>(), 1);
    auto* opening = static_cast<Matchbox*>(Newest<MatchboxMember>());
    const Smart<Thing> second(opening);
    const int began = opening->States()->GetAction().start.Milliseconds();
    EXPECT_EQ(opening->States()->GetIntent().type, 1);
    EXPECT_EQ(opening->States()->GetAction().type, Matchbox::OPENING_ACTION);
    EXPECT_EQ(opening->Doable(), nullptr);
    EXPECT_FALSE(opening->HeldSound().IsEmpty());
    EXPECT_EQ(opening->guard.Get(), director);
    bool punchedAgain = false;
    while (second.IsValid()) {
        // As the draw handler reads it in this tick's render pass.
        const float t = static_cast<float>((gameClock.Milliseconds() - began) * 0.001);
        world->Tick();
        if (!second.IsValid()) break;
        // The frame the draw handler showed in this tick's render pass.
        EXPECT_EQ(FrameShown(*opening), std::min(static_cast<int>(6.0f * t / T), 5) + 1) << t;
        if (!punchedAgain && t > T / 2) {
            Punch(*opening, hero);
            punchedAgain = true;
        }
        ASSERT_LT(t, T + 1.0f);
    }
    EXPECT_EQ(CountOf<Match>(), 0);
    ASSERT_EQ(CountOf<MatchboxMember>(), 1);
    auto* open = static_cast<Matchbox*>(Newest<MatchboxMember>());
    const float opened = static_cast<float>((open->Created().Milliseconds() - began) * 0.001);
    EXPECT_GE(opened, T - 0.0005f);
    EXPECT_LE(opened, T + 0.0105f);
    world->Tick();
    EXPECT_EQ(open->States()->GetAction().type, Matchbox::OPEN_ACTION);
    EXPECT_EQ(FrameShown(*open), 6);
    EXPECT_NE(open->Doable(), nullptr);
    EXPECT_EQ(open->guard.Get(), director);
}

// Each punch at the open box throws a match from 13 behind it towards the hero with a hop: its
// speed along the unit direction of (towards the hero + 1.5 up), plus a unit sideways scatter,
// tumbling, not lit, out of the hero's reach for now. Without a hero nothing happens, not even
// the bump.
TEST_F(MatchboxTest, TheOpenBoxThrowsAMatchAtTheHeroAndNothingWithoutOne) {
    for (bool withHero : {true, false}) {
        SCOPED_TRACE(withHero);
        Open(withHero);
        auto* box = new Matchbox(Position(30.0f, 90.0f, 60.0f), Orientation(SOUTH), Matchbox::OPEN);
        world->Tick();
        EXPECT_TRUE(box->HeldSound().IsEmpty());
        for (int punch = 1; punch <= 2; ++punch) {
            const Position heroAt = withHero ? hero->GetPosition() : Position();
            // Handed straight to the box, so that the match is seen before it moves.
            MailInfo punchLetter(hero, 0, StateArgs(), 0.0f);
            box->States()->SetHandlerContext(MAIL_HANDLER_FLAG);
            box->MailHandler(*box->States(), punchLetter);
            box->States()->SetHandlerContext(0);
            if (!withHero) {
                EXPECT_EQ(CountOf<Match>(), 0);
                EXPECT_TRUE(box->HeldSound().IsEmpty());
                continue;
            }
            ASSERT_EQ(CountOf<Match>(), punch);
            Match* match = Newest<Match>();
            const Position from = box->RelativePosition(-13.0f, 0.0f, 0.0f);
            const Vector aim = Direction(Vector(Direction(heroAt - from)) + UP * 1.5f) *
                               matchboxParameters.matchSpeed;
            const Vector scatter = match->Velocity() - aim;
            EXPECT_NEAR(scatter.y, 0.0f, 1e-4f);
            EXPECT_NEAR(std::hypot(scatter.x, scatter.z), 1.0f, 1e-4f);
            EXPECT_NEAR(match->RotationalVelocity().Length(), matchboxParameters.matchSpin, 1e-3f);
            EXPECT_NEAR(match->RotationalVelocity().y, 0.0f, 1e-4f);
            EXPECT_LT((match->GetPosition() - from).Length(), 1e-4f);
            EXPECT_FALSE(match->IsLit());
            EXPECT_EQ(match->States()->GetMotive().type, Match::THROWN);
            EXPECT_FALSE(box->HeldSound().IsEmpty());
            world->Tick();
        }
    }
}

// The closed box's doable sphere sits at the block's offset turned with the box; the open box's
// is 1 above it, whatever its facing.
TEST_F(MatchboxTest, TheClosedBoxsSphereTurnsWithTheBoxAndTheOpenBoxsDoesNot) {
    Open(false);
    matchboxParameters.closedCentre = Vector(2.0f, 5.0f, 3.0f);
    for (const Direction& facing : {NORTH, EAST, SOUTH, NORTHWEST}) {
        const Position at(10.0f, 20.0f, 30.0f);
        auto* closed = new Matchbox(at, Orientation(facing), Matchbox::CLOSED);
        auto* open = new Matchbox(at, Orientation(facing), Matchbox::OPEN);
        const Vector turned = closed->RelativePosition(3.0f, 5.0f, 2.0f) - at;
        EXPECT_LT((closed->Doable()->Area().Centre() - Position(turned)).Length(), 1e-4f);
        EXPECT_EQ(open->Doable()->Area().Centre(), Position(0.0f, 1.0f, 0.0f));
        const float r = matchboxParameters.closedRadius;
        EXPECT_TRUE(closed->Doable()->Area().Contains(Position(turned) + NORTH * (r * 0.99f)));
        EXPECT_FALSE(closed->Doable()->Area().Contains(Position(turned) + NORTH * (r * 1.01f)));
        delete closed;
        delete open;
    }
    LoadGoalPropParameters();
}

TEST_F(MatchboxTest, ABoxInAnotherModeIsFatal) {
    Open(false);
    for (int mode : {3, -1})
        EXPECT_EXIT(new Matchbox(Position(), Orientation(), mode), testing::ExitedWithCode(1),
                    FATAL + "Bad initial mode passed to Matchbox constructor\n");
}

} // namespace
