// The parameter tables: each block's record has the catalogue's size, its fields sit where
// their owners read them, and its values let the game play.
#include "audio/sound/SoundVolume.h"
#include "content/generator/ContentTree.h"
#include "content/generator/ParameterTable.h"
#include "content/generator/TableText.h"
#include "data/files/ParameterBlocks.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <numbers>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The tables are parsed once, on first use, and kept for the whole run, so the references that
// Field returns stay valid from one test to the next.
const std::map<std::string, ParameterRecord>& Records() {
    static const std::map<std::string, ParameterRecord> records = [] {
        std::map<std::string, ParameterRecord> all;
        // The loop takes each record by non-const reference so that it can be moved into the map.
        // The pair builds its key first, so the block's name is copied before the move empties the
        // record.
        for (ParameterRecord& r : ReadParameterRecords(TVEK_PARAMETERS))
            all.emplace(r.block, std::move(r));
        return all;
    }();
    return records;
}

// Searches the block's fields in order for the exact name; an array element has its index in its
// name, as in "nodes[43]". An unknown block or field throws, so a misspelt name fails the test
// instead of reading some other offset.
const ParameterField& Field(const std::string& block, const std::string& name) {
    for (const ParameterField& f : Records().at(block).fields)
        if (f.name == name) return f;
    throw std::runtime_error("no field " + block + "." + name);
}

// Copies the bytes out with memcpy because a field need not be aligned for T. T must have the
// width and kind of what is stored there, as nothing here compares it with the field's type. The
// argument at counts bytes from the field's start, for reading inside a compound field such as a
// node.
template <class T>
T Value(const std::string& block, const ParameterField& field, std::size_t at = 0) {
    T value;
    std::memcpy(&value, Records().at(block).bytes.data() + field.offset + at, sizeof value);
    return value;
}

float Float(const std::string& block, const std::string& name) {
    return Value<float>(block, Field(block, name));
}

TEST(ParameterTablesTest, EveryBlockHasATableOfExactlyItsSize) {
    const std::vector<ParameterRecord> records = ReadParameterRecords(TVEK_PARAMETERS);
    // Stops here on a wrong count, because the loop uses one index for both lists. The records
    // must also come in the catalogue's order, not just carry the same names.
    ASSERT_EQ(records.size(), std::size(PARAMETER_BLOCKS));
    for (std::size_t i = 0; i < records.size(); ++i) {
        EXPECT_EQ(records[i].block, PARAMETER_BLOCKS[i].name);
        EXPECT_EQ(records[i].bytes.size(), PARAMETER_BLOCKS[i].size) << records[i].block;
    }
}

// Offsets the owners read at, where their layouts give them; the rest follow from the order.
TEST(ParameterTablesTest, FieldsSitWhereTheOwnersReadThem) {
    // The first and last elements of an array together fix its stride: adviceSpots runs from 32 to
    // 116 over 7 steps, 12 bytes each, and nodes from 80 to 940 over 43 steps, 20 bytes each. A
    // volume slot takes 4 bytes, so unused22 sits at 88.
    const struct {
        const char* block;
        const char* field;
        std::size_t offset;
    } cases[] = {
        {"ss_easy", "blastSize", 56},
        {"at_hard", "proxyRadius", 64},
        {"at_hard", "weavePush", 100},
        {"bk_easy", "pushFactor", 28},
        {"bk_intermediate", "trapHover", 28},
        {"bk_intermediate", "approachDistance", 88},
        {"bk_hard", "approachDistance", 84},
        {"davur", "throwCount1", 40},
        {"davur", "pingSeconds", 60},
        {"vudade", "doMeRadius", 28},
        {"nid", "adviceSpots[0]", 32},
        {"nid", "adviceSpots[7]", 116},
        {"voziriza", "saltHintInterval", 16},
        {"mom", "attackRange", 48},
        {"mom", "cupboardSpot", 68},
        {"mom", "sprayCanSpot", 136},
        {"mom", "hysteriaShove", 172},
        {"roriro", "homeSpot", 60},
        {"roriro", "startNode", 72},
        {"roriro", "nodes[0]", 80},
        {"roriro", "nodes[43]", 940},
        {"vezivo", "doMeRadius", 52},
        {"trangrub", "dadZoneSpot", 32},
        {"trangrub", "waitSpot", 64},
        {"zapper", "armTime", 36},
        {"laserbeam", "beamRadius", 4},
        {"stinkulator", "maxGlobs", 16},
        {"matchbox", "closedRadius", 28},
        {"niddoor", "voicePeriod", 4},
        {"zing", "decalSize", 16},
        {"buzz", "buzzDecalSize", 16},
        {"mortar", "grubRange", 20},
        {"volume", "unused22", 88},
        {"volume", "unused57", 228},
        {"volume", "zgs_rlse04", 364},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Field(c.block, c.field).offset, c.offset) << c.block << "." << c.field;
}

TEST(ParameterTablesTest, ValuesLetTheGamePlay) {
    // Power factors, friction and elasticity are fractions; ranges and radii are sizes.
    for (const auto& [block, record] : Records()) {
        for (const ParameterField& f : record.fields) {
            // Other types must be skipped before the read below, which would take their bytes for
            // a float.
            if (f.type != "f32") continue;
            const float v = Value<float>(block, f);
            if (block == "volume" || f.name == "friction" || f.name == "elasticity") {
                EXPECT_GE(v, 0.0f) << block << "." << f.name;
                EXPECT_LE(v, 1.0f) << block << "." << f.name;
            }
            // Every slot a sound reads is loud enough to be played, heard from nearby; the
            // slots no sound reads stay silent.
            if (block == "volume") {
                // Only the returned flag matters here; the two channel volumes are outputs the
                // call requires.
                int left, right;
                const bool audible = ComputeVolume(v, left, right);
                // Searching backwards from position 0 can match only at the start, so this is true
                // for names that do not begin with "unused". The equality checks both ways: a used
                // slot must be audible and an unused one must not.
                EXPECT_EQ(audible, f.name.rfind("unused", 0) != 0) << f.name << " " << v;
            }
            // The search is case-sensitive: it finds grubRange and blockRadius-like names, but not
            // a bare "radius", which is compared whole, nor the zapper's "range", which has its
            // own check below.
            if (f.name.find("Range") != std::string::npos ||
                f.name.find("Radius") != std::string::npos || f.name == "radius") {
                EXPECT_GT(v, 0.0f) << block << "." << f.name;
            }
        }
    }
    // The hero flies at about 100: every villain flies slower, so he can always get away.
    for (const auto& [block, field] :
         std::vector<std::pair<std::string, std::string>>{{"at_easy", "approachSpeed"},
                                                          {"at_hard", "approachSpeed"},
                                                          {"bk_hard", "pushSpeed"},
                                                          {"vezivo", "flySpeed"},
                                                          {"roriro", "flySpeed"},
                                                          {"zapper", "approachSpeed"},
                                                          {"trangrub", "flySpeed"},
                                                          {"mortar", "homingSpeed"}})
        EXPECT_LT(Float(block, field), 100.0f) << block << "." << field;
    // Textures refuse decals below 1; an approach angle lies in 0..pi.
    EXPECT_GE(Float("zing", "decalSize"), 1.0f);
    EXPECT_GE(Float("buzz", "buzzDecalSize"), 1.0f);
    // The lower bound is inclusive and the upper one is not: 0 passes, pi itself fails.
    for (const char* block : {"ss_easy", "ss_intermediate", "ss_hard"}) {
        EXPECT_GE(Float(block, "turnApproachAngle"), 0.0f);
        EXPECT_LT(Float(block, "turnApproachAngle"), std::numbers::pi_v<float>);
    }
    // A zapper reaches something, and arms for a while (twice armTime, its grill's charge).
    EXPECT_GT(Float("zapper", "range"), 0.0f);
    EXPECT_GT(Float("zapper", "armTime"), 0.0f);
    // Roriro's route stays on its 44 nodes, and a perch offers three ways out.
    EXPECT_EQ(Value<std::int16_t>("roriro", Field("roriro", "startNode")), 0);
    for (int i = 0; i < 44; ++i) {
        const ParameterField& node = Field("roriro", "nodes[" + std::to_string(i) + "]");
        // A node's three links are 16-bit numbers at bytes 14, 16 and 18, which fill its 20 bytes
        // to the end.
        const auto link = [&](int k) { return Value<std::int16_t>("roriro", node, 14 + 2 * k); };
        // Links must be valid on every node, perch or not; with 44 nodes the last index allowed is
        // 43.
        for (int k = 0; k < 3; ++k) {
            EXPECT_GE(link(k), 0) << i;
            EXPECT_LT(link(k), 44) << i;
        }
        // A non-zero byte 12 marks a perch. Its links must differ pairwise, which takes all three
        // comparisons: 5, 8, 5 would pass the first two. Other nodes may repeat a link.
        if (Value<std::uint8_t>("roriro", node, 12)) {
            EXPECT_NE(link(0), link(1)) << i;
            EXPECT_NE(link(1), link(2)) << i;
            EXPECT_NE(link(0), link(2)) << i;
        }
    }
}

// Gives each test an empty scratch folder to write tables into, and turns a reader's ContentError
// into text that can be searched.
class TableFaultTest : public testing::Test {
protected:
    void SetUp() override {
        // The process number keeps test processes running at the same time out of each other's
        // folders. Removing the folder first clears what an interrupted run with the same number
        // may have left.
        dir = fs::temp_directory_path() / ("tvek-tables-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path Write(const std::string& name, const std::string& text) {
        // The stream is a temporary, closed at the end of this statement, so the text is on disk
        // before the path is returned. An existing file of that name is replaced.
        std::ofstream(dir / name, std::ios::binary) << text;
        return dir / name;
    }
    // Returns "no fault" when nothing is thrown, so a search for the expected message then fails
    // and shows why. An exception of another type passes through and fails the test.
    static std::string Fault(const std::function<void()>& run) {
        try {
            run();
        } catch (const ContentError& e) {
            return e.what();
        }
        return "no fault";
    }
    fs::path dir;
};

TEST_F(TableFaultTest, ATableReadsAsItsRecord) {
    const ParameterRecord r = ReadParameterTable(
        Write("t.txt", "# a comment\ntype pair = u8 pad1 i16\n"
                       "a f32 1.5  # why\n- pad2\nb pair 7 -2\nc pos 1 2 3\nd u32 4000000000\n")
            .string());
    // The sum follows the table: a at 0, two bytes of padding at 4, b at 6, c at 10 and d at 22,
    // 26 bytes in all. The comment and the type line add nothing.
    ASSERT_EQ(r.bytes.size(), 4u + 2 + 4 + 12 + 4);
    float a, y;
    std::memcpy(&a, r.bytes.data(), 4);
    // Byte 14 is the second float of c, which starts at 10.
    std::memcpy(&y, r.bytes.data() + 14, 4);
    EXPECT_EQ(a, 1.5f);
    EXPECT_EQ(y, 2.0f);
    EXPECT_EQ(r.bytes[6], 7);
    // The pair's own padding takes byte 7, so its i16 starts at 8; -2 is 0xFFFE, stored low byte
    // first.
    EXPECT_EQ(r.bytes[8], 0xFE);
    EXPECT_EQ(r.bytes[9], 0xFF);
    EXPECT_EQ(r.fields[0].reason, "why");
    // Padding counts as a field: a is 0, the padding 1 and b 2.
    EXPECT_EQ(r.fields[2].offset, 6u);
}

TEST_F(TableFaultTest, FaultsOfATableNameItsLine) {
    // Messages are matched as parts of the whole text, which also holds other words. The blank
    // line before "a u8 256" shows that empty lines count, and 256 and -32769 each lie one step
    // outside their type's range.
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"a f32\n", ":1: too few values"},
        {"a f32 1 2\n", ":1: too many values"},
        {"a f32 one\n", ":1: not a number: one"},
        {"\na u8 256\n", ":2: 256 does not fit u8"},
        {"a i16 -32769\n", "-32769 does not fit i16"},
        {"a u16 1.5\n", "not a whole number: 1.5"},
        {"a f64 1\n", "unknown type f64"},
        {"type p = f32 q\n", "unknown type q"},
        {"type f32 = u8\n", "the type f32 exists already"},
        {"a \"f32 1\n", "a quote is not closed"},
    };
    for (const auto& c : cases) {
        const std::string fault =
            Fault([&] { ReadParameterTable(Write("bad.txt", c.text).string()); });
        EXPECT_NE(fault.find(c.message), std::string::npos) << c.text << " gave " << fault;
    }
}

TEST_F(TableFaultTest, TablesMustMatchTheCatalogue) {
    // Tables of nothing but padding have the right sizes and no values, so the set is accepted as
    // it stands and each fault below comes from the one file changed.
    for (const ParameterBlock& b : PARAMETER_BLOCKS)
        Write(std::string(b.name) + ".txt", "- pad" + std::to_string(b.size) + "\n");
    EXPECT_EQ(ReadParameterRecords(dir.string()).size(), std::size(PARAMETER_BLOCKS));

    Write("spare.txt", "a u8 1\n");
    EXPECT_NE(Fault([&] {
                  ReadParameterRecords(dir.string());
              }).find("no parameter block is named spare"),
              std::string::npos);
    // The spare table goes first, so that the wrong size is the only fault left to report. The
    // block match holds 2 bytes; a u16 and a u8 make 3.
    fs::remove(dir / "spare.txt");
    Write("match.txt", "radius u16 3\nmore u8 1\n");
    EXPECT_NE(Fault([&] {
                  ReadParameterRecords(dir.string());
              }).find("the fields hold 3 bytes, the block match 2"),
              std::string::npos);
    fs::remove(dir / "match.txt");
    EXPECT_NE(Fault([&] {
                  ReadParameterRecords(dir.string());
              }).find("no table for the parameter block match"),
              std::string::npos);
}

} // namespace
