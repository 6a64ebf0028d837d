/*
 * Decides a group's look without any state: DecideGroupAppearance asks GroupIsTextured first and
 * on yes returns GroupAppearance's defaults with only textured changed, so material and shading
 * matter to untextured groups alone.
 */
#include "render/MeshBuilder.h"

bool GroupIsTextured(int detailClass, int textureLevel) {
    if (detailClass == NO_DETAIL_CLASS) return false;
    switch (textureLevel) {
    case 1:
        return detailClass >= 1;
    case 2:
        return detailClass == 2;
    // A class 0 texture shows only at these levels.
    default:
        return true;
    }
}

GroupAppearance DecideGroupAppearance(const ModelMaterial& material, int detailClass,
                                      int textureLevel, bool shading) {
    GroupAppearance look;
    if (GroupIsTextured(detailClass, textureLevel)) {
        look.textured = true;
        return look;
    }
    look.colour = material.colour;
    look.quality = shading ? material.quality : ModelMaterial::UNLIT_FLAT;
    return look;
}
