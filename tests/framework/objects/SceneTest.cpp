/*
 * Tests the life of a scene: one at a time, current from construction to destruction, and taking
 * its things with it. Things are created with plain new and join the current scene, whose
 * destructor deletes those still alive, starting with the newest. The harder case is a thing whose
 * destructor deletes another thing of the same scene while that teardown is running. Misuse, such
 * as creating a thing without a scene, is checked in child processes.
 */
#include "framework/objects/Scene.h"

#include "TestThings.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

const std::string FATAL = "^Fatal error in Tolvek Bugs: ";

struct SceneTest : testing::Test {
    void SetUp() override { RegisterTestClasses(); }
};

TEST_F(SceneTest, OneSceneAtATimeEachTakingIndexZero) {
    EXPECT_EQ(Scene::Current(), nullptr);
    // The second round shows that deleting a scene frees index 0 and lets another scene be
    // created.
    for (int round = 0; round < 2; ++round) {
        auto scene = std::make_unique<Scene>();
        EXPECT_EQ(Scene::Current(), scene.get());
        EXPECT_EQ(Scene::Count(), 1);
        EXPECT_EQ(CurrentSceneIndex(), 0);
        EXPECT_EQ(CurrentSceneFrame(), scene->Frame());
        EXPECT_EQ(scene->Frame()->Parent(), nullptr);
        scene.reset();
        EXPECT_EQ(Scene::Current(), nullptr);
        EXPECT_EQ(Scene::Count(), 0);
    }
}

TEST_F(SceneTest, DeletingTheSceneDeletesItsThingsNewestFirst) {
    auto scene = std::make_unique<Scene>();
    std::vector<int> order;
    for (int i = 0; i < 3; ++i) {
        auto* beetle = new Beetle;
        // The hook writes to order by reference, so the scene must be deleted while order still
        // exists; i is captured by value because it changes.
        beetle->onDelete = [&order, i] { order.push_back(i); };
    }
    new Pebble;
    EXPECT_EQ(Thing::Instances().CountInScene(), 4);
    scene.reset();
    EXPECT_EQ(order, (std::vector<int>{2, 1, 0}));
    EXPECT_EQ(Thing::Instances().CountInScene(), 0);
    // The new scene takes index 0 again, so a thing left over from the old one would be counted
    // here.
    auto next = std::make_unique<Scene>();
    EXPECT_EQ(Thing::Instances().CountInScene(), 0);
    EXPECT_EQ(Beetle::Instances().CountInScene(), 0);
}

// Each beetle takes a partner with it: older ones (still there) and newer ones (gone already).
TEST_F(SceneTest, ThingsThatDeleteOtherThingsInTheirDestructorsLeaveNothing) {
    auto scene = std::make_unique<Scene>();
    std::vector<Beetle*> beetles;
    for (int i = 0; i < 6; ++i)
        beetles.push_back(new Beetle);
    int deleted = 0;
    auto takeAlong = [&deleted](Beetle* who, Beetle* partner) {
        // The hook keeps a Smart handle, not a bare pointer, so it can tell whether the partner
        // has already been deleted.
        Smart<Beetle> other(partner);
        who->onDelete = [&deleted, other] {
            ++deleted;
            if (other.IsValid()) delete other.Get();
        };
    };
    // Teardown runs from 5 down: 5 deletes 0, 4 deletes 1, 3 goes by itself, and 2 finds its
    // partner 3 invalid. Three hooks run, and the loop must cope with 0 and 1 having vanished
    // ahead of it.
    takeAlong(beetles[5], beetles[0]); // newest takes the oldest
    takeAlong(beetles[4], beetles[1]);
    takeAlong(beetles[2], beetles[3]); // the newer partner is gone by then
    scene.reset();
    EXPECT_EQ(deleted, 3);
    EXPECT_EQ(Thing::Instances().TailIn(0), nullptr);
    EXPECT_EQ(Beetle::Instances().TailIn(0), nullptr);
}

TEST_F(SceneTest, EveryMisuseIsFatal) {
    struct Case {
        std::function<void()> run;
        std::string message;
    } cases[] = {
        {[] {
             Scene first;
             Scene second;
         },
         "more than one scene created"},
        {[] { CurrentSceneFrame(); }, "no current scene frame"},
        {[] { CurrentSceneIndex(); }, "no current scene index"},
        {[] { new Pebble; }, "no current scene index"},
        {[] {
             platform::Frame::SetCreationFailing(true);
             Scene scene;
         },
         "topscene, Scene, CreateFrame\\(\\) failed"},
    };
    // Each case runs in its own child process, so the forced frame failure of the last one does
    // not stay switched on for later tests.
    for (const Case& c : cases)
        EXPECT_EXIT(c.run(), testing::ExitedWithCode(1), FATAL + c.message + "\n$");
}

} // namespace
