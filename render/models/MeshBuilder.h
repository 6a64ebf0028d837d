#pragma once
// The mesh builder ("mbuilder"): turns the mesh records of the model data files into
// retained-mode meshes, one group per material, and decides each group's look for the screen's
// texture level and shading.
//
// A group is textured when its material names a texture and the level allows that texture's
// detail class: level 1 wants class 1 or 2, level 2 class 2, any other level takes every texture.
// A textured group is white and unlit flat (quality 128); an untextured one shows its material's
// colour, with the material's quality when shading is on and 128 when it is off.
#include "render/display/Color.h"
#include "render/models/ModelFile.h"
#include "render/models/ModelMaterial.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// No texture for the group.
inline constexpr int NO_DETAIL_CLASS = -1;

bool GroupIsTextured(int detailClass, int textureLevel);

struct GroupAppearance {
    bool textured = false;
    Color colour = COLOR_WHITE;
    std::int32_t quality = ModelMaterial::UNLIT_FLAT;
    friend bool operator==(const GroupAppearance&, const GroupAppearance&) = default;
};

// detailClass: that of the group's texture, NO_DETAIL_CLASS when it has none.
GroupAppearance DecideGroupAppearance(const ModelMaterial& material, int detailClass,
                                      int textureLevel, bool shading);

// Building the meshes. Every failure of the retained-mode layer is fatal with the builder's text.
class TextureSet;
namespace platform {
class Mesh;
}

// One mesh from its record (null for an empty slot); each group's material is appended to
// groupMaterials and its look applied.
std::unique_ptr<platform::Mesh> LoadMesh(const MeshRecord* record,
                                         const std::vector<ModelMaterial>& materials,
                                         std::vector<ModelMaterial>& groupMaterials,
                                         TextureSet* textureSet, int textureLevel, bool shading);
void ApplyMeshGroupTexture(platform::Mesh& mesh, unsigned group, const ModelMaterial& material,
                           TextureSet* textureSet, int textureLevel, bool shading);
void ApplyMeshGroupMaterial(platform::Mesh& mesh, unsigned group, const ModelMaterial& material,
                            bool shading);
// Groups with equal specular, emissive and power share one material.
void SetMaterial(const ModelMaterial& material, platform::Mesh& mesh, unsigned group);
// Copies one group's faces and vertices into a new group of the same number.
void CopyMeshGroup(platform::Mesh& destination, const platform::Mesh& source, unsigned group);

using MeshList = std::vector<std::unique_ptr<platform::Mesh>>;

// The readers of the models: the lists that receive results must be empty.
void ReadSimpleModelFile(const std::string& path, MeshList& meshes, std::vector<float>& radii,
                         std::vector<ModelMaterial>& groupMaterials, TextureSet* textureSet,
                         int textureLevel, bool shading);
void ReadFullModelFile(const std::string& path, MeshList& meshes, std::vector<float>& radii,
                       std::vector<SubframeRecord>& subframes,
                       std::vector<ModelMaterial>& groupMaterials, TextureSet* textureSet,
                       int textureLevel, bool shading);
