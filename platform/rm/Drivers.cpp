/*
 * Builds a fixed list of two software drivers, which differ in their texts, colour model and last
 * id byte.
 */
#include "platform/rm/Drivers.h"

namespace platform {
namespace {

// The hardware description keeps its zero defaults and so counts as absent. Each driver needs its
// own tag, because the other 15 id bytes are the same.
DriverDescription SoftwareDriver(const char* description, const char* name,
                                 std::uint32_t colorModel, std::uint8_t tag) {
    DriverDescription driver;
    driver.description = description;
    driver.name = name;
    driver.software = {colorModel, ZBUFFER_DEPTH_16, TEXTURE_SYSTEM_MEMORY};
    driver.id = {'t', 'v', 'e', 'k', '-', 's', 'o', 'f', 't', 'w', 'a', 'r', 'e', '-', 'r', tag};
    return driver;
}

} // namespace

std::vector<DriverDescription> EnumerateDrivers() {
    return {
        SoftwareDriver("Software rasteriser, mono lighting", "Mono Software", COLOR_MODEL_MONO,
                       'm'),
        SoftwareDriver("Software rasteriser, RGB lighting", "RGB Software", COLOR_MODEL_RGB, 'c'),
    };
}

} // namespace platform
