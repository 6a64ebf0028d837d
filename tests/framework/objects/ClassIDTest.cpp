/*
 * Tests how classes get their identifiers and how sets of identifiers are stored as bits.
 * Registering a ClassID gives it a level and the next index of that level; ClassBits then maps the
 * pair to one bit in an array of 32-bit words. Because the registry lasts as long as the process,
 * the tests that need registered classes share one fixture, and the test that fills up whole
 * levels does so in child processes. The other set tests build identifiers directly from a level
 * and an index, which needs no registration.
 */
#include "framework/objects/ClassID.h"
#include "framework/objects/ClassBits.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

namespace {

const std::string FATAL = "^Fatal error in Tolvek Bugs: ";

std::string Printed(const ClassID& id) {
    std::ostringstream out;
    out << id;
    return out.str();
}

// The registry is process-wide: each level used here is registered by this fixture only.
struct Registered {
    ClassID door, spider, robot, food, tin;
    Registered() {
        // The order matters within a level: the tests expect Spider to come directly after Door,
        // and Food directly after Robot.
        door.Register("Door", ITEM);
        spider.Register("Spider", ITEM);
        robot.Register("Robot", META);
        food.Register("Food", META);
        tin.Register("Tin", ICON);
    }
};
const Registered& Classes() {
    // Built on the first call and kept, so the five names are registered once per process however
    // many tests ask for them.
    static const Registered registered;
    return registered;
}

TEST(ClassIDTest, RegistrationHandsOutIndicesInOrderAndPrints) {
    const Registered& c = Classes();
    EXPECT_EQ(c.door.Level(), ITEM);
    EXPECT_EQ(c.spider.Index(), c.door.Index() + 1);
    EXPECT_EQ(c.food.Index(), c.robot.Index() + 1);
    EXPECT_STREQ(c.spider.Name(), "Spider");
    EXPECT_EQ(Printed(c.tin), "<ICON:Tin " + std::to_string(c.tin.Index()) + ">");
    // A default ClassID has level THING and index -1, the mark of an identifier that was not
    // registered.
    EXPECT_EQ(Printed(ClassID()), "<THING:unknown -1>");
    EXPECT_STREQ(ClassID().Name(), "unknown");
    EXPECT_EQ(ClassID(), ClassID(THING, -1));
    EXPECT_NE(c.door, c.spider);
    EXPECT_NE(ClassID(META, 2), ClassID(ITEM, 2));
}

TEST(ClassIDDeathTest, ALevelHoldsItsLimitAndNoMore) {
    struct Case {
        ClassLevel level;
        const char* name;
    } cases[] = {{BASE, "BASE"}, {THING, "THING"}, {MULTI, "MULTI"}};
    // The registrations happen in the child process, so the levels filled here stay unfilled in
    // the parent.
    for (const Case& c : cases) {
        EXPECT_EXIT(
            {
                for (int i = 0; i < ClassLevelLimit(c.level); ++i)
                    ClassID().Register("k", c.level);
                std::fputs("limit reached\n", stderr);
                ClassID().Register("one too many", c.level);
            },
            testing::ExitedWithCode(1),
            "^limit reached\n" + FATAL + "too many " + c.name + " classes were defined\n$");
    }
}

// META takes word 0 and ITEM the words from 1 on. ITEM index 37 is in word 1 + 37 / 32 = 2 at bit
// 37 % 32 = 5; ITEM index 127 is the last bit of word 4.
TEST(ClassBitsTest, IdentifiersLandInTheirWordAndBit) {
    struct Case {
        ClassID id;
        int word;
        std::uint32_t bit;
    } cases[] = {{ClassID(ITEM, 37), 2, 1u << 5},   {ClassID(META, 31), 0, 1u << 31},
                 {ClassID(ITEM, 127), 4, 1u << 31}, {ClassID(META, 0), 0, 1u},
                 {ClassID(ITEM, 0), 1, 1u},         {ClassID(ITEM, 32), 2, 1u}};
    for (const Case& c : cases) {
        ClassBits bits(c.id);
        // Checking the other words for zero catches a bit set twice or in the wrong place, which
        // Contains alone would not show.
        for (int w = 0; w < ClassBits::WORDS; ++w)
            EXPECT_EQ(bits.Word(w), w == c.word ? c.bit : 0u) << c.id << " word " << w;
        EXPECT_TRUE(bits.Contains(c.id));
    }
}

TEST(ClassBitsTest, SetOperations) {
    const ClassID a(META, 3), b(ITEM, 40), c(ITEM, 100);
    ClassBits ab(a);
    ab.Add(b);
    ClassBits bc(b);
    bc.Add(c);
    EXPECT_TRUE(ClassBits().IsEmpty());
    EXPECT_FALSE(ab.IsEmpty());
    EXPECT_TRUE(ab.Intersects(bc));
    EXPECT_FALSE(ClassBits(a).Intersects(ClassBits(c)));
    const ClassBits both = ab & bc;
    EXPECT_TRUE(both.Contains(b));
    EXPECT_FALSE(both.Contains(a));
    EXPECT_FALSE(both.Contains(c));
    ClassBits all = ab;
    all |= bc;
    EXPECT_TRUE(all.Contains(a) && all.Contains(b) && all.Contains(c));
    // Remove takes a whole set: {a, b, c} without {a, b} leaves c.
    all.Remove(ab);
    EXPECT_FALSE(all.Contains(a));
    EXPECT_FALSE(all.Contains(b));
    EXPECT_TRUE(all.Contains(c));
}

// The index is judged before the level: a default identifier has a level that is not accepted
// either, yet it is reported as uninitialized. META 32 is one past the last index that fits in the
// META word.
TEST(ClassBitsDeathTest, OnlyRegisteredMetaAndItemIdentifiersGoIn) {
    const Registered& r = Classes();
    const ClassBits empty;
    struct Case {
        std::function<void()> run;
        std::string message;
    } cases[] = {
        {[] { ClassBits{ClassID(META, -1)}; },
         "uninitialized ClassID in ClassBits: <META:unknown -1>"},
        {[&] { (void)empty.Contains(ClassID()); },
         "uninitialized ClassID in ClassBits: <THING:unknown -1>"},
        {[&] {
             ClassBits bits;
             bits.Add(r.tin);
         },
         "illegal ClassID in ClassBits: <ICON:Tin " + std::to_string(r.tin.Index()) + ">"},
        {[] { ClassBits{ClassID(BASE, 2)}; }, "illegal ClassID in ClassBits: <BASE:unknown 2>"},
        {[] { ClassBits{ClassID(META, 32)}; }, "illegal ClassID in ClassBits: <META:unknown 32>"},
    };
    for (const Case& c : cases)
        EXPECT_EXIT(c.run(), testing::ExitedWithCode(1), FATAL + c.message + "\n$");
}

} // namespace
