#pragma once
// The level layout files ("..\Assets\ControlFiles\sc_<room>.txt") as the scene builders read
// them: a stream of bare tokens whose meaning comes only from the order they are read in. This
// file holds the records' forms, one reader each, and each level's list of records; it makes no
// object, so a tool can read a layout exactly as the game does. Every fault of the file is the
// ControlFile's fatal error (file, line, what was expected).
//
// A layout is: one Light record, one Room record, the level's own records (LevelLayout::own), then
// the tail every level shares (LayoutTail). A group is an Int count and that many records of one
// form; a count of zero or less makes nothing, and the next token starts the next group. Nothing
// after the last robot-door group is read.
//
// Token kinds: Int; Float (a trailing f allowed); Boolean (TRUE true True FALSE false False); a
// direction (one of the 33 direction words, alone: the word Direction before it is refused); a
// position ("Position ( x , y , z )").
#include "framework/math/Direction.h"
#include "framework/math/Orientation.h"
#include "framework/math/Vector.h"

#include <array>
#include <cstdint>
#include <span>
#include <variant>

class ControlFile;

enum class RecordForm : std::uint8_t {
    LIGHT,      // Int phi, Int theta, position
    ROOM,       // Float elasticity, Float friction, direction, position
    FURNITURE,  // as ROOM
    PLACED,     // direction, position
    FOOD,       // Float value, direction, position
    POINT,      // position
    SPITTER,    // direction up, direction forward, position
    DOOR,       // Boolean showVisual0, Int toRoom, Int inRoom, Boolean roomMotive, Int phi,
                // Int theta, position
    ROBOT_DOOR, // Float delay, Float interval, six Int quotas (hardest spitter first),
                // direction, position
};

// Each record keeps the line its first token stands on, for the tools' reports.
struct LightRecord {
    std::int32_t phi = 0;
    std::int32_t theta = 0;
    Position position;
    std::uint32_t line = 0;
};

// The ROOM and FURNITURE forms.
struct FurnitureRecord {
    float elasticity = 0.0f;
    float friction = 0.0f;
    Direction facing;
    Position position;
    std::uint32_t line = 0;
};

struct PlacedRecord {
    Direction facing;
    Position position;
    std::uint32_t line = 0;
};

struct FoodRecord {
    float value = 0.0f;
    Direction facing;
    Position position;
    std::uint32_t line = 0;
};

struct PointRecord {
    Position position;
    std::uint32_t line = 0;
};

struct SpitterRecord {
    Direction up;
    Direction forward;
    Position position;
    std::uint32_t line = 0;
};

struct DoorRecord {
    bool showVisual0 = false;
    std::int32_t toRoom = 0;
    std::int32_t inRoom = 0;
    bool roomMotive = false;
    std::int32_t phi = 0;
    std::int32_t theta = 0;
    Position position;
    std::uint32_t line = 0;
};

struct RobotDoorRecord {
    float delay = 0.0f;
    float interval = 0.0f;
    // In file order: HardAttackSpitter, IntermediateAttackSpitter, EasyAttackSpitter,
    // HardBuckyBug, IntermediateBuckyBug, EasyBuckyBug.
    std::array<std::int32_t, 6> quotas{};
    Direction facing;
    Position position;
    std::uint32_t line = 0;
};

LightRecord ReadLightRecord(ControlFile& file);
FurnitureRecord ReadFurnitureRecord(ControlFile& file); // ROOM and FURNITURE
PlacedRecord ReadPlacedRecord(ControlFile& file);
FoodRecord ReadFoodRecord(ControlFile& file);
PointRecord ReadPointRecord(ControlFile& file);
SpitterRecord ReadSpitterRecord(ControlFile& file);
DoorRecord ReadDoorRecord(ControlFile& file);
RobotDoorRecord ReadRobotDoorRecord(ControlFile& file);
// A group's count, as written: a count of zero or less stands for an empty group.
std::int32_t ReadGroupCount(ControlFile& file);

// Any record, by its form.
using LayoutRecord = std::variant<LightRecord, FurnitureRecord, PlacedRecord, FoodRecord,
                                  PointRecord, SpitterRecord, DoorRecord, RobotDoorRecord>;
LayoutRecord ReadRecord(ControlFile& file, RecordForm form);

// The orientation each form gives its object: the light's and the doors' from their angles
// (theta about the vertical, phi of elevation; out of range is Direction's fatal), the
// spitter's forward and up as named, the others' forward as named and up derived from it.
Orientation LightOrientation(const LightRecord& record);
Orientation DoorOrientation(const DoorRecord& record);
Orientation SpitterOrientation(const SpitterRecord& record);

// One entry of a level's list: a single record, or a group of records, of one class.
struct LayoutEntry {
    const char* className;
    RecordForm form;
    bool group;
};

struct LevelLayout {
    const char* fileName; // "sc_garage"...
    const char* roomClass;
    std::span<const LayoutEntry> own;
};

inline constexpr int LAYOUT_LEVELS = 8;

// By level index 0..7; the caller checks the index.
const LevelLayout& LevelLayoutOf(int level);
// The shared tail, in file order: the camera, the hero, the food, the robot bugs, the nid's doors,
// the robot doors.
std::span<const LayoutEntry> LayoutTail();
// The form's name as the tools write it ("Light", "Robot door"...).
const char* RecordFormName(RecordForm form);
