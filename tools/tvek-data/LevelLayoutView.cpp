#include "LevelLayoutView.h"

#include "data/files/ControlFile.h"
#include "data/files/GeometryFiles.h"
#include "rooms/RoomTables.h"

#include <utility>

namespace {

struct GroupRow {
    const char* kind;
    LayoutForm form;
    bool single;
};

// The level's own records, after its room.
std::vector<GroupRow> OwnRecords(int level) {
    std::vector<GroupRow> rows;
    const RoomTable& table = RoomTableOf(level);
    for (const FurnitureRow& f : table.furniture) {
        rows.push_back({f.className, LayoutForm::FURNITURE, false});
        if (level == 5 && std::string_view(f.className) == "KitchenCupboard1")
            rows.push_back({"MomCupboard", LayoutForm::FURNITURE, false});
    }
    switch (level) {
    case 1:
        rows.push_back({"Nid", LayoutForm::PLACED, true});
        break;
    case 2:
        rows.push_back({"Matchbox", LayoutForm::PLACED, false});
        break;
    case 3:
        rows.push_back({"Dad", LayoutForm::PLACED, true});
        rows.push_back({"ShieldButton", LayoutForm::PLACED, true});
        break;
    case 4:
        rows.push_back({"Vudade", LayoutForm::PLACED, true});
        rows.push_back({"Davur", LayoutForm::PLACED, true});
        break;
    case 5:
        rows.push_back({"MouseTrap", LayoutForm::PLACED, false});
        break;
    case 6:
        rows.push_back({"Furnace", LayoutForm::PLACED, false});
        rows.push_back({"Stinkulator", LayoutForm::PLACED, true});
        break;
    case 7:
        rows.push_back({"SaltPile", LayoutForm::PLACED, false});
        rows.push_back({"Voziriza", LayoutForm::PLACED, true});
        rows.push_back({"Roriro", LayoutForm::PLACED, true});
        break;
    default:
        break;
    }
    return rows;
}

constexpr GroupRow SHARED_TAIL[] = {
    {"Camera", LayoutForm::PLACED, true},
    {"Tolvek", LayoutForm::PLACED, true},
    {"Food1", LayoutForm::FOOD, false},
    {"Food2", LayoutForm::POINT, false},
    {"Food3", LayoutForm::POINT, false},
    {"EasyBuckyBug", LayoutForm::PLACED, false},
    {"IntermediateBuckyBug", LayoutForm::PLACED, false},
    {"HardBuckyBug", LayoutForm::PLACED, false},
    {"EasyStatSpitter", LayoutForm::SPITTER, false},
    {"IntermediateStatSpitter", LayoutForm::SPITTER, false},
    {"HardStatSpitter", LayoutForm::SPITTER, false},
    {"EasyAttackSpitter", LayoutForm::PLACED, false},
    {"IntermediateAttackSpitter", LayoutForm::PLACED, false},
    {"HardAttackSpitter", LayoutForm::PLACED, false},
    {"Zapper", LayoutForm::PLACED, false},
    {"NidDoor", LayoutForm::DOOR, false},
    {"RoboDoor", LayoutForm::ROBOT_DOOR, false},
};

std::uint32_t NextLine(ControlFile& file) {
    file.MoreToRead();
    return file.Line();
}

LayoutRecordView ReadRecord(ControlFile& file, LayoutForm form) {
    LayoutRecordView r;
    r.form = form;
    r.line = NextLine(file);
    switch (form) {
    case LayoutForm::LIGHT:
        r.phi = file.ReadInt();
        r.theta = file.ReadInt();
        r.position = ReadPosition(file);
        if (r.theta >= -180 && r.theta <= 180 && r.phi >= -90 && r.phi <= 90)
            r.orientation = Orientation(Direction(r.theta, r.phi));
        break;
    case LayoutForm::ROOM:
    case LayoutForm::FURNITURE:
        r.elasticity = file.ReadFloat();
        r.friction = file.ReadFloat();
        r.orientation = Orientation(ReadDirection(file));
        r.position = ReadPosition(file);
        break;
    case LayoutForm::PLACED:
        r.orientation = Orientation(ReadDirection(file));
        r.position = ReadPosition(file);
        break;
    case LayoutForm::FOOD:
        r.value = file.ReadFloat();
        r.orientation = Orientation(ReadDirection(file));
        r.position = ReadPosition(file);
        break;
    case LayoutForm::POINT:
        r.position = ReadPosition(file);
        break;
    case LayoutForm::SPITTER: {
        const Direction up = ReadDirection(file);
        const Direction forward = ReadDirection(file);
        r.orientation = Orientation(forward, up);
        r.position = ReadPosition(file);
        break;
    }
    case LayoutForm::DOOR:
        r.showVisual0 = file.ReadBoolean();
        r.toRoom = file.ReadInt();
        r.inRoom = file.ReadInt();
        r.roomMotive = file.ReadBoolean();
        r.phi = file.ReadInt();
        r.theta = file.ReadInt();
        r.position = ReadPosition(file);
        if (r.theta >= -180 && r.theta <= 180 && r.phi >= -90 && r.phi <= 90)
            r.orientation = Orientation(Direction(r.theta, r.phi));
        break;
    case LayoutForm::ROBOT_DOOR:
        r.plan.delay = file.ReadFloat();
        r.plan.interval = file.ReadFloat();
        for (std::int32_t& quota : r.plan.quotas)
            quota = file.ReadInt();
        r.orientation = Orientation(ReadDirection(file));
        r.position = ReadPosition(file);
        break;
    }
    return r;
}

void ReadGroup(ControlFile& file, const GroupRow& row, LevelLayoutView& layout) {
    LayoutGroupView group;
    group.kind = row.kind;
    group.form = row.form;
    if (row.single) {
        group.records.push_back(ReadRecord(file, row.form));
        group.line = group.records.back().line;
    } else {
        group.line = NextLine(file);
        const int count = file.ReadInt();
        for (int i = 0; i < count; ++i)
            group.records.push_back(ReadRecord(file, row.form));
    }
    layout.groups.push_back(std::move(group));
}

} // namespace

LevelLayoutView ReadLevelLayoutView(int level, const char* layoutName) {
    LevelLayoutView layout;
    layout.file = std::string(layoutName) + ".txt";
    ControlFile file(layoutName);
    ReadGroup(file, {"Light", LayoutForm::LIGHT, true}, layout);
    ReadGroup(file, {RoomTableOf(level).className, LayoutForm::ROOM, true}, layout);
    for (const GroupRow& row : OwnRecords(level))
        ReadGroup(file, row, layout);
    for (const GroupRow& row : SHARED_TAIL)
        ReadGroup(file, row, layout);
    return layout;
}
