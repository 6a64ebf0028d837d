#include "framework/objects/Smart.h"
#include "framework/objects/Scene.h"

#include "TestThings.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

const std::string FATAL = "^Fatal error in Tolvek Bugs: ";

struct SmartTest : testing::Test {
    void SetUp() override {
        RegisterTestClasses();
        scene = std::make_unique<Scene>();
    }
    void TearDown() override { scene.reset(); }

    std::unique_ptr<Scene> scene;
};

TEST_F(SmartTest, AHandleFollowsItsObjectUntilItIsDeleted) {
    auto* beetle = new Beetle;
    Smart<Beetle> handle(beetle);
    Smart<Thing> asThing(beetle);
    EXPECT_TRUE(handle.IsValid());
    EXPECT_EQ(handle.Get(), beetle);
    EXPECT_EQ(asThing.Get(), static_cast<Thing*>(beetle));
    EXPECT_EQ(handle->Serial(), beetle->Serial());
    EXPECT_FALSE(handle == 0);
    EXPECT_TRUE(handle != 0);

    delete beetle;
    EXPECT_FALSE(handle.IsValid());
    EXPECT_FALSE(handle == 0); // the object word is still set
    EXPECT_TRUE(Smart<Beetle>() == 0);
    EXPECT_FALSE(Smart<Beetle>().IsValid());
    EXPECT_EQ(Smart<Beetle>().Get(), nullptr);
}

// A new object at the address of a deleted one is a different object: the stale handle stays
// invalid and unequal to a handle of the new one. The storage is reused explicitly so that the
// test does not hang on the allocator's choices.
TEST_F(SmartTest, AStaleHandleStaysStaleWhenTheAddressIsReused) {
    alignas(Beetle) unsigned char storage[sizeof(Beetle)];
    auto* first = new (storage) Beetle;
    const Smart<Beetle> stale(first);
    first->~Beetle();
    auto* second = new (storage) Beetle;
    const Smart<Beetle> fresh(second);
    EXPECT_EQ(stale.ThingPart(), fresh.ThingPart());
    EXPECT_FALSE(stale.IsValid());
    EXPECT_TRUE(fresh.IsValid());
    EXPECT_FALSE(stale == fresh);
    EXPECT_TRUE(stale != fresh);
    second->~Beetle();
}

// Testing a handle of a freed object reads none of its memory (AddressSanitizer stays quiet).
TEST_F(SmartTest, TestingAStaleHandleTouchesNoFreedMemory) {
    std::vector<Smart<Thing>> handles;
    for (int i = 0; i < 100; ++i)
        handles.emplace_back(i % 2 ? static_cast<Thing*>(new Beetle)
                                   : static_cast<Thing*>(new Pebble));
    for (auto& h : handles)
        delete h.Get();
    for (int i = 0; i < 100; ++i)
        new Beetle; // likely to take some of the freed addresses
    for (const auto& h : handles) {
        EXPECT_FALSE(h.IsValid());
        EXPECT_FALSE(h == 0);
    }
}

TEST_F(SmartTest, ComparisonsNameObjectAndSerial) {
    auto* a = new Beetle;
    auto* b = new Beetle;
    Smart<Beetle> a1(a), a2, bh(b);
    a2 = a;
    EXPECT_TRUE(a1 == a2);
    EXPECT_FALSE(a1 == bh);
    delete a;
    delete b;
    EXPECT_TRUE(a1 == a2); // still the same object, both invalid
    EXPECT_FALSE(a1 == bh);
    EXPECT_TRUE(Smart<Beetle>() == Smart<Beetle>());
}

// Handles of different classes compare by object and serial, like handles of one class, and
// comparing never converts: a stale handle or one of an unrelated class is compared, not fatal.
TEST_F(SmartTest, HandlesOfDifferentClassesCompareWithoutConverting) {
    auto* beetle = new Beetle;
    auto* pebble = new Pebble;
    const Smart<Beetle> asBeetle(beetle);
    const Smart<Thing> asThing(beetle);
    const Smart<Pebble> other(pebble);
    const Smart<Thing> otherAsThing(pebble);
    const auto compare = [&](const char* when) {
        SCOPED_TRACE(when);
        EXPECT_TRUE(asBeetle == asThing);
        EXPECT_TRUE(asThing == asBeetle);
        EXPECT_FALSE(asBeetle != asThing);
        EXPECT_FALSE(asBeetle == other);
        EXPECT_TRUE(other != asBeetle);
        EXPECT_FALSE(asBeetle == otherAsThing);
        EXPECT_TRUE(other == otherAsThing);
        EXPECT_TRUE(Smart<Beetle>() == Smart<Pebble>());
        EXPECT_FALSE(Smart<Pebble>() == asThing);
    };
    compare("both alive");
    delete beetle;
    compare("the beetle deleted");
    delete pebble;
    compare("both deleted");

    // A stale handle of one class never equals a handle of another class to a newer object at
    // the same address.
    alignas(Beetle) unsigned char storage[sizeof(Beetle)];
    auto* first = new (storage) Beetle;
    const Smart<Thing> stale(first);
    first->~Beetle();
    auto* second = new (storage) Beetle;
    EXPECT_FALSE(stale == Smart<Beetle>(second));
    EXPECT_TRUE(Smart<Beetle>(second) == Smart<Thing>(second));
    second->~Beetle();
}

TEST_F(SmartTest, ConversionsAndPartsByLevel) {
    auto* beetle = new Beetle;
    const Smart<Thing> thing(beetle);
    const Smart<Beetle> back(thing);
    EXPECT_EQ(back.Get(), beetle);
    EXPECT_TRUE(Smart<Beetle>(Smart<Thing>()) == 0);
    EXPECT_EQ(thing.Convert(THING_CLASS_ID), static_cast<Thing*>(beetle));
    EXPECT_EQ(thing.Convert(MOVING_THING_CLASS_ID), nullptr);
    EXPECT_EQ(thing.Convert(VISIBLE_THING_CLASS_ID), nullptr);
    EXPECT_EQ(thing.Convert(PHYSICAL_THING_CLASS_ID), nullptr);
    EXPECT_EQ(thing.Convert(BEETLE_ID), static_cast<void*>(beetle));
    EXPECT_EQ(thing.Convert(CRAWLERS_ID), static_cast<void*>(beetle));
    EXPECT_EQ(thing.Convert(CRITTER_ID), static_cast<void*>(beetle));
}

TEST_F(SmartTest, EveryMisuseIsFatal) {
    struct Case {
        std::function<void()> run;
        std::string message;
    } cases[] = {
        {[] {
             Smart<Beetle> h(new Beetle);
             delete h.Get();
             h.Get();
         },
         "Attempt to convert deleted Smart< Beetle >"},
        {[] {
             Smart<Beetle> h(new Beetle);
             delete h.Get();
             (void)h->Serial();
         },
         "Attempt to convert deleted Smart< Beetle >"},
        {[] {
             Smart<Beetle> h;
             (void)h->Serial();
         },
         "Attempt to dereference NULL Smart< Beetle >"},
        {[] {
             Smart<Thing> h;
             (void)*h;
         },
         "Attempt to dereference NULL Smart< Thing >"},
        {[] { (void)(Smart<Beetle>() == 1); },
         "comparison between Smart pointer and non-NULL integer"},
        {[] {
             Smart<Thing> h(new Pebble);
             Smart<Beetle> wrong(h);
         },
         "Attempt to convert from, to: <unknown:Pebble:[0-9]+> Beetle"},
        {[] {
             Smart<Thing> h(new Beetle);
             delete h.Get();
             Smart<Beetle> late(h);
         },
         "Attempt to use or convert deleted object to Smart< Beetle >"},
        // Convert tests the handle before it looks at the object, at every level.
        {[] {
             Smart<Thing> h(new Beetle);
             delete h.Get();
             h.Convert(MOVING_THING_CLASS_ID);
         },
         "Attempt to convert deleted Smart< Thing >"},
        {[] {
             Smart<Beetle> h(new Beetle);
             delete h.Get();
             h.Convert(THING_CLASS_ID);
         },
         "Attempt to convert deleted Smart< Beetle >"},
        {[] {
             Smart<Beetle> h(new Beetle);
             delete h.Get();
             h.Convert(BEETLE_ID);
         },
         "Attempt to convert deleted Smart< Beetle >"},
        {[] { Smart<Thing>().Convert(VISIBLE_THING_CLASS_ID); },
         "Attempt to dereference NULL Smart< Thing >"},
        {[] { Smart<Beetle>().Convert(THING_CLASS_ID); },
         "Attempt to dereference NULL Smart< Beetle >"},
        {[] { Smart<Beetle>().Convert(CRAWLERS_ID); },
         "Attempt to dereference NULL Smart< Beetle >"},
        {[] {
             Smart<Thing> h(new Beetle);
             h.Convert(ClassID(MULTI, 9));
         },
         "bad Multi level in classID: <MULTI:unknown 9>"},
        {[] {
             Smart<Thing> h(new Beetle);
             h.Convert(ClassID(static_cast<ClassLevel>(-2), 0));
         },
         "bad class level in id <-2:unknown 0>"},
    };
    for (const Case& c : cases)
        EXPECT_EXIT(c.run(), testing::ExitedWithCode(1), FATAL + c.message + "\n$") << c.message;
}

} // namespace
