#pragma once
// Results of the surface calls. The values are those the game's error-name table knows, so a
// failing call can be reported by its usual name; Ok is 0 and every failure is negative.
#include <cstdint>

namespace platform {

constexpr std::int32_t SurfaceCode(int code) {
    return static_cast<std::int32_t>(0x88760000u + static_cast<std::uint32_t>(code));
}

enum class DrawResult : std::int32_t {
    Ok = 0,
    Generic = static_cast<std::int32_t>(0x80004005u),
    InvalidParams = static_cast<std::int32_t>(0x80070057u),
    InvalidMode = SurfaceCode(120),
    InvalidRect = SurfaceCode(150),
    NoCooperativeLevelSet = SurfaceCode(212),
    NoColorKey = SurfaceCode(215),
    NoExclusiveMode = SurfaceCode(225),
    OutOfVideoMemory = SurfaceCode(380),
    SurfaceAlreadyAttached = SurfaceCode(410),
    SurfaceLost = SurfaceCode(450),
    SurfaceNotAttached = SurfaceCode(460),
    PrimarySurfaceAlreadyExists = SurfaceCode(564),
    NotFlippable = SurfaceCode(582),
    NotPalettized = SurfaceCode(589),
    UnsupportedMode = SurfaceCode(590),
};

} // namespace platform
