#pragma once
// The model files (".sim", ".ful") as the models load them: read, normals computed, and the
// meshes built by the mesh builder, without a texture set.
#include "fuzz/FuzzSupport.h"
#include "platform/rm/Mesh.h"
#include "render/models/MeshBuilder.h"

namespace fuzz {

inline void ReadModel(const std::uint8_t* data, std::size_t size, bool full) {
    const std::string path = full ? "..\\Data\\any.ful" : "..\\Data\\any.sim";
    WriteInput(path, data, size);
    Survive([&] {
        MeshList meshes;
        std::vector<float> radii;
        std::vector<ModelMaterial> groupMaterials;
        std::vector<SubframeRecord> subframes;
        if (full)
            ReadFullModelFile(path, meshes, radii, subframes, groupMaterials, nullptr, 0, true);
        else
            ReadSimpleModelFile(path, meshes, radii, groupMaterials, nullptr, 0, true);
    });
}

} // namespace fuzz
