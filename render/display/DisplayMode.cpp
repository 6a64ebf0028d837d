/*
 * Keeps a process-wide list of the display modes that can be used, filtered as the display reports
 * them. EnumerateDisplayModes passes each reported mode to DisplayModeEnumCallback, which turns it
 * into a size code and a depth and drops the unsupported ones. IsScreenModeAvailable searches the
 * list and fails fatally before an enumeration or after FreeDisplayModes.
 */
#include "render/display/DisplayMode.h"

#include "framework/core/FatalError.h"
#include "platform/surfaces/DisplayDevice.h"

namespace {

struct DisplayModeList {
    std::vector<DisplayMode> modes;
    bool enumerated = false;
};

DisplayModeList& List() {
    // Allocated once and never deleted, so it stays usable while other statics are destroyed at
    // exit.
    static auto* list = new DisplayModeList;
    return *list;
}

} // namespace

DisplayMode::DisplayMode(int width, int height, int bits) : bitDepth(NormalizeBitDepth(bits)) {
    // Any other size keeps code 0, which IsSupported rejects: 800x600 is dropped, while 640x480 at
    // 15 bits becomes code 1, depth 16.
    if (width == 640 && height == 480)
        screenSize = 1;
    else if (width == 512 && height == 384)
        screenSize = 2;
    else if (width == 320 && height == 240)
        screenSize = 3;
    else if (width == 640 && height == 300)
        screenSize = 4;
}

bool DisplayMode::IsSupported() const {
    return screenSize >= 1 && screenSize <= 4 && (bitDepth == 8 || bitDepth == 16);
}

void DisplayModeEnumCallback(const platform::DisplayModeInfo& mode,
                             std::vector<DisplayMode>& list) {
    DisplayMode candidate(mode.width, mode.height, mode.bitsPerPixel);
    if (candidate.IsSupported()) list.push_back(candidate);
}

void EnumerateDisplayModes(platform::DisplayDevice* directDraw) {
    auto& list = List();
    list.modes.clear();
    if (!directDraw) FatalError("Unable to enumerate DD modes");
    directDraw->EnumerateModes(
        [&](const platform::DisplayModeInfo& mode) { DisplayModeEnumCallback(mode, list.modes); });
    list.enumerated = true;
}

void FreeDisplayModes() {
    auto& list = List();
    if (!list.enumerated) return;
    list.modes.clear();
    list.modes.shrink_to_fit();
    list.enumerated = false;
}

bool IsScreenModeAvailable(ScreenSize code, std::int32_t depth) {
    const auto& list = List();
    if (!list.enumerated) FatalError("DirectDraw system has not been initialized");
    for (const auto& mode : list.modes) {
        if (mode.Matches(code, depth)) return true;
    }
    return false;
}

const std::vector<DisplayMode>& DisplayModes() {
    // Does not test enumerated: before an enumeration the list is simply empty.
    return List().modes;
}
