/*
 * Turns a list of captioned, narrated scenes into the frames and sound of one Smacker movie.
 * Painters maps a picture's name to a function that draws a single frame from the scene's time
 * alone, using the clipped shapes of Canvas and the shared figures such as Bug and Robot.
 * DrawStoryboard takes the scenes in order: it wraps the caption, has it spoken, derives the frame
 * count from the length of the speech, then paints the frames and lays the caption band over their
 * lower rows. Pixels are palette indexes throughout, so Ink, Grey and StoryPalette must agree on
 * the same layout. MakeStoryboardMovie passes the finished board to WriteSmacker.
 */
#include "content/movies/Storyboard.h"

#include "content/pictures/Picture.h"
#include "platform/surfaces/TextPainter.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <numbers>
#include <stdexcept>

namespace {

constexpr int W = STORY_WIDTH, H = STORY_HEIGHT;
// The cube fills entries 10 to 225 and the greys follow at 226 to 245. Moving either base means
// checking that the two ranges still neither overlap nor run past 255.
constexpr int CUBE = 10;   // 216 colours, six levels of each component
constexpr int GREYS = 226; // 20 greys, black to white
constexpr int CAPTION_HEIGHT = 14;
constexpr int CAPTION_LINES = 3;
constexpr double PI = std::numbers::pi;

struct Rgb8 {
    int r, g, b;
};

// Gives the cube entry nearest to a colour. The 127 makes the division round to the closest of six
// levels: {60, 140, 60} has levels 1, 3, 1 and becomes 10 + 36 + 18 + 1 = 65. Components outside 0
// to 255 are clamped to the end levels.
std::uint8_t Ink(Rgb8 c) {
    const auto level = [](int v) { return std::clamp((v * 5 + 127) / 255, 0, 5); };
    return static_cast<std::uint8_t>(CUBE + 36 * level(c.r) + 6 * level(c.g) + level(c.b));
}
// Rounds to one of the 20 greys, so 0.95 gives 18.05, hence 18, hence entry 244. Values outside 0
// to 1 are clamped, which keeps the result inside the grey range.
std::uint8_t Grey(double v) {
    return static_cast<std::uint8_t>(GREYS + std::lround(std::clamp(v, 0.0, 1.0) * 19.0));
}
// Blends linearly, a at t = 0 and b at t = 1. t isn't clamped here; a result outside the component
// range is caught only later, by the clamp in Ink.
Rgb8 Mix(Rgb8 a, Rgb8 b, double t) {
    return {static_cast<int>(a.r + (b.r - a.r) * t), static_cast<int>(a.g + (b.g - a.g) * t),
            static_cast<int>(a.b + (b.b - a.b) * t)};
}
Rgb8 Darker(Rgb8 c, double f = 0.6) {
    return {static_cast<int>(c.r * f), static_cast<int>(c.g * f), static_cast<int>(c.b * f)};
}

// Builds the colours that Ink and Grey point at, with components from 0 to 63. The index is split
// the same way Ink joins it: entry 65 is i = 55, levels 1, 3, 1, stored as 12, 37, 12. Entries
// outside 10 to 245 stay black.
std::array<SmackerColor, 256> StoryPalette() {
    std::array<SmackerColor, 256> palette{};
    for (int i = 0; i < 216; ++i) {
        const auto six = [](int level) { return static_cast<std::uint8_t>(level * 63 / 5); };
        palette[CUBE + i] = {six(i / 36), six(i / 6 % 6), six(i % 6)};
    }
    // Nineteen steps between twenty greys put the first at 0 and the last at exactly 63.
    for (int i = 0; i < 20; ++i) {
        const auto v = static_cast<std::uint8_t>(std::lround(i * 63.0 / 19.0));
        palette[GREYS + i] = {v, v, v};
    }
    return palette;
}

// A frame being painted.
class Canvas {
public:
    // One byte per pixel, row after row from the top. It starts as entry 0, which StoryPalette
    // leaves black, so whatever a painter doesn't cover shows black.
    std::vector<std::uint8_t> px = std::vector<std::uint8_t>(static_cast<std::size_t>(W) * H, 0);

    // The clipping point for the round and slanted shapes, whose loops run over unclipped boxes.
    // Without this test, a figure partly outside the picture would write outside px.
    void Put(int x, int y, std::uint8_t c) {
        if (x >= 0 && y >= 0 && x < W && y < H) px[static_cast<std::size_t>(y) * W + x] = c;
    }
    // Edges are truncated to whole pixels and the right and bottom ones are excluded, so
    // rectangles that share an edge meet without overlapping. The loops clip by their own bounds
    // and write px directly; an empty or reversed rectangle paints nothing.
    void Rect(double l, double t, double r, double b, std::uint8_t c) {
        for (int y = std::max(0, static_cast<int>(t)); y < std::min<int>(H, static_cast<int>(b));
             ++y)
            for (int x = std::max(0, static_cast<int>(l));
                 x < std::min<int>(W, static_cast<int>(r)); ++x)
                px[static_cast<std::size_t>(y) * W + x] = c;
    }
    // Bands of colour from top to bottom.
    void Gradient(double t, double b, Rgb8 top, Rgb8 bottom) {
        // Each row gets a single colour. Ink offers only six levels per component, so the blend
        // shows as bands. The max keeps the divisor at 1 or more when the area is very low.
        for (int y = std::max(0, static_cast<int>(t)); y < std::min<int>(H, static_cast<int>(b));
             ++y)
            Rect(0, y, W, y + 1, Ink(Mix(top, bottom, (y - t) / std::max(1.0, b - t))));
    }
    void Ellipse(double cx, double cy, double rx, double ry, std::uint8_t c) {
        // Guards the divisions by the radii below.
        if (rx <= 0 || ry <= 0) return;
        for (int y = static_cast<int>(cy - ry); y <= static_cast<int>(cy + ry); ++y)
            for (int x = static_cast<int>(cx - rx); x <= static_cast<int>(cx + rx); ++x) {
                // Tests the pixel's centre, hence the 0.5. An ellipse much smaller than a pixel
                // can miss every centre and leave no mark, as may happen to the pupil of a very
                // small bug.
                const double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
                if (dx * dx + dy * dy <= 1.0) Put(x, y, c);
            }
    }
    // The width is taken inwards from r, so the ring never reaches beyond its outer radius. A
    // width of r or more gives a full disc.
    void Ring(double cx, double cy, double r, double width, std::uint8_t c) {
        for (int y = static_cast<int>(cy - r); y <= static_cast<int>(cy + r); ++y)
            for (int x = static_cast<int>(cx - r); x <= static_cast<int>(cx + r); ++x) {
                const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
                if (d <= r && d >= r - width) Put(x, y, c);
            }
    }
    void Line(double x0, double y0, double x1, double y1, double width, std::uint8_t c) {
        const double l = std::min(x0, x1) - width, r = std::max(x0, x1) + width;
        const double t = std::min(y0, y1) - width, b = std::max(y0, y1) + width;
        // The floor on the squared length avoids dividing by zero when both ends coincide; such a
        // line comes out as a round dot.
        const double dx = x1 - x0, dy = y1 - y0, len2 = std::max(1e-9, dx * dx + dy * dy);
        for (int y = static_cast<int>(t); y <= static_cast<int>(b); ++y)
            for (int x = static_cast<int>(l); x <= static_cast<int>(r); ++x) {
                // u is the place on the segment nearest to the pixel's centre, 0 at the first end
                // and 1 at the second. Clamping it makes the distance beyond an end count from
                // that end, which rounds the line's caps.
                const double u =
                    std::clamp(((x + 0.5 - x0) * dx + (y + 0.5 - y0) * dy) / len2, 0.0, 1.0);
                if (std::hypot(x + 0.5 - x0 - u * dx, y + 0.5 - y0 - u * dy) <= width / 2)
                    Put(x, y, c);
            }
    }
    void Triangle(double x0, double y0, double x1, double y1, double x2, double y2,
                  std::uint8_t c) {
        // Tells by its sign on which side of the edge from a to b the point p lies; zero means on
        // the edge.
        const auto side = [](double ax, double ay, double bx, double by, double px, double py) {
            return (bx - ax) * (py - ay) - (by - ay) * (px - ax);
        };
        for (int y = static_cast<int>(std::min({y0, y1, y2}));
             y <= static_cast<int>(std::max({y0, y1, y2})); ++y)
            for (int x = static_cast<int>(std::min({x0, x1, x2}));
                 x <= static_cast<int>(std::max({x0, x1, x2})); ++x) {
                const double px = x + 0.5, py = y + 0.5;
                const double a = side(x0, y0, x1, y1, px, py), b = side(x1, y1, x2, y2, px, py),
                             d = side(x2, y2, x0, y0, px, py);
                // A pixel is inside when it lies on the same side of all three edges. Both signs
                // are accepted because callers list corners in either direction: the roof in
                // "house" gives positive values inside, the wedge in "kitchen" negative ones.
                if ((a >= 0 && b >= 0 && d >= 0) || (a <= 0 && b <= 0 && d <= 0)) Put(x, y, c);
            }
    }
};

// Where the scene stands: its seconds so far and how far through it (0..1).
struct Moment {
    double seconds;
    double progress;
    // A sine between -1 and 1. The phase counts whole turns, not radians: 0.5 is half a cycle,
    // which makes two figures move in opposition.
    double Wave(double hz, double phase = 0.0) const {
        return std::sin(2.0 * PI * (hz * seconds + phase));
    }
};

// The bugs of the house, by their colours (body, trim, accent), as the rooms show them.
struct BugLook {
    Rgb8 body, trim, accent;
};
constexpr BugLook TOLVEK{{60, 140, 60}, {200, 200, 160}, {224, 176, 48}};
constexpr BugLook NID{{250, 220, 60}, {255, 255, 200}, {240, 120, 40}};
constexpr BugLook VUDADE{{92, 140, 60}, {60, 92, 44}, {224, 208, 64}};
constexpr BugLook VOZIRIZA{{176, 80, 144}, {240, 192, 224}, {96, 48, 96}};
constexpr BugLook RORIRO{{80, 90, 32}, {200, 208, 96}, {208, 32, 32}};
constexpr BugLook VEZIVO{{74, 58, 138}, {192, 176, 240}, {224, 64, 64}};
constexpr BugLook GRUB{{220, 200, 150}, {180, 150, 100}, {120, 90, 60}};

// A bug seen from the side, facing right (or left), its wings beating.
void Bug(Canvas& c, double x, double y, double s, const BugLook& look, const Moment& m,
         int facing = 1, bool wings = true, bool frown = false) {
    // The absolute value turns the 6 Hz sine into twelve strokes a second. Taking the phase from x
    // keeps bugs at different places from beating in step.
    const double beat = wings ? std::abs(m.Wave(6.0, x * 0.01)) : 0.3;
    if (wings) {
        // Painting order matters from here on, since later shapes cover earlier ones: wings and
        // legs go first so that the body hides their roots, the head comes after the body, and the
        // eye after the head. s is half the body's length, and facing must be 1 or -1 because it
        // multiplies the sideways offsets.
        c.Ellipse(x - facing * s * 0.3, y - s * (0.55 + 0.35 * beat), s * 0.7,
                  s * (0.25 + 0.3 * beat), Ink(Mix(look.trim, {255, 255, 255}, 0.5)));
        c.Ellipse(x + facing * s * 0.1, y - s * (0.5 + 0.3 * beat), s * 0.55,
                  s * (0.2 + 0.25 * beat), Ink(look.trim));
    }
    // Front, middle and hind leg, with the feet set back a little against the direction faced. The
    // width is kept at 1 or more, here and in the other thin strokes, because a thinner line would
    // miss pixel centres and break up on small bugs.
    for (int leg = -1; leg <= 1; ++leg)
        c.Line(x + leg * s * 0.45, y + s * 0.3, x + leg * s * 0.6 - facing * s * 0.1, y + s * 0.85,
               std::max(1.0, s * 0.12), Ink(Darker(look.body, 0.4)));
    c.Ellipse(x, y, s, s * 0.62, Ink(look.body));
    c.Ellipse(x - facing * s * 0.15, y + s * 0.1, s * 0.7, s * 0.3, Ink(look.accent));
    const double hx = x + facing * s * 1.05, hy = y - s * 0.25;
    c.Line(hx, hy - s * 0.3, hx + facing * s * 0.5, hy - s * 1.0, std::max(1.0, s * 0.08),
           Ink(Darker(look.body, 0.4)));
    c.Ellipse(hx + facing * s * 0.5, hy - s * 1.0, s * 0.12, s * 0.12, Ink(look.accent));
    c.Ellipse(hx, hy, s * 0.5, s * 0.45, Ink(Darker(look.body, 0.85)));
    c.Ellipse(hx + facing * s * 0.18, hy - s * 0.08, s * 0.18, s * 0.2, Grey(1.0));
    c.Ellipse(hx + facing * s * 0.24, hy - s * 0.05, s * 0.08, s * 0.1, Grey(0.0));
    // The brow slopes down towards the front and comes last so that it lies over the head and eye.
    if (frown)
        c.Line(hx + facing * s * 0.02, hy - s * 0.35, hx + facing * s * 0.4, hy - s * 0.2,
               std::max(1.0, s * 0.1), Grey(0.0));
}

// A robot bug: a steel shell, a red eye, stiff legs.
void Robot(Canvas& c, double x, double y, double s, const Moment& m, int facing = -1) {
    // Moves the three feet together by up to 0.15 s to either side while their upper ends stay
    // put. The phase depends on x, so robots in a row don't step in unison. Unlike Bug, the
    // default facing is left.
    const double step = m.Wave(3.0, x * 0.02) * s * 0.15;
    for (int leg = -1; leg <= 1; ++leg)
        c.Line(x + leg * s * 0.5, y + s * 0.2, x + leg * s * 0.7 + step, y + s * 0.9,
               std::max(1.0, s * 0.14), Grey(0.25));
    c.Ellipse(x, y, s, s * 0.55, Grey(0.6));
    c.Rect(x - s * 0.8, y - s * 0.1, x + s * 0.8, y + s * 0.05, Grey(0.35));
    c.Ellipse(x + facing * s * 0.95, y - s * 0.1, s * 0.4, s * 0.35, Grey(0.45));
    c.Ellipse(x + facing * s * 1.1, y - s * 0.15, s * 0.14, s * 0.14, Ink({255, 40, 20}));
    c.Line(x, y - s * 0.5, x - facing * s * 0.2, y - s * 1.0, std::max(1.0, s * 0.08), Grey(0.3));
}

// The nid's door: planks in a frame, the yellow marker above it; open shows its dark tunnel.
void NidDoor(Canvas& c, double x, double y, double s, bool open) {
    c.Ellipse(x, y - s * 0.85, s * 0.15, s * 0.15, Ink({255, 220, 40}));
    // The frame is painted whole and the opening or the planks go on top, leaving its rim visible.
    // y is the middle of the frame, so the foot of the door is at y + 0.6 s.
    c.Rect(x - s * 0.55, y - s * 0.6, x + s * 0.55, y + s * 0.6, Ink({74, 52, 32}));
    if (open) {
        c.Rect(x - s * 0.42, y - s * 0.48, x + s * 0.42, y + s * 0.6, Ink({30, 20, 15}));
    } else {
        // Planks start 0.28 s apart but are 0.26 s wide; the difference lets the frame show as a
        // narrow seam, which pixel truncation can swallow on small doors.
        for (int p = 0; p < 3; ++p)
            c.Rect(x - s * 0.42 + p * s * 0.28, y - s * 0.48, x - s * 0.16 + p * s * 0.28,
                   y + s * 0.6, Ink({138, 98, 56}));
        c.Ellipse(x + s * 0.25, y + s * 0.05, s * 0.06, s * 0.06, Ink({224, 192, 96}));
    }
}

// A room of the house: its wall, its floor and skirting, in the room's colours.
void Room(Canvas& c, Rgb8 wall, Rgb8 floor, double horizon = 150) {
    c.Gradient(0, horizon, Mix(wall, {0, 0, 0}, 0.3), wall);
    // The skirting covers the last five rows of the wall, so it has to follow the wall's gradient
    // and ends exactly where the floor begins.
    c.Rect(0, horizon - 5, W, horizon, Ink(Darker(wall, 0.5)));
    c.Gradient(horizon, H, floor, Darker(floor, 0.6));
}

// A food crumb: a nut, a mint or a sweet.
void Food(Canvas& c, double x, double y, int kind) {
    const Rgb8 colours[3] = {{170, 110, 50}, {120, 230, 200}, {240, 60, 120}};
    // The kind wraps after three, so a loop counter can be passed directly; it must not be
    // negative.
    c.Ellipse(x, y, 6, 4, Ink(colours[kind % 3]));
    c.Ellipse(x - 2, y - 1, 2, 1.5, Grey(0.95));
}

void Human(Canvas& c, double x, double floor, double height, Rgb8 shirt, Rgb8 trousers, Rgb8 hair,
           const Moment& m, double armLift = 0.0) {
    // The parts are fractions of the height measured up from the floor, the y of the feet. The
    // head's centre is at 0.82 + 0.11 = 0.93 and the hair reaches about 1.06, so the figure stands
    // slightly taller than the height given.
    const double head = height * 0.11;
    c.Rect(x - height * 0.09, floor - height * 0.48, x - height * 0.01, floor, Ink(trousers));
    c.Rect(x + height * 0.01, floor - height * 0.48, x + height * 0.09, floor, Ink(trousers));
    // The shirt reaches down to 0.46 while the trousers start at 0.48, an overlap that prevents a
    // gap at the waist.
    c.Rect(x - height * 0.12, floor - height * 0.82, x + height * 0.12, floor - height * 0.46,
           Ink(shirt));
    // Added to one hand and subtracted from the other, so the arms swing in opposite directions.
    // The shoulders are at 0.78 of the height and the hands at 0.5 + armLift: 0.25 holds them
    // almost level with the shoulders, and a negative lift lowers them.
    const double sway = m.Wave(0.5) * 4;
    c.Line(x - height * 0.12, floor - height * 0.78, x - height * 0.22,
           floor - height * (0.5 + armLift) + sway, height * 0.06, Ink(shirt));
    c.Line(x + height * 0.12, floor - height * 0.78, x + height * 0.22,
           floor - height * (0.5 + armLift) - sway, height * 0.06, Ink(shirt));
    c.Ellipse(x, floor - height * 0.82 - head, head * 0.9, head, Ink({232, 184, 144}));
    c.Ellipse(x, floor - height * 0.82 - head * 1.6, head, head * 0.55, Ink(hair));
}

void Zees(Canvas& c, double x, double y, const Moment& m) {
    for (int i = 0; i < 3; ++i) {
        // Each letter's cycle runs from 0 to 1 in about 1.7 seconds, the three a third apart, so
        // at the start they stand at 0, 1/3 and 2/3. On the way a letter drifts 20 pixels right
        // and 40 up, grows, then jumps back to its origin.
        const double rise = std::fmod(m.seconds * 0.6 + i / 3.0, 1.0);
        const double zx = x + rise * 20 + i * 4, zy = y - rise * 40, s = 4 + rise * 5;
        c.Line(zx - s, zy - s, zx + s, zy - s, 2, Grey(0.95));
        c.Line(zx + s, zy - s, zx - s, zy + s, 2, Grey(0.95));
        c.Line(zx - s, zy + s, zx + s, zy + s, 2, Grey(0.95));
    }
}

// The hero crossing the picture from left to right as the scene goes.
void HeroFlying(Canvas& c, const Moment& m, double y, double s = 12) {
    // The path goes from x = 30 to x = 290 whatever the scene's length, so a longer caption makes
    // the flight slower.
    Bug(c, 30 + 260 * m.progress, y + 10 * m.Wave(0.8), s, TOLVEK, m);
}

using Painter = std::function<void(Canvas&, const Moment&)>;

// The table is built on the first call and lives until the program ends, so references and
// iterators into it stay valid. The painters capture nothing and keep no state: a frame depends
// only on the Moment, and frames could be drawn in any order. Painters may draw over the full
// height, since the caption band is laid on afterwards. A new picture needs only a new entry here.
const std::map<std::string, Painter>& Painters() {
    static const std::map<std::string, Painter> painters = {
        {"logo",
         [](Canvas& c, const Moment& m) {
             c.Gradient(0, H, {20, 20, 60}, {80, 30, 90});
             // Multiplying by 97 and 53 and taking remainders scatters the stars over fixed
             // places, the same in each frame. Only their brightness changes, between 0.6 and 1,
             // each with its own phase.
             for (int i = 0; i < 40; ++i)
                 c.Put((i * 97) % W, (i * 53) % 170,
                       Grey(0.6 + 0.4 * std::abs(m.Wave(0.5, i * 0.13))));
             c.Ellipse(160, 95, 70 + 4 * m.Wave(0.7), 50 + 3 * m.Wave(0.7), Ink({250, 210, 70}));
             Bug(c, 160, 95, 26, TOLVEK, m);
         }},
        {"credits",
         [](Canvas& c, const Moment& m) {
             c.Gradient(0, H, {10, 10, 30}, {40, 20, 50});
             Bug(c, 50 + 220 * m.progress, 60 + 8 * m.Wave(0.6), 10, TOLVEK, m);
             Bug(c, 40 + 220 * m.progress, 110 + 6 * m.Wave(0.6, 0.3), 9, VOZIRIZA, m);
             Bug(c, 20 + 220 * m.progress, 150 + 6 * m.Wave(0.6, 0.6), 5, NID, m);
         }},
        {"house",
         [](Canvas& c, const Moment& m) {
             c.Gradient(0, 160, {20, 30, 90}, {240, 140, 80});
             c.Ellipse(260, 40, 16, 16, Ink({250, 250, 210}));
             c.Gradient(160, H, {60, 120, 50}, {30, 70, 30});
             c.Rect(70, 80, 250, 175, Ink({220, 200, 160}));
             c.Triangle(55, 82, 160, 25, 265, 82, Ink({170, 50, 40}));
             c.Rect(200, 40, 220, 70, Ink({120, 60, 40}));
             for (int i = 0; i < 3; ++i)
                 c.Rect(90 + i * 55, 100, 120 + i * 55, 125,
                        Ink(i == 1 ? Rgb8{255, 230, 100} : Rgb8{255, 200, 80}));
             c.Rect(145, 135, 175, 175, Ink({110, 70, 40}));
             c.Rect(120, 35, 150, 55, Ink({255, 230, 120})); // the attic's window
             Bug(c, 40 + 60 * m.progress, 150 - 40 * m.progress + 4 * m.Wave(0.9), 4, TOLVEK, m);
         }},
        {"nest",
         [](Canvas& c, const Moment& m) {
             c.Gradient(0, H, {110, 80, 50}, {60, 40, 25});
             c.Ellipse(160, 100, 120, 70, Ink({45, 30, 20}));
             c.Ellipse(160, 100, 105, 58, Ink({80, 55, 35}));
             c.Rect(0, 90, 50, 110, Ink({45, 30, 20}));
             c.Rect(270, 90, W, 110, Ink({45, 30, 20}));
             for (int i = 0; i < 6; ++i) {
                 // Six bugs are spaced evenly on a flat ellipse that turns once in 20 seconds.
                 // Those left of the centre face right and the others left, so they all look
                 // towards the middle.
                 const double a = 2 * PI * (i / 6.0 + m.seconds * 0.05);
                 Bug(c, 160 + 70 * std::cos(a), 105 + 30 * std::sin(a), 6,
                     i % 2 ? GRUB : BugLook{{90, 130, 80}, {200, 200, 170}, {200, 160, 60}}, m,
                     std::cos(a) < 0 ? 1 : -1);
             }
             Bug(c, 160, 95, 11, TOLVEK, m);
         }},
        {"tolvek",
         [](Canvas& c, const Moment& m) {
             c.Gradient(0, H, {140, 190, 240}, {220, 240, 255});
             c.Ellipse(80, 50, 40, 14, Grey(1.0));
             c.Ellipse(240, 70, 50, 16, Grey(1.0));
             Bug(c, 160, 100 + 8 * m.Wave(0.5), 40, TOLVEK, m);
         }},
        {"nid",
         [](Canvas& c, const Moment& m) {
             c.Gradient(0, H, {30, 50, 40}, {10, 20, 15});
             c.Rect(0, 40, W, 60, Ink({80, 110, 90}));
             c.Rect(0, 140, W, 165, Ink({80, 110, 90}));
             Bug(c, 120, 105 + 6 * m.Wave(0.5), 22, TOLVEK, m);
             Bug(c, 215 + 10 * m.Wave(0.3), 85 + 8 * m.Wave(0.7), 9, NID, m, -1);
         }},
        {"garage",
         [](Canvas& c, const Moment& m) {
             Room(c, {150, 150, 150}, {110, 110, 110});
             c.Rect(20, 60, 120, 66, Ink({120, 90, 60}));
             c.Rect(20, 100, 120, 106, Ink({120, 90, 60}));
             c.Rect(30, 45, 45, 60, Ink({200, 40, 40}));
             c.Ring(230, 150, 34, 14, Grey(0.1));
             for (int i = 0; i < 5; ++i)
                 Food(c, 40 + i * 55, 200 - (i % 2) * 20, i);
             // The door opens once progress passes 0.7, when the hero is at about x = 212 and
             // still on its way to the door at 290.
             NidDoor(c, 290, 128, 30, m.progress > 0.7);
             HeroFlying(c, m, 110);
         }},
        {"pipes",
         [](Canvas& c, const Moment& m) {
             c.Gradient(0, H, {40, 60, 50}, {15, 25, 20});
             for (int i = 0; i < 3; ++i) {
                 c.Rect(0, 30 + i * 60, W, 48 + i * 60, Ink({110, 120, 110}));
                 c.Rect(0, 33 + i * 60, W, 37 + i * 60, Ink({170, 180, 170}));
             }
             NidDoor(c, 295, 110, 30, true);
             HeroFlying(c, m, 105, 11);
             // Uses the same 260 * progress as HeroFlying but starts at 55 instead of 30, which
             // keeps this bug 25 pixels ahead throughout.
             Bug(c, 55 + 260 * m.progress, 80 + 6 * m.Wave(0.9), 5, NID, m);
         }},
        {"workshop",
         [](Canvas& c, const Moment& m) {
             Room(c, {160, 120, 80}, {120, 90, 60});
             c.Rect(20, 115, 200, 125, Ink({100, 70, 40}));
             c.Rect(30, 125, 40, 175, Ink({80, 55, 35}));
             c.Rect(180, 125, 190, 175, Ink({80, 55, 35}));
             c.Rect(80, 100, 125, 115, Ink({200, 60, 40}));
             c.Rect(84, 103, 121, 112, Ink({240, 220, 180}));
             for (int i = 0; i < 5; ++i) {
                 // Five sticks stand eight pixels apart on the table top, each leaning three
                 // pixels to the right; the tip's centre follows the same lean.
                 const double x = 130 + i * 8;
                 c.Line(x, 114, x + 3, 100, 2, Ink({230, 210, 160}));
                 c.Ellipse(x + 3, 99, 2, 2.5, Ink({200, 40, 30}));
             }
             NidDoor(c, 285, 130, 30, false);
             HeroFlying(c, m, 80);
         }},
        {"livingroom",
         [](Canvas& c, const Moment& m) {
             Room(c, {120, 140, 90}, {150, 60, 60});
             c.Rect(40, 90, 150, 165, Ink({90, 60, 110}));
             c.Rect(30, 80, 55, 165, Ink({70, 45, 90}));
             Human(c, 95, 150, 95, {108, 124, 92}, {60, 76, 108}, {90, 70, 50}, m, -0.1);
             Zees(c, 115, 50, m);
             c.Rect(230, 70, 300, 120, Grey(0.15));
             c.Rect(236, 75, 294, 114, Ink({80, 140, 200}));
             // The grubs share a 120-pixel track from x = 180 to 300 and keep 40 pixels apart. The
             // remainder sends one back to the start when it reaches the end.
             for (int i = 0; i < 3; ++i)
                 Bug(c, 180 + std::fmod(m.seconds * 15 + i * 40, 120), 200, 6, GRUB, m, 1, false);
             NidDoor(c, 300, 175, 24, true);
         }},
        {"bobroom",
         [](Canvas& c, const Moment& m) {
             Room(c, {70, 100, 170}, {140, 110, 80});
             c.Rect(20, 120, 130, 160, Ink({200, 60, 60}));
             c.Rect(20, 100, 40, 160, Ink({120, 80, 50}));
             c.Rect(190, 40, 250, 80, Ink({250, 200, 60}));
             Human(c, 160, 200, 120, {60, 108, 176}, {48, 56, 72}, {120, 70, 30}, m, 0.25);
             c.Rect(240, 120, 300, 170, Ink({50, 50, 60}));
             Bug(c, 270, 145, 9, VUDADE, m, -1, false);
             // Drawn after the bug so that it appears behind the bars. Six bars of 3 pixels, 11
             // apart, begin at 242, and the last ends at 300, flush with the cage.
             for (int i = 0; i < 6; ++i)
                 c.Rect(242 + i * 11, 120, 245 + i * 11, 170, Grey(0.8));
             HeroFlying(c, m, 70, 9);
         }},
        {"kitchen",
         [](Canvas& c, const Moment& m) {
             // The tiles below go over the floor gradient. Odd tile rows shift by 10 pixels, which
             // staggers the squares: the row at y = 150 has y / 20 = 7 and is shifted, the one at
             // 170 has 8 and is not.
             Room(c, {230, 230, 210}, {200, 200, 200});
             for (int x = 0; x < W; x += 20)
                 for (int y = 150; y < H; y += 20)
                     c.Rect(x + ((y / 20) % 2) * 10, y, x + 10 + ((y / 20) % 2) * 10, y + 10,
                            Grey(0.7));
             c.Rect(0, 100, 140, 150, Ink({200, 170, 120}));
             c.Rect(250, 30, 310, 150, Grey(0.92));
             Human(c, 200, 170, 120, {200, 80, 120}, {80, 60, 120}, {160, 90, 40}, m, 0.2);
             // The mouse trap and its cheese, above the caption band.
             c.Rect(60, 168, 110, 178, Ink({160, 120, 70}));
             c.Triangle(70, 166, 95, 166, 85, 154, Ink({250, 220, 60}));
             c.Line(62, 166, 108, 166, 2, Grey(0.7));
             HeroFlying(c, m, 75, 9);
         }},
        {"hallway",
         [](Canvas& c, const Moment& m) {
             Room(c, {170, 120, 100}, {100, 70, 50});
             c.Rect(30, 50, 80, 160, Grey(0.25));
             c.Rect(45, 20, 65, 50, Grey(0.3));
             c.Ellipse(55, 140 + m.Wave(4) * 2, 10, 14, Ink({255, 150, 30}));
             c.Ellipse(55, 144, 5, 8, Ink({255, 240, 120}));
             c.Rect(220, 110, 280, 160, Ink({90, 110, 60}));
             c.Rect(195, 125, 220, 135, Ink({70, 90, 50}));
             c.Ellipse(250, 105, 22, 10, Ink({120, 150, 80}));
             // Three puffs, 15 pixels apart on a 45-pixel track, drift left from x = 190 and start
             // again there. The later ones are higher and larger.
             for (int i = 0; i < 3; ++i)
                 c.Ellipse(190 - std::fmod(m.seconds * 12 + i * 15, 45), 125 - i * 6, 4 + i, 4 + i,
                           Ink({150, 190, 90}));
             // The bug, the stick and the flame at its tip share 60 * progress, so they have to be
             // changed together or the stick drifts away from its bearer.
             Bug(c, 100 + 60 * m.progress, 110 + 5 * m.Wave(0.7), 11, TOLVEK, m);
             c.Line(112 + 60 * m.progress, 112, 130 + 60 * m.progress, 100, 2,
                    Ink({230, 210, 160}));
             c.Ellipse(131 + 60 * m.progress, 99, 3, 4, Ink({255, 160, 40}));
         }},
        {"attic",
         [](Canvas& c, const Moment& m) {
             c.Gradient(0, H, {90, 70, 50}, {40, 30, 20});
             c.Triangle(0, 0, 160, 0, 0, 120, Ink({60, 45, 30}));
             c.Triangle(320, 0, 160, 0, 320, 120, Ink({60, 45, 30}));
             // The beams come after the two sloping triangles because they have to cross in front
             // of them.
             for (int i = 0; i < 4; ++i)
                 c.Rect(20 + i * 80, 0, 30 + i * 80, 170, Ink({110, 80, 50}));
             c.Rect(200, 140, 260, 185, Ink({170, 130, 80}));
             Bug(c, 230, 130, 10, VOZIRIZA, m, -1, false);
             c.Line(215, 135, 245, 125, 2, Ink({220, 200, 150}));
             Bug(c, 110 + 15 * m.Wave(0.2), 70 + 8 * m.Wave(0.4), 16, RORIRO, m, 1, true, true);
             Bug(c, 60, 100 + 6 * m.Wave(0.5, 0.3), 7, VEZIVO, m);
             Bug(c, 160, 105 + 6 * m.Wave(0.5, 0.6), 7, VEZIVO, m, -1);
         }},
        {"roriro",
         [](Canvas& c, const Moment& m) {
             c.Gradient(0, H, {60, 20, 20}, {20, 10, 10});
             Bug(c, 160, 100 + 6 * m.Wave(0.3), 38, RORIRO, m, -1, true, true);
             Robot(c, 50 + 10 * m.progress, 190, 14, m, 1);
             Robot(c, 270 - 10 * m.progress, 195, 14, m);
         }},
        {"voziriza",
         [](Canvas& c, const Moment& m) {
             c.Gradient(0, H, {70, 40, 60}, {30, 15, 30});
             c.Rect(90, 110, 230, 200, Ink({170, 130, 80}));
             c.Rect(96, 116, 224, 194, Ink({120, 90, 50}));
             Bug(c, 160, 130 + 3 * m.Wave(0.6), 26, VOZIRIZA, m, -1, false);
             // Two crossed cords, painted after the bug so that they lie over it.
             c.Line(120, 140, 200, 118, 3, Ink({220, 200, 150}));
             c.Line(120, 118, 200, 140, 3, Ink({220, 200, 150}));
         }},
        {"robots",
         [](Canvas& c, const Moment& m) {
             Room(c, {110, 110, 120}, {80, 80, 90});
             c.Rect(200, 60, 290, 150, Grey(0.3));
             // The shutter is fully up at progress 0.4. The opening spans 82 rows from 68 to 150;
             // at progress 0.2 the value is 0.5 and the lower edge stands at 150 - 41 = 109, with
             // the dark inside showing below it.
             const double shutter = std::min(1.0, m.progress * 2.5);
             c.Rect(208, 68, 282, 150 - 82 * shutter, Grey(0.5));
             c.Rect(208, 150 - 82 * shutter, 282, 150, Grey(0.05));
             // The max holds each robot at x = 240 until its turn: they set off at progress 0,
             // 0.13, 0.27 and 0.4. At the end the first has reached x = 60 and the last x = 132.
             for (int i = 0; i < 4; ++i)
                 Robot(c, 240 - std::max(0.0, m.progress * 3 - i * 0.4) * 60, 140 + (i % 2) * 30,
                       12, m);
             Bug(c, 50, 90 + 6 * m.Wave(0.6), 12, TOLVEK, m);
         }},
        {"door",
         [](Canvas& c, const Moment& m) {
             Room(c, {130, 100, 70}, {90, 70, 50}, 170);
             NidDoor(c, 200, 110, 90, true);
             // The flight is over at a progress of about 0.77. Meanwhile the bug shrinks from 14
             // to 5.6, which makes it seem to fly away into the doorway.
             const double t = std::min(1.0, m.progress * 1.3);
             Bug(c, 40 + 150 * t, 120 - 10 * t + 4 * m.Wave(0.8), 14 * (1.0 - 0.6 * t), TOLVEK, m);
         }},
        {"fallen",
         [](Canvas& c, const Moment& m) {
             Room(c, {120, 110, 100}, {90, 80, 70}, 140);
             Bug(c, 160, 180, 24, TOLVEK, m, 1, false);
             for (int i = 0; i < 5; ++i) {
                 // The five stars circle once in 2.5 seconds. Their centre, x = 185, is above the
                 // head, which Bug places at 160 + 1.05 * 24.
                 const double a = 2 * PI * (i / 5.0 + m.seconds * 0.4);
                 c.Ellipse(185 + 30 * std::cos(a), 135 + 8 * std::sin(a), 4, 4,
                           Ink({255, 240, 80}));
             }
         }},
        {"gassed",
         [](Canvas& c, const Moment& m) {
             Room(c, {70, 100, 170}, {140, 110, 80});
             c.Rect(110, 100, 210, 190, Ink({50, 50, 60}));
             Bug(c, 160, 160, 20, VUDADE, m, -1, false);
             // The remainders scatter nine clouds over the cage at fixed places, and separate
             // phases make them swell and bob independently. The bars follow so that the gas stays
             // behind them.
             for (int i = 0; i < 9; ++i)
                 c.Ellipse(120 + (i * 37) % 90, 110 + (i * 23) % 70 + 5 * m.Wave(0.3, i * 0.1),
                           20 + 6 * m.Wave(0.4, i * 0.2), 14, Ink({140, 200, 80}));
             for (int i = 0; i < 8; ++i)
                 c.Rect(112 + i * 13, 100, 116 + i * 13, 190, Grey(0.8));
         }},
        {"zapped",
         [](Canvas& c, const Moment& m) {
             c.Gradient(0, H, {70, 40, 60}, {30, 15, 30});
             c.Rect(150, 130, 260, 200, Ink({170, 130, 80}));
             Bug(c, 205, 150, 18, VOZIRIZA, m, -1, false);
             Robot(c, 80, 160, 18, m, 1);
             double x = 100, y = 150;
             for (int i = 0; i < 6; ++i) {
                 // Each segment starts where the previous one ended, 15 pixels further right, with
                 // y switching between 140 and 160. Eight times a second the parity flips and
                 // mirrors the zigzag, which makes the bolt flicker. It runs from x = 100 to 190,
                 // from the robot to the bug's head.
                 const double nx = x + 15,
                              ny = 150 + ((i + static_cast<int>(m.seconds * 8)) % 2 ? -10 : 10);
                 c.Line(x, y, nx, ny, 3, Ink({200, 220, 255}));
                 x = nx;
                 y = ny;
             }
         }},
        {"victory",
         [](Canvas& c, const Moment& m) {
             c.Gradient(0, H, {250, 200, 120}, {240, 120, 80});
             // The specks drift right by 30 and down by 40 pixels a second. Subtracting whole
             // multiples of W brings x back to the left edge, and the remainder of 180 does the
             // same for y.
             for (int i = 0; i < 12; ++i)
                 c.Ellipse((i * 71 + m.seconds * 30) -
                               std::floor((i * 71 + m.seconds * 30) / W) * W,
                           std::fmod(i * 37 + m.seconds * 40, 180.0), 3, 3,
                           Ink(i % 3 ? Rgb8{255, 255, 120} : Rgb8{255, 120, 200}));
             Bug(c, 120, 120 + 8 * m.Wave(1.0), 22, TOLVEK, m);
             Bug(c, 200, 120 + 8 * m.Wave(1.0, 0.5), 20, VOZIRIZA, m, -1);
             Bug(c, 160, 70 + 6 * m.Wave(1.3), 8, NID, m);
         }},
        {"vudade",
         [](Canvas& c, const Moment& m) {
             Room(c, {70, 100, 170}, {140, 110, 80});
             c.Rect(40, 110, 100, 170, Ink({50, 50, 60}));
             for (int i = 0; i < 6; ++i)
                 c.Rect(42 + i * 11, 110, 45 + i * 11, 170, Grey(0.8));
             // Here the bug is painted after the bars, so it appears in front of the cage it is
             // leaving.
             Bug(c, 90 + 180 * m.progress, 150 - 60 * m.progress + 5 * m.Wave(0.9), 12, VUDADE, m);
             Bug(c, 60 + 180 * m.progress, 90 - 40 * m.progress, 11, TOLVEK, m);
         }},
    };
    return painters;
}

// UTF-8 to the game's Windows-1252, which the text painter takes; what it lacks becomes '?'.
std::string CodePage1252(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        std::uint32_t code = c;
        // The lead byte tells how many continuation bytes follow, and the mask below drops its
        // length bits. The bytes E2 80 99 give 2, 0 and 0x19, joined six bits at a time into
        // 0x2019, which becomes 0x92. The text must be well-formed UTF-8; a sequence cut off by
        // the end of the text is decoded from the bytes present, without reading past it.
        int more = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : 3;
        if (more) code = c & (0x3F >> more);
        for (int k = 1; k <= more && i + k < text.size(); ++k)
            code = code << 6 | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        i += static_cast<std::size_t>(more) + 1;
        static const std::map<std::uint32_t, char> WIDE = {
            {0x152, '\x8C'},  {0x153, '\x9C'},  {0x2018, '\x91'}, {0x2019, '\x92'},
            {0x201C, '\x93'}, {0x201D, '\x94'}, {0x2026, '\x85'}, {0x2013, '\x96'},
            {0x2014, '\x97'}, {0x20AC, '\x80'}, {0xA0, ' '}};
        // The table goes first because it also turns the no-break space 0xA0 into a plain one,
        // where WrapCaption may then break the line. Other codes below 0x80 and from 0xA0 to 0xFF
        // have the same value in both encodings; 0x80 to 0x9F do not and become '?'.
        if (const auto wide = WIDE.find(code); wide != WIDE.end())
            out += wide->second;
        else
            out += code < 0x80 || (code >= 0xA0 && code < 0x100) ? static_cast<char>(code) : '?';
    }
    return out;
}

// WrapCaption measures with this font while CaptionBand passes its own arguments to DrawText.
// Change both together, or the measured widths no longer match the drawn ones.
const platform::FontRequest CAPTION_FONT{-CAPTION_HEIGHT, "Arial", 700, false};

// The caption's words over at most three lines of the band.
std::vector<std::string> WrapCaption(const std::string& caption) {
    const std::string text = CodePage1252(caption);
    std::vector<std::string> lines;
    std::string line, word;
    const auto fits = [](const std::string& t) {
        // Leaves 8 pixels free on either side of a centred line.
        return platform::MeasureTextLine(t, CAPTION_FONT) <= W - 16;
    };
    std::size_t at = 0;
    while (at <= text.size()) {
        // Without a further space, find returns npos and the min turns it into the end of the
        // text. at then passes the size and ends the loop. Runs of spaces and a trailing one give
        // empty words, which are skipped, and an empty caption gives no lines.
        const std::size_t end = std::min(text.find(' ', at), text.size());
        word = text.substr(at, end - at);
        at = end + 1;
        if (word.empty()) continue;
        const std::string longer = line.empty() ? word : line + " " + word;
        // Words are added as long as the line fits. A word too wide on its own is still accepted
        // on an empty line, since it can't be split.
        if (fits(longer) || line.empty()) {
            line = longer;
        } else {
            lines.push_back(line);
            line = word;
        }
    }
    if (!line.empty()) lines.push_back(line);
    // Counted after the last line has been added. Too long a caption stops the whole storyboard
    // instead of losing words.
    if (lines.size() > CAPTION_LINES)
        throw std::runtime_error("the caption needs more than three lines: " + caption);
    return lines;
}

// The caption band, drawn once a scene: a dark band with the lines centred in white.
std::vector<std::uint8_t> CaptionBand(const std::vector<std::string>& lines,
                                      const std::array<SmackerColor, 256>& palette) {
    Picture band(W, H - STORY_CAPTION_TOP, {});
    // The picture takes components up to 255, the movie palette up to 63, hence the scaling.
    // Keeping the same entries at the same indexes lets the band's pixels be copied into a frame
    // unchanged.
    for (int i = 0; i < 256; ++i)
        band.palette[i] = {static_cast<std::uint8_t>(palette[i].red * 255 / 63),
                           static_cast<std::uint8_t>(palette[i].green * 255 / 63),
                           static_cast<std::uint8_t>(palette[i].blue * 255 / 63), 0};
    band.Fill(Grey(0.08));
    // A line takes 17 rows, so three take 51; half of what is left over goes above the block to
    // centre it.
    const int top = (band.height - static_cast<int>(lines.size()) * (CAPTION_HEIGHT + 3)) / 2;
    for (std::size_t i = 0; i < lines.size(); ++i)
        DrawText(band, lines[i], W / 2, top + static_cast<int>(i) * (CAPTION_HEIGHT + 3),
                 CAPTION_HEIGHT, true, Rgb{1.0f, 1.0f, 0.85f}, true);
    return band.pixels;
}

} // namespace

const std::vector<std::string>& StoryPictures() {
    // Collected from the painter table once, so a name listed here always has a picture. The map's
    // order makes the list alphabetical.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> all;
        for (const auto& [name, painter] : Painters())
            all.push_back(name);
        return all;
    }();
    return names;
}

Storyboard DrawStoryboard(const std::vector<StoryScene>& scenes, const SpeakerVoice& narrator) {
    if (scenes.empty()) throw std::runtime_error("a storyboard needs a scene");
    const std::array<SmackerColor, 256> palette = StoryPalette();
    Storyboard board;
    for (const StoryScene& scene : scenes) {
        // An unknown picture is reported before the caption is wrapped and spoken. An exception in
        // a later scene discards the board built so far.
        const auto painter = Painters().find(scene.picture);
        if (painter == Painters().end())
            throw std::runtime_error("no story picture " + scene.picture);
        const std::vector<std::uint8_t> band = CaptionBand(WrapCaption(scene.caption), palette);
        // The narrator gets the caption as written; only the drawn text goes through CodePage1252.
        const std::vector<std::uint8_t> words = Speak(narrator, scene.caption);
        // The scene lasts for the lead, the speech and the tail, but at least STORY_LEAST, so a
        // short caption stays readable.
        const double seconds = std::max(
            STORY_LEAST, STORY_LEAD + static_cast<double>(words.size()) / SPEECH_RATE + STORY_TAIL);
        // Rounded up so that the pictures don't end before the sound: with frames of 100 ms, 3.21
        // seconds would take 33 frames, not 32.
        const int frames = static_cast<int>(std::ceil(seconds * 1000.0 / STORY_FRAME_RATE));
        const int first = static_cast<int>(board.frames.size());
        board.sceneFrames.push_back(first);

        // Reckoned from the scene's frame number in the whole movie, so that rounding in one scene
        // doesn't push later speech away from its pictures.
        const std::size_t start = SmackerFrameSample(STORY_FRAME_RATE, first) +
                                  static_cast<std::size_t>(STORY_LEAD * SPEECH_RATE);
        // Must precede the copy, which writes into existing samples only. Only the newly added
        // samples are set to 128, the silent midpoint of unsigned 8-bit sound; earlier scenes keep
        // theirs. That covers the lead and the tail.
        board.sound.resize(SmackerFrameSample(STORY_FRAME_RATE, first + frames), 128);
        std::copy(words.begin(), words.end(),
                  board.sound.begin() + static_cast<std::ptrdiff_t>(start));

        for (int f = 0; f < frames; ++f) {
            Canvas canvas;
            // Dividing by frames - 1 brings progress to exactly 1 on the last frame: of 31 frames,
            // number 15 has 0.5. A scene of a single frame would divide by zero and gets 0
            // instead.
            painter->second(canvas, {f * STORY_FRAME_RATE / 1000.0,
                                     frames > 1 ? static_cast<double>(f) / (frames - 1) : 0.0});
            // After the painter, because the band replaces what was drawn in the rows from
            // STORY_CAPTION_TOP down. It is W wide and reaches to the bottom of the picture, so it
            // fills the rest of px exactly.
            std::copy(band.begin(), band.end(),
                      canvas.px.begin() + static_cast<std::ptrdiff_t>(STORY_CAPTION_TOP) * W);
            // The pixels can be moved out because the next frame starts with a fresh Canvas.
            board.frames.push_back({std::move(canvas.px), palette});
        }
    }
    return board;
}

// Sound and frames come from the same board, so they already agree in length. Exceptions from
// DrawStoryboard pass through to the caller, and no file data is returned then.
std::vector<std::uint8_t> MakeStoryboardMovie(const std::vector<StoryScene>& scenes,
                                              const SpeakerVoice& narrator) {
    const Storyboard board = DrawStoryboard(scenes, narrator);
    return WriteSmacker(STORY_WIDTH, STORY_HEIGHT, STORY_FRAME_RATE, board.frames, board.sound);
}
