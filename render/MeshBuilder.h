#pragma once
// The mesh builder ("mbuilder"): turns the mesh records of the model data files into
// retained-mode meshes, one group per material, and decides each group's look for the screen's
// texture level and shading.
//
// A group is textured when its material names a texture and the level allows that texture's
// detail class: level 1 wants class 1 or 2, level 2 class 2, any other level takes every texture.
// A textured group is white and unlit flat (quality 128); an untextured one shows its material's
// colour, with the material's quality when shading is on and 128 when it is off.
#include "render/Color.h"
#include "render/ModelMaterial.h"

#include <cstdint>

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
