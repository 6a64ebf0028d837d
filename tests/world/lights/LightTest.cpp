/*
 * Checks that lights get separate frames although their models come from the one shared frame
 * model, and that they hold a light of the expected colour, class and direction. The fixture
 * registers the class IDs once per process and gives each test a new scene.
 */
#include "world/lights/Light.h"

#include "framework/objects/InitializeClassIDs.h"
#include "framework/objects/Scene.h"
#include "render/models/FrameModel.h"
#include "world/things/KindClassIDs.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

struct LightTest : testing::Test {
    void SetUp() override {
        static const bool registered = [] {
            InitializeClassIDs();
            RegisterBaseKinds();
            RegisterLightClass();
            return true;
        }();
        (void)registered;
        scene = std::make_unique<Scene>();
    }
    void TearDown() override { scene.reset(); }

    std::unique_ptr<Scene> scene;
};

TEST_F(LightTest, EachLightHangsOnAFrameOfItsOwn) {
    const Orientation fromAbove(DOWN, NORTH);
    auto* first = new Light(Position(0, 50, 0), fromAbove);
    auto* second = new Light(Position(10, 50, 0), Orientation(EAST, UP));
    EXPECT_EQ(&first->BaseModel(), &TheFrameModel());
    // The first light uses the shared model itself. The second, built while that is taken, gets a
    // model based on it, and so a frame of its own.
    EXPECT_EQ(second->BaseModel().BaseModel(), &TheFrameModel());
    platform::Frame* frames[] = {first->GetModelFrame(), second->GetModelFrame()};
    ASSERT_NE(frames[0], frames[1]);
    for (Light* light : {first, second}) {
        platform::Frame* frame = light->GetModelFrame();
        ASSERT_EQ(frame->Lights().size(), 1u);
        EXPECT_EQ(frame->Lights()[0], light->GetLight());
        EXPECT_EQ(light->GetLight()->Colour(), (platform::Rgb{5.0f, 5.0f, 5.0f}));
        EXPECT_TRUE(light->BaseModel().IsAlwaysOnscreen());
        EXPECT_FALSE(light->HasStates());
        EXPECT_EQ(light->ItemClass(), LIGHT_CLASS_ID);
        EXPECT_EQ(light->BaseClass(), MIRAGE_CLASS_ID);
    }
    // Placed in the scene, shining along its forward direction: down from above.
    EXPECT_EQ(frames[0]->GetPosition(CurrentSceneFrame()), (platform::Point3{0, 50, 0}));
    const platform::Matrix4 world = frames[0]->WorldTransform();
    // The frame's own z axis is its forward direction, so turned into the world it must be DOWN,
    // which is y = -1.
    const platform::Point3 z = world.TransformVector({0, 0, 1});
    EXPECT_NEAR(z.y, -1.0f, 1e-6f);

    delete second;
    EXPECT_EQ(frames[0]->Lights().size(), 1u);
    delete first;
    // With the last light gone the shared model is free again.
    EXPECT_FALSE(TheFrameModel().IsInUse());
}

} // namespace
