// The scene builders over small layout files (tests/fixtures/layouts): each level's objects in
// file order, what each record form gives its constructor, empty and negative groups, the text
// after the last group, the data groups each level asks for, and the builders' fatal checks.
// The objects are read back from the scene itself, in the order they joined it.
#include "level/SceneBuilders.h"

#include "../tools/ToolRun.h"

#include "data/files/ControlFile.h"
#include "data/files/GameData.h"
#include "framework/objects/InitializeClassIDs.h"
#include "framework/objects/Scene.h"
#include "framework/objects/Thing.h"
#include "framework/time/FrameTiming.h"
#include "level/Director.h"
#include "level/LayoutRecords.h"
#include "level/RoboDoor.h"
#include "platform/clock/Clock.h"
#include "rooms/Room.h"
#include "shell/control/GameControl.h"
#include "testkit/worlds/LevelWorld.h"
#include "world/things/PhysicalThing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

const std::string FATAL = "Fatal error in Tolvek Bugs: ";

std::string Fixture(const std::string& name) {
    std::ifstream in(std::string(TVEK_LAYOUTS_DIR) + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The text as a death-test pattern that matches it literally.
std::string Literally(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (std::string("\\^$.|?*+()[]{}").find(c) != std::string::npos) out += '\\';
        out += c;
    }
    return out;
}

// The things of the current scene, oldest first.
std::vector<Thing*> SceneThings() {
    std::vector<Thing*> things;
    for (Thing* t = Thing::Instances().HeadInScene(); t; t = Thing::Instances().Next(t))
        things.push_back(t);
    return things;
}

std::string ClassOf(const Thing* thing) {
    return thing->ItemClass().Name();
}

std::vector<Thing*> OfClass(const std::string& name) {
    std::vector<Thing*> found;
    for (Thing* t : SceneThings())
        if (ClassOf(t) == name) found.push_back(t);
    return found;
}

void ExpectNear(const Vector& a, const Vector& b, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}

class SceneBuildersTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        static const bool ready = (InitializeClassIDs(), true);
        (void)ready;
    }
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
    void TearDown() override { world.reset(); }

    // The level built from the fixture put in place of its layout; more control files beside it.
    LevelWorld& Build(int level, const std::string& fixture,
                      std::vector<std::pair<std::string, std::string>> files = {}) {
        world.reset();
        platform::Srand(1);
        LevelWorldOptions o;
        o.level = level;
        o.controlFiles = std::move(files);
        o.controlFiles.emplace_back(LevelLayoutOf(level).fileName, Fixture(fixture));
        world = std::make_unique<LevelWorld>(TVEK_GAME_DIR, o);
        world->Build();
        return *world;
    }

    std::unique_ptr<LevelWorld> world;
};

// Each level's own records, one of each, are made in the order the fixture names after "made:",
// after the Director and the music box, and before the camera and the hero.
TEST_F(SceneBuildersTest, EachLevelMakesItsRecordsInFileOrder) {
    const char* const fixtures[LAYOUT_LEVELS] = {
        "order_garage.txt", "order_pipes.txt",   "order_workshop.txt", "order_livingroom.txt",
        "order_bobroom.txt", "order_kitchen.txt", "order_hallway.txt",  "order_attic.txt"};
    for (int level = 0; level < LAYOUT_LEVELS; ++level) {
        SCOPED_TRACE(fixtures[level]);
        const std::string text = Fixture(fixtures[level]);
        std::vector<std::string> expected = {"Director", "MusicBox"};
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);) {
            const std::size_t at = line.find("// made: ");
            if (at == std::string::npos) continue;
            std::istringstream words(line.substr(at + 9));
            std::string name;
            words >> name;
            expected.push_back(name);
        }
        ASSERT_GT(expected.size(), 6u);

        Build(level, fixtures[level]);
        const std::set<std::string> names(expected.begin(), expected.end());
        std::vector<std::string> made;
        for (Thing* t : SceneThings())
            if (names.count(ClassOf(t))) made.push_back(ClassOf(t));
        EXPECT_EQ(made, expected);
    }
    // The last world is the attic's: the spiral hangs 10 above Voziriza.
    const auto voziriza = OfClass("Voziriza"), spiral = OfClass("ZapperSpiral");
    ASSERT_EQ(voziriza.size(), 1u);
    ASSERT_EQ(spiral.size(), 1u);
    ExpectNear(spiral[0]->GetPosition(), voziriza[0]->GetPosition() + Vector(0, 10, 0), "spiral");
}

TEST_F(SceneBuildersTest, EachRecordFormReachesItsConstructor) {
    Build(0, "garage_edges.txt");
    const float built = gameClock.Seconds();

    // Phi 90 then theta 0: straight up.
    const auto lights = OfClass("Light");
    ASSERT_EQ(lights.size(), 1u);
    ExpectNear(lights[0]->GetOrientation().forward, Vector(0, 1, 0), "light");

    const auto rooms = OfClass("Garage");
    ASSERT_EQ(rooms.size(), 1u);
    const auto* room = dynamic_cast<PhysicalThing*>(rooms[0]);
    ASSERT_TRUE(room);
    EXPECT_EQ(room->Friction(), 0.75f);
    EXPECT_EQ(room->Elasticity(), 0.25f);

    // Two benches, no box from the negative count.
    const auto benches = OfClass("GarageBench");
    ASSERT_EQ(benches.size(), 2u);
    const struct {
        float friction, elasticity;
        Direction facing;
    } bench[] = {{0.9f, 0.1f, SOUTH}, {0.8f, 0.2f, EAST}};
    for (std::size_t i = 0; i < 2; ++i) {
        const auto* b = dynamic_cast<PhysicalThing*>(benches[i]);
        ASSERT_TRUE(b);
        EXPECT_EQ(b->Friction(), bench[i].friction) << i;
        EXPECT_EQ(b->Elasticity(), bench[i].elasticity) << i;
        EXPECT_EQ(b->GetOrientation().forward, bench[i].facing) << i;
    }
    EXPECT_TRUE(OfClass("GarageBox").empty());
    EXPECT_EQ(OfClass("Food1").size(), 1u);
    EXPECT_TRUE(OfClass("Food2").empty());
    EXPECT_TRUE(OfClass("Food3").empty());
    EXPECT_EQ(OfClass("EasyBuckyBug").size(), 1u);
    EXPECT_EQ(OfClass("EasyAttackSpitter").size(), 1u);

    // Up first, then forward; each spitter's base made just before it, at its placement.
    const auto spitters = OfClass("EasyStatSpitter");
    const auto bases = OfClass("StatSpitterBase");
    ASSERT_EQ(spitters.size(), 2u);
    ASSERT_EQ(bases.size(), 2u);
    EXPECT_EQ(spitters[0]->GetOrientation().forward, NORTH);
    EXPECT_EQ(spitters[0]->GetOrientation().up, UP);
    EXPECT_EQ(spitters[1]->GetOrientation().forward, UP);
    EXPECT_EQ(spitters[1]->GetOrientation().up, NORTH);
    const std::vector<Thing*> things = SceneThings();
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(bases[i]->GetPosition(), spitters[i]->GetPosition()) << i;
        EXPECT_EQ(bases[i]->GetOrientation().forward, spitters[i]->GetOrientation().forward);
        EXPECT_LT(std::find(things.begin(), things.end(), bases[i]),
                  std::find(things.begin(), things.end(), spitters[i]))
            << i;
    }

    // The nid's door faces theta 180: south.
    const auto doors = OfClass("NidDoor");
    ASSERT_EQ(doors.size(), 1u);
    ExpectNear(doors[0]->GetOrientation().forward, Vector(0, 0, -1), "nid door");

    // The quotas come hardest spitter first and reach the door easiest bug first; the door
    // decides first after its delay, then every interval.
    const auto roboDoors = OfClass("RoboDoor");
    ASSERT_EQ(roboDoors.size(), 2u);
    const auto* first = dynamic_cast<RoboDoor*>(roboDoors[0]);
    const auto* second = dynamic_cast<RoboDoor*>(roboDoors[1]);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->quota, (std::array<std::int16_t, 6>{3, 0, 0, 0, 0, 0}));
    EXPECT_EQ(first->interval, 10.0f);
    EXPECT_NEAR(first->nextDecision, built + 2.0f, 1e-3f);
    EXPECT_EQ(first->policy, 0);
    EXPECT_EQ(second->quota, (std::array<std::int16_t, 6>{6, 5, 4, 3, 2, 1}));
    EXPECT_EQ(second->interval, 5.0f);
    EXPECT_NEAR(second->nextDecision, built + 1.0f, 1e-3f);
    EXPECT_EQ(second->GetOrientation().forward, SOUTH);
}

// Every group empty: the light, the room, the level's single record, the camera and the hero,
// after the Director and the music box; the level then runs, its Director reading its waves.
TEST_F(SceneBuildersTest, EmptyGroupsLeaveTheSingleRecordsAlone) {
    Build(1, "pipes_empty.txt", {{"dr_walls", "2\n0\n-1\n"}});
    std::vector<std::string> made;
    for (Thing* t : SceneThings())
        made.push_back(ClassOf(t));
    const std::vector<std::string> expected = {"Director", "MusicBox", "Light", "NidWalls",
                                               "Nid",      "Camera",   "Tolvek"};
    std::vector<std::string> builderMade;
    for (const std::string& name : made)
        if (std::find(expected.begin(), expected.end(), name) != expected.end())
            builderMade.push_back(name);
    EXPECT_EQ(builderMade, expected);
    // Phi 0 then theta 90: east.
    ExpectNear(OfClass("Light")[0]->GetOrientation().forward, Vector(1, 0, 0), "light");
    for (const char* none : {"Food1", "Food2", "Food3", "EasyBuckyBug", "StatSpitterBase",
                             "EasyAttackSpitter", "Zapper", "NidDoor", "RoboDoor"})
        EXPECT_TRUE(OfClass(none).empty()) << none;

    for (int i = 0; i < 3; ++i)
        world->Tick();
    const auto directors = OfClass("Director");
    ASSERT_EQ(directors.size(), 1u);
    const auto& waves = dynamic_cast<Director*>(directors[0])->Waves();
    ASSERT_EQ(waves.size(), 2u);
    EXPECT_TRUE(waves[0].empty() && waves[1].empty());
    EXPECT_EQ(OfClass("Tolvek").size(), 1u);
}

TEST_F(SceneBuildersTest, FaultsOfTheLayoutAreFatal) {
    const struct {
        int level;
        const char* fixture;
        std::string message;
    } cases[] = {
        {1, "pipes_direction_word.txt",
         " reading control file sc_nidwalls at line 6: expected a Direction token but found "
         "something else"},
        {1, "pipes_short.txt",
         " reading control file sc_nidwalls at line 10: expected character but found unexpected "
         "end of file"},
    };
    for (const auto& c : cases)
        EXPECT_EXIT(Build(c.level, c.fixture), testing::ExitedWithCode(1),
                    Literally(FATAL + c.message))
            << c.fixture;
}

TEST_F(SceneBuildersTest, AHeroAlreadyInTheSceneIsFatal) {
    EXPECT_EXIT(
        {
            Build(1, "pipes_empty.txt", {{"sc_tail", Fixture("tail_only.txt")}});
            ControlFile tail("sc_tail");
            PopulateLevel(tail);
        },
        testing::ExitedWithCode(1),
        Literally(FATAL + "Reading a control file to begin the level, but Tolvek still exists!"));
}

TEST_F(SceneBuildersTest, ALevelIndexOutsideTheEightIsFatal) {
    const struct {
        bool request;
        std::int32_t level;
        std::string message;
    } cases[] = {
        {true, 8, "RequestScene index out of range: 8"},
        {true, -1, "RequestScene index out of range: -1"},
        {false, 8, "BuildScene index out of range: 8"},
        {false, -1, "BuildScene index out of range: -1"},
    };
    for (const auto& c : cases)
        EXPECT_EXIT(
            {
                if (c.request)
                    RequestScene(c.level);
                else
                    BuildScene(c.level, nullptr, nullptr);
            },
            testing::ExitedWithCode(1), Literally(FATAL + c.message) + "\n")
            << c.message;
}

// A level built again after play (a lost level, a restart) starts on a clock of its own: its
// objects are born at its time 0, not at the time the last play reached.
TEST_F(SceneBuildersTest, ALevelBuiltAgainAfterPlayIsBornAtTimeZero) {
    Build(0, "garage_edges.txt", {{"dr_garage", "1\n0\n"}});
    for (int i = 0; i < 90; ++i)
        world->Tick();
    ASSERT_GT(gameClock.Milliseconds(), 2500);
    world->Build();
    EXPECT_EQ(gameClock.Milliseconds(), 0);
    for (Thing* t : SceneThings())
        EXPECT_EQ(t->Created().Milliseconds(), 0) << ClassOf(t);
    const auto doors = OfClass("RoboDoor");
    ASSERT_EQ(doors.size(), 2u);
    EXPECT_EQ(dynamic_cast<RoboDoor*>(doors[0])->nextDecision, 2.0f);
    for (int i = 0; i < 90; ++i)
        world->Tick();
    EXPECT_EQ(OfClass("Tolvek").size(), 1u);
}

// The install tree's own layouts: every level builds with one room of its class, one camera and
// one hero, and its first second of play runs.
TEST_F(SceneBuildersTest, EveryLayoutOfTheTreeBuildsAndPlays) {
    for (int level = 0; level < LAYOUT_LEVELS; ++level) {
        SCOPED_TRACE(LevelLayoutOf(level).fileName);
        world.reset();
        platform::Srand(1);
        LevelWorldOptions o;
        o.level = level;
        world = std::make_unique<LevelWorld>(TVEK_GAME_DIR, o);
        world->Build();
        EXPECT_EQ(OfClass(LevelLayoutOf(level).roomClass).size(), 1u);
        EXPECT_EQ(OfClass("Camera").size(), 1u);
        EXPECT_EQ(OfClass("Director").size(), 1u);
        for (int i = 0; i < 30; ++i)
            world->Tick();
        EXPECT_EQ(OfClass("Tolvek").size(), 1u);
    }
}

// tvek-sim build, from an Exe beside a tree whose garage is the fixture: the objects in order,
// each with its placement and its other arguments as the constructor took them.
TEST_F(SceneBuildersTest, TheBuildScenarioPrintsEachObjectAndItsArguments) {
    namespace fs = std::filesystem;
    const fs::path root = fs::temp_directory_path() / ("tvek-build-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "Exe");
    fs::create_directories(root / "Assets" / "ControlFiles");
    const fs::path game(TVEK_GAME_DIR);
    for (const char* folder : {"Data", "Control"})
        fs::create_directory_symlink(game / folder, root / folder);
    for (const fs::directory_entry& e : fs::directory_iterator(game / "Assets" / "ControlFiles"))
        fs::copy_file(e.path(), root / "Assets" / "ControlFiles" / e.path().filename());
    std::ofstream(root / "Assets" / "ControlFiles" / "sc_garage.txt", std::ios::trunc)
        << Fixture("garage_edges.txt");
    const ToolResult run = RunningTool(TVEK_SIM_TOOL, {"build", "--level", "0"}, root / "Exe",
                                       {{}, {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"}})
                               .Wait();
    fs::remove_all(root);
    ASSERT_EQ(run.code, 0) << run.err;
    std::ostringstream out;
    out << run.out;
    // Each line must follow the one before it.
    const std::string expected[] = {
        "scenario build level 0\n1 Director\n2 MusicBox level 0\n",
        "3 Light at (0.000, 300.000, 0.000) forward (0.000, 1.000, 0.000)",
        " phi 90 theta 0\n",
        "4 Garage at (0.000, 0.000, 0.000) forward (0.000, 0.000, 1.000) up (0.000, 1.000, 0.000) "
        "friction 0.75 elasticity 0.25\n",
        "5 GarageBench at (-150.000, 0.000, 310.000) forward (0.000, 0.000, -1.000)",
        "friction 0.9 elasticity 0.1\n6 GarageBench",
        "\n7 Camera at (0.000, 130.000, -290.000)",
        "\n8 Tolvek at",
        "\n9 Food1 at (-150.000, 110.000, 280.000) forward (0.000, 0.000, -1.000) up (0.000, "
        "1.000, 0.000) value 12.5\n",
        "10 EasyBuckyBug at", "velocity (0, 0, 0)\n",
        "11 StatSpitterBase at (-300.000, 0.000, 0.000) forward (0.000, 0.000, 1.000) up (0.000, "
        "1.000, 0.000) type 0\n12 EasyStatSpitter at (-300.000, 0.000, 0.000) forward (0.000, "
        "0.000, 1.000) up (0.000, 1.000, 0.000)\n",
        "13 StatSpitterBase at (-300.000, 300.000, 0.000) forward (0.000, 1.000, 0.000) up (0.000, "
        "0.000, 1.000) type 0\n14 EasyStatSpitter",
        "\n15 EasyAttackSpitter at (100.000, 100.000, 100.000) forward (-1.000, 0.000, 0.000)",
        "\n16 NidDoor at (0.000, 30.000, -340.000)",
        "roomMotive true inRoom 0 toRoom 1 showVisual0 false\n",
        "17 RoboDoor at (-390.000, 40.000, 100.000) forward (0.000, 0.000, 1.000) up (0.000, 1.000, "
        "0.000) quotas 3 0 0 0 0 0 interval 10 delay 2 policy 0\n",
        "18 RoboDoor at (390.000, 40.000, -100.000) forward (0.000, 0.000, -1.000) up (0.000, "
        "1.000, 0.000) quotas 6 5 4 3 2 1 interval 5 delay 1 policy 0\n",
        "18 objects\n",
    };
    std::size_t at = 0;
    for (const std::string& piece : expected) {
        const std::size_t found = out.str().find(piece, at);
        ASSERT_NE(found, std::string::npos) << piece << "\nafter " << at << " in\n" << out.str();
        at = found + piece.size();
    }
}

// RequestScene asks once more for every asset of each of the level's groups; of the groups
// that differ from level to level (10 to 59), no other is asked for whole.
TEST_F(SceneBuildersTest, EachLevelRequestsItsGroups) {
    const std::set<int> groups[LAYOUT_LEVELS] = {
        {10, 20, 21, 24, 25, 28, 29, 36, 38, 52},
        {11, 20, 21, 22, 23, 28, 29, 30, 34, 35, 36, 38, 39, 40, 53},
        {12, 20, 21, 22, 23, 24, 25, 26, 28, 30, 32, 33, 38, 39, 40, 34, 35, 36, 54},
        {13, 20, 21, 22, 23, 24, 26, 34, 35, 36, 39, 40, 55},
        {14, 20, 22, 24, 27, 28, 30, 38, 39, 40, 34, 35, 36, 37, 56},
        {15, 20, 21, 22, 23, 24, 26, 27, 28, 31, 34, 35, 36, 38, 39, 40, 18, 57},
        {16, 24, 27, 28, 31, 35, 36, 38, 39, 40, 33, 37, 58},
        {17, 20, 22, 24, 27, 28, 31, 32, 34, 35, 36, 38, 39, 40, 18, 59},
    };
    for (int level = 0; level < LAYOUT_LEVELS; ++level) {
        std::vector<int> before;
        for (GameData* asset = GameData::First(); asset; asset = asset->Next())
            before.push_back(asset->UserRequests());
        RequestScene(level);
        // Per group: how many assets it declares, how many were asked for.
        std::map<int, std::pair<int, int>> counts;
        std::size_t i = 0;
        for (GameData* asset = GameData::First(); asset; asset = asset->Next(), ++i) {
            auto& [declared, asked] = counts[asset->Group()];
            ++declared;
            if (asset->UserRequests() > before[i]) ++asked;
        }
        for (const auto& [group, count] : counts) {
            if (groups[level].count(group)) {
                EXPECT_EQ(count.second, count.first) << "level " << level << " group " << group;
            } else if (group >= 10 && group <= 59) {
                EXPECT_LT(count.second, count.first) << "level " << level << " group " << group;
            }
        }
        // The level's room and music are among them.
        EXPECT_TRUE(counts.count(10 + level) && counts.count(52 + level)) << level;
        for (int group : groups[level])
            ReleaseGroup(group);
    }
}

} // namespace
