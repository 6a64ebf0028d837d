/*
 * Turns the bytes of an 8-bit Windows bitmap into a palette and tightly packed rows of indices,
 * then paints them on a 16-bit surface. ReadDibFile finishes its checks before it writes to its
 * output, so a refused file leaves the caller's picture as it was. DrawDib looks each index up in
 * a palette it converts once per call.
 */
#include "launcher/DibFile.h"

#include <algorithm>

namespace {

constexpr std::size_t FILE_HEADER = 14;
constexpr std::size_t INFO_HEADER = 40;
constexpr std::size_t COLOUR_TABLE = 256 * 4;
constexpr std::int64_t LARGEST_SIDE = 4096;

// Built byte by byte, low byte first, so neither the machine's byte order nor the alignment of p
// matters: 28 04 gives 0x0428.
std::uint32_t Word(const std::uint8_t* p) {
    return p[0] | static_cast<std::uint32_t>(p[1]) << 8;
}

std::uint32_t Long(const std::uint8_t* p) {
    return Word(p) | static_cast<std::uint32_t>(Word(p + 2)) << 16;
}

} // namespace

bool ReadDibFile(const std::uint8_t* data, std::size_t size, DibPicture& picture) {
    if (size < FILE_HEADER + INFO_HEADER + COLOUR_TABLE) return false;
    const std::uint8_t* info = data + FILE_HEADER;
    const std::int64_t width = static_cast<std::int32_t>(Long(info + 4));
    // Held in 64 bits so that even the most negative 32-bit height can be negated without
    // overflow; the range check then refuses it.
    const std::int64_t signedHeight = static_cast<std::int32_t>(Long(info + 8));
    const std::int64_t height = signedHeight < 0 ? -signedHeight : signedHeight;
    const std::uint32_t colours = Long(info + 32);
    if (Long(info) != INFO_HEADER || Word(info + 12) != 1 || Word(info + 14) != 8 ||
        Long(info + 16) != 0 || (colours != 0 && colours != 256)) {
        return false;
    }
    if (width < 1 || width > LARGEST_SIDE || height < 1 || height > LARGEST_SIDE) return false;
    // A width of 5 gives (5 + 3) / 4 * 4 = 8 bytes a row.
    const std::size_t stride = static_cast<std::size_t>((width + 3) / 4 * 4);
    const std::size_t pixelBytes = stride * static_cast<std::size_t>(height);
    // An image size that the header gives must cover the rows it has.
    const std::uint32_t imageSize = Long(info + 20);
    if (imageSize != 0 && imageSize < pixelBytes) return false;
    const std::size_t start = FILE_HEADER + INFO_HEADER + COLOUR_TABLE;
    // The subtraction cannot wrap: the first check made size at least start.
    if (size - start < pixelBytes) return false;

    picture.width = static_cast<int>(width);
    picture.height = static_cast<int>(height);
    const std::uint8_t* table = info + INFO_HEADER;
    for (std::size_t i = 0; i < 256; ++i)
        picture.colours[i] = {table[4 * i + 2], table[4 * i + 1], table[4 * i]};
    picture.pixels.resize(static_cast<std::size_t>(width) * height);
    for (std::int64_t row = 0; row < height; ++row) {
        // In a bottom-up file of height 3, row 0 lands at y = 2. Copying only width bytes drops
        // the padding.
        const std::int64_t y = signedHeight < 0 ? row : height - 1 - row;
        std::copy_n(data + start + static_cast<std::size_t>(row) * stride, width,
                    picture.pixels.begin() + y * width);
    }
    return true;
}

void DrawDib(const DibPicture& picture, platform::PixelSurface& target) {
    std::array<std::uint16_t, 256> rgb565{};
    for (std::size_t i = 0; i < 256; ++i) {
        const platform::RgbColor& c = picture.colours[i];
        // White packs to 31 << 11 | 63 << 5 | 31 = 0xFFFF.
        rgb565[i] =
            static_cast<std::uint16_t>((c.red >> 3) << 11 | (c.green >> 2) << 5 | c.blue >> 3);
    }
    const int width = std::min(picture.width, target.Width());
    const int height = std::min(picture.height, target.Height());
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<std::uint16_t*>(target.Row(y));
        const std::uint8_t* source =
            picture.pixels.data() + static_cast<std::size_t>(y) * picture.width;
        for (int x = 0; x < width; ++x)
            row[x] = rgb565[source[x]];
    }
    target.Touch();
}
