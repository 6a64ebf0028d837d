// The rooms and their furniture built in a scene from the build's install tree, as a level
// builder builds them: each room's data group loads and frees with its shared textures, a room
// stands only at the origin facing north, furniture shares its data between pieces, and a room
// lives through ticks without a handler running.
#include "characters/Camera.h"
#include "content/generator/TreeChecks.h"
#include "data/files/GameData.h"
#include "framework/objects/InitializeClassIDs.h"
#include "framework/objects/Smart.h"
#include "framework/states/CharacterStates.h"
#include "framework/time/FramePacing.h"
#include "framework/time/FrameTiming.h"
#include "render/display/GlobalInterfaces.h"
#include "render/window/Window.h"
#include "rooms/Furniture.h"
#include "rooms/Room.h"
#include "rooms/RoomAssets.h"
#include "world/tick/SimulationTick.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>

namespace fs = std::filesystem;

namespace {

const std::string FATAL = "Fatal error in Tolvek Bugs: ";

class RoomSceneTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        static const bool registered = [] {
            InitializeClassIDs();
            RegisterCameraClass();
            RegisterRoomClasses();
            return true;
        }();
        (void)registered;
        before = fs::current_path();
        fs::current_path(fs::path(TVEK_GAME_DIR) / "Exe");
        display = std::make_unique<DataDisplay>();
    }
    static void TearDownTestSuite() {
        display.reset();
        fs::current_path(before);
    }

    static inline fs::path before;
    static inline std::unique_ptr<DataDisplay> display;
};

std::vector<GameData*> AssetsOf(int level) {
    RoomAssets& assets = AssetsOfRoom(level);
    std::vector<GameData*> all{&assets.Model(), &assets.Proxy()};
    for (Texture* t : TexturesOfRoom(level)) {
        all.push_back(t);
        all.push_back(t->GetImage());
    }
    for (int row = 0; row < static_cast<int>(assets.Table().furniture.size()); ++row) {
        all.push_back(&assets.FurnitureModel(row));
        all.push_back(&assets.FurnitureProxy(row));
    }
    return all;
}

// Requesting a room's group alone loads everything its models need, shared textures of other
// groups included, and releasing it frees all of it again.
TEST_F(RoomSceneTest, EachRoomsGroupLoadsAndFreesCleanly) {
    for (int level = 0; level < ROOM_COUNT; ++level) {
        const std::vector<GameData*> assets = AssetsOf(level);
        RequestGroup(10 + level);
        SyncGameData();
        for (GameData* x : assets)
            EXPECT_TRUE(x->IsLoaded()) << *x;
        EXPECT_GT(AssetsOfRoom(level).Model().GetRadius(), 100.0f);
        ReleaseGroup(10 + level);
        SyncGameData();
        for (GameData* x : assets)
            EXPECT_FALSE(x->IsLoaded()) << *x;
    }
}

TEST_F(RoomSceneTest, ARoomStandsOnlyAtTheOriginFacingNorth) {
    const struct {
        Position at;
        Orientation facing;
        float friction, elasticity;
        const char* message; // null: built
    } cases[] = {
        {Position(0, 0, 0), Orientation(), 1.0f, 0.0f, nullptr},
        {Position(1, 0, 0), Orientation(), 0.5f, 0.5f, "RoomProxy must be placed at the origin"},
        {Position(0, -0.5f, 0), Orientation(), 0.5f, 0.5f,
         "RoomProxy must be placed at the origin"},
        {Position(0, 0, 0), Orientation(EAST, UP), 0.5f, 0.5f,
         "A RoomProxy must be oriented north"},
        {Position(0, 0, 0), Orientation(), 1.01f, 0.5f, "friction out of range: 1.01"},
        {Position(0, 0, 0), Orientation(), 0.5f, -0.01f, "elasticity out of range: -0.01"},
    };
    for (int level : {0, 6}) {
        for (const auto& c : cases) {
            const auto build = [&] {
                Scene scene;
                new Room(RoomKindOf(level), c.at, c.facing, c.friction, c.elasticity);
            };
            if (c.message)
                EXPECT_EXIT(build(), testing::ExitedWithCode(1), FATAL + c.message + "\n") << level;
            else
                build();
        }
    }
    // A room's collision tree is the room's alone.
    EXPECT_EXIT(
        {
            Scene scene;
            new Room(RoomKindOf(2), Position(), Orientation(), 0.5f, 0.5f);
            new Room(RoomKindOf(2), Position(), Orientation(), 0.5f, 0.5f);
        },
        testing::ExitedWithCode(1), FATAL + "attempt to instance RoomProxy\n");
}

// Three benches are three things that draw the same model and collide with the same tree, each
// at its own place; a piece keeps no states.
TEST_F(RoomSceneTest, PiecesOfOneClassShareTheirDataAtTheirOwnPlaces) {
    RequestGroup(10);
    SyncGameData();
    {
        Scene scene;
        const FurnitureKind& bench = *FindFurnitureKind("GarageBench");
        RoomAssets& assets = AssetsOfRoom(0);
        Furniture* pieces[3];
        for (int i = 0; i < 3; ++i)
            pieces[i] =
                new Furniture(bench, Position(100.0f * i, 0, 50), Orientation(), 0.3f, 0.6f);
        EXPECT_EQ(AllFurniture::Instances().CountInScene(), 3);
        EXPECT_EQ(&pieces[0]->BaseModel(), &assets.FurnitureModel(0));
        EXPECT_EQ(&pieces[0]->BaseProxy(), &assets.FurnitureProxy(0));
        for (int i = 0; i < 3; ++i) {
            EXPECT_FALSE(pieces[i]->HasStates());
            EXPECT_EQ(pieces[i]->BaseProxy().position, Position(100.0f * i, 0, 50));
            EXPECT_EQ(pieces[i]->IsA(ALL_FURNITURE_CLASS_ID), true);
            EXPECT_STREQ(pieces[i]->ItemClass().Name(), "GarageBench");
        }
        for (int i = 1; i < 3; ++i) {
            EXPECT_NE(&pieces[i]->BaseModel(), &assets.FurnitureModel(0));
            EXPECT_TRUE(pieces[i]->BaseModel().IsInstance());
            EXPECT_NE(&pieces[i]->BaseProxy(), &assets.FurnitureProxy(0));
        }
    }
    ReleaseGroup(10);
    SyncGameData();
}

// With its motive of 0 seconds and no handler, a room outlives any number of ticks; six rooms
// draw their model unsorted without the z-buffer, the pipes and the hallway as their frame says.
TEST_F(RoomSceneTest, ARoomLivesThroughTicksInItsFramesModes) {
    LoadCameraParameters();
    UseFixedFrameTime(33);
    for (int level = 0; level < ROOM_COUNT; ++level) {
        RequestGroup(10 + level);
        SyncGameData();
        {
            Scene scene;
            new Camera(Position(0, 100, 0), Orientation());
            Room* room = new Room(RoomKindOf(level), Position(), Orientation(), 0.5f, 0.5f);
            const Smart<Room> alive(room);
            StartFrameTiming();
            for (int tick = 0; tick < 40; ++tick)
                PerformSimulationTick();
            ASSERT_TRUE(alive.IsValid()) << level;
            EXPECT_EQ(room->States()->GetMotive().type, 0);
            EXPECT_EQ(RoomKindOf(level).instances.CountInScene(), 1);
            EXPECT_EQ(room->ItemClass(), RoomKindOf(level).id);
            const bool plain = level == 1 || level == 6;
            EXPECT_EQ(room->SetModelSortMode(0), plain ? 0 : 1) << level;
            EXPECT_EQ(room->SetModelZBufferMode(0), plain ? 0 : 2) << level;
        }
        EXPECT_EQ(RoomKindOf(level).instances.CountInScene(), 0);
        ReleaseGroup(10 + level);
        SyncGameData();
    }
    CapFrameRate();
}

// Six rooms draw their model unsorted with the z-buffer off, in mesh order: from anywhere in the
// middle their pictures must be those the z-buffer would give.
TEST_F(RoomSceneTest, RoomsDrawnWithoutTheZBufferLookAsWithIt) {
    LoadCameraParameters();
    UseFixedFrameTime(33);
    Window& window = *Globals().window;
    for (int level = 0; level < ROOM_COUNT; ++level) {
        if (!RoomKindOf(level).table.unsortedWithoutZBuffer) continue;
        RequestGroup(10 + level);
        SyncGameData();
        {
            Scene scene;
            Camera* camera = new Camera(Position(0, 100, 0), Orientation());
            Room* room = new Room(RoomKindOf(level), Position(), Orientation(), 0.5f, 0.5f);
            StartFrameTiming();
            for (int turn = 0; turn < 4; ++turn) {
                const Orientation facing(
                    Direction(Vector(std::sin(turn * 1.6f), -0.25f, std::cos(turn * 1.6f))), UP);
                std::vector<std::uint16_t> pictures[2];
                for (int z = 0; z < 2; ++z) {
                    room->SetModelSortMode(z ? 0 : 1);
                    room->SetModelZBufferMode(z ? 1 : 2);
                    camera->SetPlacement(Position(0, 100, 0), facing);
                    PerformSimulationTick();
                    int width = 0, height = 0;
                    ASSERT_TRUE(window.Handle()->ReadScreen(pictures[z], width, height));
                }
                std::size_t differ = 0;
                for (std::size_t i = 0; i < pictures[0].size(); ++i)
                    differ += pictures[0][i] != pictures[1][i];
                // A room in view, not an empty picture: a wall, the floor and what lies on them,
                // each of a few shades.
                std::sort(pictures[0].begin(), pictures[0].end());
                EXPECT_GT(std::unique(pictures[0].begin(), pictures[0].end()) - pictures[0].begin(),
                          4);
                EXPECT_LT(differ, pictures[0].size() / 1000)
                    << RoomKindOf(level).table.className << " turn " << turn;
            }
        }
        ReleaseGroup(10 + level);
        SyncGameData();
    }
    CapFrameRate();
}

} // namespace
