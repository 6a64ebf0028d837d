/*
 * Checks what models have in common: whether one counts as on screen or near, how character models
 * are handed out, placed and freed, which misuse ends the program, and how animation lengths and
 * phases are worked out. Acquired models are freed again before a test ends, instances before
 * their base. Expected fatal errors run inside EXPECT_EXIT, which works in a child process, so the
 * test's own objects stay unchanged and can be used afterwards.
 */
#include "render/models/Model.h"

#include "data/files/InstallPaths.h"
#include "framework/objects/Scene.h"
#include "render/models/FrameModel.h"
#include "render/models/FullAnimation.h"
#include "render/models/FullModel.h"
#include "render/models/NullAnimation.h"
#include "render/models/RenderInfo.h"
#include "tests/data/TempTree.h"
#include "tests/framework/TestThings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

constexpr float HALF_PI = 1.5707964f;

// A frame model with a given radius, to drive the render decision.
class Ball : public FrameModel {
public:
    explicit Ball(float radius) : FrameModel(1), radius(radius) {}
    float GetRadius() override { return radius; }
    float radius;
};

TEST(RenderInfoTest, OnScreenAndNear) {
    Scene scene;
    // A sphere past the edge of the view by angle a clears the cone by distance x sin a. At 0.55
    // that is 10 x sin 0.05, about 0.5 and less than the radius 1, so it shows; at 0.7 it is about
    // 2, so it does not. A quarter turn past the edge leaves the full 10 against a radius of 9.
    const struct {
        const char* name;
        float radius, distance, angle, viewAngle;
        bool onscreen;
    } cases[] = {
        {"straight ahead", 1.0f, 10.0f, 0.0f, 0.5f, true},
        {"at the view edge", 1.0f, 10.0f, 0.5f, 0.5f, true},
        {"zero view angle", 1.0f, 10.0f, 0.0f, 0.0f, true},
        {"camera inside", 20.0f, 10.0f, 3.0f, 0.5f, true},
        {"sphere reaches into the cone", 1.0f, 10.0f, 0.55f, 0.5f, true},
        {"sphere outside the cone", 1.0f, 10.0f, 0.7f, 0.5f, false},
        {"a quarter turn past the edge", 9.0f, 10.0f, 0.5f + HALF_PI, 0.5f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Ball ball(c.radius);
        ball.Demand();
        RenderInfo info(&ball);
        info.Set(c.distance, c.angle);
        EXPECT_EQ(info.ModelIsOnscreen(c.viewAngle), c.onscreen);
    }
    Ball ball(2.0f);
    ball.Demand();
    RenderInfo info(&ball);
    // The limit itself is not near: for radius 2, distance 100 fails and 99.9 passes.
    info.Set(100.0f, 0.0f);
    EXPECT_FALSE(info.ModelIsNear());
    info.Set(99.9f, 0.0f);
    EXPECT_TRUE(info.ModelIsNear());
    // Negative zero compares equal to zero, so it is in range, while -0.1 and a full quarter turn
    // end the program.
    EXPECT_TRUE(info.ModelIsOnscreen(-0.0f));
    for (float bad : {HALF_PI, -0.1f})
        EXPECT_EXIT(info.ModelIsOnscreen(bad), testing::ExitedWithCode(1),
                    "Fatal error in Tolvek Bugs: bad view angle in ModelIsOnscreen: ");
}

TEST(RenderInfoTest, UpdateMeasuresFromTheCamera) {
    RegisterTestClasses();
    Scene scene;
    Ball ball(1.0f);
    Model* model = ball.AcquireCharacterModel();
    Pebble camera, thing, same;
    camera.Place(Position(0, 0, 0), Orientation(NORTH, UP));
    thing.Place(Position(3, 0, 3), Orientation());
    same.Place(Position(0, 0, 0), Orientation());
    RenderInfo& info = model->GetRenderInfo();
    info.Update(camera, thing, 5);
    // The thing lies 3 along x and 3 along z: distance sqrt(9 + 9), and a quarter of pi off the
    // camera's heading.
    EXPECT_FLOAT_EQ(info.Distance(), std::sqrt(18.0f));
    EXPECT_NEAR(info.Angle(), 0.7853982f, 1e-6f);
    // A thing at the camera's own place has no direction; the angle must still come out as exactly
    // 0, not as NaN.
    info.Update(camera, same, 6);
    EXPECT_EQ(info.Angle(), 0.0f);
    // Without texture set or subframes a model is never drawn on its own.
    model->CountInstanceRender();
    model->CountInstanceRender();
    EXPECT_FALSE(info.ModelShouldRenderSeparately());
    // Has to come before the ball goes out of scope, as destroying a model in use is fatal.
    model->FreeCharacterModel();
}

TEST(ModelTest, CharacterModelsAndTheScene) {
    Scene scene;
    FrameModel& frames = TheFrameModel();
    Model* first = frames.AcquireCharacterModel();
    Model* second = frames.AcquireCharacterModel();
    // The first acquire hands out the model itself, the next one makes a separate instance.
    EXPECT_EQ(first, &frames);
    EXPECT_NE(second, first);
    EXPECT_TRUE(second->IsInUse());
    EXPECT_EQ(second->VisualCount(), 0u);
    EXPECT_EQ(second->GetRadius(), 0.0f);

    second->SetInScene(true);
    EXPECT_EQ(second->GetFrame()->Parent(), scene.Frame());
    second->PlaceModel(Position(1, 2, 3), Orientation(EAST, UP));
    // A point one unit along the model's own z axis: facing east turns it to +x, and adding the
    // position (1, 2, 3) gives (2, 2, 3).
    const platform::Point3 p = second->GetFrame()->WorldTransform().TransformPoint({0, 0, 1});
    EXPECT_NEAR(p.x, 2.0f, 1e-6f); // forward of the model points east
    EXPECT_NEAR(p.y, 2.0f, 1e-6f);
    EXPECT_NEAR(p.z, 3.0f, 1e-6f);

    // Forward and up are the same direction here, which defines no orientation. The code in the
    // message is the one RetainedModeErrorTexts checks as 0x88760316.
    EXPECT_EXIT(second->MoveModel(Position(), Orientation(UP, UP), NULLVECTOR, NULLVECTOR),
                testing::ExitedWithCode(1),
                "Fatal error in Tolvek Bugs: MoveModel SetOrientation failed: -2005531882 Bad "
                "argument value passed.");
    EXPECT_EXIT(second->PlaceModel(Position(), Orientation(UP, UP)), testing::ExitedWithCode(1),
                "Fatal error in Tolvek Bugs: PlaceModel SetOrientation failed");

    // The setters return the mode they replace, so the first call reveals that a new instance
    // starts with its parent's mode.
    EXPECT_EQ(second->SetModelSortMode(platform::SORT_BACK_TO_FRONT), platform::SORT_FROM_PARENT);
    EXPECT_EQ(second->SetModelSortMode(platform::SORT_NONE), platform::SORT_BACK_TO_FRONT);
    EXPECT_EQ(second->SetModelZBufferMode(platform::ZBUFFER_DISABLE),
              platform::ZBUFFER_FROM_PARENT);
    EXPECT_EXIT(second->SetModelSortMode(4), testing::ExitedWithCode(1),
                "Fatal error in Tolvek Bugs: SetModelSortMode failed");
    EXPECT_EXIT(second->SetModelZBufferMode(3), testing::ExitedWithCode(1),
                "Fatal error in Tolvek Bugs: SetModelZBufferMode failed");

    second->FreeCharacterModel(); // the instance leaves the scene and deletes itself
    EXPECT_TRUE(scene.Frame()->Children().empty());
    // The first acquire still holds the base here, so the base does not count as an instance of
    // itself.
    EXPECT_EQ(frames.InstanceCount(), 0);
    first->FreeCharacterModel();
    EXPECT_FALSE(frames.IsInUse());
    EXPECT_TRUE(frames.IsLoaded());
}

TEST(ModelTest, FatalTexts) {
    struct Case {
        const char* name;
        void (*run)();
        std::string message;
    };
    const Case cases[] = {
        {"visuals", [] { TheFrameModel().SelectVisual(0); }, "FrameModels have no visuals"},
        {"subframes", [] { TheFrameModel().GetSubframe(0); },
         "model type does not have subframes: FrameModel:<noname>"},
        {"render info", [] { TheFrameModel().GetRenderInfo(); },
         "RenderInfo requested but not available"},
        {"free unloaded", [] { Ball(1.0f).FreeCharacterModel(); },
         "Free character model not loaded"},
        {"no model", [] { RenderInfo info(nullptr); }, "no model for RenderInfo"},
        {"in use",
         [] {
             auto* ball = new Ball(1.0f);
             ball->AcquireCharacterModel();
             delete ball;
         },
         "destroyed model in use"},
        {"duration", [] { NullAnimation(1, &TheFrameModel(), 0.0f); }, "bad animation duration: 0"},
        {"negative zero duration", [] { NullAnimation(1, &TheFrameModel(), -0.0f); },
         "bad animation duration: -0"},
        {"no base model", [] { NullAnimation(1, nullptr); }, "base model must be supplied"},
        {"no full base model", [] { FullAnimation(1, nullptr, "walk", 3); },
         "base model must be supplied"},
        {"zero steps", [] { FullAnimation(1, &TheFrameModel(), "walk", 0); },
         "bad animation duration: 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The newline closes the expected text, so that "duration: 0" cannot match a message with
        // a longer number such as 0.5.
        EXPECT_EXIT(c.run(), testing::ExitedWithCode(1),
                    Literally("Fatal error in Tolvek Bugs: " + c.message + "\n"));
    }
}

TEST(AnimationTest, DurationsAndPhases) {
    Scene scene;
    FullModel model(1, "Chars", "hero");
    // Twelve steps make a second: 24 / 12 = 2, and 1 / 12 = 0.083333336 as a float.
    EXPECT_EQ(FullAnimation(1, &model, "run", 24).Duration(), 2.0f);
    EXPECT_EQ(FullAnimation(1, &model, "hop", 1).Duration(), 0.083333336f);
    EXPECT_EQ(NullAnimation(1, &model).Duration(), 1.0f);
    EXPECT_EQ(NullAnimation(1, &model, 2.5f).Duration(), 2.5f);
    FullAnimation run(1, &model, "run", 24);
    const StateAnimation& forStates = run;
    EXPECT_EQ(forStates.Length(), 2.0f);
    EXPECT_EQ(forStates.Steps(), 24u);
    EXPECT_EQ(static_cast<const StateAnimation&>(NullAnimation(1, &model)).Steps(), 1u);
    GameData* const* list = nullptr;
    ASSERT_EQ(run.Requirements(list), 1);
    EXPECT_EQ(list[0], &model);
    EXPECT_EQ(run.DataPath(), DataDirectory() + "\\hero_run.anm");

    // The index is phase x count rounded down and held to count - 1: 0.2499 x 4 = 0.9996 gives 0,
    // 0.99 x 8 = 7.92 gives 7, and phase 1 of 12 gives 11, not 12.
    const struct {
        float phase;
        std::uint32_t count, index;
    } cases[] = {{0.0f, 4, 0},  {0.25f, 4, 1}, {0.2499f, 4, 0}, {1.0f, 4, 3}, {1.0f, 12, 11},
                 {0.5f, 12, 6}, {1.0f, 8, 7},  {0.99f, 8, 7},   {0.5f, 8, 4}, {-0.0f, 8, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(Animation::PhaseIndex(c.phase, c.count), c.index) << c.phase << " of " << c.count;
}

TEST(ModelTest, RetainedModeErrorTexts) {
    EXPECT_STREQ(RMErrorText(static_cast<std::int32_t>(0x88760316)), "Bad argument value passed.");
    EXPECT_EQ(static_cast<std::int32_t>(0x88760316), -2005531882);
    EXPECT_STREQ(RMErrorText(static_cast<std::int32_t>(0x8876030D)),
                 "Object expected in argument.");
    EXPECT_STREQ(RMErrorText(static_cast<std::int32_t>(0x88760319)),
                 "Unable to carry out procedure.");
    // Codes without a text of their own share this one, and so does 0.
    EXPECT_STREQ(RMErrorText(static_cast<std::int32_t>(0x8876031A)), "Unknown error.");
    EXPECT_STREQ(RMErrorText(0), "Unknown error.");
}

} // namespace
