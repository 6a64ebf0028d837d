/*
 * Checks which Direct3D driver a request finds. EnumerateD3DDrivers refills one shared list with
 * two software drivers, a test may append made-up hardware records, and FindD3DDriver answers with
 * a pointer to the guid inside the matching entry, or null. Because the list outlives a test, both
 * tests start by enumerating.
 */
#include "render/display/D3DDrivers.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// The tag in the first guid byte tells the records apart later, when a search hands back just a
// pointer to a guid.
D3DDriverRecord Hardware(std::uint32_t colorModels, std::uint32_t zDepths, std::uint32_t caps,
                         std::uint8_t tag) {
    D3DDriverRecord record;
    record.hardware = {colorModels, zDepths, caps};
    record.guid[0] = tag;
    return record;
}

TEST(D3DDrivers, TheLayerOffersAMonoAndAnRgbSoftwareDriver) {
    EnumerateD3DDrivers();
    EnumerateD3DDrivers(); // enumerating again starts from an empty list
    auto& list = D3DDriverList();
    ASSERT_EQ(list.Count(), 2);
    EXPECT_STREQ(list[0].name, "Mono Software");
    EXPECT_STREQ(list[1].name, "RGB Software");
    EXPECT_LE(std::strlen(list[0].description), 49u);

    const struct {
        D3DDriverRequest request;
        int found; // index in the list, -1 for none
    } cases[] = {
        {{0, platform::COLOR_MODEL_MONO}, 0},
        {{0, platform::COLOR_MODEL_RGB}, 1},
        {{0, platform::COLOR_MODEL_MONO | platform::COLOR_MODEL_RGB}, -1}, // exact for software
        {{1, platform::COLOR_MODEL_MONO}, -1},                             // no hardware here
        {{1, platform::COLOR_MODEL_RGB}, -1},
    };
    for (const auto& c : cases) {
        const platform::DriverId* id = FindD3DDriver(c.request);
        EXPECT_EQ(HasD3DDriver(c.request), c.found >= 0);
        if (c.found < 0)
            EXPECT_EQ(id, nullptr);
        else
            EXPECT_EQ(id, &list[c.found].guid);
    }
}

TEST(D3DDrivers, AHardwareDriverNeedsTheColourBitsSixteenBitDepthAndVideoTextures) {
    EnumerateD3DDrivers();
    auto& list = D3DDriverList();
    const std::uint32_t both = platform::COLOR_MODEL_MONO | platform::COLOR_MODEL_RGB;
    // Records a and b lack one requirement each: a has no video memory textures, b no 16-bit
    // depth. They stand ahead of c and d, so wrongly accepting one would show in the result.
    list.Append(Hardware(both, platform::ZBUFFER_DEPTH_16, platform::TEXTURE_SYSTEM_MEMORY, 'a'));
    list.Append(Hardware(both, 0x800, platform::TEXTURE_VIDEO_MEMORY, 'b'));
    list.Append(Hardware(platform::COLOR_MODEL_RGB, platform::ZBUFFER_DEPTH_16 | 0x800,
                         platform::TEXTURE_VIDEO_MEMORY, 'c'));
    list.Append(Hardware(both, platform::ZBUFFER_DEPTH_16, platform::TEXTURE_VIDEO_MEMORY, 'd'));
    // Hardware must include the requested bits, not equal them, and the first fit wins: RGB fits c
    // and d and gives c, while mono or both skip c, which has no mono, and reach d.
    const struct {
        std::uint32_t colorModel;
        char tag;
    } cases[] = {{platform::COLOR_MODEL_RGB, 'c'}, {platform::COLOR_MODEL_MONO, 'd'}, {both, 'd'}};
    for (const auto& c : cases) {
        const platform::DriverId* id = FindD3DDriver({1, c.colorModel});
        ASSERT_NE(id, nullptr);
        EXPECT_EQ((*id)[0], c.tag) << c.colorModel;
    }
}

} // namespace
