#pragma once
// What the 3D layer's tests share: a picture to draw into, golden-image comparison (PNG files
// under tests/fixtures/rm; TVEK_UPDATE_GOLDENS=1 rewrites them and leaves enlarged copies in
// /tmp/rm-goldens for a look by eye), and small scene pieces.
#include "platform/rm/Frame.h"
#include "platform/rm/ImageRecord.h"
#include "platform/rm/Mesh.h"
#include "platform/rm/RenderTarget.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace rmtest {

struct Picture {
    Picture(int width, int height, bool indexed);
    platform::RenderTarget Target();
    // The pixel as red, green, blue. 8-bit pictures show the indices outside the 3D layer's
    // entries (index 0 is the cleared background) as (1, 2, 3), a colour no ramp holds, and
    // the others as palette gives them.
    std::array<std::uint8_t, 3> Colour(int x, int y) const;
    std::uint16_t Pixel(int x, int y) const;

    int width, height, pitch;
    bool indexed;
    std::vector<std::uint8_t> pixels;
    std::array<platform::ImagePaletteEntry, 256> palette{}; // 8-bit: the device's, as drawn
};

// Compares the picture with the golden of that name, pixel for pixel.
void ExpectGolden(const Picture& picture, const std::string& name);

bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgb);
bool ReadPng(const std::string& path, int& width, int& height, std::vector<std::uint8_t>& rgb);

// An 8-bit picture whose pixels and palette live as long as the object.
struct TestImage {
    TestImage(int width, int height);
    platform::ImageRecord record;
    std::vector<std::uint8_t> pixels;
    std::vector<platform::ImagePaletteEntry> palette;
};

// Checks of size cell with palette indices 1 and 2 (red and white); index 0 is black.
std::unique_ptr<TestImage> Checker(int size, int cell);

// A square of side 2 centred on the origin in the z = 0 plane, facing -z, its texture
// covering it once: one group of two triangles.
std::unique_ptr<platform::Mesh> Square();

} // namespace rmtest
