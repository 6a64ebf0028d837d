/*
 * Checks how a thing holds its model: taking one, sharing it with a second thing, switching,
 * giving it back and passing calls on to it. The things are Piece<Mirage> objects built on the
 * fixture's models, or on a local PoseModel where the poses have to be recorded. Misuse ends the
 * process with exit code 1, so those checks run as death tests, which leave the thing in the
 * test's own process as it was.
 */
#include "framework/states/CharacterStates.h"
#include "framework/time/FrameTiming.h"
#include "render/models/NullAnimation.h"
#include "world/things/Mirage.h"

#include "TestKinds.h"

#include <functional>

namespace {

using VisibleThingTest = KindsTest;

TEST_F(VisibleThingTest, ASharedModelGivesTheSecondThingAnInstance) {
    auto* first = new Piece<Mirage>;
    auto* second = new Piece<Mirage>;
    first->UseBaseModel(model);
    second->UseBaseModel(model);
    EXPECT_EQ(&first->BaseModel(), &model);
    ASSERT_NE(&second->BaseModel(), &model);
    // The instance still names the model it was made from, while its own frame lets the two things
    // stand apart.
    EXPECT_EQ(second->BaseModel().BaseModel(), &model);
    EXPECT_NE(first->GetModelFrame(), second->GetModelFrame());

    // Switching to the model held gives it back and takes it again: still the model itself.
    first->SwitchBaseModel(model);
    EXPECT_EQ(&first->BaseModel(), &model);
    EXPECT_EQ(FramePosition(model), Position()); // and places it where the thing stands

    // Dying returns the model, so the next thing gets the model itself again.
    delete first;
    // The model counts as free although the second thing still lives, since that one holds only an
    // instance.
    EXPECT_FALSE(model.IsInUse());
    auto* third = new Piece<Mirage>;
    third->UseBaseModel(model);
    EXPECT_EQ(&third->BaseModel(), &model);
}

TEST_F(VisibleThingTest, TheForwardsReachTheModel) {
    auto* thing = new Piece<Mirage>;
    thing->UseBaseModel(model);
    EXPECT_EQ(thing->GetModelFrame(), model.GetFrame());
    // The setters hand back the former setting: false here, because the model was not yet kept on
    // screen.
    EXPECT_FALSE(thing->SetAlwaysOnscreen(true));
    EXPECT_TRUE(model.IsAlwaysOnscreen());
    EXPECT_TRUE(thing->SetVisible(false));
    EXPECT_FALSE(model.IsVisible());
    const int sortMode = thing->SetModelSortMode(2);
    EXPECT_EQ(thing->SetModelSortMode(sortMode), 2);
    // The model's own checks answer for it.
    EXPECT_EXIT(thing->SelectVisual(0), testing::ExitedWithCode(1),
                FATAL + "FrameModels have no visuals");
}

TEST_F(VisibleThingTest, AThingWithoutAModelIsNamed) {
    auto* thing = new Piece<Mirage>;
    // The expected text is a regular expression, hence the escaped parentheses.
    const std::string missing =
        FATAL + "model access before UseBaseModel\\(\\): " + Printed(*thing);
    const std::function<void()> forwards[] = {
        [&] { thing->BaseModel(); },
        [&] { thing->GetModelFrame(); },
        [&] { thing->SetModelSortMode(0); },
        [&] { thing->SetModelZBufferMode(0); },
        [&] { thing->SetAlwaysOnscreen(true); },
        [&] { thing->SetVisible(true); },
        [&] { thing->SetVisual(0, true); },
        [&] { thing->SelectVisual(0); },
        [&] { thing->SetSubframeVisibility(0, true); },
        [&] { thing->SetSubframeVisibilityAnimated(0, true); },
        [&] { thing->SetSubframeMeshAnimated(0, true); },
        [&] { thing->SelectSubvisual(0, 0); },
    };
    for (std::size_t i = 0; i < std::size(forwards); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EXIT(forwards[i](), testing::ExitedWithCode(1), missing);
    }
    EXPECT_EXIT(thing->SwitchBaseModel(model), testing::ExitedWithCode(1),
                FATAL + "SwitchBaseModel has no existing base model: " + Printed(*thing));
    thing->UseBaseModel(model);
    EXPECT_EXIT(thing->UseBaseModel(otherModel), testing::ExitedWithCode(1),
                FATAL + "two base models have been specified in: " + Printed(*thing));
}

TEST_F(VisibleThingTest, AnimatePosesTheThingsOwnModel) {
    PoseModel pose;
    NullAnimation walk(1, &pose, 2.0f);
    const ActionState walking(1, &walk, 1.0f, PLAY_FORWARD, 0, 0.0f);
    auto* first = new Piece<Mirage>;
    auto* second = new Piece<Mirage>;
    first->UseBaseModel(pose);
    second->UseBaseModel(pose); // an instance
    second->States()->NewAction(walking);
    // Half a second into a walk of length 2 at speed 1 gives the phase 0.5 / 2 = 0.25.
    gameClock += Duration::FromMilliseconds(500);
    second->States()->Animate(*second, 0);
    // The cast holds because PoseModel::Instance() makes another PoseModel, which starts with an
    // empty list of its own.
    auto& instance = static_cast<PoseModel&>(second->BaseModel());
    ASSERT_EQ(instance.poses.size(), 1u);
    EXPECT_EQ(instance.poses[0].animation, &walk);
    EXPECT_FLOAT_EQ(instance.poses[0].phase, 0.25f);
    EXPECT_TRUE(pose.poses.empty());
    // The local pose and walk die before TearDown resets the scene, so the things that use them
    // must go first.
    delete second;
    delete first;
}

} // namespace
