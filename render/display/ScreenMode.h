#pragma once
// Screen sizes, bit depths and the ScreenMode: what the display layer needs to build a screen.
#include <cstdint>

// Size codes: 0 none, 1 640x480, 2 512x384, 3 320x240, 4 640x300.
using ScreenSize = std::int32_t;

int CalculateScreenSizeWidth(ScreenSize code);
int CalculateScreenSizeHeight(ScreenSize code);

// 8, 16 (also for 15), 24, 32; 0 for any other depth.
int NormalizeBitDepth(int bits);

class ScreenMode {
public:
    ScreenMode() = default;
    ScreenMode(std::int32_t kind, std::int32_t bitDepth, ScreenSize screenSize,
               ScreenSize displaySize, ScreenSize renderSize, std::int32_t textureLevel,
               bool shading, bool hardware, std::int32_t colorModel, bool systemMemory)
        : kind(kind), bitDepth(bitDepth), screenSize(screenSize), displaySize(displaySize),
          renderSize(renderSize), textureLevel(textureLevel), shading(shading), hardware(hardware),
          colorModel(colorModel), systemMemory(systemMemory) {}

    bool operator==(const ScreenMode& other) const = default;

    std::int32_t kind = 1; // 0 none, 1 windowed, 2 full screen
    std::int32_t bitDepth = 16;
    ScreenSize screenSize = 3;
    ScreenSize displaySize = 3;
    ScreenSize renderSize = 3;
    std::int32_t textureLevel = 0;
    bool shading = true;
    bool hardware = false;
    std::int32_t colorModel = 1; // 1 mono, 2 RGB
    bool systemMemory = false;
};
