/*
 * Turns 16-bit pixels into a complete PNG image in memory and writes it out in one call. The rows
 * are widened to three bytes per pixel, packed as one block and wrapped in chunks, so a failure
 * before the last step does not touch the file.
 */
#include "platform/surfaces/PngFile.h"

#include <zlib.h>

#include "platform/files/Files.h"

namespace platform {

namespace {

// Most significant byte first, as PNG wants it: 640 becomes 00 00 02 80.
void Put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(value >> shift));
}

void Chunk(std::vector<std::uint8_t>& out, const char* type,
           const std::vector<std::uint8_t>& data) {
    // The length counts the data alone, while the checksum covers the type and the data, hence the
    // start taken after the length.
    Put32(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    const uLong crc = crc32(0, out.data() + start, static_cast<uInt>(out.size() - start));
    Put32(out, static_cast<std::uint32_t>(crc));
}

} // namespace

bool WritePng565(const std::string& path, const std::vector<std::uint16_t>& pixels, int width,
                 int height) {
    // The pixels are read as rows of exactly width entries without padding; entries beyond width x
    // height are ignored.
    if (width <= 0 || height <= 0 ||
        pixels.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
        return false;
    }
    std::vector<std::uint8_t> raw;
    raw.reserve((static_cast<std::size_t>(width) * 3 + 1) * static_cast<std::size_t>(height));
    std::size_t at = 0;
    for (int y = 0; y < height; ++y) {
        raw.push_back(0); // no filter
        for (int x = 0; x < width; ++x) {
            const std::uint16_t p = pixels[at++];
            // For 0x8410 this gives r = 16, g = 32, b = 16, which widen to 132, 130 and 132.
            const int r = p >> 11, g = (p >> 5) & 0x3F, b = p & 0x1F;
            raw.push_back(static_cast<std::uint8_t>(r << 3 | r >> 2));
            raw.push_back(static_cast<std::uint8_t>(g << 2 | g >> 4));
            raw.push_back(static_cast<std::uint8_t>(b << 3 | b >> 2));
        }
    }
    // The bound is large enough for the worst case; compress2 then replaces packedSize with the
    // real length, and the buffer is cut to it.
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<std::uint8_t> packed(packedSize);
    if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 6) !=
        Z_OK) {
        return false;
    }
    packed.resize(packedSize);
    std::vector<std::uint8_t> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> header;
    Put32(header, static_cast<std::uint32_t>(width));
    Put32(header, static_cast<std::uint32_t>(height));
    header.insert(header.end(), {8, 2, 0, 0, 0}); // 8-bit RGB
    Chunk(file, "IHDR", header);
    Chunk(file, "IDAT", packed);
    Chunk(file, "IEND", {});
    return WriteFileAtomic(path, file.data(), file.size());
}

} // namespace platform
