/*
 * Tests what a placed thing can answer about space, sound and signals. Geometry comes first:
 * headings, distances, ranges and points relative to the thing's own axes, including inputs where
 * a direction is undefined. The sound tests then place two listener points, play through a thing
 * and read back the calls that reached the recorder, in order. The recorder is shared by the whole
 * process, so the fixture clears its log before each test. Things are made with plain new and
 * belong to the scene, which the fixture deletes at the end.
 */
#include "framework/objects/Scene.h"
#include "framework/sound/SoundRecorder.h"

#include "TestThings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

const std::string FATAL = "^Fatal error in Tolvek Bugs: ";

struct ThingGeometryTest : testing::Test {
    void SetUp() override {
        RegisterTestClasses();
        scene = std::make_unique<Scene>();
        SoundRecorder::Default().ClearLog();
    }
    void TearDown() override { scene.reset(); }

    // The pebble belongs to the scene, so callers need not delete it. The default orientation
    // faces north, which is +z, with +y as up.
    Pebble* At(const Position& where, const Orientation& facing = Orientation()) {
        auto* pebble = new Pebble;
        pebble->Place(where, facing);
        return pebble;
    }

    std::unique_ptr<Scene> scene;
};

void ExpectNear(const Vector& actual, const Vector& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-6f);
    EXPECT_NEAR(actual.y, expected.y, 1e-6f);
    EXPECT_NEAR(actual.z, expected.z, 1e-6f);
}

// Adds nothing to its base; the tests tell sounds apart by their address in the log.
class TestSound : public PlayableSound {};

TEST_F(ThingGeometryTest, HeadingAndDirections) {
    const Pebble* here = At(Position(1, 2, 3));
    // A heading is the facing projected onto the ground. When the facing is vertical nothing is
    // left to project, and the expected heading is the opposite of the orientation's up: NORTH
    // gives SOUTH, WEST gives EAST.
    const struct {
        const char* name;
        Orientation facing;
        Direction heading;
    } headings[] = {
        {"level", Orientation(NORTHEAST, UP), NORTHEAST},
        {"tilted up keeps its ground part",
         Orientation(EASTUP, Direction(-ROOT_HALF, ROOT_HALF, 0)), EAST},
        {"straight down, away from its up", Orientation(DOWN, NORTH), SOUTH},
        {"straight up", Orientation(UP, WEST), EAST},
    };
    for (const auto& c : headings) {
        SCOPED_TRACE(c.name);
        ExpectNear(At(Position(), c.facing)->Heading(), c.heading);
    }

    const Pebble* same = At(Position(1, 2, 3));
    const Pebble* above = At(Position(1, 7, 3));
    const Pebble* east = At(Position(4, 6, 3));
    // Two things in the same place have no direction between them, so a fixed answer is expected:
    // UP for DirectionTo and, when the ground parts coincide, NORTH for HeadingTo.
    EXPECT_EQ(here->DirectionTo(same), UP);
    EXPECT_EQ(here->DirectionTo(Position(1, 2, 3)), UP);
    ExpectNear(here->DirectionTo(east), Direction(Vector(3, 4, 0)));
    EXPECT_EQ(here->HeadingTo(above), NORTH);
    ExpectNear(here->HeadingTo(east), EAST);
    // The offset to east is (3, 4, 0): length 5 in space, but 3 on the ground, where the height is
    // left out.
    EXPECT_FLOAT_EQ(here->DistanceTo(east), 5.0f);
    EXPECT_FLOAT_EQ(here->GroundDistanceTo(east), 3.0f);
    EXPECT_FLOAT_EQ(here->GroundDistanceTo(above), 0.0f);
    EXPECT_FLOAT_EQ(SquaredDistanceTo(Position(1, 2, 0), *here), 9.0f);
}

TEST_F(ThingGeometryTest, RangesAndRelativePoints) {
    const Pebble* here = At(Position(1, 2, 3));
    const Pebble* same = At(Position(1, 2, 3));
    const Pebble* east = At(Position(4, 6, 3));
    // The limit itself is in range, so a distance of 0 reaches a thing in the same place.
    EXPECT_TRUE(here->IsInRange(0.0f, same));
    EXPECT_FALSE(here->IsInRange(0.0f, Position(1, 2, 3.001f)));
    EXPECT_TRUE(here->IsInRange(5.0f, east));
    EXPECT_FALSE(here->IsInRange(4.99f, east));

    const Pebble* standard = At(Position(10, 0, 0));
    EXPECT_EQ(standard->RelativePosition(0, 0, 1), Position(11, 0, 0)); // east
    // The arguments are forward, up and right. Facing north from (10, 0, 0), 2 forward adds to z,
    // 3 up adds to y, and -1 right takes 1 from x, giving (9, 3, 2).
    EXPECT_EQ(standard->RelativePosition(2, 3, -1), Position(9, 3, 2));
    EXPECT_EQ(standard->AheadBy(2), Position(10, 0, 2));
    EXPECT_EQ(standard->BehindBy(2), Position(10, 0, -2));
    EXPECT_EQ(standard->AboveBy(2), Position(10, 2, 0));
    EXPECT_EQ(standard->BelowBy(2), Position(10, -2, 0));
    // A facing whose left is undefined still answers along forward and up.
    const Pebble* odd = At(Position(), Orientation(UP, UP));
    // Forward and up are both +y here, so 1 and 2 add up to 3. The sideways amount is 0.
    EXPECT_EQ(odd->RelativePosition(1, 2, 0), Position(0, 3, 0));
}

TEST_F(ThingGeometryTest, FatalTexts) {
    const Pebble* here = At(Position());
    // The null-argument messages end with the thing that was asked, so the expected text needs its
    // serial number.
    const std::string printed = "<unknown:Pebble:" + std::to_string(here->Serial()) + ">";
    const struct {
        const char* name;
        std::function<void()> call;
        std::string text;
    } cases[] = {
        {"DirectionTo", [&] { here->DirectionTo(nullptr); }, "null thing in DirectionTo: "},
        {"HeadingTo", [&] { here->HeadingTo(nullptr); }, "null thing in HeadingTo: "},
        {"DistanceTo", [&] { here->DistanceTo(nullptr); }, "null thing in DistanceTo: "},
        {"GroundDistanceTo", [&] { here->GroundDistanceTo(nullptr); },
         "null thing in GroundDistanceTo: "},
        {"IsInRange null", [&] { here->IsInRange(1.0f, nullptr); }, "null thing in IsInRange: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EXIT(c.call(), testing::ExitedWithCode(1), FATAL + c.text + printed);
    }
    // These messages name the bad value or the function instead of the thing. In the first case
    // both arguments are wrong, and the distance is the one reported.
    const struct {
        const char* name;
        std::function<void()> call;
        const char* text;
    } values[] = {
        {"range before null", [&] { here->IsInRange(-1.0f, nullptr); },
         "bad distance in IsInRange: -1"},
        {"AheadBy", [&] { here->AheadBy(-2.5f); }, "bad distance in AheadBy: -2.5"},
        {"BehindBy", [&] { here->BehindBy(-2.5f); }, "bad distance in BehindBy: -2.5"},
        {"AboveBy", [&] { here->AboveBy(-2.5f); }, "bad distance in AboveBy: -2.5"},
        {"BelowBy", [&] { here->BelowBy(-2.5f); }, "bad distance in BelowBy: -2.5"},
        {"separation", [] { UpdateMicPlacement(Position(), Orientation(), -1.0f); },
         "bad stereo separation in UpdateMicPlacement"},
    };
    for (const auto& c : values) {
        SCOPED_TRACE(c.name);
        EXPECT_EXIT(c.call(), testing::ExitedWithCode(1), FATAL + c.text + "\n");
    }
    // Negative zero counts as zero.
    EXPECT_EQ(here->AheadBy(-0.0f), Position());
    EXPECT_TRUE(here->IsInRange(-0.0f, here));
}

TEST_F(ThingGeometryTest, ListenerPointsFollowTheCamera) {
    // The separation is the full distance between the two points, so each lies half of it, 30.48,
    // from the camera.
    UpdateMicPlacement(Position(0, 5, 0), Orientation(), 60.96f);
    EXPECT_EQ(LeftMicPosition(), Position(-30.48f, 5, 0)); // west
    EXPECT_EQ(RightMicPosition(), Position(30.48f, 5, 0));
    UpdateMicPlacement(Position(), Orientation(EAST, UP), 2.0f);
    ExpectNear(LeftMicPosition(), Position(0, 0, 1)); // facing east, the left is north
}

TEST_F(ThingGeometryTest, AThingHoldsOneSoundAtATime) {
    SoundRecorder& recorder = SoundRecorder::Default();
    TestSound bang, hum;
    Pebble* thing = At(Position(3, 0, 4));
    EXPECT_FALSE(thing->IsSoundPlaying());
    // Starting a sound first stops whatever the thing holds. It holds nothing yet, so the stop
    // goes out with an empty handle and still appears in the log.
    thing->PlaySound(bang, false, 0.5f);
    // Kept as a copy, because the thing holds another handle once the next sound starts.
    const SoundHandle first = thing->HeldSound();
    EXPECT_TRUE(thing->IsSoundPlaying());
    EXPECT_TRUE(first.IsValid());

    UpdateMicPlacement(Position(), Orientation(), 6.0f); // left (-3, 0, 0), right (3, 0, 0)
    // The replaced sound must be stopped before the new one starts, which gives the log its third
    // and fourth entries.
    thing->PlaySpacialSound(hum, true, 1.0f);
    EXPECT_FALSE(recorder.IsPlaying(first));
    EXPECT_FALSE(first.IsValid());
    EXPECT_TRUE(thing->IsSoundPlaying());

    const auto& log = recorder.Log();
    // An ASSERT, because the lines below index the log and must not run if it is shorter.
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(log[0].call, SoundRecorder::Call::STOP_AT_TICK); // the empty handle
    EXPECT_TRUE(log[0].handle.IsEmpty());
    EXPECT_EQ(log[1].call, SoundRecorder::Call::PLAY_AT_TICK);
    EXPECT_EQ(log[1].sound, &bang);
    EXPECT_EQ(log[1].loop, 0);
    EXPECT_EQ(log[1].power, 0.5f);
    EXPECT_EQ(log[2].call, SoundRecorder::Call::STOP_AT_TICK);
    EXPECT_EQ(log[2].handle, first);
    EXPECT_EQ(log[3].call, SoundRecorder::Call::PLAY_NOW);
    EXPECT_EQ(log[3].sound, &hum);
    EXPECT_EQ(log[3].loop, 1);
    // From (3, 0, 4) to the left point (-3, 0, 0) the offset is (6, 0, 4), and 36 + 16 = 52; to
    // the right point it is (0, 0, 4), so 4.
    EXPECT_FLOAT_EQ(log[3].leftDistance, std::sqrt(52.0f));
    EXPECT_FLOAT_EQ(log[3].rightDistance, 4.0f);

    // Destroying the thing stops what it plays.
    const SoundHandle second = thing->HeldSound();
    delete thing;
    EXPECT_FALSE(recorder.IsPlaying(second));
    EXPECT_EQ(recorder.Log().back().handle, second);
    // The sound tick reaches the output; a recorded sound is not stopped by it.
    Pebble* other = At(Position());
    other->PlaySound(bang, true, 1.0f);
    TheSoundOutput().Tick();
    EXPECT_EQ(recorder.Log().back().call, SoundRecorder::Call::TICK);
    EXPECT_TRUE(other->IsSoundPlaying());
}

TEST_F(ThingGeometryTest, TheRecorderChecksLikeTheSoundSystem) {
    TestSound bang;
    Pebble* thing = At(Position());
    // The two ways of playing go through different output calls, and the message names the one
    // that refused the power: PlayAtTick for the plain sound, PlayNow for the spatial one.
    EXPECT_EXIT(thing->PlaySound(bang, false, 1.5f), testing::ExitedWithCode(1),
                FATAL + "bad power factor to PlayAtTick: 1.5");
    EXPECT_EXIT(thing->PlaySpacialSound(bang, false, -0.5f), testing::ExitedWithCode(1),
                FATAL + "bad power factor to PlayNow: -0.5");
    // Called on the output directly, because a distance computed from positions would not be
    // negative. The message prints both distances although one of them is fine.
    EXPECT_EXIT(TheSoundOutput().PlayNow(bang, -1.0f, 2.0f, 0, 1.0f), testing::ExitedWithCode(1),
                FATAL + "bad distance parameter\\(s\\) to PlayNow: -1 2");
}

TEST_F(ThingGeometryTest, TestSignalReachesTheStateMachine) {
    auto* beetle = new Beetle;
    // The signal is raised on the state machine itself, so a true answer below shows that
    // TestSignal of the thing reads from there.
    beetle->States()->RaiseSignal(6, StateArgs());
    EXPECT_TRUE(beetle->TestSignal(6));
    EXPECT_FALSE(beetle->TestSignal(5));
    EXPECT_EXIT(beetle->TestSignal(8), testing::ExitedWithCode(1),
                FATAL + "signal out of range in TestSignal: 8");
    const Pebble* icon = At(Position());
    // A pebble has no state machine, so even a signal number in range is fatal.
    EXPECT_EXIT(icon->TestSignal(0), testing::ExitedWithCode(1),
                FATAL + "attempt to access empty 'states' field: ");
}

} // namespace
