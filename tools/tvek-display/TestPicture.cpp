#include "TestPicture.h"

#include <array>
#include <cstdlib>
#include <memory>
#include <string>

#include "render/window/Window.h"

namespace {

// Entries 10 to 245 of the 8-bit palette: four ramps of 59 steps (grey, red, green, blue).
constexpr int RAMP_STEPS = 59;

Color RampColor(int ramp, int step) {
    const float v = static_cast<float>(step) / (RAMP_STEPS - 1);
    switch (ramp) {
    case 0:
        return Color(v, v, v, 0);
    case 1:
        return Color(v, 0, 0, 0);
    case 2:
        return Color(0, v, 0, 0);
    default:
        return Color(0, 0, v, 0);
    }
}

// A diamond on the transparent key: what a colour-keyed image looks like.
std::unique_ptr<platform::PixelSurface> MakeSprite(const platform::PixelFormat& format,
                                                   std::uint32_t key, std::uint32_t ink,
                                                   std::uint32_t edge) {
    auto sprite = std::make_unique<platform::PixelSurface>(
        platform::SurfaceRole::Plain, platform::Placement::System, 32, 32, format);
    sprite->SetColorKey(key);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const int d = std::abs(x - 16) + std::abs(y - 16);
            sprite->SetPixelAt(x, y, d < 12 ? ink : d < 15 ? edge : key);
        }
    }
    return sprite;
}

} // namespace

void PrepareTestPicture(Window& window) {
    // The screen's fixed colours stay; the free entries take the ramps.
    std::array<RgbQuad, 256> colors{};
    const auto& built = window.GetDirectDraw()->PaletteEntries();
    for (int i = 0; i < 256; ++i)
        colors[i] = {built[i].blue, built[i].green, built[i].red, 0};
    for (int ramp = 0; ramp < 4; ++ramp) {
        for (int step = 0; step < RAMP_STEPS; ++step) {
            const auto entry = RampColor(ramp, step).ToPaletteEntry();
            colors[10 + ramp * RAMP_STEPS + step] = {entry.blue, entry.green, entry.red, 0};
        }
    }
    window.SetPalette(colors); // nothing in 16-bit modes
}

void DrawTestPicture(Window& window, int frame) {
    DirectDraw& dd = *window.GetDirectDraw();
    const int n = dd.HasSurface(2) ? 2 : 1;
    Surface& target = dd.GetSurface(n);
    const Rect& render = window.RenderRect();
    // Flipping at full size, the picture sits at the display rect of the screen-size buffer.
    const int ox = dd.UpdateMethod() == 1 ? window.DisplayRect().left : 0;
    const int oy = dd.UpdateMethod() == 1 ? window.DisplayRect().top : 0;
    const int w = render.Width(), h = render.Height();
    dd.Fill(n, COLOR_DARK_BLUE, Rect(ox, oy, ox + w, oy + h));

    // Ramps across the top third.
    const int bandHeight = h / 12;
    for (int ramp = 0; ramp < 4; ++ramp) {
        for (int step = 0; step < RAMP_STEPS; ++step) {
            const int left = ox + step * w / RAMP_STEPS, right = ox + (step + 1) * w / RAMP_STEPS;
            const int top = oy + ramp * bandHeight;
            dd.Fill(n, RampColor(ramp, step), Rect(left, top, right, top + bandHeight));
        }
    }

    // Keyed sprites moving along a row, and the same sprite stretched, opaque and keyed.
    platform::PixelFormat format;
    target.GetPixelFormat(format);
    const bool indexed = dd.BitDepth() == 8;
    const std::uint32_t key = indexed ? 250 : COLOR_GREEN.ToPixel(format);
    const std::uint32_t ink = indexed ? 251 : COLOR_YELLOW.ToPixel(format);
    const std::uint32_t edge = indexed ? 249 : COLOR_RED.ToPixel(format);
    auto sprite = MakeSprite(format, key, ink, edge);
    const Rect whole(0, 0, 32, 32);
    const int rowTop = oy + 4 * bandHeight + 4;
    for (int i = 0; i < 4; ++i) {
        const int x = ox + (frame * 3 + i * w / 4) % (w - 32);
        target.Blit(Rect(x, rowTop, x + 32, rowTop + 32), *sprite, whole, true);
    }
    const int bigTop = rowTop + 40;
    dd.Blit(n, Rect(ox + 4, bigTop, ox + 4 + w / 5, bigTop + h / 4), *sprite, whole, false);
    target.Blit(Rect(ox + 8 + w / 5, bigTop, ox + 8 + 2 * w / 5, bigTop + h / 4), *sprite, whole,
                true);
    // Half off the left edge: clipped to the surface.
    dd.Blit(n, Rect(ox - 16, bigTop + h / 4 + 4, ox + 16, bigTop + h / 4 + 36), *sprite, whole,
            false);

    // Text: the styles of the game's screens.
    const int textLeft = ox + 2 * w / 5 + 16;
    int y = bigTop;
    const int step = h / 16;
    dd.PrintText(n, "Tolvek Bug", ScreenPoint(textLeft, y), COLOR_WHITE, -step, "Arial", 700, false,
                 0, 0);
    y += step;
    dd.PrintText(n, "Niveau 1 : la cuisine", ScreenPoint(textLeft, y), COLOR_CREAM, -step * 3 / 4,
                 "Arial", 400, false, 0, 0);
    y += step;
    dd.PrintText(n, "\xC9nergie \xE0 z\xE9ro \x97 \x9Cuf", ScreenPoint(textLeft, y), COLOR_CYAN,
                 -step * 3 / 4, "Arial", 400, true, 0, 0);
    y += step;
    dd.PrintText(n, "Une phrase bien trop longue pour sa bo\xEEte", ScreenPoint(textLeft, y),
                 COLOR_MAGENTA, -step * 3 / 4, "Arial", 400, false, w - (textLeft - ox) - 4, step);

    // The overlays: a counter in each.
    for (int i = 0; i < 3; ++i) {
        dd.GetSurface(3 + i).Fill();
        const std::string digits = std::to_string((frame + i * 7) % 100);
        dd.PrintText(3 + i, digits, ScreenPoint(2, 18), COLOR_WHITE, -18, "Arial", 700, false, 32,
                     22);
    }
}
