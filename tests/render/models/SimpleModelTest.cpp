/*
 * Writes a small model file to a temporary tree, loads it through SimpleModel and checks what the
 * frames show, which materials are shared and how shading and texture level change the groups. The
 * fixture writes the file and sets the screen mode before a test calls Demand, because the load
 * depends on both. Other tests reuse the same content under a second name or with one part
 * changed, so the expected values trace back to FourMeshes.
 */
#include "render/models/SimpleModel.h"

#include "data/files/BinaryFileStream.h"
#include "framework/objects/Scene.h"
#include "platform/rm/Mesh.h"
#include "tests/data/TempTree.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

MeshGroupRecord Square(std::uint32_t material) {
    MeshGroupRecord g;
    g.materialIndex = material;
    g.vertices = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    // Two triangles that share the diagonal from corner 0 to corner 2.
    g.indices = {0, 1, 2, 0, 2, 3};
    return g;
}

// Four mesh slots, the second empty; three materials, the first and third alike but for colour.
ModelFile FourMeshes() {
    ModelFile m;
    m.materials.resize(3);
    m.materials[0].colour = COLOR_RED;
    m.materials[0].quality = 137;
    m.materials[0].specular = COLOR_BLUE;
    m.materials[0].power = 5.0f;
    m.materials[1].colour = COLOR_GREEN;
    m.materials[1].quality = 136;
    // Copied before the colour changes, so specular, emissive and power stay equal to the first
    // material's; the sharing checks rely on that.
    m.materials[2] = m.materials[0];
    m.materials[2].colour = COLOR_YELLOW;
    m.meshes.push_back(std::make_unique<MeshRecord>());
    m.meshes[0]->groups = {Square(0), Square(1)};
    m.meshes.push_back(nullptr);
    for (std::uint32_t material : {2u, 1u}) {
        m.meshes.push_back(std::make_unique<MeshRecord>());
        m.meshes.back()->groups.push_back(Square(material));
    }
    // One radius per slot, the empty one included. The largest, 3, is neither first nor last, so
    // taking an end of the list would give a wrong model radius.
    m.radii = {1.0f, 0.0f, 3.0f, 2.0f};
    return m;
}

bool Shows(platform::Frame* frame, const platform::Visual* visual) {
    const auto& v = frame->Visuals();
    return std::find(v.begin(), v.end(), visual) != v.end();
}

class SimpleModelTest : public testing::Test {
protected:
    void SetUp() override {
        FourMeshes().Write(model.DataPath(), BinaryFileStream::SMALLEST);
        // The last value turns shading on; ShadingOffFlattensEveryGroup sets it to 0 instead.
        SetDataScreenMode({16, 0, 1});
    }
    // Members are destroyed in reverse order, so the model goes before the scene and the temporary
    // tree.
    TempTree tree;
    Scene scene;
    SimpleModel model{1, "Props", "box"};
};

TEST_F(SimpleModelTest, LoadShowsEveryMeshAndKeepsTheEmptySlot) {
    model.Demand();
    EXPECT_EQ(model.VisualCount(), 4u);
    EXPECT_EQ(model.GetRadius(), 3.0f);
    EXPECT_EQ(model.Mesh(1), nullptr);
    EXPECT_EQ(model.GetFrame()->Visuals().size(), 3u);
    ASSERT_EQ(model.Materials().size(), 4u); // one per group, meshes in order
    EXPECT_EQ(model.Materials()[1].colour, COLOR_GREEN);
    // Index 2 belongs to mesh 2, since mesh 0 has two groups and the empty slot adds none.
    EXPECT_EQ(model.Materials()[2].colour, COLOR_YELLOW);
    // Untextured groups: their colour, their quality with shading on.
    const platform::MeshGroup* g = model.Mesh(0)->Group(1);
    EXPECT_EQ(g->colour, (platform::Rgb{0, 1, 0}));
    EXPECT_EQ(g->quality, 136);
    // Equal specular, emissive and power share one material.
    EXPECT_EQ(model.Mesh(0)->Group(0)->material, model.Mesh(2)->Group(0)->material);
    EXPECT_NE(model.Mesh(0)->Group(0)->material, model.Mesh(0)->Group(1)->material);
    EXPECT_EQ(model.Mesh(0)->Group(1)->material, model.Mesh(3)->Group(0)->material);

    model.SelectVisual(2);
    for (unsigned i = 0; i < 4; ++i)
        EXPECT_EQ(model.IsVisualShown(i), i == 2) << i;
    EXPECT_EQ(model.GetFrame()->Visuals(), std::vector<platform::Visual*>{model.Mesh(2)});
    model.SelectVisual(1); // the empty slot shows nothing
    EXPECT_TRUE(model.GetFrame()->Visuals().empty());
    EXPECT_EXIT(model.SelectVisual(4), testing::ExitedWithCode(1),
                "Fatal error in Tolvek Bugs: visual index out of range: SimpleModel:box 4");
}

// Materials are shared between models too.
TEST_F(SimpleModelTest, ModelsShareEqualMaterials) {
    SimpleModel other(1, "Props", "crate");
    FourMeshes().Write(other.DataPath(), BinaryFileStream::STORED);
    model.Demand();
    other.Demand();
    EXPECT_EQ(other.Mesh(3)->Group(0)->material, model.Mesh(0)->Group(1)->material);
    // Material 2 of one file against material 0 of the other: they differ in colour alone, which
    // does not keep them from sharing.
    EXPECT_EQ(other.Mesh(2)->Group(0)->material, model.Mesh(0)->Group(0)->material);
    EXPECT_EQ(model.Mesh(0)->Group(0)->material->Specular(), (platform::Rgb{0, 0, 1}));
    EXPECT_EQ(model.Mesh(0)->Group(0)->material->Power(), 5.0f);
}

TEST_F(SimpleModelTest, ShadingOffFlattensEveryGroup) {
    // Set before Demand, as the load applies the shading of the current mode.
    SetDataScreenMode({16, 0, 0});
    model.Demand();
    EXPECT_EQ(model.Mesh(0)->Group(0)->quality, 128);
    // Turning shading on brings back the qualities from the file, 137 and 136, so a load with
    // shading off must not lose them.
    model.ApplyShading(1);
    EXPECT_EQ(model.Mesh(0)->Group(0)->quality, 137);
    EXPECT_EQ(model.Mesh(3)->Group(0)->quality, 136);
    model.ApplyShading(0);
    EXPECT_EQ(model.Mesh(2)->Group(0)->quality, 128);
}

TEST_F(SimpleModelTest, InstancesShowTheSharedMeshesAndFollowARebuild) {
    Model* base = model.AcquireCharacterModel();
    Model* one = model.AcquireCharacterModel();
    Model* two = model.AcquireCharacterModel();
    platform::Mesh* before = model.Mesh(2);
    EXPECT_TRUE(Shows(one->GetFrame(), before));
    // Rebuilds the meshes, so a mesh pointer fetched earlier is out of date. The base and both
    // instances have to swap old for new: still three visuals, not six.
    model.ApplyTextureLevel(2);
    platform::Mesh* after = model.Mesh(2);
    EXPECT_NE(after, before);
    for (Model* m : {base, one, two}) {
        EXPECT_TRUE(Shows(m->GetFrame(), after));
        EXPECT_EQ(m->GetFrame()->Visuals().size(), 3u);
    }
    EXPECT_EQ(model.Mesh(0)->Group(1)->colour, (platform::Rgb{0, 1, 0}));
    EXPECT_EQ(model.Mesh(0)->GroupCount(), 2u);
    EXPECT_EQ(model.Mesh(1), nullptr);
    EXPECT_EXIT(model.Free(), testing::ExitedWithCode(1),
                "Fatal error in Tolvek Bugs: attempt to free instanced base record");
    two->FreeCharacterModel();
    one->FreeCharacterModel();
    base->FreeCharacterModel();
    model.ForceFree();
    EXPECT_FALSE(model.IsLoaded());
}

TEST_F(SimpleModelTest, LoadFaults) {
    const struct {
        const char* name;
        void (*change)(ModelFile&);
        const char* message;
    } cases[] = {
        {"one bound fewer", [](ModelFile& m) { m.radii.pop_back(); },
         "bad boundArray length in SimpleModel"},
        {"all bounds 0",
         [](ModelFile& m) {
             // Keeps four bounds, so the length check passes and the largest, 0, is what gets
             // refused.
             m.radii = {0, 0, 0, 0};
         },
         "bad bounding radius in SimpleModel: 0"},
        {"no mesh",
         [](ModelFile& m) {
             // Both lists are emptied so that their lengths still agree and the mesh count is what
             // stops the load.
             m.meshes.clear();
             m.radii.clear();
         },
         "0 meshes in SimpleModel"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ModelFile m = FourMeshes();
        c.change(m);
        m.Write(model.DataPath(), BinaryFileStream::STORED);
        // The load fails in the child process, so the model here stays unloaded and the next case
        // reads its own file.
        EXPECT_EXIT(model.Demand(), testing::ExitedWithCode(1),
                    Literally(std::string("Fatal error in Tolvek Bugs: ") + c.message + "\n"));
    }
}

} // namespace
