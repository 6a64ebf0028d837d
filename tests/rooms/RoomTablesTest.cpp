// The rooms' tables against what the game's data needs: the classes and the order they register
// in, the textures each room keeps drawn at texture levels 1 and 2, the shared textures declared
// once, and the texture sets the models name. Nothing is read from disk.
#include "data/files/GameData.h"
#include "framework/objects/InitializeClassIDs.h"
#include "render/images/RenderImage.h"
#include "rooms/Furniture.h"
#include "rooms/Room.h"
#include "rooms/RoomAssets.h"
#include "rooms/SharedAssets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

void RegisterOnce() {
    static const bool registered = [] {
        InitializeClassIDs();
        RegisterRoomClasses();
        return true;
    }();
    (void)registered;
}

// Each room, then its furniture in the order the level builders read it: the room's ITEM index
// follows its level, and the furniture's ICON indices run on without a gap from room to room.
TEST(RoomTablesTest, EachRoomRegistersBeforeItsFurnitureInTableOrder) {
    RegisterOnce();
    RegisterRoomClasses(); // a second start-up step registers nothing more
    const struct {
        const char* room;
        int pieces;
        const char* first;
        const char* last;
    } rooms[] = {
        {"Garage", 15, "GarageBench", "GarageTire"},
        {"NidWalls", 0, nullptr, nullptr},
        {"Workshop", 8, "WorkshopCounter", "WorkshopTableTop1"},
        {"LivingRoom", 20, "LivingRoomBoxTable", "LivingRoomVase"},
        {"BobRoom", 19, "BobBat", "BobStack2"},
        {"Kitchen", 13, "KitchenCounter1", "KitchenTrashCan"},
        {"Hallway", 1, "HallwayBarrel", "HallwayBarrel"},
        {"Attic", 7, "AtticBed", "AtticRecliner"},
    };
    const int firstRoom = RoomKindOf(0).id.Index();
    const int firstPiece = FurnitureKindOf(0, 0).id.Index();
    int piece = firstPiece;
    for (int level = 0; level < ROOM_COUNT; ++level) {
        const RoomKind& room = RoomKindOf(level);
        EXPECT_STREQ(room.id.Name(), rooms[level].room);
        EXPECT_EQ(room.id.Level(), ITEM);
        EXPECT_EQ(room.id.Index(), firstRoom + level);
        ASSERT_EQ(static_cast<int>(room.table.furniture.size()), rooms[level].pieces);
        for (int row = 0; row < rooms[level].pieces; ++row) {
            const FurnitureKind& kind = FurnitureKindOf(level, row);
            EXPECT_EQ(kind.id.Level(), ICON);
            EXPECT_EQ(kind.id.Index(), piece++) << kind.id.Name();
            EXPECT_EQ(FindFurnitureKind(kind.id.Name()), &kind);
        }
        if (rooms[level].pieces) {
            EXPECT_STREQ(FurnitureKindOf(level, 0).id.Name(), rooms[level].first);
            EXPECT_STREQ(FurnitureKindOf(level, rooms[level].pieces - 1).id.Name(),
                         rooms[level].last);
        }
    }
    EXPECT_EQ(piece - firstPiece, 83);
    // Names spelled as the class look-ups print them.
    for (const char* name : {"LivingroomFireplace", "BobBed", "KitchenRefrigerator"})
        EXPECT_NE(FindFurnitureKind(name), nullptr) << name;
    EXPECT_EQ(FindFurnitureKind("LivingRoomFireplace"), nullptr);
    EXPECT_EQ(FindFurnitureKind("MomCupboard"), nullptr);
    EXPECT_EQ(FindRoomKind("Kitchen"), &RoomKindOf(5));
}

std::set<std::string> Drawn(int level, int textureLevel) {
    std::set<std::string> names;
    for (const Texture* t : TexturesOfRoom(level))
        if (IsDrawnAtLevel(*t, textureLevel)) names.insert(t->Name());
    return names;
}

// Above its highest level a texture's faces show their material colour.
TEST(RoomTablesTest, TheTexturesEachRoomKeepsAtLevelsOneAndTwo) {
    using Names = std::set<std::string>;
    const Names rocksAndTubes{"WL_ROCK1", "WL_ROCK2", "WL_ROCK3", "WL_ROCK4", "WL_TUBE1",
                              "WL_TUBE2", "WL_TUBE3", "WL_TUBE4", "ND_DOOR"};
    const struct {
        int room;
        int textureLevel;
        Names drawn;
    } cases[] = {
        {0, 1, {"GR_TILE1", "GR_GARAG", "GR_TWOOD", "GR_BODY", "GR_HLGHT", "GR_SIGN"}},
        {0, 2, {}},
        {1, 1, rocksAndTubes},
        {1, 2, rocksAndTubes},
        {2, 1, {"WR_DOOR", "WR_FLOOR", "WR_CPBD", "WR_TOP1", "WR_BPRNT"}},
        {2, 2, {"WR_BPRNT"}},
        {3, 1, {"LR_CARPT", "LR_DOOR", "LR_WINDW", "LR_VGRD1", "LR_STATC"}},
        {3, 2, {}},
        {4, 1, {"BO_DOOR", "BO_FLOOR", "BO_BOOK3", "BO_STND1"}},
        {4, 2, {}},
        {5, 1, {"KT_DOOR", "KT_TILE", "KT_WINDW", "KT_OVEN2"}},
        {5, 2, {}},
        {6, 1, {"HL_LGHT", "HL_FLOOR"}},
        {6, 2, {}},
        {7, 1, {"AT_LIGHT", "AT_FLOOR", "AT_CRDB1", "AT_WOOD1"}},
        {7, 2, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Drawn(c.room, c.textureLevel), c.drawn)
            << RoomTableOf(c.room).className << " at texture level " << c.textureLevel;
    // At level 0 every texture of every set is drawn.
    for (int level = 0; level < ROOM_COUNT; ++level)
        EXPECT_EQ(Drawn(level, 0).size(), TexturesOfRoom(level).size());
}

// One object per texture name in the whole game; the rooms' sets hold the shared objects
// themselves, which were declared before any room's asset.
TEST(RoomTablesTest, SharedTexturesAreDeclaredOnceAndFirst) {
    DeclareRoomAssets();
    std::map<std::string, int> textures;
    const GameData* firstShared = nullptr;
    const GameData* firstRoomAsset = nullptr;
    int index = 0, sharedAt = -1, roomAt = -1;
    for (GameData* x = GameData::First(); x; x = x->Next(), ++index) {
        if (std::strcmp(x->ClassName(), "Texture") == 0) ++textures[x->Name()];
        if (!firstShared && x == FindSharedTexture("BO_OMETL")) firstShared = x, sharedAt = index;
        if (!firstRoomAsset && x->Group() == 10) firstRoomAsset = x, roomAt = index;
    }
    for (const auto& [name, count] : textures)
        EXPECT_EQ(count, 1) << name;
    ASSERT_TRUE(firstShared && firstRoomAsset);
    EXPECT_LT(sharedAt, roomAt);

    const struct {
        int room;
        const char* texture;
    } uses[] = {{1, "ND_DOOR"},  {3, "LR_VGRD2"}, {4, "BO_OMETL"}, {5, "KT_CHRME"},
                {5, "KT_CNTR3"}, {5, "KT_CNTR4"}, {5, "KT_METAL"}, {6, "ST_METAL"}};
    for (const auto& use : uses) {
        const std::vector<Texture*> room = TexturesOfRoom(use.room);
        EXPECT_NE(std::find(room.begin(), room.end(), &SharedTexture(use.texture)), room.end())
            << use.texture;
    }
    EXPECT_EQ(SharedTexture("ND_DOOR").Group(), 7);
    EXPECT_EQ(SharedTexture("ND_DOOR").Detail(), 2);
    EXPECT_EQ(SharedFlameImage().ImageCount(), 5);
}

// The sets as the models name them: rows that share a set share the object, rows with equal
// textures keep objects of their own, and four living-room models have none.
TEST(RoomTablesTest, FurnitureSetsAreSharedOnlyWhereTheTablesSaySo) {
    const int furnitureSets[ROOM_COUNT] = {15, 0, 7, 13, 17, 5, 1, 6};
    for (int level = 0; level < ROOM_COUNT; ++level) {
        RoomAssets& assets = AssetsOfRoom(level);
        std::set<const TextureSet*> sets;
        for (int row = 0; row < static_cast<int>(assets.Table().furniture.size()); ++row)
            if (const TextureSet* set = assets.FurnitureModel(row).GetTextureSet())
                sets.insert(set);
        EXPECT_EQ(static_cast<int>(sets.size()), furnitureSets[level]) << level;
        EXPECT_EQ(assets.Model().GetTextureSet(), &assets.Set(0));
    }
    const auto set = [](const char* name) {
        const FurnitureKind* kind = FindFurnitureKind(name);
        return AssetsOfRoom(kind->room->level).FurnitureModel(kind->row).GetTextureSet();
    };
    EXPECT_EQ(set("WorkshopStool"), set("WorkshopToolbox"));
    EXPECT_EQ(set("BobStack1"), set("BobStack2"));
    EXPECT_EQ(set("KitchenCounter1"), set("KitchenCupboard3"));
    EXPECT_NE(set("LivingRoomBoxTable"), set("LivingroomFireplace"));
    EXPECT_NE(set("BobRocket"), set("BobSaucer"));
    for (const char* none :
         {"LivingRoomDog", "LivingRoomLamp1", "LivingRoomLamp2", "LivingRoomLamp3"})
        EXPECT_EQ(set(none), nullptr) << none;
    // Order is data: the can's and the heater's sets hold the same two textures the other way.
    EXPECT_STREQ(set("GarageCan1")->GetTexture(0)->Name(), "GR_GOLD");
    EXPECT_STREQ(set("GarageHeater")->GetTexture(0)->Name(), "GR_METAL");
    EXPECT_EQ(set("GarageCar")->Count(), 10);
}

// The names that break the rules, where the files are looked for.
TEST(RoomTablesTest, NamesThatBreakTheRulesNameTheirFiles) {
    const auto model = [](const char* name) {
        const FurnitureKind* kind = FindFurnitureKind(name);
        return AssetsOfRoom(kind->room->level).FurnitureModel(kind->row).SourcePath();
    };
    const auto proxy = [](const char* name) {
        const FurnitureKind* kind = FindFurnitureKind(name);
        return AssetsOfRoom(kind->room->level).FurnitureProxy(kind->row).SourcePath();
    };
    const auto image = [](int level, const char* texture) {
        return AssetsOfRoom(level).FindTexture(texture)->GetImage()->SourcePath();
    };
    const struct {
        std::string path, want;
    } cases[] = {
        {model("HallwayBarrel"), "..\\Assets\\Furniture\\Hallway\\BARREL.3ds"},
        {proxy("HallwayBarrel"), "..\\Assets\\Furniture\\Hallway\\BARR_PRXY.3ds"},
        {model("LivingRoomVase"), "..\\Assets\\Furniture\\LivingRoom\\LR_VASE.3ds"},
        {proxy("LivingRoomVase"), "..\\Assets\\Furniture\\LivingRoom\\LR_VASE.3ds"},
        {image(0, "GR_SPOT1"), "..\\Assets\\Rooms\\Garage\\GR_spot1.mbm"},
        {image(1, "WL_STRPE"), "..\\Assets\\Rooms\\nidwalls\\WL_STRPE.mbm"},
        {image(3, "LR_CARPT"), "..\\Assets\\Rooms\\Livingroom\\LR_CARPT.mbm"},
        {image(5, "KT_METAL"), "..\\Assets\\Shared\\KT_METAL.mbm"},
        {AssetsOfRoom(7).Proxy().SourcePath(), "..\\Assets\\Rooms\\Attic\\At_proxy.3ds"},
        {AssetsOfRoom(2).Model().SourcePath(), "..\\Assets\\Rooms\\Workshop\\WR_Room.3ds"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.path, c.want);
    // The data directory is flat: no two assets may share a data file, whatever its case.
    std::map<std::string, std::string> owners;
    for (GameData* x = GameData::First(); x; x = x->Next()) {
        if (!x->IsFileBased()) continue;
        std::string key = x->DataPath();
        std::transform(key.begin(), key.end(), key.begin(), ::tolower);
        std::ostringstream name;
        name << *x;
        const auto [at, added] = owners.emplace(key, name.str());
        EXPECT_TRUE(added) << name.str() << " and " << at->second << " write " << key;
    }
}

} // namespace

namespace {

// The room's own assets in the order they join the list of every asset (the shared assets of the
// room's group aside), each as its class's
// initials and its name: "RI GR_spot1" (a RenderImage), "T GR_SPOT1", "TS" (a set), "SM GR_room",
// "RP GR_proxy", "FP GX_BENCH".
std::vector<std::string> DeclarationsOf(int group) {
    std::vector<std::string> found;
    for (GameData* x = GameData::First(); x; x = x->Next()) {
        if (x->Group() != group) continue;
        std::string initials;
        for (const char* c = x->ClassName(); *c; ++c)
            if (*c >= 'A' && *c <= 'Z') initials += *c;
        if (initials == "TS") {
            found.push_back(initials);
            continue;
        }
        if (!FindSharedTexture(x->Name())) found.push_back(initials + ' ' + x->Name());
    }
    return found;
}

std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words;
    std::istringstream in(text);
    for (std::string kind, name; in >> kind;) {
        if (kind == "TS") {
            words.push_back(kind);
            continue;
        }
        in >> name;
        words.push_back(kind + ' ' + name);
    }
    return words;
}

} // namespace

// What a room's source file declares, in its order: the textures several furniture classes share
// and their shared sets, then the room's own, then furniture class by furniture class.
TEST(RoomTablesTest, RoomsDeclareTheirAssetsClassByClass) {
    DeclareRoomAssets();
    const std::vector<std::string> garage = DeclarationsOf(10);
    const std::vector<std::string> garageStart = Words(
        "RI GR_DIRT RI GR_DIRT2 RI GR_METAL RI GR_PWOOD RI GR_TWOOD RI GR_GOLD "
        "T GR_DIRT T GR_DIRT2 T GR_METAL T GR_PWOOD T GR_TWOOD T GR_GOLD "
        "RI GR_spot1 RI GR_spot2 RI GR_tile1 RI GR_garag T GR_SPOT1 T GR_SPOT2 T GR_TILE1 "
        "T GR_GARAG TS SM GR_room RP GR_proxy TS SM GR_BENCH FP GX_BENCH TS SM GR_BOX FP GX_BOX");
    ASSERT_GE(garage.size(), garageStart.size());
    EXPECT_EQ(std::vector<std::string>(garage.begin(),
                                       garage.begin() + static_cast<long>(garageStart.size())),
              garageStart);
    // The car: its nine images, then its nine textures, its set, model and proxy.
    const auto car = std::find(garage.begin(), garage.end(), "FP GX_CAN2") + 1;
    ASSERT_LT(car + 21, garage.end());
    EXPECT_EQ(std::vector<std::string>(car, car + 21),
              Words("RI GR_BODY RI GR_GRILL RI GR_HLGHT RI GR_HOOD RI GR_ROOF RI GR_TRUNK "
                    "RI GR_WINDW RI GR_YTRIM RI GR_SIGN T GR_BODY T GR_GRILL T GR_HLGHT T GR_HOOD "
                    "T GR_ROOF T GR_TRUNK T GR_WINDW T GR_YTRIM T GR_SIGN TS SM GR_CAR FP GX_CAR"));

    // The kitchen: the two shared sets (counters and cupboards; refrigerator, jar and the rest)
    // before the room's own.
    const std::vector<std::string> kitchen = DeclarationsOf(15);
    const std::vector<std::string> kitchenStart =
        Words("RI KT_CNTR1 RI KT_CNTR2 T KT_CNTR1 T KT_CNTR2 TS TS RI KT_CEIL RI KT_DOOR RI KT_PINK1 "
              "RI KT_PINK2 RI KT_PINK3 RI KT_TILE RI KT_WINDW T KT_CEIL T KT_DOOR T KT_PINK1 "
              "T KT_PINK2 T KT_PINK3 T KT_TILE T KT_WINDW TS SM KT_ROOM RP KT_PROXY "
              "SM KT_CNTR1 FP KX_CNTR1 SM KT_CNTR2 FP KX_CNTR2");
    ASSERT_GE(kitchen.size(), kitchenStart.size());
    EXPECT_EQ(std::vector<std::string>(kitchen.begin(),
                                       kitchen.begin() + static_cast<long>(kitchenStart.size())),
              kitchenStart);
    // Davur's room: the shared sets of rows 1 and 18 (bat and slingshot, the two stacks).
    const std::vector<std::string> bob = DeclarationsOf(14);
    const std::vector<std::string> bobStart = Words(
        "RI BO_OWOOD RI BO_BOOK3 RI BO_GMETL T BO_OWOOD T BO_BOOK3 T BO_GMETL TS TS RI BO_GGRAD");
    ASSERT_GE(bob.size(), bobStart.size());
    EXPECT_EQ(std::vector<std::string>(bob.begin(), bob.begin() + static_cast<long>(bobStart.size())),
              bobStart);
}
