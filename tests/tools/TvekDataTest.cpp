// Runs the tvek-data program as the content pipeline does.
#include "data/files/BinaryFileOutStream.h"
#include "data/files/BinaryFileStream.h"
#include "data/files/ParameterBlocks.h"
#include "render/models/KeySet.h"
#include "render/models/ModelFile.h"

#include "ToolRun.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/resource.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

using Result = ToolResult;

// Starts the data tool in dir, so relative names in args count from there. It is a free function
// because the room test at the end uses it without the fixture.
Result Tool(const fs::path& dir, std::vector<std::string> args) {
    return RunTool(TVEK_DATA_TOOL, std::move(args), dir);
}

// Lays out a small tree in the temporary directory: Exe, where the tool is started, with Control
// and Assets/ControlFiles beside it. The tool itself looks for control files under
// ../Assets/ControlFiles, so the folders must keep these places relative to Exe. Each test starts
// with the tree empty and fills in what it needs.
class TvekDataTest : public testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("tvek-tool-" + std::to_string(::getpid()));
        // A directory left under a reused process id must go first, or its files could make a test
        // pass or fail wrongly.
        fs::remove_all(root);
        fs::create_directories(root / "Exe");
        fs::create_directories(root / "Control");
        fs::create_directories(root / "Assets/ControlFiles");
    }
    void TearDown() override { fs::remove_all(root); }
    // The temporary stream closes at the end of the statement, so the file is complete before a
    // tool is started on it.
    void Put(const fs::path& p, const std::string& s) { std::ofstream(p, std::ios::binary) << s; }
    fs::path root;
};

TEST_F(TvekDataTest, PackAndUnpackRoundTrip) {
    Put(root / "Exe/in.bin", std::string(10, 'a'));
    EXPECT_EQ(Tool(root / "Exe", {"pack", "in.bin", "out.con"}).code, 0);
    std::ifstream packed(root / "Exe/out.con", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(packed)), {});
    // An 11-byte header, then 5 bytes of payload: two marker bytes, the method (0x10), the payload
    // size 5 and the unpacked size 10, both 32-bit with the low byte first. The length 16 must be
    // given, since the text holds zero bytes and would otherwise end at the first.
    EXPECT_EQ(bytes, std::string("\x50\xBF\x10\x05\0\0\0\x0A\0\0\0\0a\x80\x0C\0", 16));
    EXPECT_EQ(Tool(root / "Exe", {"pack", "--method", "0", "in.bin", "stored.con"}).code, 0);
    // Method 0 stores the bytes as they are: 11 of header and 10 of data make 21.
    EXPECT_EQ(fs::file_size(root / "Exe/stored.con"), 21u);
    // The container cannot hold nothing: said plainly, and no file is left.
    Put(root / "Exe/empty.bin", "");
    const Result empty = Tool(root / "Exe", {"pack", "empty.bin", "empty.con"});
    EXPECT_EQ(empty.code, 1);
    EXPECT_EQ(
        empty.err,
        "tvek-data: pack: empty.bin is empty; a data container cannot hold an empty payload\n");
    EXPECT_FALSE(fs::exists(root / "Exe/empty.con"));
    // Unpacks the compressed file from the first step, so the round trip covers the default
    // method.
    EXPECT_EQ(Tool(root / "Exe", {"unpack", "out.con", "back.bin"}).code, 0);
    std::ifstream back(root / "Exe/back.bin", std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(back)), {}), std::string(10, 'a'));
}

TEST_F(TvekDataTest, CtlDumpPrintsTokensWithLines) {
    Put(root / "Assets/ControlFiles/sc_x.txt", "// level\nPosition ( 1.5 , 2 , 3 )\nNORTH\n");
    const Result r = Tool(root / "Exe", {"ctl-dump", "sc_x"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "2\tPosition\n2\t(\n2\t1.5\n2\t,\n2\t2\n2\t,\n2\t3\n2\t)\n3\tNORTH\n");
}

TEST_F(TvekDataTest, ConCheckLoadsEveryBlock) {
    std::string expected;
    for (const ParameterBlock& b : PARAMETER_BLOCKS) {
        // The file gets exactly the size the table declares for the block; in.bin is written over
        // in each round.
        Put(root / "Exe/in.bin", std::string(b.size, 'p'));
        ASSERT_EQ(
            Tool(root / "Exe", {"pack", "in.bin", std::string("../Control/") + b.name + ".con"})
                .code,
            0);
        // The expected listing grows in table order, so the comparison below also checks the order
        // in which con-check reports.
        expected += std::string(b.name) + " " + std::to_string(b.size) + "\n";
    }
    const Result r = Tool(root / "Exe", {"con-check", "../Control"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, expected);
    // With one block gone, the whole error text is compared, so the tool must name this file and
    // no other.
    fs::remove(root / "Control/niddoor.con");
    const Result missing = Tool(root / "Exe", {"con-check", "../Control"});
    EXPECT_EQ(missing.code, 1);
    EXPECT_EQ(missing.err, "Fatal error in Tolvek Bugs: Unable to open file stream\n"
                           "cannot open ../Control/niddoor.con: No such file or directory\n"
                           "tvek-data: while reading ../Control/niddoor.con\n");
}

TEST_F(TvekDataTest, ModelInfoTellsWhatAModelFileHolds) {
    ModelFile m;
    m.kind = ModelFile::FULL;
    m.materials.resize(1);
    // Mesh 0 is a square of 4 vertices and 6 indices, hence "triangles 2". The null entry after it
    // is a mesh slot without data, which the listing shows as "empty".
    m.meshes.push_back(std::make_unique<MeshRecord>());
    MeshGroupRecord g;
    g.vertices = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    g.indices = {0, 1, 2, 0, 2, 3};
    m.meshes[0]->groups.push_back(g);
    m.meshes.push_back(nullptr);
    // One radius per mesh slot, in the same order, the empty slot included.
    m.radii = {1.5f, 0.0f};
    SubframeRecord top;
    top.meshCount = 2;
    // 255 in a mesh slot is printed as -1. Slot 0 keeps its initial value, printed as 0, which
    // gives "meshes 0 -1".
    top.meshes[1] = 255;
    m.subframes.push_back(top);
    m.Write((root / "Exe/hero.ful").string(), BinaryFileStream::SMALLEST);
    Result r = Tool(root / "Exe", {"model-info", "hero.ful"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "full-model hero.ful\nmaterials 1\nmeshes 2\n"
                     "  mesh 0 groups 1 triangles 2 radius 1.5\n  mesh 1 empty radius 0\n"
                     "groups 1\ntriangles 2\nradius 1.5\nsubframes 1\n"
                     "  subframe 0 parent -1 meshes 0 -1\n");

    // One subframe and three steps, with a transform at the last step alone: the listing must say
    // "steps 3" but "transforms 1".
    KeySet keys(1, 3);
    keys.SetTransform(0, 2, Matrix4D::Identity);
    WriteKeyframeFile((root / "Exe/hero_walk.anm").c_str(), keys, BinaryFileStream::STORED);
    r = Tool(root / "Exe", {"model-info", "hero_walk.anm"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "keyframes hero_walk.anm\nsubframes 1\nsteps 3\ntransforms 1\nbytes 60\n");

    r = Tool(root / "Exe", {"model-info", "hero_walk.anm.sim"});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, "Fatal error in Tolvek Bugs: Unable to open file stream\n"
                     "cannot open hero_walk.anm.sim: No such file or directory\n"
                     "tvek-data: while reading hero_walk.anm.sim\n");
}

// The game's own checks keep the game's message; the tool names the file it was reading.
TEST_F(TvekDataTest, TheGamesFailuresNameTheFile) {
    // A header without a payload: payload size 5, unpacked size 0. The zero size is what gets
    // reported, not the five absent bytes. The pack case below uses the same file as plain input,
    // where its contents don't matter because the output folder does not exist.
    Put(root / "Exe/short.con", std::string("\x50\xBF\x00\x05\0\0\0\0\0\0\0", 11));
    const struct {
        std::vector<std::string> args;
        std::string err;
    } cases[] = {
        {{"unpack", "nothere.con", "x"},
         "Fatal error in Tolvek Bugs: Unable to open file stream\n"
         "cannot open nothere.con: No such file or directory\n"
         "tvek-data: while reading nothere.con\n"},
        {{"unpack", "short.con", "x"},
         "Fatal error in Tolvek Bugs: Bad BinaryFileStream\n"
         "damaged short.con: the header's sizes are not positive: payload size 5, uncompressed "
         "size 0\n"
         "tvek-data: while reading short.con\n"},
        {{"ctl-dump", "sc_none"},
         "Fatal error in Tolvek Bugs: Control file open failed for file  sc_none\n"
         "cannot open ../Assets/ControlFiles/sc_none.txt: No such file or directory\n"
         "tvek-data: while reading ../Assets/ControlFiles/sc_none.txt\n"},
        {{"pack", "../Exe/short.con", "../nodir/out.con"},
         "Fatal error in Tolvek Bugs: Unable to open file stream\n"
         "cannot open ../nodir/out.con: No such file or directory\n"
         "tvek-data: while writing ../nodir/out.con\n"},
        {{"bsp-query", "none.bsp", "point", "0", "0", "0"},
         "Fatal error in Tolvek Bugs: Unable to open file stream\n"
         "cannot open none.bsp: No such file or directory\n"
         "tvek-data: while reading none.bsp\n"},
    };
    for (const auto& c : cases) {
        const Result r = Tool(root / "Exe", c.args);
        EXPECT_EQ(r.code, 1) << c.args[0];
        // The whole text is compared: the game's message, the detail, then the tool's line saying
        // whether it was reading or writing the file.
        EXPECT_EQ(r.err, c.err);
    }
    // A tool's own failure is plain.
    const Result unreadable = Tool(root / "Exe", {"pack", "nothere.bin", "x.con"});
    EXPECT_EQ(unreadable.code, 1);
    // Here the "Fatal error" line and the "while reading" line are both absent.
    EXPECT_EQ(unreadable.err, "tvek-data: pack: cannot read nothere.bin\n");
}

// The unit cube around the origin, as a chain of six planes with solid behind each.
void WriteCube(const std::string& path) {
    // Nothing closes the stream by name; it ends with the function, before the caller starts the
    // tool on the file.
    BinaryFileOutStream out(path, BinaryFileStream::SMALLEST);
    out.WriteFloat(1.8f);
    // Each row serves twice, as the plane's normal and as a point on it. Row {1, 0, 0} is the
    // plane x = 1 facing outwards, so the cube reaches from -1 to 1 on each axis.
    const float normals[6][3] = {{1, 0, 0},  {-1, 0, 0}, {0, 1, 0},
                                 {0, -1, 0}, {0, 0, 1},  {0, 0, -1}};
    for (int i = 0; i < 6; ++i) {
        for (float f : normals[i])
            out.WriteFloat(f);
        for (float f : normals[i])
            out.WriteFloat(f); // the point on the plane
        out.WriteInt32(0);
        out.WriteInt32(0);
        out.WriteInt32(0);
        // The first five planes, which have another after them, get 3; the sixth, where the chain
        // ends, gets 2.
        out.WriteInt32(i < 5 ? 3 : 2);
    }
}

TEST_F(TvekDataTest, BspQuery) {
    WriteCube((root / "Exe/cube.bsp").string());
    struct Case {
        std::vector<std::string> args;
        std::string out;
    };
    // The sphere cases sit on either side of touching: from x = 1.5 a radius of 0.5 reaches
    // exactly x = 1, the cube's face, and counts as a violation, while 0.4 stops at 1.1 and is
    // clear. The first line has both ends outside and is caught because it passes through.
    const Case cases[] = {
        {{"point", "0.5", "0", "0"}, "violation\n"},
        {{"point", "2", "0", "0"}, "clear\n"},
        {{"sphere", "1.5", "0", "0", "0.5"}, "violation\n"},
        {{"sphere", "1.5", "0", "0", "0.4"}, "clear\n"},
        {{"line", "-3", "0", "0", "3", "0", "0"}, "violation\n"},
        {{"line", "-3", "5", "0", "3", "5", "0"}, "clear\n"},
        {{"line", "0", "0", "0", "0", "0", "0"}, "violation\n"}, // one spot: a point
    };
    for (const Case& c : cases) {
        std::vector<std::string> args{"bsp-query", "cube.bsp"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const Result r = Tool(root / "Exe", args);
        // A violation is an answer, not a failure, so the exit code is 0 for both outcomes.
        EXPECT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(r.out, c.out) << c.args[0];
    }
    const Result negative =
        Tool(root / "Exe", {"bsp-query", "cube.bsp", "sphere", "0", "0", "0", "-1"});
    // A negative radius is refused with the game's message and code 1 rather than answered as
    // clear.
    EXPECT_EQ(negative.code, 1);
    EXPECT_EQ(negative.err,
              "Fatal error in Tolvek Bugs: illegal negative radius in sphere violation check\n");
}

TEST_F(TvekDataTest, ImageInfoDescribesWindowAndRenderImages) {
    {
        // A 6 x 2 window image: rows of 8 bytes.
        BinaryFileOutStream out((root / "Exe/ic_9_ic_9.wmg").string(), BinaryFileStream::SMALLEST);
        // The width is 6, but a row takes 8 bytes, so the pixel data is 2 x 8 = 16 bytes and not
        // 12.
        for (std::int32_t v : {0, 6, 2, 8})
            out.WriteInt32(v);
        out.WriteInt16(1);
        out.WriteInt16(8);
        // 1024 bytes of palette and 16 of pixels. With the four 32-bit and two 16-bit values
        // before them the payload is 16 + 4 + 1040 = 1060, the number expected below.
        const std::string rest(1024 + 16, '\x07');
        out.Write(rest.data(), rest.size());
    }
    {
        // Two 2 x 2 pictures of 8 bits with a palette of 256.
        BinaryFileOutStream out((root / "Exe/sp_sp.rmg").string(), BinaryFileStream::STORED);
        for (std::int32_t v : {2, 2, 1, 1, 8, 0, 2, 0, 0, 0, 0, 256})
            out.WriteInt32(v);
        const std::string palette(1024, '\0');
        out.Write(palette.data(), palette.size());
        out.WriteInt32(2);
        // Two pictures of 2 x 2 at one byte a pixel need 8 bytes. The payload is 48 + 1024 + 4 + 7
        // = 1083, where the header calls for 1084.
        out.Write("abcdefg", 7); // one byte short
    }
    const Result window = Tool(root / "Exe", {"image-info", "ic_9_ic_9.wmg"});
    EXPECT_EQ(window.code, 0) << window.err;
    EXPECT_EQ(window.out,
              "kind WindowImage\nsize 6 2\nwidthBytes 8\nplanes 1\nbits 8\npayload 1060\n");
    const Result render = Tool(root / "Exe", {"image-info", "sp_sp.rmg"});
    EXPECT_EQ(render.code, 1);
    // The header's description is still printed when the size check fails, so the output is
    // checked along with the error.
    EXPECT_NE(render.out.find("kind RenderImage\nsize 2 2\ndepth 8\n"), std::string::npos);
    EXPECT_NE(render.out.find("palette 256\nimages 2\npayload 1083\n"), std::string::npos);
    EXPECT_EQ(render.err,
              "tvek-data: image-info: the payload holds 1083 bytes, the header announces 1084\n");
}

// A header may claim any size; nothing is allocated for it before the bytes that back it are
// read, so a small damaged file fails at once and small.
TEST_F(TvekDataTest, UnpackOfAClaimTheFileCannotBackIsQuickAndSmall) {
    // Builds a container by hand, because the pack command would write the true unpacked size. The
    // payload size is always that of body; claimed can be any number.
    const auto container = [](int method, std::uint32_t claimed, std::vector<std::uint8_t> body) {
        std::vector<std::uint8_t> file = {0x50, 0xBF, static_cast<std::uint8_t>(method)};
        // Both sizes go low byte first: 0x7FFFFFFF becomes FF FF FF 7F.
        for (std::uint32_t v : {static_cast<std::uint32_t>(body.size()), claimed})
            for (int i = 0; i < 4; ++i)
                file.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
        file.insert(file.end(), body.begin(), body.end());
        return file;
    };
    // 18 payload bytes each, 29 bytes in all.
    std::vector<std::uint8_t> tokens = {0x00, 'a', 0xFF, 0xFE, 0x00}; // a, then 16386 more
    // Zeros fill the payload to 18 bytes, the same as the stored case, so the 11-byte header
    // brings each file to 29.
    tokens.resize(18, 0x00);
    // The last claim is the most the payload could stand for: three bytes can yield 16386, or 5462
    // a byte, and 18 x 5462 = 98316. Unlike the 2 GB claims it cannot be refused for its size
    // alone, so the shortfall has to be found while unpacking.
    const struct {
        const char* what;
        std::vector<std::uint8_t> file;
    } cases[] = {
        {"stored, claiming 2 GB", container(0, 0x7FFFFFFF, std::vector<std::uint8_t>(18, 7))},
        {"LZ, claiming 2 GB", container(16, 0x7FFFFFFF, tokens)},
        {"LZ, claiming all its payload could hold", container(16, 18 * 5462, tokens)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(c.file.size(), 29u);
        {
            // The inner block closes the stream, so the bytes are on disk before the tool opens
            // the file.
            std::ofstream out(root / "Exe" / "claim.bin", std::ios::binary);
            out.write(reinterpret_cast<const char*>(c.file.data()),
                      static_cast<std::streamsize>(c.file.size()));
        }
        // A steady clock is not moved by changes to the system time. The measured span includes
        // starting the process, hence the wide limit of 5 seconds.
        const auto start = std::chrono::steady_clock::now();
        const Result r = Tool(root / "Exe", {"unpack", "claim.bin", "out.bin"});
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // Counts children that have ended and been waited for, so it must come after the tool's
        // run. The peak is the highest of them and never goes down: a large child started earlier
        // by this test program would fail the check below as well.
        rusage children{};
        getrusage(RUSAGE_CHILDREN, &children);
        EXPECT_EQ(r.code, 1);
        EXPECT_NE(r.err.find("Bad BinaryFileStream"), std::string::npos) << r.err;
        EXPECT_LT(seconds, 5.0);
        // The largest child so far, in KiB: far below the 2 GB once allocated.
        EXPECT_LT(children.ru_maxrss, 200 * 1024);
        // A failed unpack must not leave a partial output file.
        EXPECT_FALSE(fs::exists(root / "Exe" / "out.bin"));
    }
}

} // namespace

namespace {

// A room's listing needs no file: its classes as they register, each set's textures marked
// drawn (+) or shown in material colours (-) at the level, then the textures drawn there.
TEST(TvekDataRoomTest, RoomListsItsClassesAndTheTexturesDrawnAtALevel) {
    const fs::path here = fs::temp_directory_path();
    // The lines are looked for separately, so a case can give just the start of a line, such as
    // "<ITEM:Workshop ", and doesn't check their order. Workshop at level 2 shows how the marks
    // work: WR_TOP1- is in material colours and WR_BPRNT+ is drawn, so the closing line names
    // WR_BPRNT alone. Hallway gives no level and gets 0.
    const struct {
        std::vector<std::string> args;
        std::vector<std::string> lines;
    } cases[] = {
        {{"room", "Hallway"},
         {"Hallway, data group 16, texture level 0\n",
          "HL_CEIL+ HL_DOOR+ HL_LGHT+ HL_SPOT1+ HL_SPOT2+ HL_SPOT3+ HL_STAR2+ HL_FLOOR+\n",
          "BARREL, proxy BARR_PRXY: ST_METAL+\n",
          "drawn at texture level 0: HL_CEIL HL_DOOR HL_LGHT HL_SPOT1 HL_SPOT2 HL_SPOT3 HL_STAR2 "
          "HL_FLOOR ST_METAL\n"}},
        {{"room", "Workshop", "--texture-level", "2"},
         {"Workshop, data group 12, texture level 2\n", "<ITEM:Workshop ",
          "<ICON:WorkshopTableTop1 ", "WR_TOP1, proxy WX_TOP1: WR_TOP1- WR_BPRNT+\n",
          "drawn at texture level 2: WR_BPRNT\n"}},
        {{"room", "LivingRoom", "--texture-level", "1"},
         {"LR_DOG, proxy LX_DOG: (no textures: material colours)\n", "<ICON:LivingroomFireplace ",
          "drawn at texture level 1: LR_CARPT LR_DOOR LR_WINDW LR_VGRD1 LR_STATC\n"}},
    };
    for (const auto& c : cases) {
        const Result r = Tool(here, c.args);
        EXPECT_EQ(r.code, 0) << r.err;
        for (const std::string& line : c.lines)
            EXPECT_NE(r.out.find(line), std::string::npos) << line << " in\n" << r.out;
    }
    // The furniture lines follow the room's, one per class in the order they register.
    const Result garage = Tool(here, {"room", "Garage"});
    // The heading, the room's own line, 15 lines of furniture and the closing list of textures: 18
    // in all.
    EXPECT_EQ(std::count(garage.out.begin(), garage.out.end(), '\n'), 1 + 1 + 15 + 1);
    // Comparing the offsets of two entries checks their order: the room before its bench, the car
    // before the tire.
    EXPECT_LT(garage.out.find("<ITEM:Garage "), garage.out.find("<ICON:GarageBench "));
    EXPECT_LT(garage.out.find("<ICON:GarageCar "), garage.out.find("<ICON:GarageTire "));
}

} // namespace
