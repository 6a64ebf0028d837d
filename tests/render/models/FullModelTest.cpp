/*
 * Checks how a keyframed model is loaded, posed, shown and shared between instances. Helpers write
 * small model and animation files into a temporary tree; the model is then demanded, and Animate
 * picks a step from a phase and applies its transforms, meshes and visibility to the subframes. An
 * animation's file has to be written before the first Animate that gets as far as reading it.
 * Instances use one subframe tree, so a pose given through one is seen through the others. Fatal
 * errors are provoked in child processes, which leaves the model of the test as it was.
 */
#include "render/models/FullModel.h"

#include "data/files/BinaryFileStream.h"
#include "data/files/InstallPaths.h"
#include "framework/objects/Scene.h"
#include "platform/rm/Mesh.h"
#include "render/models/FullAnimation.h"
#include "render/models/NullAnimation.h"
#include "render/models/RenderInfo.h"
#include "tests/data/TempTree.h"

#include <gtest/gtest.h>

namespace {

constexpr const char* FATAL = "Fatal error in Tolvek Bugs: ";

// Row 3 holds the translation, and X() in the fixture reads the same element back.
Matrix4D Translation(float x) {
    Matrix4D m = Matrix4D::Identity;
    m[3] = Vector4D(x, 0.0f, 0.0f, 1.0f);
    return m;
}

MeshGroupRecord Triangle() {
    MeshGroupRecord g;
    g.vertices = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
    g.indices = {0, 1, 2};
    return g;
}

// Subframes with parents (-, 0, 1, 0), each showing its own mesh first; subframe 2 may also
// show nothing. Mesh bounds 1, 2, 3, 4.
void WriteModel(const std::string& path, std::size_t meshes = 4) {
    ModelFile m;
    m.kind = ModelFile::FULL;
    m.materials.resize(1);
    for (std::size_t i = 0; i < meshes; ++i) {
        m.meshes.push_back(std::make_unique<MeshRecord>());
        m.meshes.back()->groups.push_back(Triangle());
        // Each mesh has its own bound, so the model's radius shows which chain of subframes was
        // added up.
        m.radii.push_back(static_cast<float>(i + 1));
    }
    // 0xFFFF stands for no parent. Parents come before their children in this list.
    const std::uint16_t parents[] = {0xFFFF, 0, 1, 0};
    for (std::uint8_t i = 0; i < 4; ++i) {
        SubframeRecord s;
        s.parent = parents[i];
        s.meshCount = 1;
        s.meshes[0] = i;
        m.subframes.push_back(s);
    }
    m.subframes[2].meshCount = 2;
    // 255 as a mesh number means that nothing is shown, which gives subframe 2 a second, empty
    // alternative.
    m.subframes[2].meshes[1] = 255;
    m.Write(path, BinaryFileStream::SMALLEST);
}

// Every subframe at step s is translated by s along x, shows its own mesh and is visible.
void WriteAnimation(const std::string& path, std::uint8_t frames, std::uint8_t steps) {
    KeySet keys(frames, steps);
    for (std::uint8_t f = 0; f < frames; ++f)
        for (std::uint8_t s = 0; s < steps; ++s) {
            keys.SetTransform(f, s, Translation(s));
            // The remainder keeps the mesh number below 4 even for files with more key frames than
            // the model has subframes.
            keys.SetMeshIndex(f, s, f % 4);
        }
    WriteKeyframeFile(path.c_str(), keys, BinaryFileStream::STORED);
}

class FullModelTest : public testing::Test {
protected:
    void SetUp() override {
        // The file must exist before Demand, which reads it.
        WriteModel(model.DataPath());
        model.Demand();
    }
    float X(unsigned subframe) { return model.GetSubframe(subframe)->Transform().m[3][0]; }

    // Members are built in this order and destroyed in reverse, so the tree and the scene are
    // there for the whole life of the model.
    TempTree tree;
    Scene scene;
    FullModel model{1, "Chars", "hero"};
};

TEST_F(FullModelTest, LoadBuildsTheTreeWithFirstAlternatives) {
    // SetUp has already demanded the model; asking again is allowed and changes nothing checked
    // here.
    model.Demand();
    // Bounds add up from the root down: 1, then 1 + 2 = 3, 3 + 3 = 6, and 1 + 4 = 5 for the other
    // branch. The largest is the radius.
    EXPECT_FLOAT_EQ(model.GetRadius(), 6.0f); // reaches 1, 3, 6, 5
    EXPECT_EQ(model.SubframeCount(), 4u);
    EXPECT_EQ(model.GetSubframe(1)->Parent(), model.GetSubframe(0));
    EXPECT_EQ(model.GetSubframe(2)->Parent(), model.GetSubframe(1));
    EXPECT_EQ(model.GetSubframe(3)->Parent(), model.GetSubframe(0));
    for (unsigned i = 0; i < 4; ++i) {
        EXPECT_TRUE(model.IsSubframeVisible(i));
        EXPECT_TRUE(model.IsSubframeMeshAnimated(i));
        EXPECT_EQ(model.SelectedMesh(i), i);
    }
    EXPECT_EQ(model.SubvisualCount(2), 2u);
    model.SelectSubvisual(2, 1);
    EXPECT_EQ(model.SelectedMesh(2), 255);
    EXPECT_TRUE(model.IsVisualShown(0));
}

TEST_F(FullModelTest, HidingASubframeTakesItsSubtree) {
    // The return value is the visibility before the call, so hiding gives true here and showing
    // again gives false below.
    EXPECT_TRUE(model.SetSubframeVisibility(1, false));
    // Hiding works by unlinking the subframe from its parent. Its child stays linked to it and
    // keeps its own visible flag, so the whole branch goes and comes back with one change.
    EXPECT_EQ(model.GetSubframe(1)->Parent(), nullptr);
    EXPECT_EQ(model.GetSubframe(2)->Parent(), model.GetSubframe(1));
    EXPECT_TRUE(model.IsSubframeVisible(2));
    EXPECT_EQ(model.GetSubframe(3)->Parent(), model.GetSubframe(0));
    EXPECT_FALSE(model.SetSubframeVisibility(1, true));
    EXPECT_EQ(model.GetSubframe(1)->Parent(), model.GetSubframe(0));
}

TEST_F(FullModelTest, PhaseSelectsTheStep) {
    FullAnimation walk(1, &model, "walk", 12);
    WriteAnimation(walk.DataPath(), 4, 12);
    const struct {
        float phase;
        float step;
    } cases[] = {{0.0f, 0}, {0.5f, 6}, {0.9999f, 11}, {1.0f, 11}, {1.0f / 12.0f, 1}, {0.0833f, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.phase);
        model.Animate(&walk, c.phase, 0);
        for (unsigned i = 0; i < 4; ++i)
            EXPECT_EQ(X(i), c.step);
    }
}

TEST_F(FullModelTest, AStillTransformIsNotGivenAgain) {
    FullAnimation walk(1, &model, "walk", 4);
    KeySet keys(4, 4);
    for (std::uint8_t f = 0; f < 4; ++f)
        for (std::uint8_t s = 0; s < 4; ++s) {
            // Steps 0 and 1 have the same transform, steps 2 and 3 another. With 4 steps, phase
            // 0.25 is step 1 and 0.5 is step 2.
            keys.SetTransform(f, s, Translation(s < 2 ? 0.0f : 5.0f));
            keys.SetMeshIndex(f, s, f);
        }
    WriteKeyframeFile(walk.DataPath().c_str(), keys, BinaryFileStream::STORED);
    model.Animate(&walk, 0.0f, 0);
    // A mark on the frame survives a step with the same key set entry.
    model.GetSubframe(3)->SetTransform(platform::Matrix4::Translation(9, 9, 9));
    // Nothing is set because the pose equals the last one given by an animation. A frame moved by
    // hand is therefore not put back until the keyed pose changes.
    model.Animate(&walk, 0.25f, 0);
    EXPECT_EQ(X(3), 9.0f);
    model.Animate(&walk, 0.5f, 0);
    EXPECT_EQ(X(3), 5.0f);
}

// A key set freed and another allocated in its place can put a different matrix at the address
// the model saw last: that is a new pose, not the same one.
TEST_F(FullModelTest, AReusedEntryAddressIsANewPose) {
    FrameTransform entry(Translation(1.0f));
    model.SetFrameTransform(3, &entry);
    EXPECT_EQ(X(3), 1.0f);
    // The assignment keeps the address and replaces the matrix, so a model that compared addresses
    // alone would skip the new pose.
    entry = FrameTransform(Translation(7.0f));
    model.SetFrameTransform(3, &entry);
    EXPECT_EQ(X(3), 7.0f);
}

TEST_F(FullModelTest, KeyedVisibilityAndTheAnimatedFlags) {
    FullAnimation walk(1, &model, "walk", 2);
    KeySet keys(4, 2);
    for (std::uint8_t f = 0; f < 4; ++f)
        for (std::uint8_t s = 0; s < 2; ++s) {
            keys.SetTransform(f, s, Translation(s + 1.0f));
            // Subframe f is keyed to mesh 3 - f, which differs from the mesh it starts with.
            keys.SetMeshIndex(f, s, 3 - f);
        }
    // Subframe 1 is hidden at step 1 only.
    keys.SetVisibility(1, 1, 0);
    WriteKeyframeFile(walk.DataPath().c_str(), keys, BinaryFileStream::STORED);
    model.SetSubframeMeshAnimated(3, false);

    // With 2 steps, phase 1 is held at step 1, whose translation is 2.
    model.Animate(&walk, 1.0f, 0);
    // Hidden at this step, it still takes this step's pose; its child is posed as well.
    EXPECT_FALSE(model.IsSubframeVisible(1));
    EXPECT_EQ(X(1), 2.0f);
    EXPECT_EQ(X(2), 2.0f);
    EXPECT_EQ(model.SelectedMesh(0), 3);
    EXPECT_EQ(model.SelectedMesh(3), 3); // not mesh-animated: keeps its mesh

    // Hidden before the step: the subframe and its subtree are skipped.
    model.GetSubframe(2)->SetTransform(platform::Matrix4::Translation(7, 0, 0));
    // Subframe 1 was hidden by the call before, so the walk through the tree stops there and the
    // mark on its child survives.
    model.Animate(&walk, 1.0f, 0);
    EXPECT_EQ(X(2), 7.0f);

    // The switch is global to the program and has to be turned on again, or the tests that follow
    // would not be animated.
    KeyframeAnimationEnabled = false;
    model.Animate(&walk, 0.0f, 0);
    KeyframeAnimationEnabled = true;
    // While the switch is off, Animate leaves the pose of step 1; step 0 would have given 1.
    EXPECT_EQ(X(0), 2.0f);
    model.Animate(&walk, 0.0f, 0);
    EXPECT_EQ(X(0), 1.0f);
}

TEST_F(FullModelTest, FaultsAreFatal) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the cases capture nothing and get the model
        // as an argument.
        void (*run)(FullModel&);
        std::string message;
    };
    const Case cases[] = {
        {"subframe 0", [](FullModel& m) { m.SetSubframeVisibility(0, false); },
         "visibility for subframe 0 cannot be modified: FullModel:hero"},
        {"subframe index", [](FullModel& m) { m.GetSubframe(4); },
         "subframe index out of range: FullModel:hero 4"},
        {"subvisual index", [](FullModel& m) { m.SelectSubvisual(1, 1); },
         "subvisual index out of range: FullModel:hero 1"},
        {"submesh index", [](FullModel& m) { m.SelectMesh(1, 4); },
         "submesh index out of range: FullModel:hero 4"},
        {"visual index", [](FullModel& m) { m.SetVisual(1, true); },
         "visual index out of range: FullModel:hero 1"},
        {"selected subvisual", [](FullModel& m) { m.GetSelectedSubvisualIndex(0); },
         "GetSelectedSubvisualIndex not implemented for FullModels (sorry)"},
        {"too many key frames",
         [](FullModel& m) {
             // Five key frames cannot be matched to the model's four subframes.
             FullAnimation a(1, &m, "five", 2);
             WriteAnimation(a.DataPath(), 5, 2);
             m.Animate(&a, 0.0f, 0);
         },
         "Animation and model are incompatible: FullAnimation:five FullModel:hero"},
        {"steps differ",
         [](FullModel& m) {
             // The animation declares 10 steps while its file is written with 12.
             FullAnimation a(1, &m, "ten", 10);
             WriteAnimation(a.DataPath(), 4, 12);
             m.Animate(&a, 0.0f, 0);
         },
         "animation steps doesn't match .anm file: ten"},
        {"phase",
         [](FullModel& m) {
             // No file is written for this animation, so the phase has to be refused before its
             // data is read.
             FullAnimation a(1, &m, "walk", 2);
             m.Animate(&a, 1.5f, 0);
         },
         "animation index out of range: 1.5"},
        {"mesh not set",
         [](FullModel& m) {
             FullAnimation a(1, &m, "bare", 2);
             KeySet keys(4, 2);
             // Transforms are set for all steps but mesh numbers for none, which leaves them at
             // their unset value.
             for (std::uint8_t f = 0; f < 4; ++f)
                 for (std::uint8_t s = 0; s < 2; ++s)
                     keys.SetTransform(f, s, Matrix4D::Identity);
             WriteKeyframeFile(a.DataPath().c_str(), keys, BinaryFileStream::STORED);
             m.Animate(&a, 0.0f, 0);
         },
         "no mesh was set for keyframe timestep in: FullAnimation:bare"},
        {"other model",
         [](FullModel& m) {
             // The owner of the animation is compared before anything is loaded, as neither this
             // model nor its animation has a file.
             FullModel other(1, "Chars", "other");
             FullAnimation a(1, &other, "walk", 2);
             m.Animate(&a, 0.0f, 0);
         },
         "KeyframeAnimation applied to the wrong model: FullAnimation:walk FullModel:hero"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Messages such as the one with "(sorry)" hold characters that a pattern would interpret,
        // so they go through Literally. The line end makes sure that nothing follows the expected
        // text.
        EXPECT_EXIT(c.run(model), testing::ExitedWithCode(1), Literally(FATAL + c.message + "\n"));
    }
}

TEST_F(FullModelTest, LoadFaults) {
    FullModel fewer(1, "Chars", "fewer");
    {
        // A good file is read back and changed in one respect, so that only this fault can stop
        // the load.
        ModelFile m = ModelFile::Read(model.DataPath(), ModelFile::FULL);
        // Three bounds are left for four meshes.
        m.radii.pop_back();
        m.Write(fewer.DataPath(), BinaryFileStream::STORED);
    }
    EXPECT_EXIT(fewer.Demand(), testing::ExitedWithCode(1),
                "Fatal error in Tolvek Bugs: bad boundArray length in FullModel");
    FullModel flat(1, "Chars", "flat");
    {
        ModelFile m = ModelFile::Read(model.DataPath(), ModelFile::FULL);
        // With all bounds at 0 the largest reach is 0 as well, and a model needs a radius above
        // that.
        for (float& r : m.radii)
            r = 0.0f;
        m.Write(flat.DataPath(), BinaryFileStream::STORED);
    }
    EXPECT_EXIT(flat.Demand(), testing::ExitedWithCode(1),
                "Fatal error in Tolvek Bugs: bad bounding radius in FullModel: 0");
}

// Each subframe shows its mesh; the tree is the one visual of every instance's frame. An empty
// mesh slot is shown by nobody and skipped by rebuilds and shading.
TEST(FullModelVisualsTest, MeshesTreeAndEmptySlots) {
    TempTree tree;
    Scene scene;
    FullModel model(1, "Chars", "gappy");
    {
        WriteModel(model.DataPath());
        ModelFile m = ModelFile::Read(model.DataPath(), ModelFile::FULL);
        // Subframe 3 still names mesh 3, whose slot is now empty. It must load, show nothing and
        // keep its selection.
        m.meshes[3] = nullptr;
        m.materials[0].quality = 137;
        m.Write(model.DataPath(), BinaryFileStream::STORED);
    }
    model.Demand();
    // The meshes are looked up through this reference each time, because a rebuild puts new
    // objects in the slots.
    const FullModelData& d = *model.Data();
    for (unsigned i = 0; i < 3; ++i)
        EXPECT_EQ(model.GetSubframe(i)->Visuals(),
                  std::vector<platform::Visual*>{d.meshes[i].get()});
    EXPECT_TRUE(model.GetSubframe(3)->Visuals().empty());
    EXPECT_EQ(model.SelectedMesh(3), 3);
    // The frame of the model does not hold the meshes itself; it shows subframe 0, and the rest
    // hangs below that.
    EXPECT_EQ(model.GetFrame()->Visuals(), std::vector<platform::Visual*>{model.GetSubframe(0)});
    model.SelectSubvisual(2, 1); // no mesh
    EXPECT_TRUE(model.GetSubframe(2)->Visuals().empty());
    model.SelectMesh(2, 3); // the empty slot
    EXPECT_TRUE(model.GetSubframe(2)->Visuals().empty());
    // Subframes 0 and 2 now share mesh 0, so the rebuild below has to update two users of one
    // slot.
    model.SelectMesh(2, 0);
    EXPECT_EQ(model.GetSubframe(2)->Visuals(), std::vector<platform::Visual*>{d.meshes[0].get()});

    Model* base = model.AcquireCharacterModel();
    Model* instance = model.AcquireCharacterModel();
    EXPECT_EQ(instance->GetFrame()->Visuals(),
              std::vector<platform::Visual*>{model.GetSubframe(0)});

    const platform::Mesh* before = d.meshes[0].get();
    // Changing the texture level replaces the mesh objects. Subframes that kept the old pointers
    // would show meshes that are no longer in the model.
    model.ApplyTextureLevel(1);
    EXPECT_NE(d.meshes[0].get(), before);
    EXPECT_EQ(d.meshes[3], nullptr);
    EXPECT_EQ(model.GetSubframe(0)->Visuals(), std::vector<platform::Visual*>{d.meshes[0].get()});
    EXPECT_EQ(model.GetSubframe(2)->Visuals(), std::vector<platform::Visual*>{d.meshes[0].get()});
    // Level 0 puts the group at 128 and level 1 brings back the 137 from the file, so the file's
    // value must be kept apart from the current one.
    model.ApplyShading(0);
    EXPECT_EQ(d.meshes[1]->Group(0)->quality, 128);
    model.ApplyShading(1);
    EXPECT_EQ(d.meshes[1]->Group(0)->quality, 137);
    instance->FreeCharacterModel();
    base->FreeCharacterModel();
}

// The image a texture animation shows: an equal share of the phase each, the last one at 1.
TEST_F(FullModelTest, TextureAnimationFrameChoice) {
    NullAnimation images(1, &model);
    // The first call gives out the base model itself, so a second one is needed to get a separate
    // instance.
    Model* instance = model.AcquireCharacterModel();
    Model* other = model.AcquireCharacterModel();
    auto& textured = static_cast<FullModel&>(*other);
    const struct {
        float phase;
        std::uint32_t image;
    } cases[] = {{1.0f, 7}, {0.99f, 7}, {0.5f, 4}, {0.0f, 0}, {-0.0f, 0}, {0.125f, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(textured.TextureAnimationImage(images, c.phase, 8), c.image) << c.phase;
    EXPECT_EXIT(textured.TextureAnimationImage(images, -0.01f, 8), testing::ExitedWithCode(1),
                "Fatal error in Tolvek Bugs: animation index out of range: -0.01");
    FullModel stranger(1, "Chars", "stranger");
    // This animation belongs to another model, and the message names both.
    NullAnimation foreign(1, &stranger);
    EXPECT_EXIT(textured.TextureAnimationImage(foreign, 0.5f, 8), testing::ExitedWithCode(1),
                "Fatal error in Tolvek Bugs: TextureAnimation applied to the wrong model: "
                "NullAnimation:<noname> FullModel:hero");
    other->FreeCharacterModel();
    instance->FreeCharacterModel();
}

// Instances share the subframe tree; an animation made for the base poses them too.
TEST_F(FullModelTest, InstancesShareTheTreeAndCountTheirRenders) {
    Model* first = model.AcquireCharacterModel();
    Model* second = model.AcquireCharacterModel();
    EXPECT_EQ(first, &model);
    ASSERT_NE(second, &model);
    EXPECT_EQ(second->BaseModel(), &model);
    EXPECT_EQ(second->GetSubframe(2), model.GetSubframe(2));
    // The subframes are common to the instances, but each instance has a frame of its own to be
    // placed in the scene with.
    EXPECT_NE(second->GetFrame(), model.GetFrame());

    FullAnimation walk(1, &model, "walk", 12);
    WriteAnimation(walk.DataPath(), 4, 12);
    // Through the states' interface, as the render path calls it.
    AnimatedModel& posed = *second;
    // Second is posed, yet the result is read through model, since the tree is the same. Phase 0.5
    // of 12 steps is step 6.
    posed.Animate(static_cast<const StateAnimation*>(&walk), 0.5f, 0);
    EXPECT_EQ(X(1), 6.0f);

    // Both near in one frame: the first is drawn with the scene, the later ones on their own.
    Model* third = model.AcquireCharacterModel();
    // Second is rendered first, to show that the order of rendering decides and not the order in
    // which instances were acquired.
    const Model* order[] = {second, first, third};
    const bool separately[] = {false, true, true};
    // All instances have to be told the frame number before they are counted.
    for (Model* m : {first, second, third})
        m->BeginRenderFrame(7);
    for (int i = 0; i < 3; ++i) {
        Model* m = const_cast<Model*>(order[i]);
        m->CountInstanceRender();
        EXPECT_EQ(m->GetRenderInfo().ModelShouldRenderSeparately(), separately[i]) << i;
    }
    // A new frame starts the count again.
    second->BeginRenderFrame(8);
    second->CountInstanceRender();
    EXPECT_FALSE(second->GetRenderInfo().ModelShouldRenderSeparately());

    third->FreeCharacterModel();
    second->FreeCharacterModel();
    // The base is still acquired at this point but is not included in the count, which covers just
    // the extra instances.
    EXPECT_EQ(model.InstanceCount(), 0);
    first->FreeCharacterModel();
    // Giving back the last user does not unload the model; it only stops being in use.
    EXPECT_TRUE(model.IsLoaded());
    EXPECT_FALSE(model.IsInUse());
}

} // namespace
