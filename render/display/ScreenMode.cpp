/*
 * Translates size codes into pixel dimensions and reduces reported bit depths to a few values.
 * Codes 1 and 4 share the width 640, so only the height tells them apart.
 */
#include "render/display/ScreenMode.h"

#include "framework/core/FatalError.h"

int CalculateScreenSizeWidth(ScreenSize code) {
    switch (code) {
    // FatalError must not return here, or code 0 would fall through to 640.
    case 0:
        FatalError("Calculating width for an empty size!");
    case 1:
        return 640;
    case 2:
        return 512;
    case 3:
        return 320;
    case 4:
        return 640;
    default:
        FatalError("Unknown ScreenSize passed to CalculateScreenSizeWidth.");
    }
}

int CalculateScreenSizeHeight(ScreenSize code) {
    switch (code) {
    case 0:
        FatalError("Calculating height for an empty size!");
    case 1:
        return 480;
    case 2:
        return 384;
    case 3:
        return 240;
    case 4:
        return 300;
    default:
        FatalError("Unknown ScreenSize passed to CalculateScreenSizeHeight.");
    }
}

int NormalizeBitDepth(int bits) {
    switch (bits) {
    case 8:
        return 8;
    // Both give 16, so a 15-bit mode matches a request for 16.
    case 15:
    case 16:
        return 16;
    case 24:
        return 24;
    case 32:
        return 32;
    default:
        return 0;
    }
}
