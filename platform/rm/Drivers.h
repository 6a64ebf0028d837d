#pragma once
// The 3D drivers the layer offers, as the game enumerates them to choose one for a screen mode.
//
// There is no hardware driver: both drivers are the software rasteriser, offered under the two
// colour models the game can ask for (mono, as the ramp emulation was, and RGB). Each gives a
// hardware and a software device description; a description that is not there is all zero.
// Flag values keep their usual meanings: ZBUFFER_DEPTH_16 in the z-buffer depth mask, the
// TEXTURE_*_MEMORY bits in the device capabilities.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

inline constexpr std::uint32_t COLOR_MODEL_MONO = 1;
inline constexpr std::uint32_t COLOR_MODEL_RGB = 2;

inline constexpr std::uint32_t ZBUFFER_DEPTH_16 = 0x400;

inline constexpr std::uint32_t TEXTURE_SYSTEM_MEMORY = 0x100;
inline constexpr std::uint32_t TEXTURE_VIDEO_MEMORY = 0x200;

struct DeviceDescription {
    std::uint32_t colorModel = 0;
    std::uint32_t zBufferDepths = 0;
    std::uint32_t deviceCaps = 0;
};

using DriverId = std::array<std::uint8_t, 16>;

struct DriverDescription {
    std::string description;
    std::string name;
    DeviceDescription hardware;
    DeviceDescription software;
    DriverId id{};
};

// The drivers in a fixed order; the same list every time.
std::vector<DriverDescription> EnumerateDrivers();

} // namespace platform
