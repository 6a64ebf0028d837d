#pragma once
// The pixel source of 3D textures: imageCount pictures of one size and format in main memory,
// described by one image record whose pixel pointer names the picture shown. Loaded from its
// ".rmg" data file (made by Convert from the artist's ".mbm", several ".bmp" files back to back).
//
// ".rmg" payload (little-endian): width, height, aspect x, aspect y, depth, rgb flag, bytes per
// line (all signed 32-bit), red, green, blue, alpha masks (unsigned 32-bit), palette size P,
// P entries of red, green, blue, flags, the image count N (unsigned), then N pictures of
// depth / 8 x height x width bytes, rows top first, unpadded.
//
// Nothing in a file is trusted: before anything is allocated, the size must be the declared one,
// the depth 8, 16, 24 or 32 with its bytes per line, the palette 0 to 256 entries, and the count
// the declared one.
#include "platform/rm/ImageRecord.h"
#include "platform/surfaces/PixelFormat.h"
#include "render/images/Image.h"

#include <memory>
#include <vector>

class RenderImage : public Image {
public:
    RenderImage(int group, const char* directory, const char* name, int width, int height,
                int bitDepth, int imageCount);
    ~RenderImage() override;

    const char* SourceExtension() const override { return ".mbm"; }
    const char* DataExtension() const override { return ".rmg"; }
    const char* ClassName() const override { return "RenderImage"; }
    void Convert() override;
    void Load() override;
    void Free() override;

    // The screen's format, which 24-bit pictures are converted to (the window sets it).
    static void SetImageFormat(const platform::PixelFormat& format);
    // Forgets the format (tests).
    static void ClearImageFormat();

    // The shared record showing picture n (demand-loading the image).
    platform::ImageRecord* GetRLImage(unsigned n);
    // A new copy of the record showing picture n; it shares the palette and pixels.
    void GetRLImage(unsigned n, std::unique_ptr<platform::ImageRecord>& copy);

private:
    void CheckIndex(unsigned n);
    void ReadConverted(class BinaryFileInStream& in, int count);

    std::unique_ptr<platform::ImageRecord> image;
    std::vector<platform::ImagePaletteEntry> palette;
    std::vector<std::vector<std::uint8_t>> pictures;
};
