/*
 * Convert writes the artist's bitmap as a data file with bottom-up rows, and Load checks that file
 * against the descriptor and copies it into a system-memory surface. The depth the surface turns
 * out to have decides whether palette indices are copied as they are or looked up and packed into
 * 16 bits. GetSurface loads on demand, whereas GetPalette needs an image already loaded. Free must
 * run before the object is destroyed, and a change of screen depth is handled by freeing and
 * loading again.
 */
#include "render/images/WindowImage.h"

#include "data/files/BinaryFileInStream.h"
#include "data/files/BinaryFileOutStream.h"
#include "framework/core/FatalError.h"
#include "platform/files/Files.h"
#include "render/display/DDErrorName.h"
#include "render/display/GlobalInterfaces.h"
#include "render/images/BitmapReader.h"

#include <cstring>
#include <vector>

namespace {

// Index 250 of the 8-bit palette is pure green.
constexpr std::uint32_t GREEN_INDEX = 250;

// Rounds a row up to a multiple of 4 bytes: 5 pixels of 8 bits take 8 bytes, and 3 pixels of 16
// bits take 6, rounded to 8.
int WidthBytes(int width, int bits) {
    return (width * bits / 8 + 3) / 4 * 4;
}

} // namespace

WindowImage::WindowImage(int group, const char* directory, const char* name, int width, int height,
                         int bitDepth, std::uint8_t transparent)
    : Image(group, directory, name, width, height, bitDepth, 1), transparent(transparent) {}

WindowImage::~WindowImage() {
    // The destructor does not release a live surface itself; the owner must have called Free.
    if (surface) FatalError("WindowImage was never freed");
}

void WindowImage::Load() {
    if (surface) FatalError("WinodwImage already loaded");
    BinaryFileInStream in(DataPath());
    in.ReadInt32(); // type
    const std::int32_t width = in.ReadInt32();
    const std::int32_t height = in.ReadInt32();
    in.ReadInt32(); // width in bytes: the reader computes its own
    const std::int16_t planes = in.ReadInt16();
    const std::int16_t bits = in.ReadInt16();
    auto info = std::make_unique<std::array<RgbQuad, 256>>();
    // The depth is tested before the palette is read, because only the 8-bit form has 1024 bytes
    // of colours at this place.
    if (bits != 8) FatalError("Window Image does not support loading true color bitmaps.");
    in.Read(info->data(), 1024);
    if (planes != 1 || width < 1 || height < 1) FatalError("Error creating space for WindowImage");
    // Once the size equals the declared 16-bit one, the buffer size computed below is bounded.
    if (height != Height() || width != Width()) {
        FatalError("Specified height and width do not match actual!");
    }
    const int widthBytes = WidthBytes(width, 8);
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(widthBytes) * height);
    in.Read(pixels.data(), pixels.size());
    in.ExpectEnd(DataPath());

    // The display device must already be in Globals() when an image is loaded.
    platform::DisplayDevice* display = Globals().directDraw.get();
    platform::SurfaceRequest request;
    request.role = platform::SurfaceRole::Plain;
    request.placement = platform::Placement::System;
    request.width = width;
    request.height = height;
    const platform::DrawResult made = display->CreateSurface(request, surface);
    if (made != platform::DrawResult::Ok) {
        char name[64];
        DDErrorName(static_cast<std::int32_t>(made), name);
        Fatal("WindowImage::Load unable to create offscreen surface:", ' ', name);
    }
    // The request names no depth, so the format is read back from the surface that was made.
    const platform::PixelFormat& format = surface->Format();
    if (format.indexed && format.bitsPerPixel == 8) {
        surfaceDepth = 8;
    } else if (format.bitsPerPixel == 16) {
        surfaceDepth = 16;
    } else {
        // A surface left in place would make the destructor and any later Load fail.
        surface.reset();
        FatalError("Window images only work in 8 or 16 bit depths.");
    }
    // CopyBitmap looks colours up in bitmapInfo on a 16-bit surface, so the palette must be in
    // place before the call.
    bitmapInfo = std::move(info);
    CopyBitmap(pixels.data(), widthBytes, 0, 0, 0, 0);
    if (transparent) {
        // The key must have the form of the surface's own pixels: a palette index at 8 bits, a
        // packed colour at 16.
        const std::uint32_t key =
            surfaceDepth == 8 ? GREEN_INDEX : COLOR_GREEN.ToPixel(surface->Format());
        if (surface->SetColorKey(key) != platform::DrawResult::Ok) {
            FatalError("Could not set color key of surface");
        }
    }
}

// A w or h of 0 means the full declared size, which is how Load calls it. The palette must be set
// and surfaceDepth known beforehand.
void WindowImage::CopyBitmap(const std::uint8_t* bits, int widthBytes, int x, int y, int w, int h) {
    if (!bits) FatalError("The bitmap to be copied is empty");
    surface->Restore();
    if (w == 0) w = Width();
    if (h == 0) h = Height();
    if (surfaceDepth == 8 &&
        (x != 0 || y != 0 || w != surface->Width() || h != surface->Height())) {
        FatalError("WindowImage image sizes do not match.");
    }
    for (int row = 0; row < h; ++row) {
        // The first surface row is the bitmap's last stored row.
        const std::uint8_t* source = bits + static_cast<std::size_t>(h - 1 - row) * widthBytes;
        std::uint8_t* target = surface->Row(row);
        if (surfaceDepth == 8) {
            // Only w bytes are copied, leaving out the padding; the indices keep their meaning
            // through GetPalette.
            std::memcpy(target, source, static_cast<std::size_t>(w));
        } else {
            for (int column = 0; column < w; ++column) {
                const RgbQuad& c = (*bitmapInfo)[source[column]];
                // Red 255, green 128, blue 0 becomes 0xF800 | 0x0400 = 0xFC00.
                const auto pixel = static_cast<std::uint16_t>((c.red >> 3) << 11 |
                                                              (c.green >> 2) << 5 | c.blue >> 3);
                std::memcpy(target + 2 * column, &pixel, 2);
            }
        }
    }
    surface->Touch();
}

void WindowImage::Free() {
    if (!surface) FatalError("WindowImage not loaded");
    surface.reset();
    bitmapInfo.reset();
}

// Packed 16-bit pixels no longer hold their palette indices, so the picture is read from its data
// file again and Load picks the depth from the new surface. References obtained from GetSurface or
// GetPalette before this call are invalid afterwards.
void WindowImage::ApplyBitDepth(int) {
    if (!surface) FatalError("WindowImage not loaded");
    Free();
    Load();
}

platform::PixelSurface& WindowImage::GetSurface() {
    if (!surface) Demand();
    if (!surface) FatalError("demand windowimage failed");
    return *surface;
}

// Being const, this cannot load on demand; call GetSurface first.
const std::array<RgbQuad, 256>& WindowImage::GetPalette() const {
    if (!surface || !bitmapInfo) FatalError("WinodwImage isn't loaded yet.");
    return *bitmapInfo;
}

void WindowImage::Convert() {
    std::vector<std::uint8_t> bytes;
    BitmapPicture picture;
    std::size_t at = 0;
    if (!platform::ReadFile(SourcePath(), bytes) ||
        BitmapReader::Read(bytes, at, picture) != BitmapRead::Picture) {
        FatalError("Error loading WindowImage.");
    }
    if (picture.bitCount == 24 && BitDepth() == 8) {
        FatalError("Found a truecolor image on disk, but expected an 8-bit image.");
    }
    if (picture.bitCount != 8 && picture.bitCount != 24) {
        FatalError("Unsupported bitdepth passed to WinImage::Convert().");
    }
    // A 24-bit source is stored with 16 bits per pixel, so from here bits is the depth of the
    // output and picture.bitCount that of the source.
    const int bits = picture.bitCount == 8 ? 8 : 16;
    const int widthBytes = WidthBytes(picture.width, bits);
    BinaryFileOutStream out(DataPath(), BinaryFileStream::SMALLEST);
    out.WriteInt32(0);
    out.WriteInt32(picture.width);
    out.WriteInt32(picture.height);
    out.WriteInt32(widthBytes);
    out.WriteInt16(1);
    out.WriteInt16(static_cast<std::int16_t>(bits));
    const std::size_t lineBytes = static_cast<std::size_t>(picture.bitCount / 8) * picture.width;
    if (bits == 8) {
        // An 8-bit picture has 256 colours of 4 bytes, already in the blue, green, red order that
        // Load reads into its table.
        out.Write(picture.colors.data(), 1024);
        std::vector<std::uint8_t> row(static_cast<std::size_t>(widthBytes), 0);
        // BitmapReader delivers the top row first, so counting down gives the bottom-up order that
        // CopyBitmap reverses. The row buffer starts zeroed and only its first lineBytes are
        // overwritten, so the padding stays zero.
        for (int y = picture.height - 1; y >= 0; --y) {
            std::memcpy(row.data(), &picture.pixels[lineBytes * y], lineBytes);
            out.Write(row.data(), row.size());
        }
        return;
    }
    // A true-colour picture becomes 16-bit 5-5-5 rows, bottom-up; Load refuses such a file.
    for (int y = picture.height - 1; y >= 0; --y)
        for (int x = 0; x < picture.width; ++x) {
            const std::uint8_t* p = &picture.pixels[lineBytes * y + 3 * x];
            // The bytes are blue, green, red, and each keeps its top 5 bits: pure red becomes 31
            // << 10 = 0x7C00. Bit 15 stays clear, so the value fits a signed 16-bit integer.
            const auto pixel =
                static_cast<std::int16_t>((p[2] >> 3) << 10 | (p[1] >> 3) << 5 | p[0] >> 3);
            out.WriteInt16(pixel);
        }
}
