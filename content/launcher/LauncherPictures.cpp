// Writes the launcher's five pictures: 640 x 480 Windows bitmaps of 8 bits with 256 colours,
// each with its page's title at the top, a few bugs on a gradient of the page's colour and, at
// the bottom, the plain band where the launcher puts its buttons (rows 340 to 451).
//
//     tvek-launcher-pictures [--seed N] FOLDER
//
// The same seed gives the same files, byte for byte.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iostream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/files/Files.h"
#include "platform/surfaces/PixelSurface.h"
#include "platform/surfaces/TextPainter.h"
#include "toolkit/CommandLine.h"

namespace {

constexpr int WIDTH = 640;
constexpr int HEIGHT = 480;
constexpr int BAND_TOP = 340; // the button rows are 352 to 385 and 406 to 439
// One past the last row of the band, which is 451.
constexpr int BAND_BOTTOM = 452;

// Palette layout.
constexpr int BLACK = 0;
constexpr int WHITE = 1;
constexpr int TITLE = 2;
constexpr int SHADOW = 3;
constexpr int BAND = 4;
constexpr int BAND_LIGHT = 5;
constexpr int BAND_DARK = 6;
constexpr int PANEL = 7;
constexpr int GRADIENT = 16; // 128 entries, dark at the top to light at the bottom
// The gradient fills indexes 16 to 143. Draw clamps its grain to this range, so a pixel never
// slips into a neighbouring entry.
constexpr int GRADIENT_STEPS = 128;
// Fills 160 to 191; shade n of bug colour c is 160 + 8 * c + n, a formula shared by MakePalette
// and Bug.
constexpr int BUGS = 160; // 4 bug colours of 8 shades each

// One picture to be drawn. Whether body is empty also decides the layout: with text there is a
// panel in the middle, and the bugs stay out of its way.
struct Page {
    const char* file;
    const char* title; // Windows-1252
    const char* subtitle;
    std::vector<const char*> body;
    int red, green, blue; // the page's colour
};

// Built once, on the first call. The order counts, because main gives each page a seed by its
// position. Some strings are split after an accent because a hex escape swallows every hex digit
// that follows: "\xE9" directly before "diteur" would take in the d as well.
const std::vector<Page>& Pages() {
    static const std::vector<Page> pages{
        {"main.bmp", "Tolvek Bug", "Un jeu d'action en 3D", {}, 40, 90, 170},
        {"more.bmp", "Plus", "Tout sur Tolvek Bug", {}, 60, 130, 90},
        {"ab_pendrel.bmp",
         "A propos de Pendrel",
         "L'\xE9"
         "diteur",
         {"Pendrel publie des jeux pour toute la famille.",
          "Retrouvez tous ses titres chez votre revendeur."},
         150,
         70,
         60},
        {"ab_corvane.bmp",
         "A propos de Corvane",
         "Le d\xE9veloppeur",
         {"Corvane, Inc. a con\xE7u et d\xE9velopp\xE9 Tolvek Bug.",
          "Une petite \xE9quipe passionn\xE9"
          "e de mondes en trois dimensions."},
         120,
         60,
         150},
        {"ab_tolvek.bmp",
         "A propos de Tolvek Bug",
         "Le jeu",
         {"Tolvek, un petit insecte, vole de pi\xE8"
          "ce en pi\xE8"
          "ce",
          "dans une maison envahie par les insectes robots.",
          "Huit niveaux, du garage au grenier."},
         160,
         120,
         40},
    };
    return pages;
}

// Limits the value before the cast, which would otherwise wrap: 40 * 0.12 = 4.8 rounds to 5, and
// anything over 255 stays at 255.
std::uint8_t Scale(int value, double by) {
    const double v = value * by;
    return static_cast<std::uint8_t>(v < 0 ? 0 : v > 255 ? 255 : std::lround(v));
}

// Derives the band, panel and gradient from the page's one colour by scaling it, while the text
// and bug colours are the same on every page.
std::shared_ptr<platform::SurfacePalette> MakePalette(const Page& page) {
    auto palette = std::make_shared<platform::SurfacePalette>();
    auto set = [&](int i, int r, int g, int b) {
        palette->colors[i] = {static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g),
                              static_cast<std::uint8_t>(b), 0};
    };
    set(BLACK, 0, 0, 0);
    set(WHITE, 255, 255, 255);
    set(TITLE, 255, 224, 64);
    set(SHADOW, 12, 12, 24);
    set(BAND, Scale(page.red, 0.3), Scale(page.green, 0.3), Scale(page.blue, 0.3));
    set(BAND_LIGHT, Scale(page.red, 0.8), Scale(page.green, 0.8), Scale(page.blue, 0.8));
    set(BAND_DARK, Scale(page.red, 0.12), Scale(page.green, 0.12), Scale(page.blue, 0.12));
    set(PANEL, Scale(page.red, 0.22), Scale(page.green, 0.22), Scale(page.blue, 0.22));
    // Brightness runs from 0.35 to 1.25; dividing by 127 lets the last entry reach the full value.
    // A red of 40 goes from 14 to 50. The 0.9 comes first so that the division is not done in
    // integers.
    for (int i = 0; i < GRADIENT_STEPS; ++i) {
        const double by = 0.35 + 0.9 * i / (GRADIENT_STEPS - 1);
        set(GRADIENT + i, Scale(page.red, by), Scale(page.green, by), Scale(page.blue, by));
    }
    // Four colours, which must match the random() % 4 that Draw uses to choose one.
    const int bugColours[4][3] = {{60, 170, 40}, {150, 90, 30}, {200, 40, 40}, {90, 90, 110}};
    for (int c = 0; c < 4; ++c) {
        for (int shade = 0; shade < 8; ++shade) {
            // Shades run from 0.45 to 1.15 of the colour, so a red of 200 goes from 90 to 230.
            const double by = 0.45 + 0.1 * shade;
            set(BUGS + 8 * c + shade, Scale(bugColours[c][0], by), Scale(bugColours[c][1], by),
                Scale(bugColours[c][2], by));
        }
    }
    return palette;
}

// Drops points outside the surface, so the shapes can run over an edge without tests of their own.
void Put(platform::PixelSurface& s, int x, int y, int index) {
    if (x >= 0 && y >= 0 && x < s.Width() && y < s.Height())
        s.SetPixelAt(x, y, static_cast<std::uint32_t>(index));
}

// Walks the bounding box and keeps the points where the scaled distance is at most 1. The base is
// the first of eight shades, dark to light. Both radii must be above zero, as they are divisors.
void Ellipse(platform::PixelSurface& s, double cx, double cy, double rx, double ry, int base) {
    for (int y = static_cast<int>(cy - ry); y <= static_cast<int>(cy + ry); ++y) {
        for (int x = static_cast<int>(cx - rx); x <= static_cast<int>(cx + rx); ++x) {
            const double dx = (x - cx) / rx, dy = (y - cy) / ry;
            const double d = dx * dx + dy * dy;
            if (d > 1) continue;
            // Lit from the top left: shade 7 there, 0 at the far rim.
            const double light = 1 - (dx + dy + 1.4) / 2.8;
            // At the upper left rim dx and dy are about -0.7, so light is 1 and the product 8,
            // which the clamp brings down to 7. The centre has light 0.5 and gets shade 4.
            Put(s, x, y, base + std::clamp(static_cast<int>(light * 8), 0, 7));
        }
    }
}

// Takes a step more than the longer side, so neighbouring points never leave a gap. The added 1
// also keeps the division valid when both ends are the same point.
void Line(platform::PixelSurface& s, double x0, double y0, double x1, double y1, int index) {
    const int steps = static_cast<int>(std::max(std::fabs(x1 - x0), std::fabs(y1 - y0))) + 1;
    for (int i = 0; i <= steps; ++i) {
        const double t = static_cast<double>(i) / steps;
        Put(s, static_cast<int>(std::lround(x0 + (x1 - x0) * t)),
            static_cast<int>(std::lround(y0 + (y1 - y0) * t)), index);
    }
}

// A bug seen from above: body, head, six legs and two feelers, turned by `angle`.
void Bug(platform::PixelSurface& s, double x, double y, double size, double angle, int colour) {
    const double c = std::cos(angle), n = std::sin(angle);
    // Turns the bug's own coordinates into pixels: along points to the head, across to the side.
    // At angle 0 the head is to the right; as y grows downwards, larger angles turn the bug
    // clockwise.
    auto at = [&](double along, double across, double& px, double& py) {
        px = x + along * c - across * n;
        py = y + along * n + across * c;
    };
    double px, py, qx, qy;
    // Three pairs of legs, at the rear, middle and front. They start on the body's axis and are
    // drawn first, so the body painted later hides their inner ends.
    for (int leg = -1; leg <= 1; ++leg) {
        for (int side : {-1, 1}) {
            at(leg * size * 0.5, 0, px, py);
            at(leg * size * 0.7, side * size * 1.1, qx, qy);
            Line(s, px, py, qx, qy, SHADOW);
        }
    }
    at(size * 1.1, 0, px, py);
    for (int side : {-1, 1}) {
        at(size * 1.8, side * size * 0.6, qx, qy);
        Line(s, px, py, qx, qy, SHADOW);
    }
    // The body reaches 0.8 of the size from its centre and the head spans 0.6 to 1.4, so the two
    // overlap. The head comes last and lies on top, also hiding the roots of the feelers.
    Ellipse(s, x, y, size * 0.8, size * 0.8, BUGS + 8 * colour);
    at(size * 1.0, 0, px, py);
    Ellipse(s, px, py, size * 0.4, size * 0.4, BUGS + 8 * colour);
}

void CentredText(platform::PixelSurface& s, const char* text, int y, int height, int weight,
                 int colour, bool shadow) {
    const platform::FontRequest font{-height, "Arial", weight, false};
    const int width = platform::MeasureTextLine(text, font);
    // A negative width, which main takes as a sign of missing fonts, counts as 0. Text wider than
    // the picture gets a negative x and runs over both sides alike.
    const int x = (WIDTH - std::max(width, 0)) / 2;
    // The text painter wants a colour rather than an index, so it is looked up in the surface's
    // palette, which must already be set.
    const auto rgb = [&](int index) {
        const auto& entry = s.Palette()->colors[index];
        return platform::RgbColor{entry.red, entry.green, entry.blue};
    };
    // The shadow goes first, two pixels right and down, so that the text covers it.
    if (shadow) platform::DrawTextLine(s, text, x + 2, y + 2, rgb(SHADOW), font, 0, 0);
    platform::DrawTextLine(s, text, x, y, rgb(colour), font, 0, 0);
}

// The callers pass right and bottom as the first column and row outside the area.
void Fill(platform::PixelSurface& s, int left, int top, int right, int bottom, int index) {
    s.ColorFill({left, top, right, bottom}, static_cast<std::uint32_t>(index));
}

// Paints from back to front: gradient, bugs, panel with text, titles, band. The generator is drawn
// from in a fixed order, so an added or removed call to random changes everything that comes after
// it in the picture.
void Draw(platform::PixelSurface& s, const Page& page, std::mt19937& random) {
    for (int y = 0; y < HEIGHT; ++y) {
        // Spreads the 128 shades over 480 rows: row 0 gives 16, row 240 gives 16 + 63 = 79 and row
        // 479 gives 143.
        const int base = GRADIENT + y * (GRADIENT_STEPS - 1) / (HEIGHT - 1);
        for (int x = 0; x < WIDTH; ++x) {
            const int jitter = static_cast<int>(random() % 3) - 1; // a little grain
            Put(s, x, y, std::clamp(base + jitter, GRADIENT, GRADIENT + GRADIENT_STEPS - 1));
        }
    }
    const bool body = !page.body.empty();
    // Between 10 and 17 attempts; pages with text show fewer, since bugs that land in the middle
    // are skipped.
    const int bugCount = 10 + static_cast<int>(random() % 8);
    for (int i = 0; i < bugCount; ++i) {
        // Centres fall in columns 20 to 619 and rows 125 to 319, under the titles and above the
        // band.
        const double x = 20 + random() % 600, y = 125 + random() % 195;
        // On the pages with text the bugs keep to the sides.
        if (body && x > 90 && x < 550) continue;
        // Sizes run from 6 to 14. A bug skipped above has used two random numbers only. Size and
        // angle are drawn in statements of their own because the order in which arguments are
        // evaluated is not fixed, and the same seed must give the same picture.
        const double size = 6 + random() % 9;
        const double angle = (random() % 360) * 3.14159265358979 / 180;
        Bug(s, x, y, size, angle, static_cast<int>(random() % 4));
    }
    if (body) {
        // The panel grows by 30 rows per line: two lines end it at row 210, three at 240. It is
        // filled after the bugs, so legs that reach into it are covered.
        Fill(s, 100, 130, 540, 130 + 30 * static_cast<int>(page.body.size()) + 20, PANEL);
        for (std::size_t i = 0; i < page.body.size(); ++i)
            CentredText(s, page.body[i], 142 + 30 * static_cast<int>(i), 16, 400, WHITE, false);
    }
    // Comes after the bugs so that none can hide the title.
    CentredText(s, page.title, 24, 44, 700, TITLE, true);
    CentredText(s, page.subtitle, 82, 20, 400, WHITE, true);
    // The room for the buttons.
    Fill(s, 0, BAND_TOP, WIDTH, BAND_BOTTOM, BAND);
    // Two light rows at the top and two dark ones at the bottom give the band a raised edge. They
    // must follow the fill of the whole band, which would paint over them.
    Fill(s, 0, BAND_TOP, WIDTH, BAND_TOP + 2, BAND_LIGHT);
    Fill(s, 0, BAND_BOTTOM - 2, WIDTH, BAND_BOTTOM, BAND_DARK);
    s.Touch();
}

// Low byte first, as the bitmap format requires, whatever the byte order of the machine.
void Put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

// Low half first, so 1078, or 0x00000436, is written as 36 04 00 00.
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// Builds a whole bitmap file in memory: file header, info header, palette, pixels. It relies on
// the surface being WIDTH by HEIGHT with one byte per pixel, and on its palette being set.
std::vector<std::uint8_t> Encode(const platform::PixelSurface& s) {
    const std::uint32_t pixels = WIDTH * HEIGHT; // rows of 640 need no padding
    // File header, info header and 256 palette entries of four bytes: 1078 bytes before the first
    // pixel. The file size written below is then 1078 + 307200 = 308278.
    const std::uint32_t offset = 14 + 40 + 1024;
    std::vector<std::uint8_t> out;
    out.push_back('B');
    out.push_back('M');
    Put32(out, offset + pixels);
    Put32(out, 0);
    Put32(out, offset);
    // The info header's own size, then the dimensions; a positive height announces rows stored
    // bottom up.
    for (std::uint32_t v :
         {40u, static_cast<std::uint32_t>(WIDTH), static_cast<std::uint32_t>(HEIGHT)})
        Put32(out, v);
    // One plane, then 8 bits per pixel.
    Put16(out, 1);
    Put16(out, 8);
    // No compression, the size of the pixels, 2835 pixels per metre both ways (about 72 per inch),
    // 256 colours, and 0 to say that all of them matter.
    for (std::uint32_t v : {0u, pixels, 2835u, 2835u, 256u, 0u})
        Put32(out, v);
    // Entries go out as blue, green, red and a zero. There must be 256 of them, or the pixels
    // would not start at the offset announced above.
    for (const auto& c : s.Palette()->colors) {
        out.push_back(c.blue);
        out.push_back(c.green);
        out.push_back(c.red);
        out.push_back(0);
    }
    // Bottom row first, to match the positive height in the header.
    for (int y = HEIGHT - 1; y >= 0; --y) {
        const std::uint8_t* row = s.Row(y);
        out.insert(out.end(), row, row + WIDTH);
    }
    return out;
}

// Lists the file names held in Pages, so the two need changing together.
constexpr const char* USAGE =
    "usage: tvek-launcher-pictures [--seed N] FOLDER\n"
    "Writes main.bmp, more.bmp, ab_pendrel.bmp, ab_corvane.bmp and ab_tolvek.bmp into FOLDER;\n"
    "the same seed N (0 to 4294967295, 1 when not given) gives the same files.\n";

} // namespace

// Reads the arguments, tests for the fonts, then draws, encodes and writes one page after another.
// The first write that fails ends the run, and the pages written before it stay.
int main(int argc, char** argv) {
    const tool::Arguments args = tool::ArgumentsOf(argc, argv);
    const tool::CommandLine line("tvek-launcher-pictures", USAGE, std::cout, std::cerr);
    if (tool::CommandLine::AsksForHelp(args)) return line.Help();
    std::uint32_t seed = 1;
    std::string folder;
    for (tool::ArgumentReader reader(line, args); !reader.Done();) {
        const std::string_view arg = reader.Next();
        if (arg == "--seed") {
            // The limit is the largest 32-bit value, so the cast below loses nothing.
            const auto value = reader.Integer(arg, 0, 0xFFFFFFFF);
            if (!value) return tool::EXIT_USAGE;
            seed = static_cast<std::uint32_t>(*value);
        } else if (arg.starts_with('-')) {
            return line.Mistake("unknown argument '" + std::string(arg) + "'");
        } else if (!folder.empty()) {
            return line.Mistake("one FOLDER only, not '" + std::string(arg) + "' as well");
        } else {
            folder = arg;
        }
    }
    if (folder.empty()) return line.Mistake("no FOLDER given");
    // Measures a word as a trial before anything is written, so missing fonts do not leave
    // pictures without text.
    if (platform::MeasureTextLine("Tolvek", {-12, "Arial", 400, false}) < 0)
        return line.Failure("the Liberation fonts are not installed");
    // Each page has a generator of its own, seeded with seed, seed + 1 and so on, so a change in
    // how one page uses random numbers leaves the others alone. With seed 1 the five pages use 1
    // to 5; the unsigned counter wraps to 0 after 4294967295.
    std::uint32_t pageSeed = seed;
    for (const Page& page : Pages()) {
        std::mt19937 random(pageSeed++);
        platform::PixelSurface surface(platform::SurfaceRole::Plain, platform::Placement::System,
                                       WIDTH, HEIGHT, platform::FORMAT_INDEXED8);
        // Must come before Draw, where CentredText looks colours up in the palette, and before
        // Encode, which writes it to the file.
        surface.SetPalette(MakePalette(page));
        Draw(surface, page, random);
        const std::vector<std::uint8_t> bytes = Encode(surface);
        const std::string path = folder + "/" + page.file;
        if (!platform::WriteFileAtomic(path, bytes.data(), bytes.size()))
            return line.Failure("cannot write " + path);
    }
    return 0;
}
