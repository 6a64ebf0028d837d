/*
 * Draws text lines and solid fills onto a PixelSurface, with SDL_ttf supplying the glyphs. A font
 * request is resolved to a file, then to an open font held in a cache shared by measuring and
 * drawing. Colours become pixel values through PixelForColor, and both kinds of drawing clip to
 * the surface themselves. The cache has no lock, so calls that use fonts must not run at the same
 * time.
 */
#include "platform/surfaces/TextPainter.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <unistd.h>
#include <utility>

#include "platform/surfaces/Windows1252.h"

namespace platform {
namespace {

// Changes ASCII letters only, so the result does not depend on the locale and other bytes pass
// through.
std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

struct FontCache {
    bool ready = false;
    std::map<std::pair<std::string, int>, TTF_Font*> fonts;
};

// Built on first use and kept for the life of the process.
FontCache& Cache() {
    static auto* cache = new FontCache;
    // A failed start leaves ready false, so the next call tries again. The WasInit test avoids a
    // second initialisation when the library is already running.
    if (!cache->ready) cache->ready = TTF_WasInit() > 0 || TTF_Init() == 0;
    return *cache;
}

TTF_Font* OpenFont(const FontRequest& request) {
    const std::string file = FontFileFor(request);
    if (file.empty()) return nullptr;
    auto& cache = Cache();
    if (!cache.ready) return nullptr;
    // The file name already carries family, weight and slant, so the height completes the key. The
    // sign counts: 16 and -16 are different sizes and get separate entries.
    const auto key = std::make_pair(file, request.height);
    if (auto found = cache.fonts.find(key); found != cache.fonts.end()) return found->second;
    int size = request.height < 0 ? -request.height : request.height == 0 ? 12 : request.height;
    TTF_Font* font = TTF_OpenFont(file.c_str(), size);
    // Failures are not cached, so a later call tries the file again.
    if (!font) return nullptr;
    if (request.height > 0) {
        // A positive height names the whole cell: scale the em so that the cell comes out so.
        const int cell = TTF_FontHeight(font);
        if (cell > 0) {
            // Rounded to the nearest size: if a request for 16 opens at size 16 with a cell of 18,
            // the new size is (16 * 16 + 9) / 18 = 14.
            size = std::max(1, (request.height * size + cell / 2) / cell);
            TTF_SetFontSize(font, size);
        }
    }
    TTF_SetFontHinting(font, TTF_HINTING_MONO);
    TTF_SetFontKerning(font, 0);
    // The cache keeps the font open, so callers must not close the pointer they receive.
    cache.fonts.emplace(key, font);
    return font;
}

int Width(TTF_Font* font, const std::string& utf8) {
    int w = 0, h = 0;
    if (utf8.empty() || TTF_SizeUTF8(font, utf8.c_str(), &w, &h) != 0) return 0;
    return w;
}

// What an 8-bit surface without a palette of its own draws with: the system's twenty static
// colours at entries 0 to 9 and 246 to 255 (flag 1 marks them here).
const SurfacePalette& DefaultPalette() {
    static const SurfacePalette palette = [] {
        constexpr PaletteColor STATIC_COLORS[20] = {
            {0, 0, 0, 1},       {128, 0, 0, 1},     {0, 128, 0, 1},     {128, 128, 0, 1},
            {0, 0, 128, 1},     {128, 0, 128, 1},   {0, 128, 128, 1},   {192, 192, 192, 1},
            {192, 220, 192, 1}, {166, 202, 240, 1}, {255, 251, 240, 1}, {160, 160, 164, 1},
            {128, 128, 128, 1}, {255, 0, 0, 1},     {0, 255, 0, 1},     {255, 255, 0, 1},
            {0, 0, 255, 1},     {255, 0, 255, 1},   {0, 255, 255, 1},   {255, 255, 255, 1}};
        SurfacePalette built;
        // Colours 0 to 9 keep their index and 10 to 19 move to 246 to 255, as 236 + 10 = 246. The
        // entries between keep flag 0, by which PixelForColor skips them.
        for (int i = 0; i < 20; ++i)
            built.colors[i < 10 ? i : 236 + i] = STATIC_COLORS[i];
        return built;
    }();
    return palette;
}

} // namespace

std::string FontFileFor(const FontRequest& font) {
    const std::string face = Lower(font.face);
    std::string family = "LiberationSans";
    if (face == "times new roman" || face == "times") family = "LiberationSerif";
    if (face == "courier new" || face == "courier") family = "LiberationMono";
    const bool bold = font.weight >= 600;
    std::string style = bold && font.italic ? "BoldItalic"
                        : bold              ? "Bold"
                        : font.italic       ? "Italic"
                                            : "Regular";
    std::vector<std::string> directories;
    // The directory from the environment is searched first, so its fonts win over the installed
    // ones.
    if (const char* own = std::getenv("TVEK_FONT_DIR")) directories.emplace_back(own);
    directories.emplace_back("/usr/share/fonts/truetype/liberation");
    directories.emplace_back("/usr/share/fonts/truetype/liberation2");
    for (const auto& directory : directories) {
        std::string path = directory + "/" + family + "-" + style + ".ttf";
        // The first readable file wins. A missing style is not replaced by another one: without
        // the bold file, a bold request yields an empty string.
        if (access(path.c_str(), R_OK) == 0) return path;
    }
    return {};
}

std::uint32_t PixelForColor(const PixelSurface& surface, RgbColor color) {
    const PixelFormat& format = surface.Format();
    if (!format.indexed) {
        // The low bits of each channel are dropped: 255, 128, 0 gives 0xF800 | 0x0400 | 0 =
        // 0xFC00.
        return (static_cast<std::uint32_t>(color.red >> 3) << 11) |
               (static_cast<std::uint32_t>(color.green >> 2) << 5) | (color.blue >> 3);
    }
    const SurfacePalette* palette = surface.Palette();
    if (!palette) palette = &DefaultPalette();
    std::uint32_t best = 0;
    // Larger than the greatest possible distance, 3 * 255 * 255 = 195075, so the first entry
    // compared is always taken.
    int bestDistance = 1 << 30;
    for (int i = 0; i < 256; ++i) {
        // Flags matter only for the default palette; a surface's own palette is searched whole.
        if (!palette->colors[i].flags && palette == &DefaultPalette()) continue;
        const auto& entry = palette->colors[i];
        const int dr = entry.red - color.red, dg = entry.green - color.green,
                  db = entry.blue - color.blue;
        const int distance = dr * dr + dg * dg + db * db;
        // A tie keeps the lower index. With the default palette, 250, 0, 0 picks entry 249 (255,
        // 0, 0) at distance 25.
        if (distance < bestDistance) {
            bestDistance = distance;
            best = static_cast<std::uint32_t>(i);
        }
    }
    return best;
}

DrawResult FillSolid(PixelSurface& surface, const PixelRect& rect, RgbColor color) {
    if (surface.IsLost()) return DrawResult::SurfaceLost;
    // ColorFill refuses a rectangle that leaves the surface, so it is cut here first: left -10 and
    // right 20 become 0 and 20. When nothing remains, the call succeeds without changing the
    // version.
    PixelRect clipped{std::max(rect.left, 0), std::max(rect.top, 0),
                      std::min(rect.right, surface.Width()),
                      std::min(rect.bottom, surface.Height())};
    if (clipped.right <= clipped.left || clipped.bottom <= clipped.top) return DrawResult::Ok;
    return surface.ColorFill(clipped, PixelForColor(surface, color));
}

int MeasureTextLine(std::string_view text, const FontRequest& request) {
    TTF_Font* font = OpenFont(request);
    if (!font) return -1;
    return Width(font, Windows1252ToUtf8(text));
}

DrawResult DrawTextLine(PixelSurface& surface, std::string_view text, int x, int y, RgbColor color,
                        const FontRequest& request, int boxWidth, int boxHeight) {
    if (surface.IsLost()) return DrawResult::SurfaceLost;
    TTF_Font* font = OpenFont(request);
    if (!font) return DrawResult::Generic;
    // A box with either side zero counts as no box.
    const bool boxed = boxWidth != 0 && boxHeight != 0;
    std::string line = Windows1252ToUtf8(text);
    PixelRect clip = surface.Bounds();
    if (boxed) {
        clip = {std::max(x, 0), std::max(y, 0), std::min(x + boxWidth, surface.Width()),
                std::min(y + boxHeight, surface.Height())};
        // The test uses the box's own width, not the clipped one, so a box hanging over the
        // surface's edge does not shorten the text.
        if (Width(font, line) > boxWidth) {
            // Keep the longest start of the text that still fits with the ellipsis after it.
            std::size_t keep = text.size();
            // The cut is made in the Windows-1252 bytes, one per character, and converted
            // afterwards, so no UTF-8 sequence is split. If nothing fits, keep reaches 0 and the
            // dots alone are drawn, clipped to the box.
            while (keep > 0 &&
                   Width(font, Windows1252ToUtf8(text.substr(0, keep)) + "...") > boxWidth) {
                --keep;
            }
            line = Windows1252ToUtf8(text.substr(0, keep)) + "...";
        }
    }
    if (line.empty() || clip.right <= clip.left || clip.bottom <= clip.top) return DrawResult::Ok;
    // The glyph colour does not matter: the solid rendering has one byte per pixel, 0 for
    // background, and only that test is used below.
    SDL_Surface* glyphs = TTF_RenderUTF8_Solid(font, line.c_str(), SDL_Color{255, 255, 255, 255});
    if (!glyphs) return DrawResult::Generic;
    const std::uint32_t pixel = PixelForColor(surface, color);
    SDL_LockSurface(glyphs);
    for (int row = 0; row < glyphs->h; ++row) {
        // Counted from the unclipped start, so text beginning left of or above the clip loses its
        // first part instead of shifting.
        const int ty = y + row;
        if (ty < clip.top || ty >= clip.bottom) continue;
        const auto* in = static_cast<const std::uint8_t*>(glyphs->pixels) + row * glyphs->pitch;
        for (int column = 0; column < glyphs->w; ++column) {
            const int tx = x + column;
            if (in[column] == 0 || tx < clip.left || tx >= clip.right) continue;
            if (surface.Format().bitsPerPixel == 8) {
                surface.Row(ty)[tx] = static_cast<std::uint8_t>(pixel);
            } else {
                reinterpret_cast<std::uint16_t*>(surface.Row(ty))[tx] =
                    static_cast<std::uint16_t>(pixel);
            }
        }
    }
    SDL_UnlockSurface(glyphs);
    SDL_FreeSurface(glyphs);
    // The pixels were written through Row(), which does not change the version by itself.
    surface.Touch();
    return DrawResult::Ok;
}

} // namespace platform
