/*
 * Reads a level's layout file into the plan that the map is painted from. ReadLevelPlan takes the
 * records in file order: light, room, the level's own entries, then the tail shared by the levels.
 * PlanReader reduces each record after the light to a position and a facing; furniture becomes a
 * placed footprint, a class listed in MARKS becomes a mark, and other classes are read and
 * dropped.
 */
#include "content/maps/LevelPlan.h"

#include "data/files/ControlFile.h"
#include "level/LayoutRecords.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <type_traits>
#include <variant>

namespace {

struct MarkClass {
    const char* className;
    MarkKind kind;
};

constexpr MarkClass MARKS[] = {
    {"NidDoor", MarkKind::NID_DOOR},
    {"RoboDoor", MarkKind::ROBOT_DOOR},
    {"Tolvek", MarkKind::HERO},
    {"Food1", MarkKind::FOOD},
    {"Food2", MarkKind::FOOD},
    {"Food3", MarkKind::FOOD},
    {"Matchbox", MarkKind::MATCHBOX},
    {"MouseTrap", MarkKind::TRAP},
    {"Furnace", MarkKind::FURNACE},
    {"Stinkulator", MarkKind::STINKULATOR},
    {"ShieldButton", MarkKind::SHIELD_BUTTON},
    {"SaltPile", MarkKind::SALT},
    {"Zapper", MarkKind::ZAPPER},
    {"Nid", MarkKind::CHARACTER},
    {"Dad", MarkKind::CHARACTER},
    {"Vudade", MarkKind::CHARACTER},
    {"Davur", MarkKind::CHARACTER},
    {"Voziriza", MarkKind::CHARACTER},
    {"Roriro", MarkKind::CHARACTER},
};

const MarkClass* MarkOf(const char* className) {
    for (const MarkClass& m : MARKS)
        if (std::strcmp(m.className, className) == 0) return &m;
    return nullptr;
}

// Where a record puts its thing and which way it faces, on the floor's plane.
struct Placing {
    Vector position;
    // North, kept for the record types that PlacingOf finds no facing in.
    PlanPoint facing{0.0f, 1.0f};
};

// Drops the height and scales the rest to length 1, as Place needs: (3, 4) gives (0.6, 0.8). A
// direction that is almost vertical has no bearing on the floor and counts as north, which also
// avoids dividing by zero.
PlanPoint Flat(const Vector& forward) {
    const float length = std::hypot(forward.x, forward.z);
    if (length < 1e-4f) return {0.0f, 1.0f};
    return {forward.x / length, forward.z / length};
}

Placing PlacingOf(const LayoutRecord& record) {
    return std::visit(
        [](const auto& r) {
            using R = std::decay_t<decltype(r)>;
            Placing p;
            p.position = r.position;
            // The branches are chosen at compile time because the record types name their
            // direction differently; each type in the variant must have a position.
            if constexpr (std::is_same_v<R, FurnitureRecord> || std::is_same_v<R, PlacedRecord> ||
                          std::is_same_v<R, FoodRecord> || std::is_same_v<R, RobotDoorRecord>)
                p.facing = Flat(r.facing);
            else if constexpr (std::is_same_v<R, SpitterRecord>)
                p.facing = Flat(r.forward);
            else if constexpr (std::is_same_v<R, DoorRecord>)
                p.facing = Flat(DoorOrientation(r).forward);
            return p;
        },
        record);
}

// A shape's own point placed as the record places it: its north to the facing.
PlanPoint Place(const PlanPoint& own, const Placing& p) {
    const PlanPoint f = p.facing;
    // A turn about the vertical axis, then a shift. Facing east (1, 0), the own point (0, 10)
    // lands 10 east of the position, and (10, 0) lands 10 south of it.
    return {p.position.x + own.x * f.z + own.z * f.x, p.position.z - own.x * f.x + own.z * f.z};
}

std::vector<PlanTriangle> Placed(const std::vector<PlanTriangle>& own, const Placing& p) {
    std::vector<PlanTriangle> out;
    out.reserve(own.size());
    for (const PlanTriangle& t : own)
        out.push_back({Place(t[0], p), Place(t[1], p), Place(t[2], p)});
    return out;
}

// Holds references only, so the file, the footprint function and the plan must outlive the reader.
class PlanReader {
public:
    PlanReader(ControlFile& file_, const FootprintOf& footprint_, LevelPlan& plan_)
        : file(file_), footprint(footprint_), plan(plan_) {}

    void Entry(const LayoutEntry& entry) {
        // A group's count stands before its records and must be read first; a count of zero reads
        // no record.
        const std::int32_t count = entry.group ? ReadGroupCount(file) : 1;
        for (std::int32_t i = 0; i < count; ++i)
            Record(entry, ReadRecord(file, entry.form));
    }

    void Room(const char* roomClass) {
        const Placing p = PlacingOf(ReadRecord(file, RecordForm::ROOM));
        const std::vector<PlanTriangle> room = Placed(footprint(roomClass), p);
        // Without triangles there is no first corner to start the bounds from, so this check must
        // come before front().
        if (room.empty())
            throw std::runtime_error(std::string("the room ") + roomClass + " has no footprint");
        plan.low = plan.high = room.front().front();
        for (const PlanTriangle& t : room)
            for (const PlanPoint& q : t) {
                plan.low = {std::min(plan.low.x, q.x), std::min(plan.low.z, q.z)};
                plan.high = {std::max(plan.high.x, q.x), std::max(plan.high.z, q.z)};
            }
    }

private:
    void Record(const LayoutEntry& entry, const LayoutRecord& record) {
        const Placing p = PlacingOf(record);
        if (entry.form == RecordForm::FURNITURE) {
            // The position's height is kept with the piece: it sets the drawing order here and the
            // shade on the map.
            plan.pieces.push_back({Placed(footprint(entry.className), p), p.position.y});
            return;
        }
        const MarkClass* mark = MarkOf(entry.className);
        // The record has already been read by Entry, so leaving here doesn't put the file out of
        // step.
        if (!mark) return;
        plan.marks.push_back({mark->kind,
                              {p.position.x, p.position.z},
                              p.facing,
                              mark->kind == MarkKind::CHARACTER ? entry.className : ""});
    }

    ControlFile& file;
    const FootprintOf& footprint;
    LevelPlan& plan;
};

} // namespace

LevelPlan ReadLevelPlan(int level, ControlFile& layout, const FootprintOf& footprint) {
    const LevelLayout& of = LevelLayoutOf(level);
    LevelPlan plan;
    PlanReader reader(layout, footprint, plan);
    // The light adds nothing to the plan, but its record comes before the room's and has to be
    // read past.
    ReadRecord(layout, RecordForm::LIGHT);
    reader.Room(of.roomClass);
    for (const LayoutEntry& entry : of.own)
        reader.Entry(entry);
    for (const LayoutEntry& entry : LayoutTail())
        reader.Entry(entry);
    // What stands on another piece is drawn after it.
    std::stable_sort(plan.pieces.begin(), plan.pieces.end(),
                     [](const PlanPiece& a, const PlanPiece& b) { return a.height < b.height; });
    return plan;
}
