#pragma once
// The model files (".sim", ".ful") as the models load them: read, normals computed, and the
// meshes built by the mesh builder, with a set of two loaded textures or none, at texture level
// 0, 1 or 2 (both chosen by the input's length, so that any input meets each); a full model is
// then loaded whole by FullModel, which checks its subframes' parents and mesh indices. A payload read is written
// again, read back and written once more: both files hold the same bytes.
#include "fuzz/FuzzSupport.h"
#include "platform/rm/Mesh.h"
#include "render/models/FullModel.h"
#include "render/models/MeshBuilder.h"
#include "render/models/ModelFile.h"
#include "render/images/RenderImage.h"
#include "render/images/Texture.h"
#include "render/images/TextureSet.h"

#include <cstdlib>

namespace fuzz {

// An 8 x 8 picture of 8 bits as the artists' files hold it.
inline std::vector<std::uint8_t> SmallBitmap() {
    const auto le = [](std::vector<std::uint8_t>& out, std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    std::vector<std::uint8_t> b = {'B', 'M'};
    const std::uint32_t offset = 14 + 40 + 1024;
    le(b, offset + 64, 4);
    le(b, 0, 4);
    le(b, offset, 4);
    for (std::uint32_t v : {40u, 8u, 8u})
        le(b, v, 4);
    le(b, 1, 2);
    le(b, 8, 2);
    for (std::uint32_t v : {0u, 64u, 0u, 0u, 0u, 0u})
        le(b, v, 4);
    for (std::uint32_t c = 0; c < 256; ++c)
        le(b, c * 0x010101u, 4);
    for (std::uint32_t i = 0; i < 64; ++i)
        b.push_back(static_cast<std::uint8_t>(i * 4));
    return b;
}

// Two textures over one picture, loaded, in a set: the first drawn at every texture level up to
// 0, the second up to 1.
inline TextureSet& LoadedTextureSet() {
    static TextureSet* set = [] {
        auto* image = new RenderImage(3, "fuzz", "tex", 8, 8, 8, 1);
        auto* first = new Texture(3, "TA", image, 1.0f, 0, 0);
        auto* second = new Texture(3, "TB", image, 1.0f, 0, 1);
        const std::vector<std::uint8_t> bmp = SmallBitmap();
        WriteInput(image->SourcePath(), bmp.data(), bmp.size());
        const bool loaded = Survive([&] {
            RenderImage::SetImageFormat(platform::FORMAT_RGB565);
            image->Convert();
            image->Load();
            first->Load();
            second->Load();
        });
        if (!loaded) std::abort();
        return new TextureSet(3, first, second);
    }();
    return *set;
}

inline void ReadModel(const std::uint8_t* data, std::size_t size, bool full) {
    TextureSet* textures = size % 2 ? &LoadedTextureSet() : nullptr;
    const int level = static_cast<int>(size / 2 % 3);
    const std::string path = full ? "..\\Data\\any.ful" : "..\\Data\\any.sim";
    const ModelFile::Kind kind = full ? ModelFile::FULL : ModelFile::SIMPLE;
    WriteInput(path, data, size);
    const bool read = Survive([&] {
        MeshList meshes;
        std::vector<float> radii;
        std::vector<ModelMaterial> groupMaterials;
        std::vector<SubframeRecord> subframes;
        if (full)
            ReadFullModelFile(path, meshes, radii, subframes, groupMaterials, textures, level,
                              true);
        else
            ReadSimpleModelFile(path, meshes, radii, groupMaterials, textures, level, true);
    });
    if (!read) return;
    if (full) {
        FullModel model(14, "fuzz", "ANY", textures);
        WriteInput(model.DataPath(), data, size);
        Survive([&] {
            model.Load();
            model.Free();
        });
    }
    const std::string once = full ? "..\\Data\\once.ful" : "..\\Data\\once.sim";
    const std::string twice = full ? "..\\Data\\twice.ful" : "..\\Data\\twice.sim";
    Expect(Survive([&] {
               ModelFile::Read(path, kind).Write(once, 0);
               ModelFile::Read(once, kind).Write(twice, 0);
           }),
           "a model the game wrote is refused");
    Expect(ReadOutput(once) == ReadOutput(twice), "a model reads back otherwise than it was written");
}

} // namespace fuzz
