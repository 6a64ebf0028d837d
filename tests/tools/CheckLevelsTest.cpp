// tvek-data check-levels: the build's own sixteen files, and fixtures that each break one rule
// of a level that can be played and won, run as a person runs the tool from a tree's Exe.
#include "content/generator/ParameterTable.h"
#include "data/files/BinaryFileOutStream.h"
#include "data/files/BinaryFileStream.h"

#include "ToolRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const fs::path GAME = TVEK_GAME_DIR;
const fs::path FIXTURES = fs::path(TVEK_SOURCE_DIR) / "tests/fixtures/check-levels";
const fs::path PARAMETERS = fs::path(TVEK_SOURCE_DIR) / "content/parameters";

// Binary mode keeps line ends as they are, so the multi-line texts in the table below match byte
// for byte.
std::string ReadText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void WriteText(const fs::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
}

// A tree of the build's data and blocks, with the fixtures' layouts and wave plans over the
// build's own control files.
class CheckLevelsTest : public testing::Test {
protected:
    void SetUp() override {
        // The process number keeps test processes that run at the same time out of each other's
        // trees.
        root = fs::temp_directory_path() / ("tvek-check-levels-" + std::to_string(::getpid()));
        // Clears what an earlier process with the same number may have left behind.
        fs::remove_all(root);
        fs::create_directories(root / "Exe");
        fs::create_directories(root / "Assets");
        // Data is only linked, since no test here writes to it. Control and the control files are
        // copied, because EditBlock and EditFile change them and the build's own must stay as they
        // are.
        fs::create_directory_symlink(GAME / "Data", root / "Data");
        fs::copy(GAME / "Control", root / "Control", fs::copy_options::recursive);
        fs::copy(GAME / "Assets/ControlFiles", Files(), fs::copy_options::recursive);
        // The fixtures go in last and overwrite the build's files of the same name; files without
        // a fixture, such as those of Davur's room, stay the build's own.
        for (const fs::directory_entry& e : fs::directory_iterator(FIXTURES))
            fs::copy_file(e.path(), Files() / e.path().filename(),
                          fs::copy_options::overwrite_existing);
    }
    void TearDown() override { fs::remove_all(root); }

    fs::path Files() const { return root / "Assets/ControlFiles"; }

    // The text from, once in the control file, becomes to.
    void EditFile(const std::string& name, const std::string& from, const std::string& to) {
        std::string text = ReadText(Files() / name);
        // Only the first match is replaced, so the text given must be long enough to pick out the
        // right place.
        const std::size_t at = text.find(from);
        // A fixture that has changed shows up here. The ASSERT leaves only this function, and the
        // calling test goes on with the file unedited.
        ASSERT_NE(at, std::string::npos) << name << " holds no '" << from << "'";
        text.replace(at, from.size(), to);
        WriteText(Files() / name, text);
    }

    // The block's table with the line of a field replaced, written as the build writes blocks.
    void EditBlock(const std::string& block, const std::string& field, const std::string& line) {
        std::istringstream in(ReadText(PARAMETERS / (block + ".txt")));
        std::string text, row;
        bool found = false;
        while (std::getline(in, row)) {
            // The name must be followed by a space or the end of the row, so that a field is not
            // mistaken for a longer one that begins with the same letters: talkPeriod matches
            // "talkPeriod f32 3" but would not match "talkPeriods f32 3".
            const bool match = row.compare(0, field.size(), field) == 0 &&
                               (row.size() == field.size() || row[field.size()] == ' ');
            found = found || match;
            text += (match ? line : row) + "\n";
        }
        ASSERT_TRUE(found) << block << " has no field " << field;
        // ReadParameterTable takes a path, so the edited text goes through a file in the root,
        // away from the folders the game reads.
        const fs::path table = root / (block + ".txt");
        WriteText(table, text);
        const ParameterRecord record = ReadParameterTable(table.string());
        // Replaces the copied block in the scratch tree, under the same name.
        BinaryFileOutStream out((root / "Control" / (block + ".con")).string(),
                                BinaryFileStream::SMALLEST);
        out.Write(record.bytes.data(), record.bytes.size());
    }

    ToolResult Check(const std::vector<std::string>& levels) {
        std::vector<std::string> args = {"check-levels"};
        args.insert(args.end(), levels.begin(), levels.end());
        // The tool names its files relative to the current directory, as in
        // ../Assets/ControlFiles, so running it from this Exe makes it read the scratch tree.
        return RunTool(TVEK_DATA_TOOL, args, root / "Exe");
    }

    fs::path root;
};

TEST_F(CheckLevelsTest, TheFixturesPass) {
    // Levels 2 and 4 are not asked for here. The whole output is compared, so an extra line, or
    // levels in another order than asked, would fail.
    const ToolResult r = Check({"0", "1", "3", "5", "6", "7"});
    EXPECT_EQ(r.code, 0) << r.out << r.err;
    EXPECT_EQ(r.out, "level 0 garage: OK\n"
                     "level 1 pipes: OK\n"
                     "level 3 living room: OK\n"
                     "level 5 kitchen: OK\n"
                     "level 6 hallway: OK\n"
                     "level 7 attic: OK\n")
        << r.err;
}

// Each case breaks one rule of a passing fixture: a layout or wave plan edited in place, or a
// block's field (a file name without "sc_" or "dr_" is a block's table). The verdict is the start
// of the level's line; where a room's size shows, the line goes on with it.
struct BrokenLevel {
    // Shown by the trace when the case fails.
    const char* what;
    const char* level;
    const char* file;
    // For a layout or wave plan, the text to look for; for a block, only the name of the field.
    const char* from;
    // For a layout or wave plan, the text put in its place; for a block, the whole new row, which
    // therefore repeats the field's name.
    const char* to;
    const char* verdict;
};

// An edit that adds or drops an entry changes the count before it too, so that the file still
// reads and the rule itself is what fails: the six traps lose one Position line while 7 becomes 6.
// In a NidDoor's row the first number is the room it leads to and the second the room it stands
// in, so "2 3" in level 1 names the wrong room and "0 1" leads to the garage. Positions in a
// verdict can be worked out from the edit: traps at -200 and -195 stand 5 apart.
const BrokenLevel BROKEN[] = {
    {"three plans for two doors", "0", "dr_garage.txt", "2\n3.0 8.0    0 0 0 0 0 2\n",
     "3\n3.0 8.0    0 0 0 0 0 2\n3.0 8.0    0 0 0 0 0 2\n",
     "level 0 garage: dr_garage.txt:5: wave 1 has 3 plans for 2 robot doors\n"},
    {"one wave", "0", "dr_garage.txt", "\n2\n1\n", "\n1\n1\n",
     "level 0 garage: dr_garage.txt:2: only 1 wave; a level needs two or more\n"},
    {"a wave of a kind whose group is not requested", "0", "dr_garage.txt",
     "5.0 10.0   0 0 0 0 0 3", "5.0 10.0   0 0 0 1 0 3",
     "level 0 garage: dr_garage.txt:4: wave 0 releases HardBuckyBug, whose data group 23 the "
     "garage does not request\n"},
    {"a robot door's negative quota", "0", "sc_garage.txt", "5.0 10.0  0 0 0 0 0 3  EAST",
     "5.0 10.0  0 0 0 0 0 -3  EAST",
     "level 0 garage: sc_garage.txt:25: RoboDoor: quota -3 is outside 0 to 32767\n"},
    {"the room away from the origin", "0", "sc_garage.txt", "NORTH Position (0, 0, 0)",
     "NORTH Position (10, 0, 0)",
     "level 0 garage: sc_garage.txt:4: the room stands at (10, 0, 0), not at the origin\n"},
    {"the room facing east", "0", "sc_garage.txt", "NORTH Position (0, 0, 0)",
     "EAST Position (0, 0, 0)",
     "level 0 garage: sc_garage.txt:4: the room faces (1, 0, 0), not NORTH\n"},
    {"four foods", "0", "sc_garage.txt", "1 Position (200, 10, 100)", "0",
     "level 0 garage: sc_garage.txt:8: the garage holds 4 foods; its goal is five\n"},
    {"the hero behind the wall", "0", "sc_garage.txt", "NORTH Position (0, 100, -200)",
     "NORTH Position (0, 100, -400)",
     "level 0 garage: sc_garage.txt:7: Tolvek at (0, 100, -400) lies outside the garage ("},
    {"two zappers without matchbox", "0", "sc_garage.txt",
     "0                                         // Zapper",
     "2 NORTH Position (0, 100, 0) NORTH Position (0, 100, 100)",
     "level 0 garage: sc_garage.txt:21: a second Zapper in a level whose NidDoor has no Matchbox "
     "beside it to guard\n"},
    {"a door naming another room", "1", "sc_nidwalls.txt", "FALSE 2 1 TRUE", "FALSE 2 3 TRUE",
     "level 1 pipes: sc_nidwalls.txt:15: the NidDoor stands in level 1 but names room 3\n"},
    {"a pipes door to the garage", "1", "sc_nidwalls.txt", "FALSE 2 1 TRUE", "FALSE 0 1 TRUE",
     "level 1 pipes: sc_nidwalls.txt:15: the NidDoor leads to room 0; a door of the pipes leads "
     "to a room from 2 to 7\n"},
    {"no door", "1", "sc_nidwalls.txt",
     "1                                         // NidDoor: "
     "to the workshop\nFALSE 2 1 TRUE 0 -90 Position (690, 60, 0)",
     "0", "level 1 pipes: sc_nidwalls.txt:14: the pipes has no NidDoor\n"},
    {"a Nid spot outside the pipes", "1", "nid", "adviceSpots[3]", "adviceSpots[3] pos -90 90 300",
     "level 1 pipes: ..\\Control\\nid.con: adviceSpots[3] (-90, 90, 300) lies outside the pipes ("},
    {"the grubs' door facing the wall", "3", "sc_livingroom.txt", "FALSE 0 3 TRUE 0 180",
     "FALSE 0 3 TRUE 0 0",
     "level 3 living room: sc_livingroom.txt:18: the NidDoor's grub 2 may start at ("},
    {"Dad's talk without a period", "3", "dad", "talkPeriod", "talkPeriod f32 0",
     "level 3 living room: ..\\Control\\dad.con: talkPeriod 0 is not above 0\n"},
    // Davur's room is the build's own.
    {"Vudade freed by no punch", "4", "vudade", "punchesToFree", "punchesToFree u16 0",
     "level 4 Davur's room: ..\\Control\\vudade.con: punchesToFree 0 is below 1\n"},
    {"a kitchen without cupboard", "5", "sc_kitchen.txt",
     "1                                         // MomCupboard\n0.5 0.5 WEST Position (350, 0, "
     "-150)",
     "0", "level 5 kitchen: sc_kitchen.txt:6: the kitchen has no MomCupboard\n"},
    {"six traps", "5", "sc_kitchen.txt",
     "7                                         // MouseTrap\n"
     "NORTH Position (-300, 0, 200)\n",
     "6\n",
     "level 5 kitchen: sc_kitchen.txt:9: the kitchen holds 6 MouseTraps; its goal is seven "
     "cheeses\n"},
    {"two traps in one touch", "5", "sc_kitchen.txt", "NORTH Position (-100, 0, 200)",
     "NORTH Position (-195, 0, 200)",
     "level 5 kitchen: sc_kitchen.txt:12: MouseTraps 1 and 2 stand 5 apart: the hero touches "
     "both within "},
    {"Mom's post outside the kitchen", "5", "mom", "postSpot", "postSpot pos 100 86.5 2000",
     "level 5 kitchen: ..\\Control\\mom.con: postSpot (100, 86.5, 2000) lies outside the kitchen "
     "("},
    {"a stinkulator facing down", "6", "sc_hallway.txt", "NORTH Position (400, 0, 0)",
     "DOWN Position (400, 0, 0)",
     "level 6 hallway: sc_hallway.txt:7: the Stinkulator faces DOWN: its globs would have no "
     "direction\n"},
    {"a furnace whose flame is under the floor", "6", "sc_hallway.txt",
     "1 NORTH Position (-400, 80, 100)", "1 NORTH Position (-400, 0, 100)",
     "level 6 hallway: sc_hallway.txt:6: the Furnace's flame at (-400, -74, 104.4) lies outside "
     "the hallway ("},
    {"a stinkulator's mouth in the wall", "6", "sc_hallway.txt", "NORTH Position (400, 0, 0)",
     "EAST Position (595, 0, 0)",
     "level 6 hallway: sc_hallway.txt:7: the Stinkulator's mouth at (606.25, 2.43, 0.22) lies "
     "outside the hallway ("},
    {"a hallway without furnace", "6", "sc_hallway.txt", "1 NORTH Position (-400, 80, 100)", "0",
     "level 6 hallway: sc_hallway.txt:6: the hallway has no Furnace\n"},
    {"an attic without salt", "7", "sc_attic.txt",
     "2                                         // SaltPile\nNORTH Position (-200, 5, 100)\n"
     "NORTH Position (200, 5, 100)",
     "0", "level 7 attic: sc_attic.txt:7: the attic has no SaltPile\n"},
    {"Roriro's home in the bed", "7", "roriro", "homeSpot", "homeSpot pos -350 30 -300",
     "level 7 attic: ..\\Control\\roriro.con: homeSpot (-350, 30, -300) lies inside the AtticBed "
     "of sc_attic.txt:5\n"},
    {"a Roriro link of 44", "7", "roriro", "nodes[5]",
     "nodes[5]   waypoint   151.1  212.1    98.2  0   6  44  4",
     "level 7 attic: ..\\Control\\roriro.con: nodes[5] link1 44 is outside 0 to 43\n"},
    {"no salt hint", "7", "voziriza", "saltHintCount", "saltHintCount i32 0",
     "level 7 attic: ..\\Control\\voziriza.con: saltHintCount 0 is below 1\n"},
};

TEST_F(CheckLevelsTest, EachBrokenRuleIsTheLevelsFault) {
    for (const BrokenLevel& c : BROKEN) {
        SCOPED_TRACE(c.what);
        // Builds the tree anew for each case, so that one case's fault is not still there in the
        // next. The fixture's own SetUp has already run once, hence TearDown first.
        TearDown();
        SetUp();
        const std::string file = c.file;
        // rfind with position 0 can match only at the start, so this asks whether the name begins
        // with the prefix.
        if (file.rfind("sc_", 0) == 0 || file.rfind("dr_", 0) == 0)
            EditFile(file, c.from, c.to);
        else
            EditBlock(file, c.from, c.to);
        const ToolResult r = Check({c.level});
        // The tool's exit code is 1 when a level fails, 0 when all pass and 2 when its arguments
        // are wrong.
        EXPECT_EQ(r.code, 1) << r.out << r.err;
        // Only the beginning is compared, since some verdicts stop at an open bracket, before the
        // room's size.
        EXPECT_EQ(r.out.rfind(c.verdict, 0), 0u) << r.out << r.err;
        EXPECT_TRUE(!r.out.empty() && r.out.back() == '\n');
        // Together with the check above, this means exactly one full line: the edit must break one
        // rule and set off no second message.
        EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << r.out;
    }
}

// A file the game's reader refuses ends its level with the game's message and the file on
// standard error; the other levels are still checked.
TEST_F(CheckLevelsTest, AFileTheReaderRefusesStopsItsLevelOnly) {
    // The word for the direction is spoilt, not its value, so the reader stops before any rule of
    // the level is checked.
    EditFile("sc_hallway.txt", "NORTH Position (400, 0, 0)", "NORTHISH Position (400, 0, 0)");
    // The refused level comes first, so that the OK for level 0 shows the tool went on after it.
    const ToolResult r = Check({"6", "0"});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.out, "level 6 hallway: the game stopped on it: its message is on standard error\n"
                     "level 0 garage: OK\n");
    EXPECT_EQ(r.err.rfind("Fatal error in Tolvek Bugs: ", 0), 0u) << r.err;
    // The game's message has to quote the word it could not read, and the tool's line after it
    // names the file.
    EXPECT_NE(r.err.find("NORTHISH"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("tvek-data: while reading ../Assets/ControlFiles/sc_hallway.txt\n"),
              std::string::npos)
        << r.err;
}

TEST_F(CheckLevelsTest, LevelsOutsideTheGameAreAMistake) {
    // One past the last level, one below the first, and a room's name in place of a number.
    for (const char* level : {"8", "-1", "kitchen"}) {
        const ToolResult r = Check({level});
        // A wrong argument has its own exit code, apart from the 1 of a level that fails.
        EXPECT_EQ(r.code, 2);
        EXPECT_EQ(
            r.err.rfind(std::string("tvek-data: check-levels takes levels from 0 to 7, not '") +
                            level + "'\n",
                        0),
            0u)
            << r.err;
    }
}

// The levels of the build's own tree, once every layout is there.
TEST(CheckLevelsOfTheBuild, EveryLevelPasses) {
    // A missing layout skips the test instead of failing it. GTEST_SKIP returns from the test at
    // the first one missing, so the tool is not run on an incomplete tree.
    for (const char* layout : {"sc_garage", "sc_nidwalls", "sc_workshop", "sc_livingroom",
                               "sc_bobroom", "sc_kitchen", "sc_hallway", "sc_attic"})
        if (!fs::exists(GAME / "Assets/ControlFiles" / (std::string(layout) + ".txt")))
            GTEST_SKIP() << "the build's tree has no " << layout << ".txt yet";
    // Runs in the build's own Exe with no levels named, which makes the tool check all eight. This
    // test stands outside the fixture, so nothing is copied or edited.
    const ToolResult r = RunTool(TVEK_DATA_TOOL, {"check-levels"}, GAME / "Exe");
    EXPECT_EQ(r.code, 0) << r.out << r.err;
    EXPECT_EQ(r.out, "level 0 garage: OK\nlevel 1 pipes: OK\nlevel 2 workshop: OK\n"
                     "level 3 living room: OK\nlevel 4 Davur's room: OK\nlevel 5 kitchen: OK\n"
                     "level 6 hallway: OK\nlevel 7 attic: OK\n");
}

} // namespace
