// Texture animations: their checks at construction, the picture they show, and the route from
// each model kind's Animate to the shared texture.
#include "render/models/TextureAnimation.h"

#include "data/files/BinaryFileOutStream.h"
#include "framework/objects/Scene.h"
#include "platform/rm/TextureMap.h"
#include "render/images/RenderImage.h"
#include "render/images/Texture.h"
#include "render/images/TextureSet.h"
#include "render/models/FullModel.h"
#include "render/models/ModelFile.h"
#include "render/models/SimpleModel.h"
#include "render/models/SpriteModel.h"
#include "tests/data/TempTree.h"

#include <gtest/gtest.h>

namespace {

const std::string FATAL = "Fatal error in Tolvek Bugs: ";

// The ".rmg" of a 2x2 8-bit image whose picture p has the pixels first + 10p .. first + 10p + 3.
void WritePictures(const RenderImage& image, std::uint8_t first) {
    BinaryFileOutStream out(image.DataPath(), BinaryFileStream::STORED);
    for (std::int32_t v : {2, 2, 1, 1, 8, 0, 2})
        out.WriteInt32(v);
    for (int i = 0; i < 4; ++i)
        out.WriteInt32(0);
    // One palette entry is enough, because the tests read back pixel values and not colours.
    out.WriteInt32(1);
    const std::uint8_t entry[4] = {255, 255, 255, 0};
    out.Write(entry, 4);
    out.WriteInt32(image.ImageCount());
    for (int p = 0; p < image.ImageCount(); ++p)
        for (int i = 0; i < 4; ++i) {
            // Makes each picture recognisable by its first pixel: with first = 10, picture 6 holds
            // 70 to 73. The values used here stay below 256, so the cast loses nothing.
            const auto pixel = static_cast<std::uint8_t>(first + 10 * p + i);
            out.Write(&pixel, 1);
        }
}

// A model file of one mesh of one triangle; a full model has it on its one subframe.
void WriteModel(const std::string& path, ModelFile::Kind kind) {
    ModelFile m;
    m.kind = kind;
    m.materials.resize(1);
    m.meshes.push_back(std::make_unique<MeshRecord>());
    MeshGroupRecord g;
    g.vertices = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
    g.indices = {0, 1, 2};
    m.meshes[0]->groups.push_back(g);
    m.radii = {1.0f};
    // Only the full kind gets a subframe; its mesh count of 1 covers the one mesh above.
    if (kind == ModelFile::FULL) {
        m.subframes.resize(1);
        m.subframes[0].meshCount = 1;
    }
    m.Write(path, BinaryFileStream::STORED);
}

class TextureAnimationTest : public testing::Test {
protected:
    void SetUp() override {
        RenderImage::SetImageFormat(platform::FORMAT_RGB565);
        SetDataScreenMode({16, 0, 1});
        // Starts at 200, a value that no sparkle picture holds, so reading 200 later means that no
        // animation has touched the texture.
        WritePictures(still, 200);
        WritePictures(sparkle, 10);
        WriteModel(simple.DataPath(), ModelFile::SIMPLE);
        WriteModel(full.DataPath(), ModelFile::FULL);
    }
    void TearDown() override {
        // This flag and the image format outlive the test object. Resetting them here works even
        // when a test has stopped early at a failed ASSERT.
        TextureAnimationEnabled = true;
        RenderImage::ClearImageFormat();
    }
    // The first texel the texture shows: 10 x the picture number for the sparkle pictures.
    int Shown() { return texture.GetRMTexture()->Texels()[0]; }

    TempTree tree;
    Scene scene;
    // The order of these members matters: texture takes the address of still, set that of texture
    // and sprite that of set, so each must come after what it points to.
    RenderImage still{5, "Fx", "still", 2, 2, 8, 1};
    RenderImage sparkle{5, "Fx", "sparkle", 2, 2, 8, 7};
    Texture texture{5, "SPARKLE", &still, 1.8f, 1, 0};
    TextureSet set{5, &texture};
    SpriteModel sprite{5, &set};
    SimpleModel simple{5, "Fx", "flame"};
    FullModel full{5, "Fx", "lamp"};
};

TEST_F(TextureAnimationTest, EightPicturesASecondNamedAfterThePictures) {
    // Steps / 8 seconds: 4 / 8 = 0.5 and 7 / 8 = 0.875. Eighths are exact as floats, so plain
    // equality works.
    const struct {
        int steps;
        float duration;
    } cases[] = {{4, 0.5f}, {7, 0.875f}, {1, 0.125f}};
    for (const auto& c : cases) {
        RenderImage pictures(5, "Fx", "glow", 2, 2, 8, c.steps);
        // No picture file named glow is written: construction gets by with the sizes and counts
        // given to RenderImage.
        TextureAnimation glow(5, &sprite, &texture, &pictures, c.steps);
        EXPECT_EQ(glow.Duration(), c.duration) << c.steps;
        EXPECT_EQ(glow.Steps(), static_cast<std::uint32_t>(c.steps));
        EXPECT_STREQ(glow.Name(), "glow");
    }
    TextureAnimation glow(5, &sprite, &texture, &sparkle, 7);
    GameData* const* list = nullptr;
    // The call points list at the requirements, in the order model, texture, pictures; the ASSERT
    // ends the test before a list of the wrong length is read.
    ASSERT_EQ(glow.Requirements(list), 3);
    EXPECT_EQ(list[0], &sprite);
    EXPECT_EQ(list[1], &texture);
    EXPECT_EQ(list[2], &sparkle);
}

TEST_F(TextureAnimationTest, PicturesMustFitTheTexture) {
    // The texture's picture is 2 x 2 at 8 bits. The tall one has the right width and the deep one
    // the right size, so height and bit depth each need their own comparison.
    RenderImage big(5, "Fx", "big", 32, 32, 8, 7);
    RenderImage tall(5, "Fx", "tall", 2, 4, 8, 7);
    RenderImage deep(5, "Fx", "deep", 2, 2, 16, 7);
    RenderImage four(5, "Fx", "four", 2, 2, 8, 4);
    const struct {
        RenderImage* pictures;
        int steps;
        const char* message;
    } cases[] = {
        {&big, 7,
         "texture animation RenderImage does not match Texture dimensions: "
         "TextureAnimation:big"},
        {&tall, 7,
         "texture animation RenderImage does not match Texture dimensions: "
         "TextureAnimation:tall"},
        {&deep, 7,
         "texture animation RenderImage does not match Texture bitdepth: "
         "TextureAnimation:deep"},
        {&four, 5,
         "texture animation RenderImage does not have correct number of images: "
         "TextureAnimation:four 4"},
        {&sparkle, 0, "bad animation duration: 0"},
    };
    // The picture count message reports the 4 pictures, not the 5 steps asked for. Zero steps with
    // seven pictures is reported as a bad duration, so that check has to come before the count.
    for (const auto& c : cases)
        EXPECT_EXIT(TextureAnimation(5, &sprite, &texture, c.pictures, c.steps),
                    testing::ExitedWithCode(1), FATAL + c.message)
            << c.message;

    // The texture's own pictures set the size: 16 x 16 refuses 32 x 32.
    RenderImage small(5, "Fx", "small", 16, 16, 8, 1);
    Texture smallTexture(5, "SMALL", &small, 1.0f, 0, 0);
    EXPECT_EXIT(TextureAnimation(5, &sprite, &smallTexture, &big, 7), testing::ExitedWithCode(1),
                FATAL + "texture animation RenderImage does not match Texture dimensions: "
                        "TextureAnimation:big");
}

TEST_F(TextureAnimationTest, AnimateTextureShowsOnePicture) {
    TextureAnimation glow(5, &sprite, &texture, &sparkle, 7);
    EXPECT_EQ(Shown(), 200);
    // Last, first, then middle: a picture can be chosen directly, without playing those before it.
    // Picture 3 shows 10 x 3 + 10 = 40.
    for (unsigned n : {6u, 0u, 3u}) {
        glow.AnimateTexture(n);
        EXPECT_EQ(Shown(), 10 * static_cast<int>(n) + 10) << n;
    }
    EXPECT_EXIT(glow.AnimateTexture(7), testing::ExitedWithCode(1),
                FATAL + "AnimateTexture index out of range: 7");
}

// Animate through each model kind; the texture shows floor(phase x 7), the last at phase 1.
struct PhaseCase {
    float phase;
    int picture;
};
// Here 0.5 x 7 = 3.5 gives 3, 0.15 x 7 = 1.05 gives 1, and phase 1 gives 7, held to 6. No two
// neighbours share a picture, so an Animate call that did nothing would fail the check.
constexpr PhaseCase PHASES[] = {{0.5f, 3}, {1.0f, 6}, {0.0f, 0}, {0.15f, 1}};

TEST_F(TextureAnimationTest, SpriteModelShowsThePhasesPicture) {
    TextureAnimation glow(5, &sprite, &texture, &sparkle, 7);
    Model* instance = sprite.AcquireCharacterModel();
    for (const PhaseCase& c : PHASES) {
        instance->Animate(&glow, c.phase, 0);
        EXPECT_EQ(Shown(), 10 * c.picture + 10) << c.phase;
    }
    // Freed before the fixture destroys the sprite, since destroying a model in use is fatal.
    instance->FreeCharacterModel();
}

TEST_F(TextureAnimationTest, SimpleModelShowsThePhasesPicture) {
    TextureAnimation glow(5, &simple, &texture, &sparkle, 7);
    for (const PhaseCase& c : PHASES) {
        simple.Animate(&glow, c.phase, 0);
        EXPECT_EQ(Shown(), 10 * c.picture + 10) << c.phase;
    }
}

TEST_F(TextureAnimationTest, FullModelShowsThePhasesPictureWhileShown) {
    TextureAnimation glow(5, &full, &texture, &sparkle, 7);
    Model* instance = full.AcquireCharacterModel();
    for (const PhaseCase& c : PHASES) {
        instance->Animate(&glow, c.phase, 0);
        EXPECT_EQ(Shown(), 10 * c.picture + 10) << c.phase;
    }
    // A hidden model shows nothing new.
    const int before = Shown();
    // The last phase, 0.15, left picture 1 showing 20. Phase 0.5 would turn that into 40, so an
    // unchanged 20 proves that hiding the model held the animation back.
    instance->SetVisual(0, false);
    instance->Animate(&glow, 0.5f, 0);
    EXPECT_EQ(Shown(), before);
    instance->FreeCharacterModel();
}

TEST_F(TextureAnimationTest, DisabledAnimationsLeaveTheTexture) {
    TextureAnimation onSprite(5, &sprite, &texture, &sparkle, 7);
    TextureAnimation onSimple(5, &simple, &texture, &sparkle, 7);
    TextureAnimation onFull(5, &full, &texture, &sparkle, 7);
    full.Demand();
    TextureAnimationEnabled = false;
    const struct {
        Model* model;
        Animation* animation;
    } cases[] = {{&sprite, &onSprite}, {&simple, &onSimple}, {&full, &onFull}};
    for (const auto& c : cases) {
        // With the flag on, phase 1 would show picture 6, that is 70.
        c.model->Animate(c.animation, 1.0f, 0);
        EXPECT_EQ(Shown(), 200) << c.model->ClassName();
    }
    // The same call with the flag back on, to prove that the 200 above came from the flag and not
    // from a model that was not ready.
    TextureAnimationEnabled = true;
    full.Animate(&onFull, 1.0f, 0);
    EXPECT_EQ(Shown(), 70);
}

} // namespace
