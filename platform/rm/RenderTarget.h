#pragma once
// Where a device draws: rows of pitch bytes from pixels, width x height pixels, either 16-bit
// 5-6-5 RGB or 8-bit indices into a palette whose entries 10 to 245 hold the device's colour
// ramps (ShadeRamps.h). The memory is the caller's and must outlive the device.
#include <cstdint>

namespace platform {

struct RenderTarget {
    std::uint8_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int pitch = 0;
    bool indexed = false;
};

} // namespace platform
