/*
 * Builds BMP pictures byte by byte, so that a picture can be varied one header field at a time. A
 * Bmp holds the settings, Encode writes them out in file order (file header, info header, colour
 * table, rows), and Repeat strings several encodings together. The settings are not checked
 * against each other, so a header can be made to contradict the data behind it.
 */
#pragma once
// Small ".bmp" pictures built in memory for the image tests.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace imagefiles {

struct Bmp {
    int width = 4;
    int height = 4; // negative: rows top-down
    int bits = 8;
    std::uint32_t headerSize = 40;
    std::uint32_t colorsUsed = 0;
    bool fileHeader = true;
    // Pixel (x, y), y counted from the top: index or (blue, green, red) bytes.
    std::vector<std::uint8_t> (*pixel)(int x, int y) = nullptr;
};

// Writes the low bytes of v, lowest first, as BMP stores numbers: 0x0436 in 4 bytes gives 36 04 00
// 00.
inline void Put(std::vector<std::uint8_t>& out, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

inline std::vector<std::uint8_t> Index(int x, int y) {
    return {static_cast<std::uint8_t>(x + 16 * y)};
}

inline std::vector<std::uint8_t> Encode(const Bmp& b) {
    const int rows = b.height < 0 ? -b.height : b.height;
    // Rows are padded to a multiple of 4 bytes: 5 pixels of 8 bits take 8, 3 pixels of 24 bits
    // take 12.
    const int line = (b.width * b.bits / 8 + 3) / 4 * 4;
    const std::uint32_t colors = b.bits == 8 ? (b.colorsUsed ? b.colorsUsed : 256) : 0;
    std::vector<std::uint8_t> out;
    if (b.fileHeader) {
        out.push_back('B');
        out.push_back('M');
        Put(out, 0, 4);
        Put(out, 0, 4);
        // Offset of the first row: 14 + 40 + 1024 = 1078 with 256 colours. headerSize does not
        // enter it, since 40 header bytes are written whatever that field says.
        Put(out, 14 + 40 + 4 * colors, 4);
    }
    Put(out, b.headerSize, 4);
    Put(out, static_cast<std::uint32_t>(b.width), 4);
    Put(out, static_cast<std::uint32_t>(b.height), 4);
    Put(out, 1, 2);
    Put(out, static_cast<std::uint32_t>(b.bits), 2);
    Put(out, 0, 4);
    Put(out, static_cast<std::uint32_t>(line * rows), 4);
    Put(out, 0, 4);
    Put(out, 0, 4);
    Put(out, b.colorsUsed, 4);
    Put(out, 0, 4);
    for (std::uint32_t i = 0; i < colors; ++i)
        Put(out, (i * 3 & 255) << 16 | (i * 2 & 255) << 8 | (255 - i), 4); // b, g, r, 0 in memory
    for (int r = 0; r < rows; ++r) {
        // A positive height stores the bottom row first: with 4 rows, r = 0 asks for y = 3.
        const int y = b.height > 0 ? rows - 1 - r : r;
        std::vector<std::uint8_t> row;
        for (int x = 0; x < b.width; ++x) {
            const auto p = b.pixel ? b.pixel(x, y) : Index(x, y);
            row.insert(row.end(), p.begin(), p.end());
        }
        row.resize(line, 0xEE); // padding that must not reach the picture
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

inline std::vector<std::uint8_t> Repeat(const Bmp& b, int count) {
    std::vector<std::uint8_t> out;
    for (int i = 0; i < count; ++i) {
        const auto one = Encode(b);
        out.insert(out.end(), one.begin(), one.end());
    }
    return out;
}

} // namespace imagefiles
