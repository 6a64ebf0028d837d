#pragma once
// The display modes the display offers, enumerated once at start; the settings offer only the
// full-screen modes found here.
#include <cstdint>
#include <vector>

#include "render/display/ScreenMode.h"

namespace platform {
class DisplayDevice;
struct DisplayModeInfo;
} // namespace platform

class DisplayMode {
public:
    DisplayMode() = default;
    DisplayMode(ScreenSize code, std::int32_t depth) : screenSize(code), bitDepth(depth) {}
    // The code whose pixel size matches, else 0; the depth normalised.
    DisplayMode(int width, int height, int bits);

    bool IsSupported() const;
    bool Matches(ScreenSize code, std::int32_t depth) const {
        return screenSize == code && bitDepth == depth;
    }

    ScreenSize screenSize = 0;
    std::int32_t bitDepth = 0;
};

void EnumerateDisplayModes(platform::DisplayDevice* directDraw);
void DisplayModeEnumCallback(const platform::DisplayModeInfo& mode, std::vector<DisplayMode>& list);
void FreeDisplayModes();
bool IsScreenModeAvailable(ScreenSize code, std::int32_t depth);
// The list as enumerated, in the display's order.
const std::vector<DisplayMode>& DisplayModes();
