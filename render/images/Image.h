#pragma once
// The common base of the picture assets (WindowImage, RenderImage): the size, depth and count of
// pictures the descriptor declares. The artist source is name + source extension in the
// directory under "..\Assets"; the data file is name_name + data extension in "..\Data".
#include "data/files/GameData.h"

#include <cstdint>

class Image : public GameData {
public:
    Image(int group, const char* directory, const char* name, int width, int height, int bitDepth,
          int imageCount);

    std::uint16_t Width() const { return width; }
    std::uint16_t Height() const { return height; }
    std::int32_t BitDepth() const { return bitDepth; }
    std::uint16_t ImageCount() const { return imageCount; }

private:
    std::uint16_t width;
    std::uint16_t height;
    std::int32_t bitDepth;
    std::uint16_t imageCount;
};
