/*
 * Lays out and paints the map picture of one level plan. LayoutOf measures the wrapped goal and
 * the legend and picks the legend's place; FrameIn turns the area left over into a scale and an
 * origin, with which MapFrame's X and Y take world points to pixels. PaintLevelMap uses both, then
 * paints from back to front. Measuring and painting share Wrap, LegendKinds and LegendRows, so the
 * painted lines and rows match the room set aside for them.
 */
#include "content/maps/LevelMap.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int MARGIN = 16;
constexpr int TITLE_SIZE = 30, GOAL_SIZE = 24, GOAL_STEP = 29, GOAL_TOP = 46;
constexpr int LABEL_SIZE = 22, LEGEND_STEP = 32, SYMBOL_BOX = 30, SYMBOL_GAP = 8;
constexpr int WALL_HALF = 3;
// An index into the ramp list PaintLevelMap gives the Picture, where FOOD_COLOUR stands fourth,
// after the caller's three colours; the two must change together.
constexpr int FOOD_RAMP = 3;
const Rgb FOOD_COLOUR{1.0f, 0.55f, 0.1f};
const Rgb RIM{0.0f, 0.0f, 0.0f};
const Rgb WHITE{1.0f, 1.0f, 1.0f};

// The goal's lines: the words that fit the width, a line at a time.
std::vector<std::string> Wrap(const std::string& text, int width, int size) {
    std::vector<std::string> lines;
    std::string line, word;
    // Runs of spaces collapse, since an empty word adds nothing. A word too wide by itself still
    // gets a line of its own, because an empty line takes whatever comes.
    auto flush = [&] {
        if (word.empty()) return;
        const std::string longer = line.empty() ? word : line + " " + word;
        if (!line.empty() && MeasureText(longer, size, true) > width) {
            lines.push_back(line);
            line = word;
        } else {
            line = longer;
        }
        word.clear();
    };
    for (char c : text) {
        if (c == ' ' || c == '\n')
            flush();
        else
            word += c;
    }
    flush();
    if (!line.empty()) lines.push_back(line);
    return lines;
}

// A line of text with a dark rim round its letters, so it reads on any ground.
void RimmedText(Picture& p, const std::string& text, int x, int y, int size, const Rgb& colour,
                bool centred) {
    // Eight dark copies, two pixels off in each direction, make the rim; the coloured text must
    // follow them or they would cover its letters.
    for (int dy = -2; dy <= 2; dy += 2)
        for (int dx = -2; dx <= 2; dx += 2)
            if (dx != 0 || dy != 0) DrawText(p, text, x + dx, y + dy, size, true, RIM, centred);
    DrawText(p, text, x, y, size, true, colour, centred);
}

// The legend's entries: north first, then each kind of mark the plan holds.
std::vector<int> LegendKinds(const LevelPlan& plan) {
    // The -1 stands for the north arrow, so the list is never empty. The inner loop stops at the
    // first match, so three FOOD marks give one entry.
    std::vector<int> kinds{-1};
    for (int k = 0; k < static_cast<int>(MarkKind::CHARACTER); ++k)
        for (const PlanMark& m : plan.marks)
            if (static_cast<int>(m.kind) == k) {
                kinds.push_back(k);
                break;
            }
    return kinds;
}

// Returns a reference into the captions, which must outlive it; a kind past the end of the legend
// list gets the static empty string.
const std::string& LegendText(const MapCaptions& c, int kind) {
    static const std::string none;
    if (kind < 0) return c.north;
    return static_cast<std::size_t>(kind) < c.legend.size()
               ? c.legend[static_cast<std::size_t>(kind)]
               : none;
}

struct Layout {
    int goalLines = 0;
    bool legendRight = false;
    int areaLeft = 0, areaTop = 0, areaRight = 0, areaBottom = 0;
    int legendLeft = 0, legendTop = 0, legendWidth = 0;
};

// The largest scale at which the plan fits both ways: 500 by 400 in 600 by 300 pixels gives
// min(1.2, 0.75) = 0.75. The limit of 1 prevents a division by zero, and that of 0.01 keeps the
// scale positive when the captions leave no room.
float ScaleIn(const LevelPlan& plan, int width, int height) {
    const float w = std::max(1.0f, plan.high.x - plan.low.x);
    const float h = std::max(1.0f, plan.high.z - plan.low.z);
    return std::max(0.01f, std::min(static_cast<float>(width) / w, static_cast<float>(height) / h));
}

int EntryWidth(const MapCaptions& c, int kind) {
    return SYMBOL_BOX + SYMBOL_GAP + MeasureText(LegendText(c, kind), LABEL_SIZE, true);
}

// The rows of the legend laid under the plan, each a list of kinds.
std::vector<std::vector<int>> LegendRows(const LevelPlan& plan, const MapCaptions& c, int width) {
    // A row breaks only when it already holds something, so an entry wider than the width still
    // gets a row and no row stays empty.
    std::vector<std::vector<int>> rows(1);
    int used = 0;
    for (int kind : LegendKinds(plan)) {
        const int w = EntryWidth(c, kind) + 2 * SYMBOL_GAP;
        if (!rows.back().empty() && used + w > width) {
            rows.emplace_back();
            used = 0;
        }
        rows.back().push_back(kind);
        used += w;
    }
    return rows;
}

Layout LayoutOf(const LevelPlan& plan, const MapCaptions& c) {
    Layout l;
    l.goalLines = static_cast<int>(Wrap(c.goal, MAP_WIDTH - 2 * MARGIN, GOAL_SIZE).size());
    const int top = GOAL_TOP + l.goalLines * GOAL_STEP + 10;
    const int bottom = MAP_HEIGHT - MARGIN;
    // The legend in a column at the right, or in rows under the plan: whichever draws the room
    // larger.
    int column = 0;
    for (int kind : LegendKinds(plan))
        column = std::max(column, EntryWidth(c, kind));
    // Three margins: left of the plan, between plan and legend, and right of the legend. A column
    // of 150 leaves 640 - 48 - 150 = 442 pixels.
    const int rightWidth = MAP_WIDTH - 3 * MARGIN - column;
    const float right = ScaleIn(plan, rightWidth, bottom - top);
    const int rows = static_cast<int>(LegendRows(plan, c, MAP_WIDTH - 2 * MARGIN).size());
    // For a goal of one line and one legend row this is 464 - 85 - 32 - 8 = 339 pixels.
    const int underHeight = bottom - top - rows * LEGEND_STEP - MARGIN / 2;
    const float under = ScaleIn(plan, MAP_WIDTH - 2 * MARGIN, underHeight);
    l.legendRight = right >= under;
    l.areaLeft = MARGIN;
    l.areaTop = top;
    if (l.legendRight) {
        l.areaRight = MARGIN + rightWidth;
        l.areaBottom = bottom;
        l.legendLeft = MAP_WIDTH - MARGIN - column;
        l.legendWidth = column;
        const int count = static_cast<int>(LegendKinds(plan).size());
        // Centres the column on the area's height; one that is too tall starts at the top instead
        // of climbing into the goal.
        l.legendTop = top + std::max(0, (bottom - top - count * LEGEND_STEP) / 2);
    } else {
        l.areaRight = MAP_WIDTH - MARGIN;
        l.areaBottom = top + underHeight;
        l.legendLeft = MARGIN;
        l.legendTop = bottom - rows * LEGEND_STEP;
        l.legendWidth = MAP_WIDTH - 2 * MARGIN;
    }
    return l;
}

// Marks on the walls reach beyond them.
constexpr int WALL_ROOM = 14;

// Fits the plan inside the area less WALL_ROOM on every side, then centres it: the direction that
// doesn't set the scale has pixels to spare, and half of them go before the room.
MapFrame FrameIn(const LevelPlan& plan, const Layout& l) {
    MapFrame f;
    f.low = plan.low;
    f.high = plan.high;
    const int width = l.areaRight - l.areaLeft, height = l.areaBottom - l.areaTop;
    f.scale = ScaleIn(plan, width - 2 * WALL_ROOM, height - 2 * WALL_ROOM);
    f.left = static_cast<float>(l.areaLeft) +
             (static_cast<float>(width) - (plan.high.x - plan.low.x) * f.scale) / 2;
    f.top = static_cast<float>(l.areaTop) +
            (static_cast<float>(height) - (plan.high.z - plan.low.z) * f.scale) / 2;
    return f;
}

// Fills the pixels whose centres lie in the triangle (either winding).
void FillTriangle(Picture& p, const std::array<float, 6>& v, std::uint8_t index,
                  std::vector<std::uint8_t>* mask = nullptr) {
    // Twice the signed area. Its sign tells the winding, and the edge tests below are multiplied
    // by it so that inside comes out positive for both windings.
    const float area = (v[2] - v[0]) * (v[5] - v[1]) - (v[3] - v[1]) * (v[4] - v[0]);
    if (std::abs(area) < 0.25f) return;
    const int x0 = std::max(0, static_cast<int>(std::floor(std::min({v[0], v[2], v[4]}))));
    const int x1 = std::min(p.width - 1, static_cast<int>(std::ceil(std::max({v[0], v[2], v[4]}))));
    const int y0 = std::max(0, static_cast<int>(std::floor(std::min({v[1], v[3], v[5]}))));
    const int y1 =
        std::min(p.height - 1, static_cast<int>(std::ceil(std::max({v[1], v[3], v[5]}))));
    const float sign = area > 0 ? 1.0f : -1.0f;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
            bool inside = true;
            for (int e = 0; e < 3 && inside; ++e) {
                const float ax = v[2 * e], ay = v[2 * e + 1];
                // The modulo closes the outline: for e = 2 the next corner is at 6 % 6 = 0, the
                // first one.
                const float bx = v[(2 * e + 2) % 6], by = v[(2 * e + 3) % 6];
                // Points exactly on an edge count as inside, so two triangles with a common edge
                // leave no gap between them.
                inside = sign * ((bx - ax) * (py - ay) - (by - ay) * (px - ax)) >= 0.0f;
            }
            if (!inside) continue;
            p.At(x, y) = index;
            if (mask) (*mask)[static_cast<std::size_t>(y) * p.width + x] = 1;
        }
}

void FillDisc(Picture& p, int cx, int cy, int r, std::uint8_t index) {
    for (int y = cy - r; y <= cy + r; ++y)
        for (int x = cx - r; x <= cx + r; ++x)
            if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r && x >= 0 && y >= 0 &&
                x < p.width && y < p.height)
                p.At(x, y) = index;
}

void Square(Picture& p, int cx, int cy, int halfW, int halfH, int rim, std::uint8_t index) {
    // The dark shape, larger by the rim, goes first and the coloured one over it; Disc, Arrow and
    // Diamond work the same way.
    p.FillRect(cx - halfW - rim, cy - halfH - rim, cx + halfW + rim + 1, cy + halfH + rim + 1,
               MAP_WALL);
    p.FillRect(cx - halfW, cy - halfH, cx + halfW + 1, cy + halfH + 1, index);
}

void Disc(Picture& p, int cx, int cy, int r, int rim, std::uint8_t index) {
    FillDisc(p, cx, cy, r + rim, MAP_WALL);
    FillDisc(p, cx, cy, r, index);
}

// A triangle pointing along (fx, fy) on the picture (y down), its tip `length` / 2 ahead.
void Arrow(Picture& p, int cx, int cy, float fx, float fy, float length, int rim,
           std::uint8_t index) {
    auto points = [&](float grow) {
        // With length 26 and no growth the tip lies 13 ahead and the base reaches 9.36 to each
        // side. The direction must have length 1, or the arrow stretches with it.
        const float half = length / 2 + grow, wide = length * 0.36f + grow;
        return std::array<float, 6>{cx + 0.5f + fx * half,
                                    cy + 0.5f + fy * half,
                                    cx + 0.5f - fx * half - fy * wide,
                                    cy + 0.5f - fy * half + fx * wide,
                                    cx + 0.5f - fx * half + fy * wide,
                                    cy + 0.5f - fy * half - fx * wide};
    };
    // The slanted sides move out by less than the growth: for length 26 and rim 2 the growth is
    // 3.2, which leaves about 1.5 pixels of rim along them.
    FillTriangle(p, points(static_cast<float>(rim) * 1.6f), MAP_WALL);
    FillTriangle(p, points(0.0f), index);
}

void Diamond(Picture& p, int cx, int cy, int r, int rim, std::uint8_t index) {
    for (int pass = 0; pass < 2; ++pass) {
        // The sides run at 45 degrees, so growing by rim + 1 = 3 adds only about 2.1 pixels
        // measured across them.
        const int size = pass == 0 ? r + rim + 1 : r;
        const std::uint8_t colour = pass == 0 ? MAP_WALL : index;
        for (int y = -size; y <= size; ++y)
            for (int x = -size; x <= size; ++x)
                if (std::abs(x) + std::abs(y) <= size && cx + x >= 0 && cy + y >= 0 &&
                    cx + x < p.width && cy + y < p.height)
                    p.At(cx + x, cy + y) = colour;
    }
}

// A mark's symbol at a point; (fx, fy) its facing on the picture.
void Symbol(Picture& p, MarkKind kind, int x, int y, float fx, float fy) {
    // Only HERO and STINKULATOR use the facing; the furnace's triangle points up whichever way the
    // furnace stands.
    switch (kind) {
    case MarkKind::NID_DOOR:
        Square(p, x, y, 11, 11, 3, MAP_NID_DOOR);
        break;
    case MarkKind::ROBOT_DOOR:
        Square(p, x, y, 8, 8, 3, MAP_ROBOT_DOOR);
        break;
    case MarkKind::HERO:
        Arrow(p, x, y, fx, fy, 26.0f, 2, MAP_HERO);
        break;
    case MarkKind::FOOD:
        Disc(p, x, y, 7, 2, Shade(FOOD_RAMP, 0.6f));
        break;
    case MarkKind::MATCHBOX:
        Square(p, x, y, 12, 7, 2, MAP_PROP);
        break;
    case MarkKind::TRAP:
        Square(p, x, y, 7, 7, 2, MAP_PROP);
        break;
    case MarkKind::FURNACE:
        Arrow(p, x, y, 0.0f, -1.0f, 24.0f, 2, MAP_DANGER);
        break;
    case MarkKind::STINKULATOR: {
        Disc(p, x, y, 11, 2, MAP_PROP);
        // Its mouth, the way it faces.
        for (int s = 0; s <= 18; ++s) {
            const int mx = x + static_cast<int>(std::lround(fx * static_cast<float>(s)));
            const int my = y + static_cast<int>(std::lround(fy * static_cast<float>(s)));
            p.FillRect(mx - 2, my - 2, mx + 3, my + 3, MAP_WALL);
        }
        break;
    }
    case MarkKind::SHIELD_BUTTON:
        Disc(p, x, y, 8, 2, MAP_PROP);
        break;
    case MarkKind::SALT:
        Disc(p, x, y, 7, 2, MAP_PROP);
        break;
    case MarkKind::ZAPPER:
        Diamond(p, x, y, 10, 2, MAP_DANGER);
        break;
    case MarkKind::CHARACTER:
        Disc(p, x, y, 10, 3, MAP_CHARACTER);
        break;
    }
}

// The order marks are drawn in: the nid's doors last, above everything.
int Layer(MarkKind kind) {
    // PaintLevelMap runs through layers 0 to 5; a kind given a higher number would not be drawn
    // unless that loop grows too.
    switch (kind) {
    case MarkKind::FOOD:
    case MarkKind::ZAPPER: // they hang over what they guard
        return 0;
    case MarkKind::CHARACTER:
        return 2;
    case MarkKind::ROBOT_DOOR:
        return 3;
    case MarkKind::HERO:
        return 4;
    case MarkKind::NID_DOOR:
        return 5;
    default:
        return 1;
    }
}

// Where a character's name goes: beside its mark to the right, else to the left, else under or
// over it, the first place inside the plan's area that covers no other mark.
std::pair<int, int> LabelPlace(const LevelPlan& plan, const MapFrame& f, const Layout& l,
                               const PlanMark& mark, int width) {
    const int x = f.X(mark.at.x), y = f.Y(mark.at.z);
    const int high = LABEL_SIZE + 2, gap = 16;
    const std::pair<int, int> places[] = {{x + gap, y - high / 2},
                                          {x - gap - width, y - high / 2},
                                          {x - width / 2, y + gap},
                                          {x - width / 2, y - gap - high}};
    for (const auto& [lx, ly] : places) {
        bool clear = lx >= l.areaLeft && lx + width <= l.areaRight && ly >= l.areaTop &&
                     ly + high <= l.areaBottom;
        for (const PlanMark& other : plan.marks) {
            // Compares addresses, so the mark must be an element of plan.marks; a copy would
            // collide with the element it came from.
            if (&other == &mark) continue;
            const int ox = f.X(other.at.x), oy = f.Y(other.at.z);
            clear = clear &&
                    !(ox + 12 > lx && ox - 12 < lx + width && oy + 12 > ly && oy - 12 < ly + high);
        }
        if (clear) return {lx, ly};
    }
    // With no clear place the name goes to the right anyway, and PaintLevelMap then holds it
    // inside the picture.
    return places[0];
}

// The result refers into the captions or, when no entry matches, to className itself, so pass a
// string that outlives its use.
const std::string& CharacterName(const MapCaptions& c, const std::string& className) {
    for (const auto& [cls, name] : c.characters)
        if (cls == className) return name;
    return className;
}

} // namespace

int MapFrame::X(float x) const {
    return static_cast<int>(std::lround(left + (x - low.x) * scale));
}

int MapFrame::Y(float z) const {
    // Measured down from the north edge, since z grows northward and pixels downward: with top 90,
    // high.z 300 and scale 0.5, z = 100 gives pixel 190.
    return static_cast<int>(std::lround(top + (high.z - z) * scale));
}

MapFrame FrameOfMap(const LevelPlan& plan, const MapCaptions& captions) {
    // Takes the same layout as PaintLevelMap, so its pixels match the painted picture as long as
    // plan and captions are the same.
    return FrameIn(plan, LayoutOf(plan, captions));
}

Picture PaintLevelMap(const LevelPlan& plan, const MapCaptions& captions,
                      const std::array<Rgb, 3>& colours) {
    Picture p(MAP_WIDTH, MAP_HEIGHT, {colours[0], colours[1], colours[2], FOOD_COLOUR});
    const Layout l = LayoutOf(plan, captions);
    const MapFrame f = FrameIn(plan, l);
    p.Fill(Shade(0, 0.22f));

    // Captions.
    RimmedText(p, captions.title, MAP_WIDTH / 2, 8, TITLE_SIZE, colours[2], true);
    int y = GOAL_TOP;
    for (const std::string& line : Wrap(captions.goal, MAP_WIDTH - 2 * MARGIN, GOAL_SIZE)) {
        RimmedText(p, line, MAP_WIDTH / 2, y, GOAL_SIZE, WHITE, true);
        y += GOAL_STEP;
    }

    // The floor, the furniture, the walls.
    const int left = f.X(plan.low.x), right = f.X(plan.high.x);
    const int top = f.Y(plan.high.z), bottom = f.Y(plan.low.z);
    p.FillRect(left, top, right + 1, bottom + 1, Shade(0, 0.8f));
    // ReadLevelPlan sorts the pieces by height, so higher ones cover lower ones. The shade rises
    // with height up to a limit: 40 gives 0.55 + 0.1 = 0.65, and 100 or more gives 0.8.
    for (const PlanPiece& piece : plan.pieces) {
        // One mask for all the triangles of a piece, so that the edge follows the piece's outline
        // and not each triangle.
        std::vector<std::uint8_t> mask(p.pixels.size(), 0);
        for (const PlanTriangle& t : piece.footprint)
            FillTriangle(p,
                         {f.X(t[0].x) + 0.0f, f.Y(t[0].z) + 0.0f, f.X(t[1].x) + 0.0f,
                          f.Y(t[1].z) + 0.0f, f.X(t[2].x) + 0.0f, f.Y(t[2].z) + 0.0f},
                         Shade(1, std::min(0.8f, 0.55f + piece.height / 400.0f)), &mask);
        // Its edge, so that touching pieces stay apart.
        for (int py = 1; py + 1 < p.height; ++py)
            for (int px = 1; px + 1 < p.width; ++px) {
                // The loops stay one pixel inside the picture because all four neighbours are
                // read. The test uses the mask and not the picture, where a touching piece may
                // have the same colour.
                const std::size_t at = static_cast<std::size_t>(py) * p.width + px;
                if (mask[at] &&
                    (!mask[at - 1] || !mask[at + 1] || !mask[at - p.width] || !mask[at + p.width]))
                    p.At(px, py) = Shade(1, 0.15f);
            }
    }
    p.FillRect(left - WALL_HALF, top - WALL_HALF, right + WALL_HALF + 1, top + WALL_HALF + 1,
               MAP_WALL);
    p.FillRect(left - WALL_HALF, bottom - WALL_HALF, right + WALL_HALF + 1, bottom + WALL_HALF + 1,
               MAP_WALL);
    p.FillRect(left - WALL_HALF, top - WALL_HALF, left + WALL_HALF + 1, bottom + WALL_HALF + 1,
               MAP_WALL);
    p.FillRect(right - WALL_HALF, top - WALL_HALF, right + WALL_HALF + 1, bottom + WALL_HALF + 1,
               MAP_WALL);

    // The marks, layer by layer; the characters' names beside theirs.
    for (int layer = 0; layer <= 5; ++layer) {
        for (const PlanMark& m : plan.marks) {
            if (Layer(m.kind) != layer) continue;
            const int x = f.X(m.at.x), yy = f.Y(m.at.z);
            // The facing's z changes sign because the picture's y runs down: north (0, 1) becomes
            // (0, -1), which is up.
            Symbol(p, m.kind, x, yy, m.facing.x, -m.facing.z);
            if (m.kind != MarkKind::CHARACTER) continue;
            const std::string& name = CharacterName(captions, m.name);
            const int width = MeasureText(name, LABEL_SIZE, true);
            const auto [lx, ly] = LabelPlace(plan, f, l, m, width);
            // Keeps the name and its two pixels of rim inside the picture: a name 60 wide starts
            // at 578 at most. The left limit wins for a name too wide for both.
            RimmedText(p, name, std::max(2, std::min(lx, MAP_WIDTH - 2 - width)), ly, LABEL_SIZE,
                       WHITE, false);
        }
    }

    // The legend.
    const std::vector<std::vector<int>> rows =
        l.legendRight ? std::vector<std::vector<int>>{}
                      : LegendRows(plan, captions, MAP_WIDTH - 2 * MARGIN);
    std::vector<std::array<int, 3>> entries; // kind, x, y
    if (l.legendRight) {
        int ly = l.legendTop;
        for (int kind : LegendKinds(plan)) {
            entries.push_back({kind, l.legendLeft, ly});
            ly += LEGEND_STEP;
        }
    } else {
        int ly = l.legendTop;
        for (const std::vector<int>& row : rows) {
            int width = 0;
            for (int kind : row)
                width += EntryWidth(captions, kind) + 2 * SYMBOL_GAP;
            // Each entry's width counts a gap on either side, so the first starts one gap in:
            // entries of 80 and 120 make a row of 200, which puts them at 320 - 100 + 8 = 228 and
            // at 308.
            int lx = MAP_WIDTH / 2 - width / 2 + SYMBOL_GAP;
            for (int kind : row) {
                entries.push_back({kind, lx, ly});
                lx += EntryWidth(captions, kind) + 2 * SYMBOL_GAP;
            }
            ly += LEGEND_STEP;
        }
    }
    // The north arrow is drawn apart, as -1 is no MarkKind; the other symbols get a facing to the
    // right, whatever the plan's marks have.
    for (const auto& [kind, ex, ey] : entries) {
        const int cx = ex + SYMBOL_BOX / 2, cy = ey + LEGEND_STEP / 2 - 1;
        if (kind < 0)
            Arrow(p, cx, cy, 0.0f, -1.0f, 22.0f, 2, MAP_NORTH);
        else
            Symbol(p, static_cast<MarkKind>(kind), cx, cy, 1.0f, 0.0f);
        RimmedText(p, LegendText(captions, kind), ex + SYMBOL_BOX + SYMBOL_GAP,
                   cy - LABEL_SIZE / 2 - 1, LABEL_SIZE, WHITE, false);
    }
    return p;
}
