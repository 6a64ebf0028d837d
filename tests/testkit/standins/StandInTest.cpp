// The one stand-in: it has a handler for what it hears and for nothing else (a letter to one that
// hears none is the game's fatal error), and keeps what it hears in order, with the game clock.
#include "testkit/standins/StandIn.h"
#include "framework/objects/HandlerFlags.h"
#include "framework/objects/InitializeClassIDs.h"
#include "framework/time/FrameTiming.h"
#include "testkit/standins/EffectStandIns.h"
#include "testkit/standins/HeroStandIns.h"
#include "testkit/worlds/CollisionWorld.h"
#include "world/groups/CharacterClasses.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <string>
#include <vector>

namespace {

// Seconds per tick, about 33 ms of game clock.
constexpr float FRAME = 0.033f;

struct StandInTest : testing::Test {
    static void SetUpTestSuite() {
        static const bool registered = (InitializeClassIDs(), true);
        (void)registered;
        RegisterStandInClasses();
        RegisterHeroStandInClasses();
    }
    CollisionWorld world;
};

TEST_F(StandInTest, ItHasAHandlerForWhatItHearsAndNoOther) {
    // The flags are compared for equality, so a handler too many fails just as a missing one does.
    const struct {
        const char* name;
        Thing* made;
        std::uint32_t flags;
    } cases[] = {
        {"a villain hearing bumps", NewStandInVillain("v", Position(), 2.0f), BUMP_HANDLER_FLAG},
        {"a villain hearing letters",
         NewHeroTarget<TargetVillain>(TARGET_VILLAIN_CLASS_ID, Position(), 0.0f),
         MAIL_HANDLER_FLAG},
        {"Davur hearing both", NewStandInDavur("d", Position(), 2.0f),
         BUMP_HANDLER_FLAG | MAIL_HANDLER_FLAG},
        {"a dome hearing nothing", NewStandInDome(Position(), 5.0f), 0u},
        {"the Director", NewDirectorStandIn(), MAIL_HANDLER_FLAG},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.made->HandlerFlags(), c.flags) << c.name;
}

TEST_F(StandInTest, ALetterToOneThatHearsNoLettersIsFatal) {
    // This villain has only a bump handler, as the test above shows, so any letter will do; the
    // sender may be null.
    StandInVillain* villain = NewStandInVillain("v", Position(), 2.0f);
    EXPECT_EXIT(villain->SendMail(nullptr, 3, StateArgs(), 0.0f), testing::ExitedWithCode(1),
                "Fatal error in Tolvek Bugs: mail sent to character with no Mail handler");
}

TEST_F(StandInTest, ItKeepsItsLettersAndContactsInOrderWithTheClockTheyCameAt) {
    StandInDavur* davur = NewStandInDavur("Davur", Position(), 2.0f);
    auto* sender = NewHeroTarget<TargetVillain>(TARGET_VILLAIN_CLASS_ID, Position(), 0.0f);
    std::vector<std::string> told;
    // Called for each letter as it is kept. The strings gathered here are compared with the stored
    // letters at the end, for both order and clock.
    davur->tell = [&](const StandInLetter& l) {
        told.push_back(std::to_string(l.code) + " at " + std::to_string(l.atMs));
    };
    StateArgs payload;
    payload.classId = TARGET_VILLAIN_CLASS_ID;
    // The payload's value is an integer field, so the float travels as its bits, and Value() turns
    // them back into 2.5.
    payload.value = std::bit_cast<std::int32_t>(2.5f);
    davur->SendMail(sender, 13, payload, 0.0f);
    // The delay is in seconds: 0.1 makes this letter due 100 ms after it is sent.
    davur->SendMail(nullptr, 14, StateArgs(), 0.1f);
    BumpInfo bump;
    bump.kind = 1;
    bump.contactPoint = Position(1.0f, 2.0f, 3.0f);
    bump.normal = UP;
    bump.impulse = 4.0f;
    bump.otherClass = STAND_IN_HERO_CLASS_ID;
    davur->QueueBump(bump);
    std::vector<int> clocks;
    for (int i = 0; i < 6; ++i) {
        // Noted before the tick, so each entry is the clock at which that tick's letters and
        // contacts are read. Six ticks of 33 ms carry the clock past 100, so the search below
        // finds an entry for both letters.
        clocks.push_back(gameClock.Milliseconds());
        CollisionWorld::Tick(FRAME);
    }

    // An ASSERT, because the letters are indexed below.
    ASSERT_EQ(davur->letters.size(), 2u);
    EXPECT_EQ(davur->Codes(), (std::vector<std::int32_t>{13, 14}));
    EXPECT_EQ(davur->Count(13), 1);
    EXPECT_EQ(davur->Count(15), 0);
    const StandInLetter& first = davur->letters[0];
    EXPECT_EQ(first.senderClass, TARGET_VILLAIN_CLASS_ID);
    EXPECT_EQ(first.payloadClass, TARGET_VILLAIN_CLASS_ID);
    EXPECT_EQ(first.Value(), 2.5f);
    // A letter is read in the first tick after it is due.
    const auto firstTickAfter = [&](int ms) {
        // The comparison is strict. With clocks of 0, 33, 66, 99 and 132, a letter due at 0 is
        // read at 33 and one due at 100 is read at 132.
        return *std::find_if(clocks.begin(), clocks.end(), [&](int clock) { return clock > ms; });
    };
    EXPECT_EQ(first.atMs, firstTickAfter(0));
    const StandInLetter& second = davur->letters[1];
    EXPECT_EQ(second.atMs, firstTickAfter(100));
    EXPECT_EQ(told, (std::vector<std::string>{"13 at " + std::to_string(first.atMs),
                                              "14 at " + std::to_string(second.atMs)}));

    ASSERT_EQ(davur->notices.size(), 1u);
    const StandInNotice& n = davur->notices[0];
    EXPECT_EQ(n.kind, 1);
    EXPECT_EQ(n.point.y, 2.0f);
    EXPECT_EQ(n.normal.y, UP.y);
    EXPECT_EQ(n.impulse, 4.0f);
    EXPECT_EQ(n.otherClass, STAND_IN_HERO_CLASS_ID);
    EXPECT_EQ(n.atMs, clocks[0]) << "a contact is told in the next state pass";
}

} // namespace
