/*
 * Wraps one platform surface so that callers need not handle a lost one. Most operations run
 * through Restoring, which calls Restore and repeats the operation; a result that is still not Ok
 * ends the program. Restore brings back the memory but not the picture, so it repaints the
 * surface, with the transparent key once Fill has succeeded and with 0 before that. Blits get one
 * further try after their source is restored.
 */
#include "render/display/Surface.h"

#include "framework/core/FatalError.h"
#include "render/display/Color.h"
#include "render/display/DDErrorName.h"

using platform::DrawResult;

namespace {

constexpr bool Lost(DrawResult result) {
    return result == DrawResult::SurfaceLost;
}

std::string Name(DrawResult result) {
    return DDErrorText(static_cast<std::int32_t>(result));
}

// The creation failures whose name is worth printing.
bool NamedCreationFailure(DrawResult result) {
    switch (static_cast<std::uint32_t>(result)) {
    case 0x8007000Eu: // out of memory
    case 0x80070057u: // invalid parameters
        return true;
    }
    // SurfaceCode turns each short code into a full result value that can be compared.
    for (int code : {95, 100, 130, 145, 180, 212, 225, 230, 340, 563, 564, 565, 590, 591}) {
        if (static_cast<std::int32_t>(result) == platform::SurfaceCode(code)) return true;
    }
    return false;
}

// A lost surface is never the caller's error: restore it and repeat the call once; when the
// call still finds a surface lost, that is the source, which is restored for a last try.
template <class Call>
DrawResult Restoring(Surface& self, Call call) {
    // At most two calls. self.Restore repaints the surface, so earlier drawing on it is gone even
    // when the second call succeeds.
    DrawResult result = call();
    if (Lost(result)) {
        self.Restore();
        result = call();
    }
    return result;
}

// Up to three calls: as things are, after restoring self, and after restoring the source. A
// Surface as source repaints itself and fails fatally in its Restore; for a platform::PixelSurface
// the result of Restore is ignored and the last call decides.
template <class Call, class Source>
DrawResult Restoring(Surface& self, Source& source, Call call) {
    DrawResult result = Restoring(self, call);
    if (Lost(result)) {
        source.Restore();
        result = call();
    }
    return result;
}

platform::SurfaceRole RoleOf(int type) {
    switch (type) {
    case SURFACE_PLAIN:
        return platform::SurfaceRole::Plain;
    case SURFACE_PRIMARY:
        return platform::SurfaceRole::Primary;
    case SURFACE_BACK_BUFFER:
        return platform::SurfaceRole::BackBuffer;
    case SURFACE_Z_BUFFER:
        return platform::SurfaceRole::DepthBuffer;
    case SURFACE_RENDER:
        return platform::SurfaceRole::RenderTarget;
    default:
        FatalError("Unsupported surface type");
    }
}

} // namespace

// Requests the surface, then records what was really obtained. The depth is not part of the
// request: it is stored, and later chooses the key in TransparentKey. Any value of where other
// than MEMORY_VIDEO means system memory.
Surface::Surface(platform::DisplayDevice* directDraw, int type, std::int32_t depth,
                 std::int32_t where, std::int32_t w, std::int32_t h)
    : bitDepth(depth) {
    platform::SurfaceRequest request;
    request.role = RoleOf(type);
    request.placement =
        where == MEMORY_VIDEO ? platform::Placement::Video : platform::Placement::System;
    // If either size is 0 the request keeps its default size; the true one is read back below.
    if (w != 0 && h != 0) {
        request.width = w;
        request.height = h;
    }
    DrawResult result = directDraw->CreateSurface(request, surface);
    // Only a lack of video memory is tried again, in system memory. A second failure ends here, so
    // the named errors below come from the first attempt.
    if (result == DrawResult::OutOfVideoMemory) {
        request.placement = platform::Placement::System;
        result = directDraw->CreateSurface(request, surface);
        if (result != DrawResult::Ok) {
            FatalError("Could not create surface in either video or system memory");
        }
    }
    if (result != DrawResult::Ok) {
        if (NamedCreationFailure(result)) Fatal("Could not create surface.", Name(result));
        FatalError("Could not create surface");
    }
    width = surface->Width();
    height = surface->Height();
    // Read back instead of taken from where, because the fallback may have put the surface in
    // system memory.
    memory = surface->Where() == platform::Placement::Video ? MEMORY_VIDEO : MEMORY_SYSTEM;
}

void Surface::GetPixelFormat(platform::PixelFormat& format) const {
    format = surface->Format();
}

void Surface::Attach(Surface& other) {
    const DrawResult result = Restoring(*this, [&] { return surface->Attach(*other.surface); });
    if (result != DrawResult::Ok) FatalError("Unable to attach surfaces");
}

void Surface::Detach(Surface* other) {
    // A null other is passed on as null instead of being dereferenced.
    platform::PixelSurface* raw = other ? other->surface.get() : nullptr;
    const DrawResult result = Restoring(*this, [&] { return surface->Detach(raw); });
    if (result != DrawResult::Ok) FatalError("Could not detach surface!");
}

std::uint32_t Surface::TransparentKey() const {
    // An 8-bit pixel is a palette index, so the key is a fixed index. At other depths green is
    // converted through the surface's own format, so that the key equals the pixel value as
    // stored.
    if (bitDepth == 8) return 250;
    platform::PixelFormat format;
    GetPixelFormat(format);
    return COLOR_GREEN.ToPixel(format);
}

void Surface::Fill() {
    const std::uint32_t key = TransparentKey();
    // Unlike in Restoring, any failure here, not just a lost surface, leads to one restore and one
    // retry.
    if (surface->SetColorKey(key) != DrawResult::Ok) {
        Restore();
        if (surface->SetColorKey(key) != DrawResult::Ok) {
            FatalError("Could not set color key of surface");
        }
    }
    const DrawResult result =
        Restoring(*this, [&] { return surface->ColorFill(surface->Bounds(), key); });
    if (result != DrawResult::Ok) FatalError("Bad blt call in Surface::Fill");
    // Set only after both the key and the fill have succeeded. From then on Restore repaints with
    // the key, so a recovered overlay does not come back as opaque black.
    transparent = true;
}

void Surface::SetPalette(std::shared_ptr<const platform::SurfacePalette> palette) {
    // The palette is passed without being moved, so the repeated call still has it. TakePaletteOff
    // passes null to remove the current one.
    const DrawResult result = Restoring(*this, [&] { return surface->SetPalette(palette); });
    if (result != DrawResult::Ok) {
        Fatal("SetPalette backsurface call in Surface::SetPalette failed: ", Name(result));
    }
}

// Writes 0 and not the transparent key, whatever the surface is; Fill is the call that makes an
// overlay see-through.
void Surface::Clear(const Rect& rect) {
    const DrawResult result =
        Restoring(*this, [&] { return surface->ColorFill(rect.ToPixelRect(), 0); });
    if (result != DrawResult::Ok) FatalError("Bad blt call in Surface::Clear");
}

void Surface::Blit(const Rect& destination, Surface& source, const Rect& sourceRect, bool keyed) {
    const auto call = [&] {
        return surface->Blit(destination.ToPixelRect(), *source.surface, sourceRect.ToPixelRect(),
                             keyed);
    };
    const DrawResult result = Restoring(*this, source, call);
    if (result != DrawResult::Ok) Fatal("Blit failed: ", Name(result));
}

// For a source that is not a Surface: when lost it gets only its own Restore, with no repainting
// by this class.
void Surface::Blit(const Rect& destination, platform::PixelSurface& source, const Rect& sourceRect,
                   bool keyed) {
    const auto call = [&] {
        return surface->Blit(destination.ToPixelRect(), source, sourceRect.ToPixelRect(), keyed);
    };
    const DrawResult result = Restoring(*this, source, call);
    if (result != DrawResult::Ok) FatalError("Blit failed");
}

void Surface::FastBlit(std::int32_t x, std::int32_t y, Surface& source, const Rect& sourceRect) {
    const auto call = [&] {
        return surface->FastBlit(x, y, *source.surface, sourceRect.ToPixelRect());
    };
    const DrawResult result = Restoring(*this, source, call);
    if (result != DrawResult::Ok) Fatal("FastBlit failed: ", Name(result));
}

// After a loss Restore has repainted this surface, so the repeated flip does not bring back its
// old picture.
void Surface::Flip() {
    const DrawResult result = Restoring(*this, [&] { return surface->Flip(); });
    if (result != DrawResult::Ok) FatalError("Flip failed");
}

void Surface::Restore() {
    // Calls the platform surface directly, since going through Restoring would lead back into this
    // method.
    if (surface->Restore() != DrawResult::Ok) FatalError("Restore of surface failed");
    // What was on a lost surface is gone: an overlay comes back empty, anything else black.
    const std::uint32_t value = transparent ? TransparentKey() : 0;
    DrawResult result = surface->ColorFill(surface->Bounds(), value);
    // The surface can be lost again between the restore and the fill, so the pair is repeated
    // once.
    if (Lost(result)) {
        if (surface->Restore() != DrawResult::Ok) FatalError("Restore of surface failed");
        result = surface->ColorFill(surface->Bounds(), value);
    }
    if (result != DrawResult::Ok) {
        FatalError(transparent ? "Bad blt call in Surface::Fill"
                               : "Bad blt call in Surface::Clear");
    }
}
