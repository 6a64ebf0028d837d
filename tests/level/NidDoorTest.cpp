// The nid's door: its motive by the rooms, deliveries and their lines, letters and counters, the
// hallway's takes, the closing leaf, the living room's grubs, and the zones with the real door,
// grubs and dad zone, against a Director that keeps its letters.
#include "../effects/WeaponTest.h"

#include "characters/Nid.h"
#include "data/collision/SphereProxy.h"
#include "framework/objects/HandlerFlags.h"
#include "framework/random/BooleanEngine.h"
#include "framework/random/IntegerEngine.h"
#include "framework/states/BumpInfo.h"
#include "framework/states/Intent.h"
#include "framework/states/Motive.h"
#include "level/NidDoor.h"
#include "level/Zones.h"
#include "platform/clock/Clock.h"
#include "render/models/FrameModel.h"
#include "robobugs/TransportGrub.h"
#include "testkit/worlds/NidDoorWorld.h"

#include <cmath>
#include <functional>

namespace {

const Position DOOR_AT(0.0f, 15.0f, 80.0f);
const Position FAR_AWAY(-300.0f, 100.0f, -300.0f);

class NidDoorTest : public WeaponTest {
protected:
    void OpenDoorWorld(bool withDirector = true) {
        Open();
        RegisterNidDoorWorldClasses();
        director = withDirector ? NewDirectorStandIn() : nullptr;
        world->ClearSounds();
    }
    NidDoor* MakeDoor(std::int32_t inRoom, bool roomMotive = true, std::int32_t toRoom = 0) {
        door = new NidDoor(DOOR_AT, Orientation(SOUTH), roomMotive, inRoom, toRoom, false);
        world->Tick();
        return door;
    }
    void Mail(std::int32_t code, const StateArgs& payload = StateArgs()) {
        door->SendMail(nullptr, code, payload, 0.0f);
    }
    // The ticks that deliver a letter sent now (due after the next frame's clock).
    void Deliver() {
        world->Tick();
        world->Tick();
    }
    std::int32_t Intent() const { return door->States()->GetIntent().type; }
    std::int32_t Motive() const { return door->States()->GetMotive().type; }
    std::int32_t Action() const { return door->States()->GetAction().type; }
    // The Director's letters of that code since the last clear, with their times.
    std::vector<StandInLetter> Told(std::int32_t code) const {
        std::vector<StandInLetter> told;
        for (const auto& l : director->letters)
            if (l.code == code) told.push_back(l);
        return told;
    }
    std::string LastLine() const {
        const auto& sounds = world->Sounds();
        return sounds.empty() ? "" : EffectWorld::NameOf(sounds.back().sound);
    }
    static int CountOf(const std::string& visuals, std::size_t from, std::size_t n) {
        return static_cast<int>(std::count(visuals.begin() + static_cast<long>(from),
                                           visuals.begin() + static_cast<long>(from + n), '1'));
    }
    // Counters shown: ear wax, matches, cheese.
    std::array<int, 3> Counters() const {
        const std::string v = DoorVisuals(*door);
        return {CountOf(v, 12, 10), CountOf(v, 23, 5), CountOf(v, 29, 7)};
    }
    // The living room door's own grubs go, and no new ones come: the test brings its own.
    void WithoutTheDoorsGrubs() {
        director->SetSignal(true);
        std::vector<Thing*> grubs;
        for (auto* g = TransportGrub::Instances().HeadInScene(); g;
             g = TransportGrub::InstanceList::Next(g))
            grubs.push_back(TransportGrub::Of(g));
        for (Thing* g : grubs)
            delete g;
    }
    TransportGrub* LoadedGrub(const Position& at = FAR_AWAY) {
        auto* grub = new TransportGrub(at, Orientation(NORTH));
        grub->States()->RaiseSignal(0, StateArgs());
        return grub;
    }

    DirectorStandIn* director = nullptr;
    NidDoor* door = nullptr;
};

// The motive of each door record and the first intent it gives; the hallway's door starts full.
TEST_F(NidDoorTest, TheRoomsChooseTheMotiveAndItsFirstIntent) {
    struct Case {
        bool roomMotive;
        std::int32_t inRoom, toRoom;
        std::int32_t motive, intent;
        int matches;
    } cases[] = {
        {false, 0, 0, 0, NidDoor::IDLE, 0},        {false, 5, 0, 0, NidDoor::IDLE, 0},
        {true, 0, 0, 7, NidDoor::IDLE, 0},         {true, 1, 2, 1, NidDoor::PASSAGE, 0},
        {true, 1, 7, 6, NidDoor::PASSAGE, 0},      {true, 2, 0, 8, NidDoor::TAKE_MATCHES, 0},
        {true, 3, 0, 9, NidDoor::TAKE_EARWAX, 0},  {true, 4, 0, 10, NidDoor::IDLE, 0},
        {true, 5, 0, 11, NidDoor::TAKE_CHEESE, 0}, {true, 6, 0, 12, NidDoor::GIVE_MATCHES, 5},
        {true, 7, 0, 0, NidDoor::IDLE, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.roomMotive << " in " << c.inRoom << " to " << c.toRoom);
        EXPECT_EQ(NidDoor::MotiveFor(c.roomMotive, c.inRoom, c.toRoom), c.motive);
        OpenDoorWorld();
        MakeDoor(c.inRoom, c.roomMotive, c.toRoom);
        EXPECT_EQ(Motive(), c.motive);
        EXPECT_EQ(Intent(), c.intent);
        EXPECT_EQ(door->Matches(), c.matches);
        EXPECT_EQ(Counters()[1], c.matches);
        // Open from the first frame, the marker hidden as built.
        EXPECT_EQ(DoorVisuals(*door).substr(0, 11), ".1 1. ....1");
        ASSERT_TRUE(door->GetZone().IsValid());
        EXPECT_EQ(door->GetZone()->GetPosition(), DOOR_AT);
        EXPECT_FALSE(door->guard.IsValid());
    }
}

TEST_F(NidDoorTest, FatalChecks) {
    struct Case {
        const char* what;
        std::function<void()> run;
        const char* message;
    } cases[] = {
        {"a room past the attic", [] { NidDoor::MotiveFor(true, 8, 0); },
         "bad game scene for inRoom in niddoor constructor"},
        {"a negative room", [] { NidDoor::MotiveFor(true, -1, 0); },
         "bad game scene for inRoom in niddoor constructor"},
        {"pipes to the pipes", [] { NidDoor::MotiveFor(true, 1, 1); },
         "bad game scene for toRoom in niddoor constructor"},
        {"pipes past the attic", [] { NidDoor::MotiveFor(true, 1, 8); },
         "bad game scene for toRoom in niddoor constructor"},
        {"a match without a Director",
         [this] {
             OpenDoorWorld(false);
             MakeDoor(2);
             Mail(2);
             Deliver();
         },
         "director is not valid in niddoor global mail handler"},
        {"the hero in the zone without a Director, the door not open",
         [this] {
             OpenDoorWorld(false);
             MakeDoor(2);
             NewHeroStandIn("hero", FAR_AWAY);
             Mail(5);
             Deliver();
         },
         "director is not valid in niddoor global mail handler"},
        {"ear wax without a Director",
         [this] {
             OpenDoorWorld(false);
             MakeDoor(3);
             Mail(7, StateArgs(Smart<Thing>(LoadedGrub())));
             Deliver();
         },
         "No director found by NidDoor for Scene."},
        {"the cheats' ear wax without a Director",
         [this] {
             OpenDoorWorld(false);
             MakeDoor(0);
             Mail(13);
             Deliver();
         },
         "director not valid in niddoor global mail handler"},
        {"a grub letter naming another thing",
         [this] {
             OpenDoorWorld();
             MakeDoor(3);
             Mail(7, StateArgs(Smart<Thing>(NewHeroStandIn("hero", FAR_AWAY))));
             Deliver();
         },
         "Attempt to convert from, to: "},
        {"the zone touched after its door went",
         [this] {
             OpenDoorWorld();
             MakeDoor(0);
             NidDoorZone zone(DOOR_AT, Smart<Thing>(door));
             delete door;
             BumpInfo bump;
             bump.otherClass = TOLVEK_CLASS_ID;
             zone.States()->SetHandlerContext(BUMP_HANDLER_FLAG);
             zone.BumpHandler(*zone.States(), bump);
         },
         "niddoor not valid when using niddoor zone"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EXIT(c.run(), testing::ExitedWithCode(1), FATAL + c.message);
    }
}

// Matches 1 to 6 in the workshop: the line, the Director's letter 11 and its delay, the count.
// The sixth, while the fifth's line still plays, is counted and told at once, without a line.
TEST_F(NidDoorTest, MatchesOneToSix) {
    OpenDoorWorld();
    MakeDoor(2);
    const float comp = NidDoor::Line("plv_comp09").GetDuration();
    struct Case {
        const char* line; // "" for none
        float delay;
        int shown;
    } cases[] = {{"plv_match01", 0, 1}, {"plv_match02", 0, 2},   {"plv_match03", 0, 3},
                 {"plv_match04", 0, 4}, {"plv_comp09", comp, 5}, {"", 0, 5}};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i + 1);
        world->ClearSounds();
        director->letters.clear();
        const int sent = EffectWorld::Now();
        Mail(2);
        Deliver();
        EXPECT_EQ(LastLine(), cases[i].line);
        EXPECT_EQ(door->Matches(), i + 1);
        EXPECT_EQ(Counters()[1], cases[i].shown);
        TickFor(cases[i].delay + 0.1f);
        const auto told = Told(11);
        ASSERT_EQ(told.size(), 1u);
        EXPECT_GE(told[0].atMs - sent, static_cast<int>(cases[i].delay * 1000.0f));
        EXPECT_LE(told[0].atMs - sent, static_cast<int>(cases[i].delay * 1000.0f) + 60);
    }
    // Not in intent 1 any more: a match is refused.
    Mail(1);
    Deliver();
    Mail(2);
    Deliver();
    EXPECT_EQ(door->Matches(), 6);
}

// Cheese 1 to 8 in the kitchen: the line says how many are still missing; the seventh's letter
// waits for its line; the eighth shows the box and is told at once.
TEST_F(NidDoorTest, CheeseOneToEight) {
    OpenDoorWorld();
    MakeDoor(5);
    const float last = NidDoor::Line("plv_cheese7").GetDuration();
    const char* lines[] = {"plv_cheese6", "plv_cheese5", "plv_cheese4", "plv_cheese3",
                           "plv_cheese2", "plv_cheese1", "plv_cheese7", ""};
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i + 1);
        world->ClearSounds();
        director->letters.clear();
        const int sent = EffectWorld::Now();
        testing::internal::CaptureStderr();
        Mail(3);
        Deliver();
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(said, i == 7 ? "Message from Tolvek Bugs: We do not have enough sound assets "
                                 "for dozovo to receive more than  7  cheeses.\n"
                               : "");
        EXPECT_EQ(LastLine(), lines[i]);
        EXPECT_EQ(door->Cheese(), i + 1);
        EXPECT_EQ(Counters()[2], std::min(i + 1, 7));
        const float delay = i == 6 ? last : 0.0f;
        TickFor(delay + 0.1f);
        const auto told = Told(12);
        ASSERT_EQ(told.size(), 1u);
        EXPECT_GE(told[0].atMs - sent, static_cast<int>(delay * 1000.0f));
        EXPECT_LE(told[0].atMs - sent, static_cast<int>(delay * 1000.0f) + 60);
    }
}

// Ear wax 1 to 12, brought by loaded grubs: each grub is taken; the tenth's letter waits for
// its line; the eleventh and twelfth, which the tenth's batch of four brings, are taken and told
// without a word and without a box.
TEST_F(NidDoorTest, EarwaxOneToTwelve) {
    OpenDoorWorld();
    MakeDoor(3);
    WithoutTheDoorsGrubs();
    const float last = NidDoor::Line("plv_earwax10").GetDuration();
    const char* lines[] = {"plv_earwax9",
                           "plv_earwax8",
                           "plv_earwax7",
                           "plv_earwax6",
                           "plv_earwax5",
                           "plv_earwax4",
                           "plv_earwax3",
                           "plv_earwax2",
                           "plv_earwax1",
                           "plv_earwax10",
                           "",
                           ""};
    for (int i = 0; i < 12; ++i) {
        SCOPED_TRACE(i + 1);
        world->ClearSounds();
        director->letters.clear();
        TransportGrub* grub = LoadedGrub();
        const Smart<Thing> handle(grub);
        const int sent = EffectWorld::Now();
        testing::internal::CaptureStderr();
        Mail(7, StateArgs(handle));
        Deliver();
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(said, "");
        EXPECT_FALSE(handle.IsValid());
        EXPECT_EQ(LastLine(), lines[i]);
        EXPECT_EQ(door->Earwax(), i + 1);
        EXPECT_EQ(Counters()[0], std::min(i + 1, 10));
        const float delay = i == 9 ? last : 0.0f;
        TickFor(delay + 0.1f);
        const auto told = Told(9);
        ASSERT_EQ(told.size(), 1u);
        EXPECT_GE(told[0].atMs - sent, static_cast<int>(delay * 1000.0f));
        EXPECT_LE(told[0].atMs - sent, static_cast<int>(delay * 1000.0f) + 60);
    }
}

// A grub without wax is left alone; one with wax while the door takes none is taken uncounted.
TEST_F(NidDoorTest, GrubsTheDoorDoesNotCount) {
    OpenDoorWorld();
    MakeDoor(3);
    WithoutTheDoorsGrubs();
    auto* empty = new TransportGrub(FAR_AWAY, Orientation(NORTH));
    const Smart<Thing> emptyHandle(empty);
    Mail(7, StateArgs(emptyHandle));
    Deliver();
    EXPECT_TRUE(emptyHandle.IsValid());
    EXPECT_EQ(door->Earwax(), 0);
    Mail(1); // the goal reached: a passage
    Deliver();
    const Smart<Thing> loaded(LoadedGrub());
    Mail(7, StateArgs(loaded));
    Deliver();
    EXPECT_FALSE(loaded.IsValid());
    EXPECT_EQ(door->Earwax(), 0);
    EXPECT_TRUE(Told(9).empty());
}

// The hallway door hands out its five matches; the fifth take empties it, tells the Director
// once and ends the giving. Two takes in one tick after the last (the door still read as
// giving) leave the count at 0, not 65535 shown as five again.
TEST_F(NidDoorTest, TheHallwaysFiveTakes) {
    OpenDoorWorld();
    MakeDoor(6);
    for (int take = 1; take <= 5; ++take) {
        Mail(4);
        Deliver();
        EXPECT_EQ(door->Matches(), 5 - take);
        EXPECT_EQ(Counters()[1], 5 - take);
    }
    TickFor(0.1f);
    EXPECT_EQ(Told(13).size(), 1u);
    EXPECT_EQ(Intent(), NidDoor::IDLE);
    Mail(4);
    Deliver();
    EXPECT_EQ(door->Matches(), 0);

    OpenDoorWorld();
    MakeDoor(6);
    for (int take = 1; take <= 4; ++take) {
        Mail(4);
        Deliver();
    }
    Mail(4);
    Mail(4); // the same dispatch: the door's intent is still the giving one
    Deliver();
    EXPECT_EQ(door->Matches(), 0);
    EXPECT_EQ(Counters()[1], 0);
    TickFor(0.1f);
    EXPECT_EQ(Told(13).size(), 1u);
}

// The hero in an open passage's zone: the leaf closes through 7, 6, 5 and 4, one frame each
// 0.2 s, and shows closed 0.8 s after; the Director hears letter 10 once. A closed door, a door
// that is no passage, and the garage's door before its goal stay as they are.
TEST_F(NidDoorTest, TheLeafClosesBehindTheHero) {
    OpenDoorWorld();
    MakeDoor(1, true, 3);
    NewHeroStandIn("hero", FAR_AWAY);
    world->Tick();
    Mail(5);
    // The looks (2 open, 3 closed) and the leaf's frames 4 to 8 as they change, by game time
    // since the first change.
    std::vector<std::pair<int, std::string>> seen;
    std::string last = DoorVisuals(*door);
    for (int i = 0; i < 200; ++i) {
        world->Tick();
        const std::string now = DoorVisuals(*door);
        if (now != last) seen.push_back({EffectWorld::Now(), now.substr(3, 8)});
        last = now;
    }
    ASSERT_EQ(seen.size(), 5u);
    const char* frames[] = {".1 ...1.", ".1 ..1..", ".1 .1...", ".1 1....", ".1 ....."};
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(seen[i].second, frames[i]) << i;
        EXPECT_NEAR(seen[i].first - seen[0].first, 200 * static_cast<int>(i), 20) << i;
    }
    TickFor(0.1f);
    EXPECT_EQ(Told(10).size(), 1u);
    EXPECT_EQ(Action(), NidDoor::CLOSED);
    Mail(5); // closed for good: nothing more
    TickFor(1.5f);
    EXPECT_EQ(Told(10).size(), 1u);
    EXPECT_EQ(DoorVisuals(*door).substr(3, 8), ".1 .....");

    for (const std::int32_t room : {2, 0}) { // takes matches; the garage before its goal
        OpenDoorWorld();
        MakeDoor(room);
        NewHeroStandIn("hero", FAR_AWAY);
        Mail(5);
        TickFor(1.5f);
        EXPECT_TRUE(Told(10).empty()) << room;
        EXPECT_EQ(DoorVisuals(*door).substr(3, 8), "1. ....1") << room;
    }
}

// The garage's door idles until the goal (letter 0), then is a passage with its marker shown;
// letter 0 in any other intent changes nothing.
TEST_F(NidDoorTest, TheGaragesGoalOpensThePassage) {
    OpenDoorWorld();
    MakeDoor(0);
    EXPECT_EQ(Intent(), NidDoor::IDLE);
    Mail(0);
    Deliver();
    EXPECT_EQ(Intent(), NidDoor::GARAGE_PASSAGE);
    TickFor(1.2f);
    EXPECT_EQ(Intent(), NidDoor::GARAGE_PASSAGE);
    EXPECT_EQ(DoorVisuals(*door)[0], '1');
    OpenDoorWorld();
    MakeDoor(2);
    Mail(0);
    Deliver();
    EXPECT_EQ(Intent(), NidDoor::TAKE_MATCHES);
}

// The living room's door makes four grubs; when the last is gone it makes four more 0.3 s
// after a death (0.4 s after a take) while the goal is open, and none once it is reached.
TEST_F(NidDoorTest, GrubsRegrowOnlyWhileTheGoalIsOpen) {
    for (const bool reached : {false, true}) {
        SCOPED_TRACE(reached ? "goal reached" : "goal open");
        OpenDoorWorld();
        MakeDoor(3);
        EXPECT_EQ(TransportGrub::Instances().CountInScene(), 4);
        EXPECT_EQ(LastLine(), "plv_lrmission01");
        director->SetSignal(reached);
        std::vector<Thing*> grubs;
        for (auto* g = TransportGrub::Instances().HeadInScene(); g;
             g = TransportGrub::InstanceList::Next(g))
            grubs.push_back(TransportGrub::Of(g));
        for (Thing* g : grubs)
            delete g;
        Mail(9);
        world->Tick();
        world->Tick();
        const int died = EffectWorld::Now();
        while (TransportGrub::Instances().CountInScene() == 0 && EffectWorld::Now() - died < 1000)
            world->Tick();
        EXPECT_EQ(TransportGrub::Instances().CountInScene(), reached ? 0 : 4);
        if (!reached) EXPECT_NEAR(EffectWorld::Now() - died, 300, 40);
    }
}

// Each new grub stands 10 further along the door's forward axis, off to the side by a, then up by
// b, each a sign drawn first and then a size of 1 to 3; the grub itself draws its launch speed
// once built. Replayed from the same seed, the draws must give the places the grubs stand at
// (moved by at most a frame's flight).
TEST_F(NidDoorTest, NewGrubsStandWhereTheSignsThenTheSizesDrawnPutThem) {
    for (const unsigned seed : {1u, 2u, 3u, 4u}) {
        SCOPED_TRACE(seed);
        OpenDoorWorld();
        MakeDoor(3);
        std::vector<Thing*> grubs;
        for (auto* g = TransportGrub::Instances().HeadInScene(); g;
             g = TransportGrub::InstanceList::Next(g))
            grubs.push_back(TransportGrub::Of(g));
        for (Thing* g : grubs)
            delete g;

        platform::Srand(seed);
        std::vector<Position> expected;
        BooleanEngine side(0.0f, 0);
        IntegerEngine step(1, 3, 0.0f, 0);
        IntegerEngine launch(10, 30, 0.0f, 0);
        for (int i = 0; i < 4; ++i) {
            const int signA = side.Value() ? 1 : -1;
            const float a = static_cast<float>(signA * step.Value());
            const int signB = side.Value() ? 1 : -1;
            const float b = static_cast<float>(signB * step.Value());
            launch.Value();
            expected.push_back(door->RelativePosition(10.0f * static_cast<float>(i), b, a));
        }
        platform::Srand(seed);
        Mail(8);
        Deliver();
        std::vector<Position> made;
        for (auto* g = TransportGrub::Instances().HeadInScene(); g;
             g = TransportGrub::InstanceList::Next(g))
            made.push_back(TransportGrub::Of(g)->GetPosition());
        ASSERT_EQ(made.size(), 4u);
        std::sort(made.begin(), made.end(), [&](const Position& p, const Position& q) {
            return (p - DOOR_AT).Length() < (q - DOOR_AT).Length();
        });
        for (std::size_t i = 0; i < made.size(); ++i)
            EXPECT_LT((made[i] - expected[i]).Length(), 0.5f)
                << i << ": (" << made[i].x << ", " << made[i].y << ", " << made[i].z << ") for ("
                << expected[i].x << ", " << expected[i].y << ", " << expected[i].z << ")";
    }
}

// The door's signal 0 in the living room: raised while every grub carries wax, lowered when one
// does not; the grubs read it.
TEST_F(NidDoorTest, SignalZeroFollowsTheGrubsLoads) {
    OpenDoorWorld();
    MakeDoor(3);
    TickFor(1.1f);
    EXPECT_FALSE(door->TestSignal(0));
    // Far from the door's zone, which would take them once loaded.
    float x = 0.0f;
    for (auto* g = TransportGrub::Instances().HeadInScene(); g;
         g = TransportGrub::InstanceList::Next(g)) {
        TransportGrub* grub = TransportGrub::Of(g);
        grub->Place(FAR_AWAY + Vector(x += 20.0f, 0.0f, 0.0f), Orientation(NORTH));
        grub->States()->RaiseSignal(0, StateArgs());
    }
    TickFor(1.1f);
    EXPECT_TRUE(door->TestSignal(0));
    LoadedGrub()->States()->LowerSignal(0);
    TickFor(1.1f);
    EXPECT_FALSE(door->TestSignal(0));
}

// End to end: the real door's zone tells the door of a loaded grub that flies into it (the
// grub taken and counted) and of the hero (the open passage closes).
TEST_F(NidDoorTest, TheZoneTellsTheDoorEndToEnd) {
    OpenDoorWorld();
    MakeDoor(3);
    WithoutTheDoorsGrubs();
    TransportGrub* grub = LoadedGrub(DOOR_AT + Vector(0.0f, 0.0f, -30.0f));
    grub->SetVelocity(Vector(0.0f, 0.0f, 20.0f), NULLVECTOR);
    const Smart<Thing> handle(grub);
    // Until the door's next look finds every grub loaded the grub makes for the living room's
    // wait spot, wherever that lies; then it turns back to the door: 30 s covers the room.
    for (int i = 0; i < 1800 && handle.IsValid(); ++i)
        world->Tick();
    EXPECT_FALSE(handle.IsValid());
    EXPECT_EQ(door->Earwax(), 1);

    OpenDoorWorld();
    MakeDoor(1, true, 4);
    auto* hero = NewHeroStandIn("hero", DOOR_AT + Vector(0.0f, 0.0f, -40.0f));
    hero->SetVelocity(Vector(0.0f, 0.0f, 30.0f), NULLVECTOR);
    TickFor(3.0f);
    EXPECT_EQ(Told(10).size(), 1u);
    EXPECT_EQ(Action(), NidDoor::CLOSED);
}

// The first grub makes the scene's one real dad zone, which loads the grubs that touch it.
TEST_F(NidDoorTest, TheDadZoneLoadsTheGrubs) {
    OpenDoorWorld();
    MakeDoor(0); // a loaded grub looks for the door
    const Position spot = transportGrubParameters.dadZoneSpot;
    auto* grub = new TransportGrub(spot + Vector(-5.0f, 0.0f, 0.0f), Orientation(EAST));
    new TransportGrub(FAR_AWAY, Orientation(NORTH));
    ASSERT_EQ(TransportGrubDadZoneMember::Instances().CountInScene(), 1);
    EXPECT_NE(dynamic_cast<TransportGrubDadZone*>(TransportGrubDadZoneMember::Of(
                  TransportGrubDadZoneMember::Instances().HeadInScene())),
              nullptr);
    for (int i = 0; i < 100 && !grub->Loaded(); ++i)
        world->Tick();
    EXPECT_TRUE(grub->Loaded());
}

// The cheats: 11 hands in a match through letter 2; 12 takes a trapped cheese (the trap told
// in any case, the cheese counted only by a cheese door); 13 counts ear wax without a line.
TEST_F(NidDoorTest, TheCheatsLetters) {
    OpenDoorWorld();
    MakeDoor(2);
    Mail(11);
    TickFor(0.1f);
    EXPECT_EQ(door->Matches(), 1);
    Mail(13);
    TickFor(0.1f);
    EXPECT_EQ(door->Earwax(), 1);
    EXPECT_EQ(Told(9).size(), 1u);

    for (const std::int32_t room : {5, 2}) {
        OpenDoorWorld();
        MakeDoor(room);
        auto* empty = NewTrapLog(FAR_AWAY, false);
        Mail(12); // no trap holds cheese: nothing
        TickFor(0.1f);
        EXPECT_EQ(door->Cheese(), 0);
        EXPECT_TRUE(empty->letters.empty());
        auto* trap = NewTrapLog(FAR_AWAY, true);
        Mail(12);
        TickFor(0.1f);
        EXPECT_EQ(door->Cheese(), room == 5 ? 1 : 0) << room;
        EXPECT_EQ(trap->Codes(), std::vector<std::int32_t>{1}) << room;
        EXPECT_TRUE(empty->letters.empty());
    }
}

} // namespace

namespace {

// Each notice by itself: a grub gives letter 7 with the grub, the hero letter 5, another good
// bug (a stand-in, and Nid himself) nothing, whatever the door is doing.
TEST_F(NidDoorTest, TheZoneTellsOfGrubsAndTheHeroOnly) {
    OpenDoorWorld();
    MakeDoor(0);
    struct DoorLog : public NidDoorMember {
        explicit DoorLog(const Position& where) {
            static SphereProxy body(4, 2.0f);
            UseBaseModelAndProxy(TheFrameModel(), body);
            Place(where, Orientation(NORTH));
            States()->NewMotive(MotiveState(0, 0.0f));
            SetItemClass(NID_DOOR_CLASS_ID, HandlerFlagsOf<DoorLog>());
            EndConstruction();
        }
        void MailHandler(CharacterStates&, const MailInfo& letter) override {
            letters.push_back({letter.code, letter.payload.thing.IsValid()
                                                ? letter.payload.thing.Get()->ItemClass()
                                                : ClassID()});
        }
        std::vector<std::pair<std::int32_t, ClassID>> letters;
    };
    auto* log = new DoorLog(FAR_AWAY);
    NidDoorZone zone(FAR_AWAY, Smart<Thing>(log));
    Thing* grub = new TransportGrub(FAR_AWAY, Orientation(NORTH));
    Thing* hero = NewHeroStandIn("hero", FAR_AWAY);
    Thing* goodBug = NewGoodBugStandIn("good bug", FAR_AWAY);
    RegisterNidClass();
    LoadNidParameters();
    Thing* nid = new Nid(FAR_AWAY, Orientation(NORTH));
    for (Thing* other : {grub, hero, goodBug, nid, grub}) {
        BumpInfo bump;
        bump.otherClass = other->ItemClass();
        bump.other = Smart<Thing>(other);
        zone.States()->SetHandlerContext(BUMP_HANDLER_FLAG);
        zone.BumpHandler(*zone.States(), bump);
        zone.States()->SetHandlerContext(0);
    }
    Deliver();
    const std::vector<std::pair<std::int32_t, ClassID>> expected = {
        {7, TRANSPORT_GRUB_CLASS_ID}, {5, ClassID()}, {7, TRANSPORT_GRUB_CLASS_ID}};
    EXPECT_EQ(log->letters, expected);
}

// A furnace's flame: the zone keeps its fire and deletes it with itself; a fire already gone is
// no fault.
TEST_F(NidDoorTest, AFlameZoneDeletesItsFire) {
    OpenDoorWorld();
    auto* flame = new FlameZone(FAR_AWAY);
    const Smart<Thing> fire = flame->GetFire();
    ASSERT_TRUE(fire.IsValid());
    EXPECT_EQ(fire->GetPosition(), FAR_AWAY);
    delete flame;
    EXPECT_FALSE(fire.IsValid());
    auto* second = new FlameZone(FAR_AWAY);
    delete second->GetFire().Get();
    delete second;
    // The door deletes its zone with itself.
    MakeDoor(0);
    const Smart<Thing> zone = door->GetZone();
    delete door;
    EXPECT_FALSE(zone.IsValid());
}

} // namespace
