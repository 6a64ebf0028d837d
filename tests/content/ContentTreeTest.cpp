// The content pipeline end to end: the test declarations (TestGame.cpp) and their recipes make a
// tree through the game's own converters, which the game's own loaders read back.
#include "content/generator/ContentTree.h"
#include "TestGame.h"
#include "audio/movies/MovieNames.h"
#include "content/generator/TableText.h"
#include "content/generator/TreeChecks.h"
#include "content/movies/StandInMovie.h"
#include "content/sounds/StandInWave.h"
#include "data/files/ControlFile.h"
#include "render/models/ModelFile.h"
#include "tests/tools/ToolRun.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <tuple>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace testgame;

namespace {

fs::path Scratch(const std::string& name) {
    const fs::path dir =
        fs::temp_directory_path() / ("tvek-content-" + std::to_string(::getpid()) + "-" + name);
    fs::remove_all(dir);
    return dir;
}

ContentOptions Options(const fs::path& tree, const std::string& recipes = TVEK_TEST_RECIPES) {
    ContentOptions o;
    o.tree = tree.string();
    o.recipes = recipes;
    o.parameters = TVEK_PARAMETERS;
    o.jobs = 3;
    return o;
}

std::string Slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every file of the tree that the content consists of, by tree path.
std::map<std::string, std::string> Files(const fs::path& tree) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(tree))
        if (entry.is_regular_file() && entry.path().filename() != "content.manifest" &&
            entry.path().filename() != "registry")
            files[fs::relative(entry.path(), tree).string()] = Slurp(entry.path());
    return files;
}

// Runs with the tree's Exe as the current directory, as the game does.
class InExe {
public:
    explicit InExe(const fs::path& tree) : before(fs::current_path()) {
        fs::current_path(tree / "Exe");
    }
    ~InExe() { fs::current_path(before); }

private:
    fs::path before;
};

class ContentTreeTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        tree = Scratch("tree");
        first = BuildContentTree(Options(tree));
    }
    static void TearDownTestSuite() { fs::remove_all(tree); }

    static ModelFile Model(const std::string& file, ModelFile::Kind kind) {
        return ModelFile::Read((tree / "Data" / file).string(), kind);
    }

    static fs::path tree;
    static ContentReport first;
};

fs::path ContentTreeTest::tree;
ContentReport ContentTreeTest::first;

TEST_F(ContentTreeTest, EveryDeclaredFileIsWrittenAndServes) {
    EXPECT_EQ(first.blocks, 40);
    EXPECT_EQ(first.sources, 16 + 26); // the test declarations, and every movie the game names
    EXPECT_EQ(first.dataFiles, 20);
    EXPECT_EQ(first.converted, 20);
    EXPECT_EQ(CheckContent(tree.string()), std::vector<std::string>{});
    // Movies land in the video folder as written, for the game to read them there.
    for (const char* movie : AllMovieNames()) {
        const std::vector<std::uint8_t> bytes = MakeStandInMovie(movie);
        EXPECT_EQ(Slurp(tree / "Video" / (std::string(movie) + ".smk")),
                  std::string(bytes.begin(), bytes.end()))
            << movie;
    }
    for (const char* dir : {"Exe", "Data", "Control", "Assets/ControlFiles", "Video", "help"})
        EXPECT_TRUE(fs::is_directory(tree / dir)) << dir;
    EXPECT_NE(Slurp(tree / "registry").find("Exe=" + (tree / "Exe").string()), std::string::npos);
}

TEST_F(ContentTreeTest, EveryGroupLoadsAsTheGameLoadsIt) {
    InExe exe(tree);
    std::FILE* sink = std::tmpfile();
    EXPECT_EQ(LoadGroups(DeclaredGroups(), sink), 27); // each group once, with its requirements
    std::fclose(sink);

    // What the game code will count on: visuals, subframes, pictures, the control file.
    DataDisplay display;
    for (int group : DeclaredGroups())
        RequestGroup(group);
    SyncGameData();
    EXPECT_EQ(hero.SubframeCount(), 10u); // body, head, two wings, six legs
    EXPECT_EQ(trapFull.SubframeCount(), 4u);
    EXPECT_EQ(trapSimple.VisualCount(), 4u);
    EXPECT_EQ(spitter.VisualCount(), 5u);
    EXPECT_EQ(crumbs.VisualCount(), 3u);
    EXPECT_EQ(title.GetSurface().Width(), 640);
    EXPECT_TRUE(sparkleTurn.IsLoaded());
    EXPECT_NEAR(room.GetRadius(), std::hypot(450.0f, 280.0f, 350.0f), 0.01f);
    // The buzz loads as a pair on the stereo card; the chime lasts as long as its recipe says.
    EXPECT_TRUE(buzz.IsLoadedSpacial());
    EXPECT_TRUE(chime.IsLoadedMono());
    EXPECT_NEAR(chime.GetDuration(), 0.75f, 0.5f / 22050.0f); // to the nearest sample
    for (int group : DeclaredGroups())
        ReleaseGroup(group);
    SyncGameData();

    ControlFile layoutFile("sc_test");
    EXPECT_EQ(layoutFile.ReadInt(), 45);
    EXPECT_EQ(layoutFile.ReadInt(), -30);
}

TEST_F(ContentTreeTest, SoundsAreTheirStandInsConvertedByTheGame) {
    // The source is the stand-in of the sound's name, as long as the name or the recipe says;
    // the conversion copied it.
    for (const auto& [source, name, shape] :
         {std::tuple{"testhero/th_buzz.wav", "th_buzz", DescribeStandIn("th_buzz")},
          std::tuple{"screens/tt_chime.wav", "tt_chime", DescribeStandIn("tt_chime", 0.75)}}) {
        const std::vector<std::uint8_t> wave = WaveFileBytes(StandInSamples(shape));
        const std::string bytes(wave.begin(), wave.end());
        EXPECT_EQ(Slurp(tree / "Assets" / source), bytes) << name;
        EXPECT_EQ(Slurp(tree / "Data" / (std::string(name) + "_" + name + ".wav")), bytes) << name;
    }
    // The buzz takes its power from the volume block the tree holds, as the table gives it.
    float slot = 0.0f;
    for (const ParameterRecord& record : ReadParameterRecords(TVEK_PARAMETERS))
        if (record.block == "volume")
            std::memcpy(&slot, record.bytes.data() + 4 * BUZZ_SLOT, sizeof slot);
    InExe exe(tree);
    EXPECT_GT(slot, 0.0f);
    EXPECT_EQ(buzz.PowerFactor(), slot);
}

TEST_F(ContentTreeTest, ShapesFaceTheRightWay) {
    // A box is seen from outside: every normal leaves its centre.
    const ModelFile box = Model("tb_spit_tb_spit.sim", ModelFile::SIMPLE);
    ASSERT_EQ(box.meshes.size(), 5u);
    for (const auto& group : box.meshes[0]->groups)
        for (const MeshVertex& v : group.vertices)
            EXPECT_GT(v.x * v.nx + v.y * v.ny + v.z * v.nz, 0.0f);
    // A room is seen from inside: its floor's corners face up, its ceiling's down.
    const ModelFile room = Model("tr_room_tr_room.sim", ModelFile::SIMPLE);
    int corners = 0;
    for (const auto& group : room.meshes[0]->groups)
        for (const MeshVertex& v : group.vertices)
            if (std::abs(v.x) == 450.0f && std::abs(v.z) == 350.0f && v.ny != 0.0f) {
                EXPECT_FLOAT_EQ(v.ny, v.y == 0.0f ? 1.0f : -1.0f);
                ++corners;
            }
    EXPECT_EQ(corners, 8);
    // Its collision shape is empty inside and solid outside; the table's is solid in its top
    // and empty between its legs.
    FixedProxy roomTree(0, "test", "room");
    roomTree.LoadFile((tree / "Data/TR_PROXY_TR_PROXY.bsp").string());
    EXPECT_FALSE(roomTree.IsPositionViolation(Position(0, 140, 0)));
    EXPECT_TRUE(roomTree.IsPositionViolation(Position(0, 140, 400)));
    EXPECT_TRUE(roomTree.IsPositionViolation(Position(0, -10, 0)));
    FixedProxy tableTree(0, "test", "table");
    tableTree.LoadFile((tree / "Data/TR_TABPRX_TR_TABPRX.bsp").string());
    EXPECT_TRUE(tableTree.IsPositionViolation(Position(0, 72, 0)));
    EXPECT_FALSE(tableTree.IsPositionViolation(Position(0, 30, 0)));
    EXPECT_FALSE(tableTree.IsPositionViolation(Position(0, 90, 0)));
}

TEST_F(ContentTreeTest, PicturesHoldWhatTheirDeclarationsSay) {
    // The transparent icon stands on pure green, entry 250; its disc does not.
    const std::string bmp = Slurp(tree / "Assets/icons/ti_9.bmp");
    const std::size_t pixels = 14 + 40 + 1024, row = 28;
    EXPECT_EQ(static_cast<std::uint8_t>(bmp[pixels]), 250);
    EXPECT_NE(static_cast<std::uint8_t>(bmp[pixels + 13 * row + 14]), 250);
    // Each picture of an animated texture differs from the one before.
    const std::string mbm = Slurp(tree / "Assets/Primitives/tsparkle.mbm");
    const std::size_t each = mbm.size() / 4;
    ASSERT_EQ(mbm.size() % 4, 0u);
    for (std::size_t k = 1; k < 4; ++k)
        EXPECT_NE(mbm.substr(k * each, each), mbm.substr((k - 1) * each, each)) << k;
}

TEST_F(ContentTreeTest, ARunWithNothingChangedWritesNothing) {
    const auto before = fs::last_write_time(tree / "Data/th_model_th_model.ful");
    const ContentReport again = BuildContentTree(Options(tree));
    EXPECT_EQ(again.blocksWritten, 0);
    EXPECT_EQ(again.sourcesWritten, 0);
    EXPECT_EQ(again.converted, 0);
    EXPECT_EQ(again.removed, 0);
    EXPECT_EQ(fs::last_write_time(tree / "Data/th_model_th_model.ful"), before);
}

TEST_F(ContentTreeTest, TheSameSeedGivesTheSameBytesAndAChangeRedoesOnlyItsFiles) {
    const fs::path other = Scratch("again"), recipes = Scratch("recipes");
    BuildContentTree(Options(other));
    EXPECT_EQ(Files(other), Files(tree));

    // A new colour for the table: its source and data file, nothing else; a recipe and its
    // declaration gone: their files go too.
    fs::copy(TVEK_TEST_RECIPES, recipes, fs::copy_options::recursive);
    std::string text = Slurp(recipes / "game.txt");
    text.replace(text.find("size=120,75,80 colour=wood"), 26, "size=120,75,80 colour=red");
    std::ofstream(recipes / "game.txt", std::ios::binary) << text;
    const ContentReport changed = BuildContentTree(Options(other, recipes.string()));
    EXPECT_EQ(changed.sourcesWritten, 1);
    EXPECT_EQ(changed.converted, 1);
    EXPECT_NE(Slurp(other / "Data/tr_table_tr_table.sim"),
              Slurp(tree / "Data/tr_table_tr_table.sim"));

    // Files touched since the last run are made again: two data files, and a sound's source,
    // whose data file was made from the same bytes and stays.
    std::ofstream(other / "Data/TR_PROXY_TR_PROXY.bsp", std::ios::binary) << "damaged";
    std::ofstream(other / "Data/tt_chime_tt_chime.wav", std::ios::binary) << "damaged";
    std::ofstream(other / "Assets/testhero/th_buzz.wav", std::ios::binary) << "damaged";
    const ContentReport mended = BuildContentTree(Options(other, recipes.string()));
    EXPECT_EQ(mended.sourcesWritten, 1);
    EXPECT_EQ(mended.converted, 2);
    for (const char* file : {"Data/TR_PROXY_TR_PROXY.bsp", "Data/tt_chime_tt_chime.wav",
                             "Assets/testhero/th_buzz.wav", "Data/th_buzz_th_buzz.wav"})
        EXPECT_EQ(Slurp(other / file), Slurp(tree / file)) << file;
    fs::remove_all(other);
    fs::remove_all(recipes);
}

TEST_F(ContentTreeTest, ADamagedDataFileIsListedAndEndsInTheFatalPath) {
    const fs::path damaged = Scratch("damaged");
    fs::copy(tree, damaged, fs::copy_options::recursive);
    const fs::path file = damaged / "Data/TR_TABPRX_TR_TABPRX.bsp";
    std::string bytes = Slurp(file);
    std::ofstream(file, std::ios::binary) << bytes.substr(0, bytes.size() / 2);
    const std::vector<std::string> faults = CheckContent(damaged.string());
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_NE(faults[0].find("unreadable: the header announces"), std::string::npos) << faults[0];
    EXPECT_NE(faults[0].find("..\\Data\\TR_TABPRX_TR_TABPRX.bsp (FixedProxy:TR_TABPRX)"),
              std::string::npos)
        << faults[0];
    fs::remove(damaged / "Data/tr_room_tr_room.sim");
    EXPECT_EQ(CheckContent(damaged.string()).size(), 2u);
    std::ofstream(damaged / "Data/tt_chime_tt_chime.wav", std::ios::binary) << "RIFF";
    const std::vector<std::string> three = CheckContent(damaged.string());
    ASSERT_EQ(three.size(), 3u);
    EXPECT_EQ(three[2], "unreadable: not a wave file: ..\\Data\\tt_chime_tt_chime.wav "
                        "(MonoSound:tt_chime)");
    const std::string movie = Slurp(damaged / "Video/m_dad.smk");
    std::ofstream(damaged / "Video/m_dad.smk", std::ios::binary) << movie.substr(0, 40);
    fs::remove(damaged / "Video/m_out.smk");
    const std::vector<std::string> five = CheckContent(damaged.string());
    ASSERT_EQ(five.size(), 5u);
    EXPECT_EQ(five[3], "unreadable: not a Smacker movie: ..\\Video\\m_dad.smk (movie)");
    EXPECT_EQ(five[4], "missing: ..\\Video\\m_out.smk (movie)");

    InExe exe(damaged);
    for (const int group : {ROOM_GROUP, SCREEN_GROUP})
        EXPECT_EXIT(
            {
                std::FILE* sink = std::tmpfile();
                LoadGroups({group}, sink);
            },
            testing::ExitedWithCode(1), "Fatal error in Tolvek Bugs: ")
            << group;
    fs::remove_all(damaged);
}

TEST_F(ContentTreeTest, TvekDisplayShowsAGeneratedModelAnimated) {
    const ToolResult shown = RunTool(TVEK_DISPLAY_TOOL,
                                     {"--model", "th_model", "--animation", "Fly", "9", "--frames",
                                      "10", "--screenshot", (tree / "hero.png").string()},
                                     tree / "Exe");
    EXPECT_EQ(shown.code, 0) << shown.err;
    EXPECT_NE(shown.out.find("tvek-display: FullModel, radius"), std::string::npos) << shown.out;
    EXPECT_NE(shown.out.find("10 subframes"), std::string::npos) << shown.out;
    // The bug's olive body fills the middle of the picture; the corners stay black.
    RgbPicture picture;
    ASSERT_TRUE(ReadToolPng(tree / "hero.png", picture));
    const std::uint8_t* middle = picture.At(picture.width / 2, picture.height / 2);
    EXPECT_GT(middle[1], middle[2]) << "olive: more green than blue";
    EXPECT_GT(middle[1], 20);
    EXPECT_EQ(picture.At(0, 0)[0] + picture.At(0, 0)[1] + picture.At(0, 0)[2], 0);
}

// Each fault of the tables fails the run before it writes anything, naming what is wrong.
TEST(ContentTreeFaultTest, FaultsOfTheTablesStopTheRunByName) {
    struct Case {
        const char* what;
        const char* find;    // text of the recipes to replace (empty: append)
        const char* replace; // by this
        const char* message;
    } cases[] = {
        {"a declaration without a recipe", "testbugs\\tb_spit.3ds", "# gone",
         " for:\n  testbugs\\tb_spit.3ds (SimpleModel:tb_spit)"},
        {"a recipe without a declaration", "", "nowhere\\x.3ds box\n",
         "recipes that no declaration reads:"},
        {"two recipes for one file", "", "TESTBUGS/TB_SPIT.3DS box\n", "a second recipe for"},
        {"an option the builder does not read", "colour=steel", "color=steel",
         "the box builder takes no option color"},
        {"an unknown builder", "ball      size=6", "sphere    size=6", "unknown shape sphere"},
        {"an unknown pattern", "spark     colours", "glitter   colours",
         "unknown texture pattern glitter"},
        {"a bad colour", "colour=tan", "colour=beige", "colour is not a colour: beige"},
        {"a size out of range", "variants=5", "variants=17", "variants must be a whole number"},
        {"sizes not one a variant", "variants=5", "variants=5 sizes=1,2",
         "sizes takes one size for each variant"},
        {"a size that is no size", "variants=5", "variants=5 sizes=1,2,3,4,-5",
         "sizes takes positive numbers: -5"},
        {"a sound without a recipe", "screens\\tt_chime.wav      sound", "# gone",
         " for:\n  screens\\tt_chime.wav (MonoSound:tt_chime)"},
        {"an option the sound builder does not read", "th_buzz.wav      sound",
         "th_buzz.wav      sound pitch=440", "the sound builder takes no option pitch"},
        {"a sound's length out of range", "th_buzz.wav      sound",
         "th_buzz.wav      sound seconds=0", "seconds must lie above 0 and at most 60: 0"},
        {"a sound's length that is no number", "th_buzz.wav      sound",
         "th_buzz.wav      sound seconds=long", "seconds is not a number: long"},
        {"a sound made by another builder", "th_buzz.wav      sound", "th_buzz.wav      ball",
         "a sound is made by sound, music or voice, not ball"},
        {"a voice of no one", "th_buzz.wav      sound", "th_buzz.wav      voice speaker=nobody",
         "no speaker nobody"},
        {"a voice without its words", "th_buzz.wav      sound",
         "th_buzz.wav      voice speaker=nid", "words/voices.txt"},
        {"a tune without its track", "th_buzz.wav      sound", "th_buzz.wav      music level=1",
         "music needs level= and track="},
        {"a tune of no level", "th_buzz.wav      sound", "th_buzz.wav      music level=8 track=0",
         "level must be a whole number from 0 to 7"},
        {"a movie without a recipe", "Video\\m_out.smk", "# gone",
         " for:\n  Video\\m_out.smk (movie m_out)"},
        {"a movie made by another builder", "m_logo.smk    movie", "m_logo.smk    box",
         "a movie is made by story or movie, not box"},
        {"a story of an unknown picture", "m_logo.smk    movie", "m_logo.smk    story scenes=moon",
         "no story picture moon"},
        {"an option the movie builder does not read", "m_dad.smk     movie",
         "m_dad.smk     movie frames=9", "the movie builder takes no option frames"},
    };
    for (const Case& c : cases) {
        const fs::path recipes = Scratch("faults"), tree = Scratch("fault-tree");
        fs::copy(TVEK_TEST_RECIPES, recipes, fs::copy_options::recursive);
        // The table that holds the text (appended rows go to the test declarations' table).
        fs::path table = recipes / "game.txt";
        for (const char* name : {"game.txt", "movies.txt"})
            if (*c.find && Slurp(recipes / name).find(c.find) != std::string::npos)
                table = recipes / name;
        std::string text = Slurp(table);
        if (*c.find)
            text.replace(text.find(c.find), std::string(c.find).size(), c.replace);
        else
            text += c.replace;
        std::ofstream(table, std::ios::binary) << text;
        std::string message;
        try {
            BuildContentTree(Options(tree, recipes.string()));
        } catch (const ContentError& e) {
            message = e.what();
        }
        EXPECT_NE(message.find(c.message), std::string::npos) << c.what << ": " << message;
        EXPECT_FALSE(fs::exists(tree)) << c.what;
        fs::remove_all(recipes);
    }
}

} // namespace
