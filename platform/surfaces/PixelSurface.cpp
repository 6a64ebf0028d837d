/*
 * Holds a surface's pixels in ordinary memory and carries out fills, copies, flips and attachments
 * on them. The drawing calls test for loss and then for bad rectangles before writing a pixel, so
 * a failing call leaves the surface as it was. FastBlit goes through Blit, which hands the rows to
 * one template for 8-bit and 16-bit pixels. Surfaces refer to each other by plain pointers kept on
 * both sides, which the destructor unlinks, and they may share a ledger of video memory.
 */
#include "platform/surfaces/PixelSurface.h"

#include <algorithm>
#include <cstring>

namespace platform {
namespace {

// Rows start on 4-byte boundaries, as the display drivers of the time laid them out.
int PitchFor(int width, const PixelFormat& format) {
    // Rounds up to a multiple of four: 3 pixels of 16 bits take 6 bytes, and (6 + 3) & ~3 gives 8.
    return (width * format.BytesPerPixel() + 3) & ~3;
}

bool Valid(const PixelRect& r) {
    return r.right >= r.left && r.bottom >= r.top;
}

template <class Pixel>
void CopyRows(PixelSurface& dst, const PixelRect& d, const PixelSurface& src, const PixelRect& s,
              bool keyed, Pixel key) {
    const int dw = d.Width(), dh = d.Height(), sw = s.Width(), sh = s.Height();
    // Equal sizes need no column table, and an unkeyed row can be moved in one piece.
    if (dw == sw && dh == sh) {
        for (int y = 0; y < dh; ++y) {
            auto* out = reinterpret_cast<Pixel*>(dst.Row(d.top + y)) + d.left;
            const auto* in = reinterpret_cast<const Pixel*>(src.Row(s.top + y)) + s.left;
            if (!keyed) {
                std::memmove(out, in, sizeof(Pixel) * dw);
                continue;
            }
            for (int x = 0; x < dw; ++x) {
                if (in[x] != key) out[x] = in[x];
            }
        }
        return;
    }
    // Source columns are worked out once and reused for each row. Widening 2 columns to 4 gives 0,
    // 0, 1, 1 and shrinking 4 to 2 gives 0, 2. As x stays below dw, the result stays inside the
    // source; the product is 64-bit so that large sizes do not overflow.
    std::vector<int> column(dw);
    for (int x = 0; x < dw; ++x) {
        column[x] = s.left + static_cast<int>(static_cast<std::int64_t>(x) * sw / dw);
    }
    for (int y = 0; y < dh; ++y) {
        const int sy = s.top + static_cast<int>(static_cast<std::int64_t>(y) * sh / dh);
        auto* out = reinterpret_cast<Pixel*>(dst.Row(d.top + y)) + d.left;
        // No s.left is added here, since the column table already includes it.
        const auto* in = reinterpret_cast<const Pixel*>(src.Row(sy));
        for (int x = 0; x < dw; ++x) {
            const Pixel p = in[column[x]];
            if (!keyed || p != key) out[x] = p;
        }
    }
}

} // namespace

std::size_t SurfaceBytes(int width, int height, const PixelFormat& format) {
    return static_cast<std::size_t>(PitchFor(width, format)) * height;
}

// In the class, pitch must stay declared before pixels: members are initialised in that order and
// the buffer size is computed from it. The pixels start at zero. Nothing is subtracted from the
// ledger here although the destructor adds to it, so the balance holds only if the maker of a
// video surface charges its SurfaceBytes.
PixelSurface::PixelSurface(SurfaceRole role, Placement placement, int width, int height,
                           const PixelFormat& format, std::shared_ptr<SurfaceLedger> ledger)
    : role(role), placement(placement), width(width), height(height),
      pitch(PitchFor(width, format)), format(format),
      pixels(static_cast<std::size_t>(pitch) * height), ledger(std::move(ledger)) {}

PixelSurface::~PixelSurface() {
    // Both directions are unlinked, so neither a parent nor an attached surface keeps a pointer to
    // a destroyed one.
    if (attachedTo) std::erase(attachedTo->attached, this);
    for (auto* other : attached)
        other->attachedTo = nullptr;
    // A primary surface gives back its flag and no bytes, whatever its placement.
    if (ledger && role == SurfaceRole::Primary)
        ledger->primaryExists = false;
    else if (ledger && placement == Placement::Video)
        ledger->freeBytes += pixels.size();
}

// Coordinates are not checked; x and y must lie within the surface.
std::uint32_t PixelSurface::PixelAt(int x, int y) const {
    if (format.bitsPerPixel == 8) return Row(y)[x];
    return reinterpret_cast<const std::uint16_t*>(Row(y))[x];
}

void PixelSurface::SetPixelAt(int x, int y, std::uint32_t value) {
    if (format.bitsPerPixel == 8) {
        Row(y)[x] = static_cast<std::uint8_t>(value);
    } else {
        reinterpret_cast<std::uint16_t*>(Row(y))[x] = static_cast<std::uint16_t>(value);
    }
    ++version;
}

bool PixelSurface::Inside(const PixelRect& r) const {
    return Valid(r) && r.left >= 0 && r.top >= 0 && r.right <= width && r.bottom <= height;
}

DrawResult PixelSurface::SetColorKey(std::uint32_t key) {
    if (lost) return DrawResult::SurfaceLost;
    colorKey = key;
    return DrawResult::Ok;
}

DrawResult PixelSurface::ColorFill(const PixelRect& rect, std::uint32_t value) {
    if (lost) return DrawResult::SurfaceLost;
    if (!Inside(rect)) return DrawResult::InvalidRect;
    for (int y = rect.top; y < rect.bottom; ++y) {
        if (format.bitsPerPixel == 8) {
            std::fill_n(Row(y) + rect.left, rect.Width(), static_cast<std::uint8_t>(value));
        } else {
            std::fill_n(reinterpret_cast<std::uint16_t*>(Row(y)) + rect.left, rect.Width(),
                        static_cast<std::uint16_t>(value));
        }
    }
    ++version;
    return DrawResult::Ok;
}

DrawResult PixelSurface::Blit(const PixelRect& destination, const PixelSurface& source,
                              const PixelRect& sourceRect, bool keyed) {
    if (lost || source.lost) return DrawResult::SurfaceLost;
    if (!Inside(destination) || !source.Inside(sourceRect)) return DrawResult::InvalidRect;
    // Only the pixel size has to match: 8-bit indices are copied as they are, with no translation
    // between palettes.
    if (source.format.bitsPerPixel != format.bitsPerPixel) return DrawResult::InvalidParams;
    if (keyed && !source.colorKey) return DrawResult::NoColorKey;
    // An empty destination succeeds with nothing to do, and the version stays as it was. An empty
    // source cannot fill a non-empty destination, so that case fails.
    if (destination.Width() == 0 || destination.Height() == 0) return DrawResult::Ok;
    if (sourceRect.Width() == 0 || sourceRect.Height() == 0) return DrawResult::InvalidRect;
    // Read from the source itself, as the temporary copy below has no key of its own.
    const std::uint32_t key = source.colorKey.value_or(0);
    // A blit within one surface reads from a copy, so overlapping rects come out right.
    std::unique_ptr<PixelSurface> copy;
    const PixelSurface* from = &source;
    PixelRect fromRect = sourceRect;
    if (&source == this) {
        copy = std::make_unique<PixelSurface>(SurfaceRole::Plain, Placement::System,
                                              sourceRect.Width(), sourceRect.Height(), format);
        for (int y = 0; y < sourceRect.Height(); ++y) {
            std::memcpy(copy->Row(y),
                        Row(sourceRect.top + y) + sourceRect.left * format.BytesPerPixel(),
                        static_cast<std::size_t>(sourceRect.Width()) * format.BytesPerPixel());
        }
        from = copy.get();
        // The copy holds just the source rectangle, so its coordinates start again at 0, 0.
        fromRect = copy->Bounds();
    }
    if (format.bitsPerPixel == 8) {
        CopyRows<std::uint8_t>(*this, destination, *from, fromRect, keyed,
                               static_cast<std::uint8_t>(key));
    } else {
        CopyRows<std::uint16_t>(*this, destination, *from, fromRect, keyed,
                                static_cast<std::uint16_t>(key));
    }
    ++version;
    return DrawResult::Ok;
}

DrawResult PixelSurface::FastBlit(int x, int y, const PixelSurface& source,
                                  const PixelRect& sourceRect) {
    const PixelRect destination{x, y, x + sourceRect.Width(), y + sourceRect.Height()};
    return Blit(destination, source, sourceRect, false);
}

DrawResult PixelSurface::Attach(PixelSurface& other) {
    if (lost) return DrawResult::SurfaceLost;
    // A surface has at most one parent, since attachedTo holds a single pointer.
    if (other.attachedTo) return DrawResult::SurfaceAlreadyAttached;
    attached.push_back(&other);
    other.attachedTo = this;
    return DrawResult::Ok;
}

DrawResult PixelSurface::Detach(PixelSurface* other) {
    if (lost) return DrawResult::SurfaceLost;
    if (!other) {
        for (auto* each : attached)
            each->attachedTo = nullptr;
        attached.clear();
        return DrawResult::Ok;
    }
    if (other->attachedTo != this) return DrawResult::SurfaceNotAttached;
    std::erase(attached, other);
    other->attachedTo = nullptr;
    return DrawResult::Ok;
}

PixelSurface* PixelSurface::AttachedBackBuffer() const {
    for (auto* each : attached) {
        if (each->role == SurfaceRole::BackBuffer) return each;
    }
    return nullptr;
}

DrawResult PixelSurface::Flip() {
    if (lost) return DrawResult::SurfaceLost;
    PixelSurface* back = AttachedBackBuffer();
    if (role != SurfaceRole::Primary || !back) return DrawResult::NotFlippable;
    if (back->lost) return DrawResult::SurfaceLost;
    if (back->width != width || back->height != height || !(back->format == format)) {
        return DrawResult::NotFlippable;
    }
    // Only the buffers change hands; palettes, keys and attachments stay with their surfaces. A
    // pointer taken from Row() before the flip now leads into the other surface's pixels. The
    // checks above also make both buffers equally large, which keeps the byte count the destructor
    // returns correct.
    pixels.swap(back->pixels);
    ++version;
    ++back->version;
    return DrawResult::Ok;
}

DrawResult PixelSurface::SetPalette(std::shared_ptr<const SurfacePalette> newPalette) {
    if (lost) return DrawResult::SurfaceLost;
    if (newPalette && !format.indexed) return DrawResult::NotPalettized;
    palette = std::move(newPalette);
    // The indices are unchanged but may now stand for other colours.
    ++version;
    return DrawResult::Ok;
}

DrawResult PixelSurface::Restore() {
    lost = false;
    ++version;
    return DrawResult::Ok;
}

} // namespace platform
