/*
 * Keeps the declared size, depth and picture count that derived assets check their files against.
 */
#include "render/images/Image.h"

#include "framework/core/FatalError.h"

Image::Image(int group, const char* directory, const char* name, int width, int height,
             int bitDepth, int imageCount)
    : GameData(group, directory, name, name), width(static_cast<std::uint16_t>(width)),
      height(static_cast<std::uint16_t>(height)), bitDepth(bitDepth),
      imageCount(static_cast<std::uint16_t>(imageCount)) {
    // The test follows the narrowing to 16 bits, so a count of 65536 is refused like 0.
    if (this->imageCount == 0) FatalError("bad image count (0)");
}
