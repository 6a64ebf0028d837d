// Sprite models and textured mesh groups, over small 8-bit pictures written by the test.
#include "data/files/BinaryFileOutStream.h"
#include "framework/objects/Scene.h"
#include "platform/rm/Mesh.h"
#include "render/images/RenderImage.h"
#include "render/images/Texture.h"
#include "render/images/TextureSet.h"
#include "render/models/SimpleModel.h"
#include "render/models/SpriteModel.h"
#include "tests/data/TempTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

// A 2x2 8-bit picture with a four-colour palette.
void WritePicture(const RenderImage& image) {
    BinaryFileOutStream out(image.DataPath(), BinaryFileStream::STORED);
    for (std::int32_t v : {2, 2, 1, 1, 8, 0, 2})
        out.WriteInt32(v);
    for (int i = 0; i < 4; ++i)
        out.WriteInt32(0);
    // The count has to match the entries written below, since the picture count and the pixels
    // follow directly after them.
    out.WriteInt32(4);
    for (std::uint8_t i = 0; i < 4; ++i) {
        const std::uint8_t entry[4] = {static_cast<std::uint8_t>(i * 60), 0, 0, 0};
        out.Write(entry, 4);
    }
    out.WriteInt32(1);
    const std::uint8_t pixels[4] = {0, 1, 2, 3};
    out.Write(pixels, 4);
}

class TexturedModelsTest : public testing::Test {
protected:
    void SetUp() override {
        RenderImage::SetImageFormat(platform::FORMAT_RGB565);
        WritePicture(picture);
        SetDataScreenMode({16, 0, 1});
    }
    // The image format is static and would otherwise carry over into the next test.
    void TearDown() override { RenderImage::ClearImageFormat(); }

    TempTree tree;
    Scene scene;
    // All three textures point to this one picture, so it has to be declared before them. They
    // differ in size and in the detail class, the last argument, which decides at what texture
    // level they drop out.
    RenderImage picture{1, "Pics", "dot", 2, 2, 8, 1};
    Texture small{1, "small", &picture, 2.0f, 0, 0};
    Texture coarse{1, "coarse", &picture, 4.0f, 0, 1};
    Texture fine{1, "fine", &picture, 4.0f, 1, 2};
};

TEST_F(TexturedModelsTest, SpritesShowOneDecalEach) {
    TextureSet three(1, &small, &coarse, &fine);
    SpriteModel sprite(1, &three);
    EXPECT_EQ(sprite.VisualCount(), 3u); // known before load
    // Unlike the visual count, the radius is there only after loading, so asking for it early is
    // fatal.
    EXPECT_EXIT(sprite.GetRadius(), testing::ExitedWithCode(1),
                "Fatal error in Tolvek Bugs: SpriteModel GetRadius - data not loaded");
    GameData* const* list = nullptr;
    ASSERT_EQ(sprite.Requirements(list), 1);
    EXPECT_EQ(list[0], &three);
    sprite.Demand();
    // Half the diagonal of the largest sprite: 4 x sqrt(2) / 2 = 2.828427. The single sprite of
    // size 2 below gives sqrt(2).
    EXPECT_FLOAT_EQ(sprite.GetRadius(), 2.828427f); // sizes 2, 4, 4
    EXPECT_TRUE(sprite.IsVisualShown(0));
    EXPECT_FALSE(sprite.IsVisualShown(1));
    sprite.SelectVisual(2);
    EXPECT_EQ(sprite.GetFrame()->Visuals(), std::vector<platform::Visual*>{fine.GetRMTexture()});
    EXPECT_EXIT(sprite.SelectVisual(3), testing::ExitedWithCode(1),
                "Fatal error in Tolvek Bugs: visual index out of range: SpriteModel:<noname> 3");

    // The base keeps the visual selected above while a new instance starts at visual 0, so the
    // selection belongs to each model and is not shared.
    Model* base = sprite.AcquireCharacterModel();
    Model* instance = sprite.AcquireCharacterModel();
    EXPECT_EQ(instance->GetFrame()->Visuals(),
              std::vector<platform::Visual*>{small.GetRMTexture()});
    EXPECT_EQ(base->GetFrame()->Visuals(), std::vector<platform::Visual*>{fine.GetRMTexture()});
    instance->FreeCharacterModel();
    base->FreeCharacterModel();

    TextureSet one(1, &small);
    SpriteModel dot(1, &one);
    dot.Demand();
    EXPECT_FLOAT_EQ(dot.GetRadius(), std::sqrt(2.0f));
}

TEST_F(TexturedModelsTest, SpriteNeedsATexture) {
    // The refusal comes from the constructor, before anything is loaded.
    EXPECT_EXIT(SpriteModel(1, &EmptyTextureSet()), testing::ExitedWithCode(1),
                "Fatal error in Tolvek Bugs: SpriteModels must have at least one texture");
}

// Three groups textured with detail classes 0, 1 and 2, and one untextured.
TEST_F(TexturedModelsTest, TextureLevelDecidesEachGroup) {
    TextureSet set(1, &small, &coarse, &fine);
    SimpleModel box(1, "Props", "tbox", &set);
    {
        ModelFile m;
        m.materials.resize(4);
        // The fourth material is given no texture index, so its group stays untextured at each
        // level.
        for (int i = 0; i < 3; ++i)
            m.materials[static_cast<std::size_t>(i)].textureIndex = i;
        m.materials[3].colour = COLOR_ORANGE;
        m.materials[3].quality = 137;
        m.meshes.push_back(std::make_unique<MeshRecord>());
        for (std::uint32_t i = 0; i < 4; ++i) {
            MeshGroupRecord g;
            // Group, material and texture numbers agree, so for the first three groups the group
            // number is also the detail class.
            g.materialIndex = i;
            g.vertices = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
            g.indices = {0, 1, 2};
            m.meshes[0]->groups.push_back(g);
        }
        m.radii = {1.0f};
        m.Write(box.DataPath(), BinaryFileStream::STORED);
    }
    GameData* const* list = nullptr;
    ASSERT_EQ(box.Requirements(list), 1);
    EXPECT_EQ(list[0], &set);
    // An empty set is not listed as a requirement. This model has the same name as box but is not
    // loaded here.
    SimpleModel plain(1, "Props", "tbox", &EmptyTextureSet());
    EXPECT_EQ(plain.Requirements(list), 0);

    box.Demand();
    // Fetches the group anew on each call, because ApplyTextureLevel rebuilds the meshes and
    // leaves earlier pointers out of date.
    const auto textured = [&](unsigned g) { return box.Mesh(0)->Group(g)->texture != nullptr; };
    // A group keeps its texture while its detail class is at least the level: level 1 drops class
    // 0, level 2 drops classes 0 and 1. The return to level 0 in the last row shows that dropped
    // textures come back.
    const struct {
        int level;
        bool groups[4];
    } cases[] = {{0, {true, true, true, false}},
                 {1, {false, true, true, false}},
                 {2, {false, false, true, false}},
                 {0, {true, true, true, false}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        box.ApplyTextureLevel(c.level);
        for (unsigned g = 0; g < 4; ++g) {
            EXPECT_EQ(textured(g), c.groups[g]) << g;
            const platform::MeshGroup* group = box.Mesh(0)->Group(g);
            if (c.groups[g]) {
                // White leaves the texture's own colours untinted, and textured groups have
                // quality 128 even though shading is on.
                EXPECT_EQ(group->colour, (platform::Rgb{1, 1, 1}));
                EXPECT_EQ(group->quality, 128);
                EXPECT_EQ(group->mapping, platform::MAPPING_PERSPECTIVE);
            }
        }
    }
    // The untextured group still has the quality and colour from its file after all the level
    // changes.
    EXPECT_EQ(box.Mesh(0)->Group(3)->quality, 137);
    EXPECT_EQ(box.Mesh(0)->Group(3)->colour, (platform::Rgb{1.0f, 0.5f, 0.0f}));
}

} // namespace
