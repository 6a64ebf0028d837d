/*
 * Checks by table how the look of a mesh group is chosen: textured in white with quality 128, or
 * untextured in its material's colour, where shading decides between the material's quality and
 * 128.
 */
#include "render/models/MeshBuilder.h"

#include <gtest/gtest.h>

namespace {

TEST(MeshBuilderTest, TextureLevelAndShadingDecideEachGroup) {
    ModelMaterial lit;
    lit.colour = COLOR_BROWN;
    lit.quality = 0x2A1; // a lit, shaded quality
    const GroupAppearance textured{true, COLOR_WHITE, 128};
    const GroupAppearance coloured{false, COLOR_BROWN, 0x2A1};
    const GroupAppearance flat{false, COLOR_BROWN, 128};
    // Classes 0 to 2 keep their texture up to the level of their own number, so class 1 has it at
    // levels 0 and 1 but not at 2. Level 7 lies outside that pattern and textures class 0 again.
    const struct {
        int detailClass, level;
        bool shading;
        GroupAppearance look;
    } cases[] = {
        {NO_DETAIL_CLASS, 0, true, coloured},
        {NO_DETAIL_CLASS, 0, false, flat},
        {0, 0, true, textured},
        {1, 0, false, textured},
        {2, 0, true, textured},
        {0, 1, true, coloured},
        {1, 1, true, textured},
        {2, 1, true, textured},
        {0, 2, false, flat},
        {1, 2, true, coloured},
        {2, 2, true, textured},
        {0, 7, true, textured},
        {NO_DETAIL_CLASS, 7, true, coloured},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DecideGroupAppearance(lit, c.detailClass, c.level, c.shading), c.look)
            << "class " << c.detailClass << " level " << c.level << " shading " << c.shading;
}

} // namespace
