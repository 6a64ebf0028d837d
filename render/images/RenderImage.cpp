/*
 * Convert turns the artist's run of bitmaps into one data file, and Load reads that file back,
 * packing 24-bit pixels into 16 bits when a declared depth of 16, 24 or 32 equals the screen's.
 * One record describes all the pictures of an object; its pixel and palette pointers lead into
 * vectors the object owns, so they hold only until Free. The screen format is shared by all
 * objects and must be set before the first Load. GetRLImage loads on demand, then repoints the
 * shared record or hands out a copy.
 */
#include "render/images/RenderImage.h"

#include "data/files/BinaryFileInStream.h"
#include "data/files/BinaryFileOutStream.h"
#include "framework/core/FatalError.h"
#include "platform/files/Files.h"
#include "render/images/BitmapReader.h"

#include <cstring>

namespace {

struct ImageFormat {
    bool set = false;
    int depth = 0;
    std::uint32_t masks[3] = {0, 0, 0};
};

// Load and ReadConverted consult this one format for every RenderImage; changing it affects later
// loads only, as pictures already in memory keep their layout.
ImageFormat format;

// Each accepted depth is a whole number of bytes, which keeps the depth / 8 arithmetic in Load and
// Convert exact.
bool IsPictureDepth(int depth) {
    return depth == 8 || depth == 16 || depth == 24 || depth == 32;
}

} // namespace

RenderImage::RenderImage(int group, const char* directory, const char* name, int width, int height,
                         int bitDepth, int imageCount)
    : Image(group, directory, name, width, height, bitDepth, imageCount) {}

RenderImage::~RenderImage() = default;

void RenderImage::SetImageFormat(const platform::PixelFormat& pixelFormat) {
    // Our formats are RGB, palette-indexed RGB or depth; only the last is refused.
    if (pixelFormat.depth) FatalError("Cannot load into non-rgb image format");
    const int bits = pixelFormat.bitsPerPixel;
    // Below 16 bits a pixel is a palette index, so colour masks would contradict the depth.
    if (bits < 16 && (pixelFormat.redMask || pixelFormat.greenMask || pixelFormat.blueMask)) {
        FatalError("RGB color masks specified for a palettized format");
    }
    if (bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) {
        FatalError("Bit depth not supported");
    }
    format.depth = bits;
    format.masks[0] = pixelFormat.redMask;
    format.masks[1] = pixelFormat.greenMask;
    format.masks[2] = pixelFormat.blueMask;
    format.set = true;
}

void RenderImage::ClearImageFormat() {
    format = ImageFormat{};
}

void RenderImage::Load() {
    if (image) FatalError("RenderImage already loaded");
    if (!format.set) FatalError("Gamedata image was loaded before SetImageFomat() was called");
    const std::string path = DataPath();
    auto record = std::make_unique<platform::ImageRecord>();
    BinaryFileInStream in(path);
    record->width = in.ReadInt32();
    record->height = in.ReadInt32();
    record->aspectX = in.ReadInt32();
    record->aspectY = in.ReadInt32();
    record->depth = in.ReadInt32();
    record->rgb = in.ReadInt32();
    record->bytesPerLine = in.ReadInt32();
    record->redMask = in.ReadUInt32();
    record->greenMask = in.ReadUInt32();
    record->blueMask = in.ReadUInt32();
    record->alphaMask = in.ReadUInt32();
    record->paletteSize = in.ReadInt32();
    // Every count and size is checked before it decides an allocation.
    if (record->width != Width() || record->height != Height()) {
        Fatal("Gamedata file", ' ', path, ' ', "does not hold pictures of the declared size");
    }
    // Lines are unpadded here, unlike in a bitmap: 10 pixels of 24 bits must give 30 bytes, not
    // 32.
    if (!IsPictureDepth(record->depth) ||
        record->bytesPerLine != record->depth / 8 * record->width) {
        Fatal("Gamedata file", ' ', path, ' ', "has a bad picture format");
    }
    // A negative size must stop here, because the cast to size_t below would turn it into a huge
    // allocation.
    if (record->paletteSize < 0 || record->paletteSize > 256) {
        Fatal("Gamedata file", ' ', path, ' ', "has a bad palette size");
    }
    palette.assign(static_cast<std::size_t>(record->paletteSize), {});
    if (!palette.empty()) in.Read(palette.data(), 4 * palette.size());
    // The record borrows the vector's storage, so palette must not be resized while the record is
    // in use.
    record->palette = palette.empty() ? nullptr : palette.data();

    const std::uint32_t count = in.ReadUInt32();
    if (count != ImageCount()) Fatal("Gamedata file", ' ', path, ' ', "contained too many images");
    pictures.assign(count, {});
    // The record becomes the member before the pixels are read, because ReadConverted checks and
    // rewrites it through image.
    image = std::move(record);
    // The descriptor's depth decides, not the file's: declared 16 on a 16-bit screen converts,
    // while declared 8, or 24 on a 16-bit screen, keeps the stored bytes.
    if (BitDepth() == format.depth && (BitDepth() == 16 || BitDepth() == 24 || BitDepth() == 32)) {
        ReadConverted(in, static_cast<int>(count));
    } else {
        const std::size_t size =
            static_cast<std::size_t>(image->depth / 8) * image->height * image->width;
        for (auto& picture : pictures) {
            picture.resize(size);
            in.Read(picture.data(), size);
        }
    }
    in.ExpectEnd(path);
    // Picture 0 exists: the count equals ImageCount(), which the Image constructor does not allow
    // to be 0.
    image->buffer1 = pictures[0].data();
    image->buffer2 = nullptr;
}

void RenderImage::ReadConverted(BinaryFileInStream& in, int count) {
    if (!format.set) FatalError("Gamedata image was loaded before SetImageFomat() was called");
    if (image->depth != 24) FatalError("We only convert 24-bit images");
    if (format.depth != BitDepth())
        FatalError("Target bit depth does not match RenderImage bit depth");
    if (image->paletteSize != 0 || image->palette)
        FatalError("Cannot convert from a palettized image");
    std::uint32_t red = 0xF800, green = 0x07E0, blue = 0x001F;
    if (format.depth == 16) {
        red = format.masks[0];
        green = format.masks[1];
        blue = format.masks[2];
    }
    // Blue stays in the low 5 bits and green starts at bit 5 in both layouts; they differ in where
    // red starts and in whether green drops 3 bits (5-5-5) or 2 (5-6-5).
    int redShift = 0, greenDrop = 0;
    if (red == 0x7C00 && green == 0x03E0 && blue == 0x001F) {
        redShift = 10;
        greenDrop = 3;
    } else if (red == 0xF800 && green == 0x07E0 && blue == 0x001F) {
        redShift = 11;
        greenDrop = 2;
    } else {
        FatalError("Your video card's 16-bit rgb format is not supported");
    }
    // From here the record describes the converted pixels, so this must come after the check that
    // the file holds 24 bits.
    image->depth = 16;
    image->bytesPerLine = 2 * image->width;
    image->redMask = red;
    image->greenMask = green;
    image->blueMask = blue;
    const std::size_t pixels = static_cast<std::size_t>(image->width) * image->height;
    for (int i = 0; i < count; ++i) {
        std::vector<std::uint8_t>& picture = pictures[i];
        picture.resize(2 * pixels);
        // The file holds 3 bytes per pixel and memory keeps 2, so each picture passes through a
        // buffer of its stored size.
        std::vector<std::uint8_t> source(3 * pixels);
        in.Read(source.data(), source.size());
        for (std::size_t p = 0; p < pixels; ++p) {
            // Convert stores bitmap rows as they were read, so blue comes first.
            const int b = source[3 * p], g = source[3 * p + 1], r = source[3 * p + 2];
            // For red 255, green 128, blue 64, the 5-6-5 layout gives 0xF800 | 0x0400 | 0x0008 =
            // 0xFC08 and 5-5-5 gives 0x7C00 | 0x0200 | 0x0008 = 0x7E08.
            const auto value =
                static_cast<std::uint16_t>((r >> 3) << redShift | (g >> greenDrop) << 5 | b >> 3);
            std::memcpy(&picture[2 * p], &value, 2);
        }
    }
}

// Records copied out by GetRLImage still point into these vectors, so their pixels and palette
// must not be used after this.
void RenderImage::Free() {
    if (!image) FatalError("RenderImage not loaded");
    pictures.clear();
    palette.clear();
    image.reset();
}

// Tests n against the declared count before loading anything; since Load insists on exactly that
// many pictures, pictures[n] is then valid for both GetRLImage forms.
void RenderImage::CheckIndex(unsigned n) {
    if (n >= ImageCount()) Fatal("GetRLImage index out of range:", ' ', n);
    if (!image) Demand();
    if (!image) FatalError("demand renderimage failed");
}

platform::ImageRecord* RenderImage::GetRLImage(unsigned n) {
    CheckIndex(n);
    // Every caller gets the same record, so a call with another n also changes the picture that
    // earlier callers see through their pointer.
    image->buffer1 = pictures[n].data();
    return image.get();
}

void RenderImage::GetRLImage(unsigned n, std::unique_ptr<platform::ImageRecord>& copy) {
    CheckIndex(n);
    // Only the record is duplicated; a later GetRLImage on the shared record leaves this copy's
    // pixel pointer alone.
    copy = std::make_unique<platform::ImageRecord>(*image);
    copy->buffer1 = pictures[n].data();
}

void RenderImage::Convert() {
    const std::string source = SourcePath();
    std::vector<std::uint8_t> bytes;
    if (!platform::ReadFile(source, bytes)) Fatal("Can't open", ' ', source);
    std::vector<BitmapPicture> read;
    std::size_t at = 0;
    // Each successful read moves at past its picture, so the next turn starts at the following
    // bitmap.
    while (read.size() < ImageCount()) {
        BitmapPicture picture;
        switch (BitmapReader::Read(bytes, at, picture)) {
        case BitmapRead::Picture:
            read.push_back(std::move(picture));
            break;
        case BitmapRead::End:
            FatalError("Encountered EOF when reading artist supplied file.  It may have contained "
                       "too few bitmaps");
        case BitmapRead::Refused:
            Fatal("Unsupported bitmap in", ' ', source);
        case BitmapRead::Short:
            FatalError("Error reading file");
        }
    }
    BitmapPicture extra;
    // Only a further complete picture counts as too many; other trailing bytes are let through.
    if (BitmapReader::Read(bytes, at, extra) == BitmapRead::Picture) {
        FatalError("Artist supplied file contained too many images");
    }
    const BitmapPicture& first = read[0];
    if (first.width != Width() || first.height != Height()) {
        Fatal("bmp image dimensions don't match RenderImage:", ' ', first.width, ' ', first.height);
    }
    // One record and one palette describe every picture of the data file.
    for (const BitmapPicture& picture : read)
        if (picture.width != first.width || picture.height != first.height ||
            picture.bitCount != first.bitCount) {
            Fatal("bmp images of different formats in", ' ', source);
        }

    // The output is opened only after the checks on the source. The writes below must keep the
    // order and widths of the reads in Load.
    BinaryFileOutStream out(DataPath(), BinaryFileStream::SMALLEST);
    // For 24 bits the masks are written as zeros, since the byte order alone fixes the colours.
    const bool fields = first.bitCount == 16 || first.bitCount == 32;
    out.WriteInt32(first.width);
    out.WriteInt32(first.height);
    out.WriteInt32(1);
    out.WriteInt32(1);
    out.WriteInt32(first.bitCount);
    out.WriteInt32(first.bitCount >= 16 ? 1 : 0);
    out.WriteInt32(first.bitCount / 8 * first.width);
    for (int i = 0; i < 3; ++i)
        out.WriteInt32(static_cast<std::int32_t>(fields ? first.masks[i] : 0));
    out.WriteInt32(0);
    out.WriteInt32(static_cast<std::int32_t>(first.colors.size()));
    for (const BitmapColor& c : first.colors) {
        // Bitmap colours are stored blue first, while the data file's palette entries start with
        // red.
        const std::uint8_t entry[4] = {c.red, c.green, c.blue, 0};
        out.Write(entry, 4);
    }
    out.WriteInt32(static_cast<std::int32_t>(read.size()));
    for (const BitmapPicture& picture : read)
        out.Write(picture.pixels.data(), picture.pixels.size());
}
