/*
 * Decodes one bitmap from a byte buffer into a picture with tightly packed rows, top row first.
 * The file header is optional; the info header, masks, colour table and pixels are then taken in
 * that order while at advances. On success at stands just past the pixels, so reading can go on
 * from there. Refused means a kind of bitmap that is not accepted, Short means missing data or a
 * pixel offset out of range; in both cases at may already have moved.
 */
#include "render/images/BitmapReader.h"

#include <cstring>

namespace {

// Uses memcpy because p may be unaligned. The value is taken in the machine's byte order, which
// must be little-endian like the file's.
std::uint32_t U32(const std::uint8_t* p) {
    std::uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

std::uint16_t U16(const std::uint8_t* p) {
    std::uint16_t v;
    std::memcpy(&v, p, 2);
    return v;
}

constexpr std::size_t FILE_HEADER = 14;
constexpr std::uint32_t INFO_HEADER = 40;
constexpr std::uint32_t COMPRESSION_NONE = 0;
constexpr std::uint32_t COMPRESSION_BITFIELDS = 3;

} // namespace

BitmapRead BitmapReader::Read(const std::vector<std::uint8_t>& bytes, std::size_t& at,
                              BitmapPicture& picture) {
    std::size_t start = at;
    std::size_t pixelOffset = 0;
    bool hasOffset = false;
    // at must not exceed the buffer size: the subtraction is unsigned and would wrap.
    if (bytes.size() - at >= 2 && bytes[at] == 'B' && bytes[at + 1] == 'M') {
        if (bytes.size() - at < FILE_HEADER + INFO_HEADER) return BitmapRead::End;
        pixelOffset = U32(&bytes[at + 10]);
        hasOffset = true;
        at += FILE_HEADER;
    }
    if (bytes.size() - at < INFO_HEADER) return BitmapRead::End;
    const std::uint8_t* h = &bytes[at];
    if (U32(h) != INFO_HEADER) return BitmapRead::Refused;
    const auto width = static_cast<std::int32_t>(U32(h + 4));
    const auto height = static_cast<std::int32_t>(U32(h + 8));
    const std::uint16_t planes = U16(h + 12);
    const std::uint16_t bits = U16(h + 14);
    const std::uint32_t compression = U32(h + 16);
    const std::uint32_t colorsUsed = U32(h + 32);
    if (planes != 1 || (bits != 8 && bits != 16 && bits != 24 && bits != 32)) {
        return BitmapRead::Refused;
    }
    const bool fields = bits == 16 || bits == 32;
    if (compression != COMPRESSION_NONE && !(fields && compression == COMPRESSION_BITFIELDS)) {
        return BitmapRead::Refused;
    }
    // The lower limit on height also lets it be negated below without overflow.
    if (width < 1 || width > MAXIMUM_SIZE || height == 0 || height < -MAXIMUM_SIZE ||
        height > MAXIMUM_SIZE) {
        return BitmapRead::Refused;
    }
    if (colorsUsed > 256) return BitmapRead::Refused; // more than an 8-bit table holds
    at += INFO_HEADER;

    picture = BitmapPicture{};
    picture.width = width;
    picture.height = height < 0 ? -height : height;
    picture.bitCount = bits;
    if (compression == COMPRESSION_BITFIELDS) {
        if (bytes.size() - at < 12) return BitmapRead::Short;
        for (int i = 0; i < 3; ++i)
            picture.masks[i] = U32(&bytes[at + 4 * i]);
        at += 12;
    } else if (bits == 16) {
        // Without bit fields the masks are implied: 5-5-5 and 8-8-8.
        picture.masks[0] = 0x7C00;
        picture.masks[1] = 0x03E0;
        picture.masks[2] = 0x001F;
    } else if (bits == 32) {
        picture.masks[0] = 0xFF0000;
        picture.masks[1] = 0x00FF00;
        picture.masks[2] = 0x0000FF;
    }
    const std::uint32_t colors = colorsUsed ? colorsUsed : (bits == 8 ? 256u : 0u);
    if (bytes.size() - at < 4 * static_cast<std::size_t>(colors)) return BitmapRead::Short;
    if (bits == 8) {
        // The table gets 256 entries whatever the file holds: with 16 stored colours the other 240
        // keep their initial value.
        picture.colors.resize(256);
        std::memcpy(picture.colors.data(), &bytes[at], 4 * static_cast<std::size_t>(colors));
    }
    at += 4 * static_cast<std::size_t>(colors); // a true-colour picture's table is not kept

    if (hasOffset) {
        // The offset counts from the start of this bitmap, not of the buffer, and may not point
        // back into the headers or table: for 8 bits with 256 colours the least is 14 + 40 + 1024
        // = 1078.
        if (pixelOffset < at - start || pixelOffset > bytes.size() - start) {
            return BitmapRead::Short;
        }
        at = start + pixelOffset;
    }
    const std::size_t lineBytes = static_cast<std::size_t>(bits / 8) * picture.width;
    // Stored rows are padded to a multiple of 4 bytes: three 24-bit pixels need 9 bytes and occupy
    // 12.
    const std::size_t stored = (lineBytes + 3) / 4 * 4;
    // Counts the whole rows left by division, which cannot overflow as a product could; stored is
    // at least 4 because width is at least 1.
    if ((bytes.size() - at) / stored < static_cast<std::size_t>(picture.height)) {
        return BitmapRead::Short;
    }
    picture.pixels.resize(lineBytes * picture.height);
    for (std::int32_t row = 0; row < picture.height; ++row) {
        // A bottom-up file stores the last row first.
        const std::int32_t target = height > 0 ? picture.height - 1 - row : row;
        std::memcpy(&picture.pixels[lineBytes * target], &bytes[at + stored * row], lineBytes);
    }
    at += stored * picture.height;
    return BitmapRead::Picture;
}
