/*
 * Turns a level's layout file into plain values that checks can look at without building the
 * level. One ControlFile is read from front to back: the light, the room, the level's own entries,
 * then the shared tail. The reader keeps its place between entries, so this order has to match the
 * order of the file. ReadEntry makes one group from each entry, and ViewOf flattens each record
 * the game's reader returns, working out its orientation on the way.
 */
#include "LevelLayoutView.h"

#include "data/files/ControlFile.h"
#include "level/LayoutRecords.h"

#include <type_traits>
#include <utility>
#include <variant>

namespace {

LayoutForm FormOf(RecordForm form) {
    switch (form) {
    case RecordForm::LIGHT:
        return LayoutForm::LIGHT;
    case RecordForm::ROOM:
        return LayoutForm::ROOM;
    case RecordForm::FURNITURE:
        return LayoutForm::FURNITURE;
    case RecordForm::PLACED:
        return LayoutForm::PLACED;
    case RecordForm::FOOD:
        return LayoutForm::FOOD;
    case RecordForm::POINT:
        return LayoutForm::POINT;
    case RecordForm::SPITTER:
        return LayoutForm::SPITTER;
    case RecordForm::DOOR:
        return LayoutForm::DOOR;
    case RecordForm::ROBOT_DOOR:
        return LayoutForm::ROBOT_DOOR;
    }
    // Reached only by a value outside the enumerators above; a form added to RecordForm needs its
    // own case, or it would pass for PLACED.
    return LayoutForm::PLACED;
}

// Both ends count as in range: theta 180 with phi -90 passes, theta 181 does not.
bool AnglesInRange(std::int32_t theta, std::int32_t phi) {
    return theta >= -180 && theta <= 180 && phi >= -90 && phi <= 90;
}

// The record's values as its constructor gets them. Angles out of range keep the default
// orientation: the checks report them before anything looks at it.
LayoutRecordView ViewOf(const LayoutRecord& record, RecordForm form) {
    LayoutRecordView view;
    view.form = FormOf(form);
    // The branch is picked at compile time from the type the variant holds. A record type without
    // a branch gives only its line and position, and the other fields keep their defaults.
    std::visit(
        [&view](const auto& r) {
            using R = std::decay_t<decltype(r)>;
            view.line = r.line;
            view.position = r.position;
            if constexpr (std::is_same_v<R, LightRecord>) {
                view.phi = r.phi;
                view.theta = r.theta;
                if (AnglesInRange(r.theta, r.phi)) view.orientation = LightOrientation(r);
            } else if constexpr (std::is_same_v<R, FurnitureRecord>) {
                view.elasticity = r.elasticity;
                view.friction = r.friction;
                view.orientation = Orientation(r.facing);
            } else if constexpr (std::is_same_v<R, PlacedRecord>) {
                view.orientation = Orientation(r.facing);
            } else if constexpr (std::is_same_v<R, FoodRecord>) {
                view.value = r.value;
                view.orientation = Orientation(r.facing);
            } else if constexpr (std::is_same_v<R, SpitterRecord>) {
                view.orientation = SpitterOrientation(r);
            } else if constexpr (std::is_same_v<R, DoorRecord>) {
                view.showVisual0 = r.showVisual0;
                view.toRoom = r.toRoom;
                view.inRoom = r.inRoom;
                view.roomMotive = r.roomMotive;
                view.phi = r.phi;
                view.theta = r.theta;
                if (AnglesInRange(r.theta, r.phi)) view.orientation = DoorOrientation(r);
            } else if constexpr (std::is_same_v<R, RobotDoorRecord>) {
                view.plan.delay = r.delay;
                view.plan.interval = r.interval;
                // The record's array sets the number of copies, so the plan's array must be at
                // least as long.
                for (std::size_t i = 0; i < r.quotas.size(); ++i)
                    view.plan.quotas[i] = r.quotas[i];
                view.orientation = Orientation(r.facing);
            }
        },
        record);
    return view;
}

// The line of the next token, its blanks and comments skipped as the read would skip them.
std::uint32_t NextLine(ControlFile& file) {
    file.MoreToRead();
    return file.Line();
}

// An entry that is not a group has no count in the file and gives exactly one record. A group with
// a count of 0 is still added, so Group finds it while Single returns null.
void ReadEntry(ControlFile& file, const LayoutEntry& entry, LevelLayoutView& layout) {
    LayoutGroupView group;
    group.kind = entry.className;
    group.form = FormOf(entry.form);
    if (!entry.group) {
        group.records.push_back(ViewOf(ReadRecord(file, entry.form), entry.form));
        group.line = group.records.back().line;
    } else {
        // The line has to be taken before the count is read, since reading moves the file on.
        group.line = NextLine(file);
        const std::int32_t count = ReadGroupCount(file);
        for (std::int32_t i = 0; i < count; ++i)
            group.records.push_back(ViewOf(ReadRecord(file, entry.form), entry.form));
    }
    layout.groups.push_back(std::move(group));
}

} // namespace

LevelLayoutView ReadLevelLayoutView(int level) {
    const LevelLayout& of = LevelLayoutOf(level);
    LevelLayoutView layout;
    // The extension is added for messages only; the reader below gets the bare name.
    layout.file = std::string(of.fileName) + ".txt";
    ControlFile file(of.fileName);
    ReadEntry(file, {"Light", RecordForm::LIGHT, false}, layout);
    ReadEntry(file, {of.roomClass, RecordForm::ROOM, false}, layout);
    for (const LayoutEntry& entry : of.own)
        ReadEntry(file, entry, layout);
    for (const LayoutEntry& entry : LayoutTail())
        ReadEntry(file, entry, layout);
    return layout;
}
