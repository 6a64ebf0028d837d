// The launcher's pictures (".bmp" of one form), read and drawn on the launcher's screen as its
// pages are.
#include "fuzz/FuzzSupport.h"
#include "launcher/DibFile.h"
#include "launcher/Launcher.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static platform::PixelSurface screen(platform::SurfaceRole::Plain, platform::Placement::System,
                                         LAUNCHER_WIDTH, LAUNCHER_HEIGHT, platform::FORMAT_RGB565);
    DibPicture picture;
    if (!ReadDibFile(data, size, picture)) return 0;
    // A picture read holds every pixel its sides announce, and its sides are in range.
    if (picture.width < 1 || picture.width > 4096 || picture.height < 1 || picture.height > 4096 ||
        picture.pixels.size() != static_cast<std::size_t>(picture.width) * picture.height)
        __builtin_trap();
    DrawDib(picture, screen);
    return 0;
}
