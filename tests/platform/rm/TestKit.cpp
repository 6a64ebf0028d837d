/*
 * Lets a rendering test draw into a plain memory buffer and compare the outcome with a stored PNG.
 * ExpectGolden flattens the picture into tightly packed RGB, then either saves that as the new
 * golden or reads the old one back and counts the pixels that differ. The PNG code handles one
 * narrow layout, so writer and reader have to be changed together; zlib supplies the compression
 * and the checksum. Checker and Square build a small paletted texture and a textured quad to put
 * in a scene.
 */
#include "TestKit.h"

#include "platform/rm/ShadeRamps.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace rmtest {
namespace {

// Most significant byte first, as PNG stores its numbers: 260 is appended as 0, 0, 1, 4.
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(v >> shift));
}

// Each byte is widened before the shift, because a top byte of 128 or more shifted by 24 would not
// fit a signed int. Four bytes must be readable at p.
std::uint32_t Get32(const std::uint8_t* p) {
    return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

// The length counts the data alone, while the checksum covers type and data. That is why start is
// taken after the length has been written. With empty data, as for IEND, a chunk is still 12
// bytes.
void Chunk(std::vector<std::uint8_t>& out, const char* type,
           const std::vector<std::uint8_t>& data) {
    Put32(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    const uLong crc = crc32(0, out.data() + start, static_cast<uInt>(out.size() - start));
    Put32(out, static_cast<std::uint32_t>(crc));
}

constexpr std::uint8_t SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// Leaves out the row padding, so pixel (x, y) lies at 3 * (y * width + x). ExpectGolden and
// WritePng index by that rule.
std::vector<std::uint8_t> Rgb(const Picture& picture) {
    std::vector<std::uint8_t> rgb;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            const auto c = picture.Colour(x, y);
            rgb.insert(rgb.end(), c.begin(), c.end());
        }
    return rgb;
}

std::vector<std::uint8_t> Enlarged(const std::vector<std::uint8_t>& rgb, int width, int height,
                                   int factor) {
    std::vector<std::uint8_t> big;
    for (int y = 0; y < height * factor; ++y)
        for (int x = 0; x < width * factor; ++x) {
            // Integer division maps a block of factor by factor pixels to one source pixel: with
            // width 4 and factor 6, (13, 7) reads column 2 of row 1, at byte (4 + 2) * 3 = 18.
            const std::size_t at = (static_cast<std::size_t>(y / factor) * width + x / factor) * 3;
            big.insert(big.end(), rgb.begin() + at, rgb.begin() + at + 3);
        }
    return big;
}

} // namespace

// Rows are 6 bytes longer than their pixels, so drawing code that steps by width instead of pitch
// lands in the wrong place. A 16-bit picture 32 wide has a pitch of 70. The member pitch is
// declared before pixels, so it is already set when the buffer is sized.
Picture::Picture(int width, int height, bool indexed)
    : width(width), height(height), pitch(width * (indexed ? 1 : 2) + 6), indexed(indexed),
      pixels(static_cast<std::size_t>(pitch) * height, 0) {}

// The target points into this picture's own buffer: the picture must outlive whatever draws
// through it, and pixels must not be resized meanwhile.
platform::RenderTarget Picture::Target() {
    return {pixels.data(), width, height, pitch, indexed};
}

std::uint16_t Picture::Pixel(int x, int y) const {
    const std::uint8_t* row = pixels.data() + static_cast<std::size_t>(y) * pitch;
    if (indexed) return row[x];
    // 16-bit pixels are stored low byte first.
    return static_cast<std::uint16_t>(row[2 * x] | row[2 * x + 1] << 8);
}

std::array<std::uint8_t, 3> Picture::Colour(int x, int y) const {
    const std::uint16_t p = Pixel(x, y);
    if (indexed) {
        if (p < platform::ShadeRamps::FIRST || p > platform::ShadeRamps::LAST) return {1, 2, 3};
        // The palette starts zeroed, so ramp entries show as black until a test has filled it with
        // the device's colours.
        const auto& e = palette[p];
        return {e.red, e.green, e.blue};
    }
    // Splits 5-6-5 bits and repeats each channel's top bits at the bottom, so the full range is
    // reached: red 31 gives 248 | 7 = 255, red 16 gives 128 | 4 = 132, and 0 stays 0.
    const int r = p >> 11, g = p >> 5 & 63, b = p & 31;
    return {static_cast<std::uint8_t>(r << 3 | r >> 2), static_cast<std::uint8_t>(g << 2 | g >> 4),
            static_cast<std::uint8_t>(b << 3 | b >> 2)};
}

// Expects rgb to hold width * height * 3 bytes. The directory must exist already, or the stream
// fails to open and the result is false.
bool WritePng(const std::string& path, int width, int height,
              const std::vector<std::uint8_t>& rgb) {
    std::vector<std::uint8_t> raw;
    for (int y = 0; y < height; ++y) {
        // Each row begins with its filter type, 0 for unfiltered, which makes a raw row width * 3
        // + 1 bytes long.
        raw.push_back(0);
        const auto row = rgb.begin() + static_cast<std::ptrdiff_t>(y) * width * 3;
        raw.insert(raw.end(), row, row + width * 3);
    }
    // compressBound gives the worst case; compress2 then overwrites packedSize with the real
    // length, and the buffer is cut to that.
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<std::uint8_t> packed(packedSize);
    if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 9) !=
        Z_OK)
        return false;
    packed.resize(packedSize);

    std::vector<std::uint8_t> file(SIGNATURE, SIGNATURE + 8);
    std::vector<std::uint8_t> header;
    Put32(header, static_cast<std::uint32_t>(width));
    Put32(header, static_cast<std::uint32_t>(height));
    // 8 bits per channel, colour type 2 (RGB), then the standard compression and filter methods
    // and no interlacing. ReadPng checks the first two.
    header.insert(header.end(), {8, 2, 0, 0, 0});
    Chunk(file, "IHDR", header);
    Chunk(file, "IDAT", packed);
    Chunk(file, "IEND", {});
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(file.data()),
              static_cast<std::streamsize>(file.size()));
    return static_cast<bool>(out);
}

// Reads the PNGs WritePng makes: 8-bit RGB, rows of filter 0.
bool ReadPng(const std::string& path, int& width, int& height, std::vector<std::uint8_t>& rgb) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<std::uint8_t> file{std::istreambuf_iterator<char>(in), {}};
    // A file that cannot be opened reads as empty and is turned away here.
    if (file.size() < 8 || !std::equal(SIGNATURE, SIGNATURE + 8, file.begin())) return false;
    std::vector<std::uint8_t> packed;
    // A chunk takes 12 bytes besides its data: 4 each for length, type and checksum.
    for (std::size_t at = 8; at + 12 <= file.size();) {
        const std::uint32_t length = Get32(&file[at]);
        const std::string type(file.begin() + at + 4, file.begin() + at + 8);
        if (at + 12 + length > file.size()) return false;
        const std::uint8_t* data = &file[at + 8];
        if (type == "IHDR") {
            width = static_cast<int>(Get32(data));
            height = static_cast<int>(Get32(data + 4));
            if (data[8] != 8 || data[9] != 2) return false;
        } else if (type == "IDAT") {
            // PNG allows the compressed stream to be split over several IDAT chunks, so they are
            // joined before unpacking.
            packed.insert(packed.end(), data, data + length);
        }
        at += 12 + length;
    }
    // The header's size fixes how many bytes must come out: uncompress fails if there are more,
    // and the rawSize comparison catches fewer.
    std::vector<std::uint8_t> raw(static_cast<std::size_t>(height) * (width * 3 + 1));
    uLongf rawSize = static_cast<uLongf>(raw.size());
    if (uncompress(raw.data(), &rawSize, packed.data(), static_cast<uLong>(packed.size())) !=
            Z_OK ||
        rawSize != raw.size())
        return false;
    rgb.clear();
    for (int y = 0; y < height; ++y) {
        const auto row = raw.begin() + static_cast<std::ptrdiff_t>(y) * (width * 3 + 1);
        if (*row != 0) return false;
        rgb.insert(rgb.end(), row + 1, row + 1 + width * 3);
    }
    return true;
}

// The ASSERT macros return from this function only, so the calling test carries on after a failure
// here.
void ExpectGolden(const Picture& picture, const std::string& name) {
    const std::string path = std::string(TVEK_RM_GOLDENS) + "/" + name + ".png";
    const std::vector<std::uint8_t> actual = Rgb(picture);
    const char* update = std::getenv("TVEK_UPDATE_GOLDENS");
    // Any value other than exactly 1 leaves the comparison on. When updating, nothing is compared.
    if (update && std::string(update) == "1") {
        ASSERT_TRUE(WritePng(path, picture.width, picture.height, actual));
        std::filesystem::create_directories("/tmp/rm-goldens");
        WritePng("/tmp/rm-goldens/" + name + ".png", picture.width * 6, picture.height * 6,
                 Enlarged(actual, picture.width, picture.height, 6));
        return;
    }
    int width = 0, height = 0;
    std::vector<std::uint8_t> expected;
    ASSERT_TRUE(ReadPng(path, width, height, expected)) << "no golden " << path;
    // The sizes must match first, since the loop below uses one index for both buffers.
    ASSERT_EQ(width, picture.width);
    ASSERT_EQ(height, picture.height);
    int wrong = 0, firstX = -1, firstY = -1;
    for (int i = 0; i < width * height; ++i)
        if (!std::equal(actual.begin() + 3 * i, actual.begin() + 3 * i + 3,
                        expected.begin() + 3 * i)) {
            // Only the first mismatch in row order is kept: with width 64, i = 70 is reported as
            // (6, 1).
            if (wrong++ == 0) {
                firstX = i % width;
                firstY = i / width;
            }
        }
    if (wrong) {
        std::filesystem::create_directories("/tmp/rm-goldens");
        WritePng("/tmp/rm-goldens/" + name + ".actual.png", width, height, actual);
    }
    EXPECT_EQ(wrong, 0) << name << ": first difference at (" << firstX << ", " << firstY
                        << "); the picture drawn is in /tmp/rm-goldens";
}

// The record points into the object's own vectors. A copied TestImage would still refer to the
// original's memory, and growing either vector would leave the record's pointer stale.
TestImage::TestImage(int width, int height)
    : pixels(static_cast<std::size_t>(width) * height), palette(256) {
    record.width = width;
    record.height = height;
    record.depth = 8;
    record.bytesPerLine = width;
    record.buffer1 = pixels.data();
    record.paletteSize = 256;
    record.palette = palette.data();
}

std::unique_ptr<TestImage> Checker(int size, int cell) {
    auto image = std::make_unique<TestImage>(size, size);
    // The checks use entries 1 and 2; blue at 3 is there for tests that write that index
    // themselves.
    image->palette[1] = {255, 0, 0, 0};
    image->palette[2] = {255, 255, 255, 0};
    image->palette[3] = {0, 0, 255, 0};
    // With cell 2, pixel (3, 0) gives (1 + 0) % 2 + 1 = 2 and pixel (3, 3) gives (1 + 1) % 2 + 1 =
    // 1. cell must not be 0.
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            image->pixels[y * size + x] = static_cast<std::uint8_t>((x / cell + y / cell) % 2 + 1);
    return image;
}

std::unique_ptr<platform::Mesh> Square() {
    auto mesh = platform::Mesh::Create();
    // Seen from -z: 0 top-left, 1 top-right, 2 bottom-right, 3 bottom-left, clockwise.
    const unsigned faces[] = {0, 1, 2, 0, 2, 3};
    const int group = mesh->AddGroup(4, 2, 3, faces);
    // The texture's v runs downwards while y runs upwards, so the top-left corner has texture
    // coordinates 0, 0.
    const platform::MeshVertex vertices[] = {
        {{-1, 1, 0}, {0, 0, -1}, 0, 0},
        {{1, 1, 0}, {0, 0, -1}, 1, 0},
        {{1, -1, 0}, {0, 0, -1}, 1, 1},
        {{-1, -1, 0}, {0, 0, -1}, 0, 1},
    };
    mesh->SetVertices(static_cast<unsigned>(group), 0, 4, vertices);
    // Unlit, so tests can expect the exact group colour without placing a light.
    mesh->SetGroupQuality(static_cast<unsigned>(group), platform::QUALITY_UNLIT_FLAT);
    return mesh;
}

} // namespace rmtest
