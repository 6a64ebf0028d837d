#pragma once
// Small model records for the model file tests and the fuzz seeds.
#include "render/models/ModelFile.h"

#include <memory>

namespace modelfiles {

// A unit square in the z = 0 plane, two triangles.
inline MeshGroupRecord Square(std::uint32_t material) {
    MeshGroupRecord g;
    g.materialIndex = material;
    g.vertices = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    g.indices = {0, 1, 2, 0, 2, 3};
    return g;
}

// Two materials; a square, an empty slot and a square of the second material.
inline ModelFile SmallModel(ModelFile::Kind kind) {
    ModelFile m;
    m.kind = kind;
    m.materials.resize(2);
    m.materials[1].colour = COLOR_BROWN;
    m.materials[1].textureIndex = 3;
    m.meshes.push_back(std::make_unique<MeshRecord>());
    m.meshes[0]->groups.push_back(Square(0));
    m.meshes.push_back(nullptr);
    m.meshes.push_back(std::make_unique<MeshRecord>());
    m.meshes[2]->groups.push_back(Square(1));
    if (kind == ModelFile::FULL) {
        m.subframes.resize(2);
        m.subframes[0].meshCount = 1;
        m.subframes[0].meshes[0] = 0;
        m.subframes[1].parent = 0;
        m.subframes[1].meshCount = 2;
        m.subframes[1].meshes[0] = 2;
        m.subframes[1].meshes[1] = 255;
    }
    m.radii = {1.5f, 0.0f, 2.5f};
    return m;
}

} // namespace modelfiles
