// The layout files' records as the builders and the tools read them: each form token by token,
// the groups' counts, the levels' lists against the rooms' furniture, and the file's faults.
#include "level/LayoutRecords.h"

#include "../data/TempTree.h"
#include "data/files/ControlFile.h"
#include "rooms/RoomTables.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// Feeds short control files to the record readers, then compares the level tables with the room
// tables. A text test writes its file through Put and opens a ControlFile by the bare name; the
// ControlFile holds the read position, so records come off it one after another and a reader that
// takes a token too many or too few upsets the reads behind it. The angle test fills records by
// hand and needs no file. The table test walks two lists per level side by side, with the level
// number as the index to both.
const std::string FATAL = "Fatal error in Tolvek Bugs: ";

class LayoutRecordsTest : public testing::Test {
protected:
    // Each call writes the same path, so a test must open its ControlFile after Put, and a loop
    // can reuse the name for its next text.
    void Put(const std::string& text) {
        TempTree::Write(tree / "Assets/ControlFiles/sc_test.txt", text);
    }
    // The framework builds a new fixture for each test, so no test sees a file another one wrote.
    TempTree tree;
};

TEST_F(LayoutRecordsTest, EachFormReadsItsTokensInFileOrder) {
    Put("// light: phi then theta\n"
        "90 -45 Position ( 1 , 2 , 3 )\n"
        "0.5 0.25f SOUTH Position(0,0,0)\n"
        "EAST Position ( -1.5 , 0 , 2 )\n"
        "12.5 WEST Position ( 4 , 5 , 6 )\n"
        "Position ( 7 , 8 , 9 )\n"
        "UP NORTH Position ( 0 , 1 , 0 )\n"
        "true 3 4 FALSE 10 -20 Position ( 0 , 50 , 100 )\n"
        "2.0 10.0 1 2 3 4 5 6 NORTHEAST Position ( 1 , 1 , 1 )\n"
        "-7\n");
    ControlFile f("sc_test");
    const LightRecord light = ReadLightRecord(f);
    EXPECT_EQ(light.phi, 90);
    EXPECT_EQ(light.theta, -45);
    EXPECT_EQ(light.position, Position(1, 2, 3));
    EXPECT_EQ(light.line, 2u);

    const FurnitureRecord room = ReadFurnitureRecord(f);
    // Halves and quarters are exact in binary, so plain equality holds; 0.25f also shows that the
    // suffix is accepted.
    EXPECT_EQ(room.elasticity, 0.5f);
    EXPECT_EQ(room.friction, 0.25f);
    EXPECT_EQ(room.facing, SOUTH);
    EXPECT_EQ(room.line, 3u);

    const PlacedRecord placed = ReadPlacedRecord(f);
    EXPECT_EQ(placed.facing, EAST);
    EXPECT_EQ(placed.position, Position(-1.5f, 0, 2));

    const FoodRecord food = ReadFoodRecord(f);
    EXPECT_EQ(food.value, 12.5f);
    EXPECT_EQ(food.facing, WEST);
    EXPECT_EQ(food.position, Position(4, 5, 6));

    EXPECT_EQ(ReadPointRecord(f).position, Position(7, 8, 9));

    // Up comes before forward in the file, and the orientation must keep them apart.
    const SpitterRecord spitter = ReadSpitterRecord(f);
    EXPECT_EQ(spitter.up, UP);
    EXPECT_EQ(spitter.forward, NORTH);
    EXPECT_EQ(SpitterOrientation(spitter).forward, NORTH);
    EXPECT_EQ(SpitterOrientation(spitter).up, UP);

    // The order is flag, toRoom, inRoom, flag, phi, theta, position. Unequal room numbers and
    // angles expose a swap.
    const DoorRecord door = ReadDoorRecord(f);
    EXPECT_TRUE(door.showVisual0);
    EXPECT_EQ(door.toRoom, 3);
    EXPECT_EQ(door.inRoom, 4);
    EXPECT_FALSE(door.roomMotive);
    EXPECT_EQ(door.phi, 10);
    EXPECT_EQ(door.theta, -20);
    EXPECT_EQ(door.position, Position(0, 50, 100));
    EXPECT_EQ(door.line, 8u);

    const RobotDoorRecord robot = ReadRobotDoorRecord(f);
    EXPECT_EQ(robot.delay, 2.0f);
    EXPECT_EQ(robot.interval, 10.0f);
    EXPECT_EQ(robot.quotas, (std::array<std::int32_t, 6>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(robot.facing, NORTHEAST);

    // The count comes back as written, even below zero. Being the last token, it also shows that
    // the readers before it stopped where they should.
    EXPECT_EQ(ReadGroupCount(f), -7);
}

TEST_F(LayoutRecordsTest, AnglesGivePhiAsElevationAndThetaAsTurn) {
    // The cases fit forward = (cos phi * sin theta, sin phi, cos phi * cos theta) in degrees: phi
    // 0, theta 90 gives (1, 0, 0).
    const struct {
        std::int32_t phi, theta;
        Vector forward;
    } cases[] = {
        {90, 0, Vector(0, 1, 0)},
        {0, 90, Vector(1, 0, 0)},
        {0, 0, Vector(0, 0, 1)},
        {-90, 0, Vector(0, -1, 0)},
    };
    for (const auto& c : cases) {
        LightRecord light;
        light.phi = c.phi;
        light.theta = c.theta;
        DoorRecord door;
        door.phi = c.phi;
        door.theta = c.theta;
        for (const Direction& d : {LightOrientation(light).forward, DoorOrientation(door).forward}) {
            // The tolerance is needed because the cosine of a rounded 90 degrees is not exactly
            // zero.
            EXPECT_NEAR(d.x, c.forward.x, 1e-5f) << c.phi << " " << c.theta;
            EXPECT_NEAR(d.y, c.forward.y, 1e-5f) << c.phi << " " << c.theta;
            EXPECT_NEAR(d.z, c.forward.z, 1e-5f) << c.phi << " " << c.theta;
        }
    }
}

TEST_F(LayoutRecordsTest, ReadRecordReadsTheFormItIsGiven) {
    // Three records share a line, since line breaks do not separate records. The eight zeros are
    // the robot door's two times and six quotas.
    Put("5 6 Position ( 0 , 0 , 0 )  Position ( 1 , 2 , 3 )  0 0 0 0 0 0 0 0 SOUTH "
        "Position ( 0 , 0 , 0 )");
    ControlFile f("sc_test");
    // std::get throws if the variant holds another record type, so the form is checked along with
    // the value.
    EXPECT_EQ(std::get<LightRecord>(ReadRecord(f, RecordForm::LIGHT)).theta, 6);
    EXPECT_EQ(std::get<PointRecord>(ReadRecord(f, RecordForm::POINT)).position, Position(1, 2, 3));
    EXPECT_EQ(std::get<RobotDoorRecord>(ReadRecord(f, RecordForm::ROBOT_DOOR)).facing, SOUTH);
}

TEST_F(LayoutRecordsTest, FaultsOfTheFileEndTheGameNamingFileAndLine) {
    const struct {
        RecordForm form;
        std::string text;
        std::string message;
    } cases[] = {
        {RecordForm::PLACED, "\nDirection NORTH Position ( 0 , 0 , 0 )",
         "at line 2: expected a Direction token but found something else"},
        {RecordForm::PLACED, "North Position ( 0 , 0 , 0 )",
         "at line 1: expected typename or constant but found North"},
        {RecordForm::FURNITURE, "0.5\nNORTH NORTH Position ( 0 , 0 , 0 )",
         "at line 2: expected float but found something else"},
        {RecordForm::DOOR, "yes 0 0 false 0 0 Position ( 0 , 0 , 0 )",
         "at line 1: expected typename or constant but found yes"},
        {RecordForm::LIGHT, "0.5 0 Position ( 0 , 0 , 0 )",
         "at line 1: expected int but found something else"},
        {RecordForm::ROBOT_DOOR, "1 2 3 4 5\n// the file ends early\n",
         "at line 3: expected character but found unexpected end of file"},
        {RecordForm::SPITTER, "UP NORTH Position ( 0 , 0 \n",
         "at line 2: expected , but found unexpected end of file"},
    };
    for (const auto& c : cases) {
        Put(c.text);
        // The block runs in a child process, so its exit leaves the loop going. FATAL ends in a
        // space and the next literal starts with one, so two are expected.
        EXPECT_EXIT(
            {
                ControlFile f("sc_test");
                ReadRecord(f, c.form);
            },
            testing::ExitedWithCode(1),
            Literally(FATAL + " reading control file sc_test " + c.message + "\n"))
            << c.text;
    }
}

// The builders and the tools follow these lists, so each furniture entry must name a class of
// the level's room (the kitchen's cupboard of Mom aside), each once, in the room's own order.
TEST_F(LayoutRecordsTest, EachLevelListsItsRoomsFurnitureOnceInOrder) {
    // Written out here so that the same mistake in both tables still fails.
    const char* const roomClasses[LAYOUT_LEVELS] = {"Garage",  "NidWalls", "Workshop",
                                                    "LivingRoom", "BobRoom", "Kitchen",
                                                    "Hallway", "Attic"};
    for (int level = 0; level < LAYOUT_LEVELS; ++level) {
        const LevelLayout& layout = LevelLayoutOf(level);
        const RoomTable& room = RoomTableOf(level);
        EXPECT_STREQ(layout.roomClass, roomClasses[level]);
        EXPECT_STREQ(layout.roomClass, room.className);
        // Counts only the furniture entries that are compared; skipped entries must not advance
        // it.
        std::size_t row = 0;
        for (const LayoutEntry& entry : layout.own) {
            if (entry.form != RecordForm::FURNITURE || std::string(entry.className) == "MomCupboard")
                continue;
            // ASSERT leaves the test at once, which keeps the index below within the room's list.
            ASSERT_LT(row, room.furniture.size()) << entry.className;
            EXPECT_STREQ(entry.className, room.furniture[row].className) << level;
            EXPECT_TRUE(entry.group) << entry.className;
            ++row;
        }
        // The loop alone would accept a list that stops early: four entries against five pieces
        // leave row at 4 and fail here.
        EXPECT_EQ(row, room.furniture.size()) << level;
    }
    // The loop skips this entry wherever it stands, so its place in the kitchen, level 5, is
    // pinned here.
    EXPECT_STREQ(LevelLayoutOf(5).own[4].className, "MomCupboard");
    EXPECT_EQ(LevelLayoutOf(5).own[4].form, RecordForm::FURNITURE);
    EXPECT_STREQ(LevelLayoutOf(0).fileName, "sc_garage");
    EXPECT_STREQ(LevelLayoutOf(4).fileName, "sc_bobroom");
    EXPECT_STREQ(LevelLayoutOf(7).fileName, "sc_attic");

    // A set drops repeats, so 17 is the number of different class names in the tail, not of its
    // entries.
    std::set<std::string> names;
    for (const LayoutEntry& entry : LayoutTail())
        names.insert(entry.className);
    EXPECT_EQ(names.size(), 17u);
    EXPECT_STREQ(LayoutTail().front().className, "Camera");
    EXPECT_EQ(LayoutTail().back().form, RecordForm::ROBOT_DOOR);
}

} // namespace
