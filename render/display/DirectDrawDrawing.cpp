// The DirectDraw object's palette, text and drawing services.
#include "framework/core/FatalError.h"
#include "platform/surfaces/TextPainter.h"
#include "render/display/DirectDraw.h"

namespace {

// True for the ten entries at each end: 9 and 246 are fixed, 10 and 245 are not.
constexpr bool IsFixed(int i) {
    return i < 10 || i >= 246;
}

// The flags every screen palette carries, and black and white at its ends.
void MarkFixedEntries(std::array<platform::PaletteColor, 256>& entries) {
    for (int i = 0; i < 256; ++i) {
        if (IsFixed(i)) entries[i].flags = PALETTE_READONLY;
    }
    // Written after the loop, so entry 0 ends up reserved rather than read-only, and both ends
    // lose whatever colour the caller put there.
    entries[0] = {0, 0, 0, PALETTE_RESERVED};
    entries[255] = {255, 255, 255, PALETTE_READONLY};
}

// Splits the packed colour with red in the lowest byte: 0x00336699 gives red 0x99, green 0x66 and
// blue 0x33.
platform::RgbColor GdiColor(const Color& color) {
    const std::uint32_t ref = color.ToColorRef();
    return {static_cast<std::uint8_t>(ref & 0xFF), static_cast<std::uint8_t>((ref >> 8) & 0xFF),
            static_cast<std::uint8_t>((ref >> 16) & 0xFF)};
}

} // namespace

void DirectDraw::TakePaletteOff() {
    back->SetPalette(nullptr);
    front->SetPalette(nullptr);
    // Goes through Raw because Surface::SetPalette ends the program when the call does not
    // succeed.
    if (render) render->Raw().SetPalette(nullptr); // its result does not matter
}

void DirectDraw::AttachPalette() {
    back->SetPalette(palette);
    front->SetPalette(palette);
    if (render) render->SetPalette(palette);
}

void DirectDraw::BuildPalette(const ScreenMode& mode) {
    if (mode.bitDepth != 8) return;
    // Clearing the version lets InstallShades put its ramps into the new palette.
    shadesInstalled = 0;
    paletteEntries = {};
    for (int i = 0; i < 20; ++i) {
        // The twenty fixed colours are split between the two ends: 9 stays at 9, 10 goes to 246
        // and 19 to 255.
        const int entry = i < 10 ? i : 236 + i;
        paletteEntries[entry] = FIXED_PALETTE_COLORS[i]->ToPaletteEntry();
    }
    MarkFixedEntries(paletteEntries);
    if (palette) {
        TakePaletteOff();
        palette.reset();
    }
    palette = directDraw->CreatePalette(paletteEntries);
    AttachPalette();
}

// Replaces the whole palette instead of editing it, and does nothing when there is none. Colours
// given for entries 0 and 255 are overridden with black and white.
void DirectDraw::SetPaletteEntries(const std::array<RgbQuad, 256>& colors) {
    if (!palette) return;
    shadesInstalled = 0;
    TakePaletteOff();
    palette.reset();
    // A local table: the member paletteEntries keeps what BuildPalette put there.
    std::array<platform::PaletteColor, 256> entries{};
    for (int i = 0; i < 256; ++i)
        entries[i] = {colors[i].red, colors[i].green, colors[i].blue, 0};
    MarkFixedEntries(entries);
    palette = directDraw->CreatePalette(entries);
    AttachPalette();
}

void DirectDraw::Blit(int n, const Rect& destination, platform::PixelSurface& source,
                      const Rect& sourceRect, bool transparent) {
    Surface& target = GetSurface(n);
    // ClipToBounds works on these copies, so the caller's rectangles stay as they are.
    Rect from(sourceRect);
    Rect to(destination);
    // Clipped against the surface drawn on: the desktop is another size.
    if (!ClipToBounds(from, to, target.Width(), target.Height())) return;
    target.Blit(to, source, from, transparent);
}

void DirectDraw::BlitVideo(int n, VideoFrame& video, const ScreenPoint& point) {
    platform::PixelSurface& surface = GetSurface(n).Raw();
    if (surface.IsLost()) FatalError("Couldn't get DC for Blit");
    // The new palette is in place before any rectangle is copied. Installing it also resets
    // shadesInstalled.
    if (video.CheckPalette()) SetPaletteEntries(video.Palette());
    while (video.GrabNextRect())
        if ((video.Blit(surface, point.x, point.y) & 0xFFFF) != 0) break;
}

void DirectDraw::PrintText(int n, const std::string& text, const ScreenPoint& point,
                           const Color& color, std::int32_t height, const std::string& faceName,
                           std::int32_t weight, bool italic, std::int32_t boxWidth,
                           std::int32_t boxHeight) {
    // A number outside 0 to 5 fails in GetSurface; a valid one may name no surface (2).
    if (n >= 0 && n <= 5 && !HasSurface(n)) FatalError("Can't print on a nonexistent surface");
    platform::PixelSurface& surface = GetSurface(n).Raw();
    if (surface.IsLost()) FatalError("unable to GetDC for printing text");
    platform::FontRequest font;
    // The height and both box sizes are cut to 16 bits: 65548 would arrive as 12.
    font.height = static_cast<std::int16_t>(height);
    font.face = faceName;
    font.weight = weight;
    font.italic = italic;
    const auto width = static_cast<std::int16_t>(boxWidth);
    const auto tall = static_cast<std::int16_t>(boxHeight);
    const platform::DrawResult result =
        platform::DrawTextLine(surface, text, point.x, point.y, GdiColor(color), font, width, tall);
    if (result != platform::DrawResult::Ok) Fatal("no font installed for ", faceName);
}

// The rectangle is passed on unclipped, unlike in ClearRect.
void DirectDraw::Fill(int n, const Color& color, const Rect& rect) {
    platform::PixelSurface& surface = GetSurface(n).Raw();
    if (platform::FillSolid(surface, rect.ToPixelRect(), GdiColor(color)) !=
        platform::DrawResult::Ok) {
        FatalError("unable to GetDC for fill");
    }
}

void DirectDraw::ClearSurface(int n) {
    Surface& surface = GetSurface(n);
    // Width and height serve directly as right and bottom because those sides are exclusive.
    surface.Clear(Rect(0, 0, surface.Width(), surface.Height()));
}

void DirectDraw::ClearRect(int n, const Rect& rect) {
    Surface& surface = GetSurface(n);
    Rect inside(rect);
    // On a 640x480 surface (600, 400, 700, 500) is cut to (600, 400, 640, 480). A rectangle wholly
    // outside collapses to zero size and is skipped below.
    inside.Intersect(Rect(0, 0, surface.Width(), surface.Height()));
    if (inside.Width() == 0 || inside.Height() == 0) return;
    surface.Clear(inside);
}
