// The pictures of the effects and pick-ups: every sprite of the game, as the install tree holds
// it, is transparent all round its shape in every frame; no picture the 3D scene shows is a
// lettered plate (a sign may keep its word); the painters keep their borders at every size and
// move from frame to frame.
#include "content/generator/RecipeTable.h"
#include "content/generator/Sources.h"
#include "content/pictures/EffectPainters.h"
#include "content/pictures/Painters.h"
#include "data/files/GameData.h"
#include "render/images/RenderImage.h"
#include "render/images/Texture.h"
#include "render/images/TextureSet.h"
#include "render/models/SpriteModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string Lower(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The file under the tree whose path matches ignoring case, as the game finds its files.
fs::path FindIgnoringCase(const fs::path& root, const std::string& relative) {
    const std::string wanted = Lower(relative);
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
        std::string path = entry.path().lexically_relative(root).generic_string();
        if (Lower(path) == wanted) return entry.path();
    }
    return {};
}

std::uint32_t Word(const std::vector<std::uint8_t>& bytes, std::size_t at, int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = value << 8 | bytes.at(at + static_cast<std::size_t>(i));
    return value;
}

// One 8-bit frame of a picture strip, whether each pixel is the transparent black, rows top
// first.
struct Frame {
    int width = 0, height = 0;
    std::vector<bool> clear;
    bool Clear(int x, int y) const { return clear[static_cast<std::size_t>(y * width + x)]; }
};

// The bitmaps of a strip, one after another, as the content writes render images.
std::vector<Frame> ReadStrip(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    std::vector<Frame> frames;
    for (std::size_t at = 0; at + 54 <= bytes.size();) {
        EXPECT_EQ(bytes[at], 'B') << file;
        const std::uint32_t size = Word(bytes, at + 2, 4), offset = Word(bytes, at + 10, 4);
        Frame f;
        f.width = static_cast<int>(Word(bytes, at + 18, 4));
        f.height = static_cast<int>(Word(bytes, at + 22, 4));
        EXPECT_EQ(Word(bytes, at + 28, 2), 8u) << file;
        const std::size_t row = (static_cast<std::size_t>(f.width) + 3) / 4 * 4;
        f.clear.resize(static_cast<std::size_t>(f.width * f.height));
        for (int y = 0; y < f.height; ++y)
            for (int x = 0; x < f.width; ++x) {
                const std::uint8_t index =
                    bytes.at(at + offset + static_cast<std::size_t>(f.height - 1 - y) * row +
                             static_cast<std::size_t>(x));
                const std::size_t entry = at + 54 + 4u * index;
                f.clear[static_cast<std::size_t>(y * f.width + x)] =
                    bytes.at(entry) == 0 && bytes.at(entry + 1) == 0 && bytes.at(entry + 2) == 0;
            }
        frames.push_back(std::move(f));
        at += size;
    }
    return frames;
}

// What is wrong with a sprite's frame: a drawn pixel on its outer ring, or too little drawn
// inside to be a shape; empty when it is good.
std::string SpriteFault(const Frame& f) {
    for (int y = 0; y < f.height; ++y)
        for (int x = 0; x < f.width; ++x)
            if ((x == 0 || y == 0 || x == f.width - 1 || y == f.height - 1) && !f.Clear(x, y))
                return "drawn at its edge (" + std::to_string(x) + ", " + std::to_string(y) + ")";
    const auto drawn = std::count(f.clear.begin(), f.clear.end(), false);
    if (drawn * 20 < static_cast<long>(f.clear.size()))
        return "only " + std::to_string(drawn) + " pixels drawn";
    return {};
}

Frame FrameOf(const Picture& p) {
    Frame f{p.width, p.height, {}};
    for (const std::uint8_t index : p.pixels) {
        const platform::PaletteColor& c = p.palette[index];
        f.clear.push_back(c.red == 0 && c.green == 0 && c.blue == 0);
    }
    return f;
}

// Every picture a sprite model of the game shows, by its RenderImage: those of the sprite
// models declared at start-up, and the power-ups', whose sprites are made when their parameter
// blocks are read.
std::set<RenderImage*> SpriteImages() {
    std::set<RenderImage*> images;
    for (GameData* x = GameData::First(); x; x = x->Next())
        if (auto* image = dynamic_cast<RenderImage*>(x);
            image && std::string(image->Directory()) == "PowerUps" &&
            (std::string(image->File()) == "zing" || std::string(image->File()) == "buzz"))
            images.insert(image);
    for (GameData* x = GameData::First(); x; x = x->Next()) {
        auto* sprite = dynamic_cast<SpriteModel*>(x);
        if (!sprite || !sprite->GetTextureSet()) continue;
        const TextureSet& set = *sprite->GetTextureSet();
        for (unsigned i = 0; i < set.Count(); ++i)
            if (RenderImage* image = set.GetTexture(i)->GetImage()) images.insert(image);
    }
    return images;
}

TEST(EffectPicturesTest, EverySpriteOfTheTreeIsTransparentRoundItsShape) {
    const std::set<RenderImage*> images = SpriteImages();
    ASSERT_GE(images.size(), 10u); // explosions, smoke, sparkle, flame, power-ups, the foods
    for (RenderImage* image : images) {
        const std::string relative = std::string("Assets/") + image->Directory() + "/" +
                                     image->File() + image->SourceExtension();
        std::string path = relative;
        std::replace(path.begin(), path.end(), '\\', '/');
        const fs::path file = FindIgnoringCase(TVEK_GAME_DIR, path);
        ASSERT_FALSE(file.empty()) << relative;
        const std::vector<Frame> frames = ReadStrip(file);
        ASSERT_EQ(static_cast<int>(frames.size()), image->ImageCount()) << relative;
        for (std::size_t k = 0; k < frames.size(); ++k)
            EXPECT_EQ(SpriteFault(frames[k]), "") << relative << " frame " << k;
    }
}

TEST(EffectPicturesTest, NoPictureTheSceneShowsIsALetteredPlate) {
    // Signs whose picture is a word.
    const std::set<std::string> signs{"props\\bt_sign.mbm", "furniture\\garage\\gr_sign.mbm"};
    const RecipeBook book(TVEK_RECIPES);
    int checked = 0;
    std::vector<std::string> lettered;
    for (const DeclaredSource& source : DeclaredSources()) {
        if (source.extension != ".mbm") continue;
        const Recipe* recipe = book.Find(source.relative);
        ASSERT_NE(recipe, nullptr) << source.relative;
        ++checked;
        if (recipe->Builder() != "label" || signs.count(Lower(source.relative))) continue;
        const auto* image = dynamic_cast<RenderImage*>(source.assets.front());
        // A plate shows its words, and its frame's number when it has several frames.
        if (!recipe->Lines("lines").empty() || (image && image->ImageCount() > 1))
            lettered.push_back(recipe->Where() + " " + source.relative);
    }
    EXPECT_GT(checked, 40);
    EXPECT_EQ(lettered, std::vector<std::string>{});
}

TEST(EffectPicturesTest, TheSpritePaintersKeepTheirBorderAndMoveFromFrameToFrame) {
    PaintOptions o;
    o.colours = {Rgb{0.6f, 0.45f, 0.3f}, Rgb{0.3f, 0.3f, 0.35f}, Rgb{0.9f, 0.8f, 0.2f},
                 Rgb{0.2f, 0.4f, 0.8f}};
    for (const std::string& pattern : SpritePatterns())
        for (const int size : {16, 32, 64})
            for (const int frames : {1, 5, 11}) {
                std::vector<std::vector<std::uint8_t>> seen;
                for (int k = 0; k < frames; ++k) {
                    const Picture p = PaintTexture(pattern, size, size, k, frames, o);
                    EXPECT_EQ(SpriteFault(FrameOf(p)), "")
                        << pattern << " " << size << " frame " << k << " of " << frames;
                    seen.push_back(p.pixels);
                }
                for (int k = 1; k < frames; ++k)
                    EXPECT_TRUE(seen[static_cast<std::size_t>(k)] !=
                                seen[static_cast<std::size_t>(k - 1)])
                        << pattern << " " << size << " frame " << k << " of " << frames
                        << " shows the frame before it";
            }
}

} // namespace
