/*
 * Describes the layout files and reads their records. One table per level pairs each class name
 * with the form of its records, and a further table, given by LayoutTail, holds entries kept apart
 * from the levels' own. ReadRecord picks the reader for a form, and each reader takes its tokens
 * from the file's current place, so the order of its statements is the order of the file: swapping
 * two reads would shift values into the wrong fields. The orientation functions turn the angles or
 * directions read into an Orientation afterwards.
 */
#include "level/LayoutRecords.h"

#include "data/files/ControlFile.h"
#include "data/files/ControlFileName.h"
#include "data/files/GeometryFiles.h"

namespace {

// The line of the record's first token: blanks and comments before it are skipped first (the end
// of the file is left for the token's own read to report).
std::uint32_t FirstLine(ControlFile& file) {
    // Called for its skipping, so the result is dropped. Without it, Line() could still give the
    // line where the previous record ended.
    file.MoreToRead();
    return file.Line();
}

// Shorthand for the commonest entry: F("BobBed") stands for {"BobBed", RecordForm::FURNITURE,
// true}.
constexpr LayoutEntry F(const char* className) {
    return {className, RecordForm::FURNITURE, true};
}

constexpr LayoutEntry GARAGE[] = {
    F("GarageBench"),     F("GarageBox"),     F("GarageCabinet1"), F("GarageCabinet2"),
    F("GarageCactus"),    F("GarageCan1"),    F("GarageCan2"),     F("GarageCar"),
    F("GarageContainer"), F("GarageDesk"),    F("GarageHeater"),   F("GarageLamp"),
    F("GarageSteps"),     F("GarageTable"),   F("GarageTire"),
};

constexpr LayoutEntry NID_WALLS[] = {
    {"Nid", RecordForm::PLACED, false},
};

constexpr LayoutEntry WORKSHOP[] = {
    F("WorkshopCounter"), F("WorkshopCupboard"), F("WorkshopDrill"),   F("WorkshopHammer"),
    F("WorkshopShelf"),   F("WorkshopStool"),    F("WorkshopToolbox"), F("WorkshopTableTop1"),
    {"Matchbox", RecordForm::PLACED, true},
};

constexpr LayoutEntry LIVING_ROOM[] = {
    F("LivingRoomBoxTable"),
    F("LivingRoomCabinet"),
    F("LivingRoomCoffeeTable"),
    F("LivingRoomCouch"),
    F("LivingRoomDog"),
    F("LivingroomFireplace"),
    F("LivingRoomLamp1"),
    F("LivingRoomLamp2"),
    F("LivingRoomLamp3"),
    F("LivingRoomLoveSeat"),
    F("LivingRoomPillow"),
    F("LivingRoomPlant1"),
    F("LivingRoomPlant2"),
    F("LivingRoomPlatform"),
    F("LivingRoomSmallLamp"),
    F("LivingRoomSmallTable1"),
    F("LivingRoomStairs1"),
    F("LivingRoomStairs2"),
    F("LivingRoomTV"),
    F("LivingRoomVase"),
    {"Dad", RecordForm::PLACED, false},
    {"ShieldButton", RecordForm::PLACED, false},
};

constexpr LayoutEntry BOB_ROOM[] = {
    F("BobBat"),        F("BobBed"),     F("BobBook"),      F("BobBriefs"),    F("BobCan1"),
    F("BobCan2"),       F("BobCouch"),   F("BobCushion"),   F("BobDresser1"),  F("BobLight"),
    F("BobNightstand"), F("BobRocket"),  F("BobSaucer"),    F("BobShelf"),     F("BobShirt"),
    F("BobSlingshot"),  F("BobSock"),    F("BobStack1"),    F("BobStack2"),
    {"Vudade", RecordForm::PLACED, false},
    {"Davur", RecordForm::PLACED, false},
};

constexpr LayoutEntry KITCHEN[] = {
    F("KitchenCounter1"),
    F("KitchenCounter2"),
    F("KitchenCounter3"),
    F("KitchenCupboard1"),
    F("MomCupboard"), // the furniture form, for the cupboard Mom opens
    F("KitchenCupboard3"),
    F("KitchenRefrigerator"),
    F("KitchenJar"),
    F("KitchenLamp"),
    F("KitchenOven"),
    F("KitchenPot"),
    F("KitchenTable"),
    F("KitchenToaster"),
    F("KitchenTrashCan"),
    {"MouseTrap", RecordForm::PLACED, true},
};

// Only the barrel has the furniture form; the Furnace and the Stinkulator are placed, so their
// records carry no elasticity or friction.
constexpr LayoutEntry HALLWAY[] = {
    F("HallwayBarrel"),
    {"Furnace", RecordForm::PLACED, true},
    {"Stinkulator", RecordForm::PLACED, false},
};

constexpr LayoutEntry ATTIC[] = {
    F("AtticBed"),         F("AtticBox2"),        F("AtticCoveredBox"), F("AtticFootstool"),
    F("AtticVozirizaBox"), F("AtticNightstand"),  F("AtticRecliner"),
    {"SaltPile", RecordForm::PLACED, true},
    {"Voziriza", RecordForm::PLACED, false},
    {"Roriro", RecordForm::PLACED, false},
};

// LevelLayoutOf uses the level as the index, so the rows must stay in level order. LAYOUT_FILES
// below names each index by hand and has to change along with this table.
constexpr LevelLayout LEVELS[LAYOUT_LEVELS] = {
    {"sc_garage", "Garage", GARAGE},
    {"sc_nidwalls", "NidWalls", NID_WALLS},
    {"sc_workshop", "Workshop", WORKSHOP},
    {"sc_livingroom", "LivingRoom", LIVING_ROOM},
    {"sc_bobroom", "BobRoom", BOB_ROOM},
    {"sc_kitchen", "Kitchen", KITCHEN},
    {"sc_hallway", "Hallway", HALLWAY},
    {"sc_attic", "Attic", ATTIC},
};

// The tools list every layout the builders read.
const ControlFileName LAYOUT_FILES[LAYOUT_LEVELS] = {
    ControlFileName(LEVELS[0].fileName), ControlFileName(LEVELS[1].fileName),
    ControlFileName(LEVELS[2].fileName), ControlFileName(LEVELS[3].fileName),
    ControlFileName(LEVELS[4].fileName), ControlFileName(LEVELS[5].fileName),
    ControlFileName(LEVELS[6].fileName), ControlFileName(LEVELS[7].fileName),
};

// The foods differ in form: a Food1 record has a value and a facing before its position, while
// Food2 and Food3 have the position alone. Entering one under the wrong form would throw off the
// reading of what follows.
constexpr LayoutEntry TAIL[] = {
    {"Camera", RecordForm::PLACED, false},
    {"Tolvek", RecordForm::PLACED, false},
    {"Food1", RecordForm::FOOD, true},
    {"Food2", RecordForm::POINT, true},
    {"Food3", RecordForm::POINT, true},
    {"EasyBuckyBug", RecordForm::PLACED, true},
    {"IntermediateBuckyBug", RecordForm::PLACED, true},
    {"HardBuckyBug", RecordForm::PLACED, true},
    {"EasyStatSpitter", RecordForm::SPITTER, true},
    {"IntermediateStatSpitter", RecordForm::SPITTER, true},
    {"HardStatSpitter", RecordForm::SPITTER, true},
    {"EasyAttackSpitter", RecordForm::PLACED, true},
    {"IntermediateAttackSpitter", RecordForm::PLACED, true},
    {"HardAttackSpitter", RecordForm::PLACED, true},
    {"Zapper", RecordForm::PLACED, true},
    {"NidDoor", RecordForm::DOOR, true},
    {"RoboDoor", RecordForm::ROBOT_DOOR, true},
};

} // namespace

// The file gives the angles in the opposite order to Direction's arguments: 30 then 90 is read as
// phi 30 and theta 90, and LightOrientation passes them on as Direction(90, 30).
LightRecord ReadLightRecord(ControlFile& file) {
    LightRecord r;
    r.line = FirstLine(file);
    r.phi = file.ReadInt(); // the elevation comes first
    r.theta = file.ReadInt();
    r.position = ReadPosition(file);
    return r;
}

// Also the reader for RecordForm::ROOM. Elasticity and friction come before the facing and
// position that a placed record consists of.
FurnitureRecord ReadFurnitureRecord(ControlFile& file) {
    FurnitureRecord r;
    r.line = FirstLine(file);
    r.elasticity = file.ReadFloat();
    r.friction = file.ReadFloat();
    r.facing = ReadDirection(file);
    r.position = ReadPosition(file);
    return r;
}

PlacedRecord ReadPlacedRecord(ControlFile& file) {
    PlacedRecord r;
    r.line = FirstLine(file);
    r.facing = ReadDirection(file);
    r.position = ReadPosition(file);
    return r;
}

// A placed record with one float in front, the food's value.
FoodRecord ReadFoodRecord(ControlFile& file) {
    FoodRecord r;
    r.line = FirstLine(file);
    r.value = file.ReadFloat();
    r.facing = ReadDirection(file);
    r.position = ReadPosition(file);
    return r;
}

PointRecord ReadPointRecord(ControlFile& file) {
    PointRecord r;
    r.line = FirstLine(file);
    r.position = ReadPosition(file);
    return r;
}

// The two directions are stored as read; SpitterOrientation hands them on with forward first, so
// the fields must not be swapped to match the file.
SpitterRecord ReadSpitterRecord(ControlFile& file) {
    SpitterRecord r;
    r.line = FirstLine(file);
    r.up = ReadDirection(file); // up comes first
    r.forward = ReadDirection(file);
    r.position = ReadPosition(file);
    return r;
}

// Like a light, a door has phi before theta, and both stay as plain integers until DoorOrientation
// joins them.
DoorRecord ReadDoorRecord(ControlFile& file) {
    DoorRecord r;
    r.line = FirstLine(file);
    r.showVisual0 = file.ReadBoolean();
    r.toRoom = file.ReadInt();
    r.inRoom = file.ReadInt();
    r.roomMotive = file.ReadBoolean();
    r.phi = file.ReadInt();
    r.theta = file.ReadInt();
    r.position = ReadPosition(file);
    return r;
}

RobotDoorRecord ReadRobotDoorRecord(ControlFile& file) {
    RobotDoorRecord r;
    r.line = FirstLine(file);
    r.delay = file.ReadFloat();
    r.interval = file.ReadFloat();
    // The file gives no count of quotas: exactly as many integers are read as the array holds, so
    // changing its size changes the file's format.
    for (std::int32_t& quota : r.quotas)
        quota = file.ReadInt();
    r.facing = ReadDirection(file);
    r.position = ReadPosition(file);
    return r;
}

// The count is returned as read, negative or zero included, so the caller has to deal with those.
std::int32_t ReadGroupCount(ControlFile& file) {
    return file.ReadInt();
}

// Rooms and furniture share one reader. ROBOT_DOOR leaves the switch for the last return, which
// gives every path a result; a new form without its own case would therefore be read as a robot
// door.
LayoutRecord ReadRecord(ControlFile& file, RecordForm form) {
    switch (form) {
    case RecordForm::LIGHT:
        return ReadLightRecord(file);
    case RecordForm::ROOM:
    case RecordForm::FURNITURE:
        return ReadFurnitureRecord(file);
    case RecordForm::PLACED:
        return ReadPlacedRecord(file);
    case RecordForm::FOOD:
        return ReadFoodRecord(file);
    case RecordForm::POINT:
        return ReadPointRecord(file);
    case RecordForm::SPITTER:
        return ReadSpitterRecord(file);
    case RecordForm::DOOR:
        return ReadDoorRecord(file);
    case RecordForm::ROBOT_DOOR:
        break;
    }
    return ReadRobotDoorRecord(file);
}

Orientation LightOrientation(const LightRecord& record) {
    return Orientation(Direction(record.theta, record.phi));
}

Orientation DoorOrientation(const DoorRecord& record) {
    return Orientation(Direction(record.theta, record.phi));
}

Orientation SpitterOrientation(const SpitterRecord& record) {
    return Orientation(record.forward, record.up);
}

// The level is not checked: it must be from 0 to LAYOUT_LEVELS - 1, or the read goes outside the
// table.
const LevelLayout& LevelLayoutOf(int level) {
    return LEVELS[level];
}

// The span looks into a constant table that lasts as long as the program, so callers may keep it.
std::span<const LayoutEntry> LayoutTail() {
    return TAIL;
}

// As in ReadRecord, a form without its own case falls through to the last return and is named as a
// robot door.
const char* RecordFormName(RecordForm form) {
    switch (form) {
    case RecordForm::LIGHT:
        return "Light";
    case RecordForm::ROOM:
        return "Room";
    case RecordForm::FURNITURE:
        return "Furniture";
    case RecordForm::PLACED:
        return "Placed";
    case RecordForm::FOOD:
        return "Food";
    case RecordForm::POINT:
        return "Point";
    case RecordForm::SPITTER:
        return "Spitter";
    case RecordForm::DOOR:
        return "Door";
    case RecordForm::ROBOT_DOOR:
        break;
    }
    return "Robot door";
}
