#pragma once
// Writes 5-6-5 pixels as an 8-bit RGB PNG, each channel widened by repeating its top bits (so
// 0x1F becomes 0xFF and 0 stays 0). Rows are stored unfiltered and packed by zlib. The file is
// replaced atomically; false when the pixels do not cover width x height, the size is not
// positive, or the file cannot be written (the old file is then kept).
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

bool WritePng565(const std::string& path, const std::vector<std::uint16_t>& pixels, int width,
                 int height);

} // namespace platform
