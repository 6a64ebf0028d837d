/*
 * Holds the constant description of each room: folders, model and proxy names, textures, texture
 * sets and furniture, joined into one array indexed by level. The lists of a room are linked by
 * name and number: a set names its textures, and a furniture row gives the index of its set, while
 * set 0 is the room's own. A name missing from the room's texture list is looked up among the
 * shared textures when the assets are built. The functions at the end measure a set and find a
 * table by level or class name.
 */
#include "rooms/RoomTables.h"

#include <array>
#include <cstring>

namespace {

// Garage, level 0.
constexpr const char* GR_ROOM = "Rooms\\Garage";
constexpr const char* GR_FURN = "Furniture\\Garage";
// A row gives the texture's name, its image's name (null when they are the same), the image's
// folder, its width and height, and highestLevel. GR_SPOT1 thus uses an image called GR_spot1. The
// leading six rows match the 6 that ends the garage's entry in ROOMS: RoomAssets makes them before
// anything else, so a row added among them must raise that count.
constexpr RoomTexture GARAGE_TEXTURES[] = {
    // Used by several pieces.
    {"GR_DIRT", nullptr, GR_FURN, 16, 0},
    {"GR_DIRT2", nullptr, GR_FURN, 16, 0},
    {"GR_METAL", nullptr, GR_FURN, 64, 0},
    {"GR_PWOOD", nullptr, GR_FURN, 64, 0},
    {"GR_TWOOD", nullptr, GR_FURN, 64, 1},
    {"GR_GOLD", nullptr, GR_FURN, 64, 0},
    // The room's, whose images are named partly in lower case.
    {"GR_SPOT1", "GR_spot1", GR_ROOM, 128, 0},
    {"GR_SPOT2", "GR_spot2", GR_ROOM, 128, 0},
    {"GR_TILE1", "GR_tile1", GR_ROOM, 128, 1},
    {"GR_GARAG", "GR_garag", GR_ROOM, 64, 1},
    // The car's own.
    {"GR_BODY", nullptr, GR_FURN, 128, 1},
    {"GR_GRILL", nullptr, GR_FURN, 16, 0},
    {"GR_HLGHT", nullptr, GR_FURN, 64, 1},
    {"GR_HOOD", nullptr, GR_FURN, 64, 0},
    {"GR_ROOF", nullptr, GR_FURN, 64, 0},
    {"GR_TRUNK", nullptr, GR_FURN, 64, 0},
    {"GR_WINDW", nullptr, GR_FURN, 64, 0},
    {"GR_YTRIM", nullptr, GR_FURN, 8, 0},
    {"GR_SIGN", nullptr, GR_FURN, 64, 1},
};
// GARAGE_FURNITURE refers to these by position, so inserting or removing a set means renumbering
// the pieces that use later ones. Sets 4 and 10 hold the same names but remain two objects with
// one user each. Merged, the set would have two users, and RoomAssets would build it before the
// room's own.
constexpr RoomTextureSet GARAGE_SETS[] = {
    {{"GR_SPOT1", "GR_SPOT2", "GR_TILE1", "GR_GARAG"}},
    {{"GR_TWOOD"}},
    {{"GR_DIRT", "GR_DIRT2"}},
    {{"GR_METAL", "GR_PWOOD"}},
    {{"GR_METAL", "GR_PWOOD", "GR_TWOOD"}},
    {{"GR_DIRT2", "GR_GOLD"}},
    {{"GR_GOLD", "GR_METAL"}},
    {{"GR_GOLD"}},
    {{"GR_BODY", "GR_METAL", "GR_GRILL", "GR_HLGHT", "GR_HOOD", "GR_ROOF", "GR_TRUNK", "GR_WINDW",
      "GR_YTRIM", "GR_SIGN"}},
    {{"GR_PWOOD"}},
    {{"GR_METAL", "GR_PWOOD", "GR_TWOOD"}},
    {{"GR_METAL", "GR_GOLD"}},
    {{"GR_GOLD"}},
    {{"GR_PWOOD"}},
    {{"GR_METAL", "GR_TWOOD"}},
    {{"GR_METAL"}},
};
// A row's position is its identity: FurnitureKindOf, FurnitureModel and FurnitureProxy take it as
// an index, and the classes are registered in this order. Here each piece has a set to itself, 1
// to 15 in row order.
constexpr FurnitureRow GARAGE_FURNITURE[] = {
    {"GarageBench", "GX_BENCH", "GR_BENCH", 1},     {"GarageBox", "GX_BOX", "GR_BOX", 2},
    {"GarageCabinet1", "GX_CBNT1", "GR_CBNT1", 3},  {"GarageCabinet2", "GX_CBNT2", "GR_CBNT2", 4},
    {"GarageCactus", "GX_CACTS", "GR_CACTS", 5},    {"GarageCan1", "GX_CAN1", "GR_CAN1", 6},
    {"GarageCan2", "GX_CAN2", "GR_CAN2", 7},        {"GarageCar", "GX_CAR", "GR_CAR", 8},
    {"GarageContainer", "GX_CNTNR", "GR_CNTNR", 9}, {"GarageDesk", "GX_DESK", "GR_DESK", 10},
    {"GarageHeater", "GX_HEATR", "GR_HEATR", 11},   {"GarageLamp", "GX_LAMP", "GR_LAMP", 12},
    {"GarageSteps", "GX_STEPS", "GR_STEPS", 13},    {"GarageTable", "GX_TABLE", "GR_TABLE", 14},
    {"GarageTire", "GX_TIRE", "GR_TIRE", 15},
};

// NidWalls, level 1: the pipes; its images lie in a folder spelled in lower case.
constexpr const char* WL_IMAGES = "Rooms\\nidwalls";
// All nine are made in one batch for set 0, as this room has no furniture. The folder differs only
// in case from the one ROOMS gives for the model and proxy.
constexpr RoomTexture NIDWALLS_TEXTURES[] = {
    {"WL_ROCK1", nullptr, WL_IMAGES, 128, 2}, {"WL_ROCK2", nullptr, WL_IMAGES, 128, 2},
    {"WL_ROCK3", nullptr, WL_IMAGES, 128, 2}, {"WL_ROCK4", nullptr, WL_IMAGES, 128, 2},
    {"WL_STRPE", nullptr, WL_IMAGES, 4, 0},   {"WL_TUBE1", nullptr, WL_IMAGES, 64, 2},
    {"WL_TUBE2", nullptr, WL_IMAGES, 64, 2},  {"WL_TUBE3", nullptr, WL_IMAGES, 64, 2},
    {"WL_TUBE4", nullptr, WL_IMAGES, 64, 2},
};
// Ten names from nine rows: ND_DOOR is not in the list above, so FindTexture gets it from the
// shared textures.
constexpr RoomTextureSet NIDWALLS_SETS[] = {
    {{"WL_ROCK1", "WL_ROCK2", "WL_ROCK3", "WL_ROCK4", "WL_STRPE", "WL_TUBE1", "WL_TUBE2",
      "WL_TUBE3", "WL_TUBE4", "ND_DOOR"}},
};

// Workshop, level 2.
constexpr const char* WR_ROOM = "Rooms\\Workshop";
constexpr const char* WR_FURN = "Furniture\\Workshop";
// The leading two are the count of 2 in ROOMS and the next five are the room's. The rest follow in
// the order the furniture first needs them, from WR_CNTR1 for the counter to WR_BPRNT for the
// table top.
constexpr RoomTexture WORKSHOP_TEXTURES[] = {
    {"WR_CNTR2", nullptr, WR_FURN, 64, 0},  {"WR_METAL", nullptr, WR_FURN, 16, 0},
    {"WR_DOOR", nullptr, WR_ROOM, 64, 1},   {"WR_FLOOR", nullptr, WR_ROOM, 16, 1},
    {"WR_SKY", nullptr, WR_ROOM, 64, 0},    {"WR_WALL1", nullptr, WR_ROOM, 128, 0},
    {"WR_WALL2", nullptr, WR_ROOM, 128, 0}, {"WR_CNTR1", nullptr, WR_FURN, 64, 0},
    {"WR_CPBD", nullptr, WR_FURN, 128, 1},  {"WR_DRILL", nullptr, WR_FURN, 16, 0},
    {"WR_SHLF", nullptr, WR_FURN, 64, 0},   {"WR_TOP1", nullptr, WR_FURN, 64, 1},
    {"WR_BPRNT", nullptr, WR_FURN, 128, 2},
};
constexpr RoomTextureSet WORKSHOP_SETS[] = {
    {{"WR_DOOR", "WR_FLOOR", "WR_SKY", "WR_WALL1", "WR_WALL2"}},
    {{"WR_CNTR1", "WR_CNTR2"}},
    {{"WR_CPBD"}},
    {{"WR_DRILL", "WR_METAL"}},
    {{"WR_CNTR2", "WR_METAL"}},
    {{"WR_SHLF"}},
    {{"WR_METAL"}},
    {{"WR_TOP1", "WR_BPRNT"}},
};
// Stool and toolbox both use set 6, so it is built before the room's set. WR_METAL already exists
// by then, being one of the leading two, so only the set itself is new.
constexpr FurnitureRow WORKSHOP_FURNITURE[] = {
    {"WorkshopCounter", "WX_CNTR", "WR_CNTR", 1},   {"WorkshopCupboard", "WX_CPBD", "WR_CPBD", 2},
    {"WorkshopDrill", "WX_DRILL", "WR_DRILL", 3},   {"WorkshopHammer", "WX_HAMER", "WR_HAMER", 4},
    {"WorkshopShelf", "WX_SHLF", "WR_SHLF", 5},     {"WorkshopStool", "WX_STOOL", "WR_STOOL", 6},
    {"WorkshopToolbox", "WX_TLBOX", "WR_TLBOX", 6}, {"WorkshopTableTop1", "WX_TOP1", "WR_TOP1", 7},
};

// Living room, level 3; the carpet's image lies in "Rooms\Livingroom", spelled so.
constexpr const char* LR_ROOM = "Rooms\\LivingRoom";
constexpr const char* LR_FURN = "Furniture\\LivingRoom";
// The list order is not the order of making. Furniture textures are made as the pieces need them:
// the box table brings LR_VGRD1, then the cabinet LR_OGRAD, LR_OWOOD, LR_VOWD1 and LR_VOWD2, then
// the coffee table LR_TWOD1.
constexpr RoomTexture LIVING_ROOM_TEXTURES[] = {
    {"LR_CARPT", nullptr, "Rooms\\Livingroom", 128, 1},
    {"LR_DOOR", nullptr, LR_ROOM, 64, 1},
    {"LR_SPOT1", nullptr, LR_ROOM, 128, 0},
    {"LR_SPOT2", nullptr, LR_ROOM, 128, 0},
    {"LR_WINDW", nullptr, LR_ROOM, 128, 1},
    {"LR_CUSH1", nullptr, LR_FURN, 64, 0},
    {"LR_CUSH2", nullptr, LR_FURN, 64, 0},
    {"LR_CUSH3", nullptr, LR_FURN, 64, 0},
    {"LR_CUSH4", nullptr, LR_FURN, 64, 0},
    {"LR_OGRAD", nullptr, LR_FURN, 64, 0},
    {"LR_OWOOD", nullptr, LR_FURN, 64, 0},
    {"LR_TWOD1", nullptr, LR_FURN, 64, 0},
    {"LR_VGRD1", nullptr, LR_FURN, 16, 1},
    {"LR_VOWD1", nullptr, LR_FURN, 64, 0},
    {"LR_VOWD2", nullptr, LR_FURN, 64, 0},
    {"LR_STATC", nullptr, LR_FURN, 16, 1},
};
// LR_VGRD2 is not in the list above and comes from the shared textures. Sets 3 and 11 name the
// same two textures in opposite order; each order reaches the TextureSet as written, so the two
// are not interchangeable.
constexpr RoomTextureSet LIVING_ROOM_SETS[] = {
    {{"LR_CARPT", "LR_DOOR", "LR_SPOT1", "LR_SPOT2", "LR_WINDW"}},
    {{"LR_VGRD1", "LR_VGRD2"}},                                     // 1 box table
    {{"LR_OGRAD", "LR_OWOOD", "LR_VOWD1", "LR_VOWD2"}},             // 2 cabinet
    {{"LR_TWOD1", "LR_OGRAD"}},                                     // 3 coffee table
    {{"LR_CUSH1", "LR_CUSH2", "LR_CUSH3", "LR_CUSH4", "LR_OGRAD"}}, // 4 couch
    {{"LR_VGRD1", "LR_VGRD2"}},                                     // 5 fireplace
    {{"LR_CUSH1", "LR_CUSH2", "LR_CUSH3", "LR_CUSH4", "LR_OGRAD"}}, // 6 love seat
    {{"LR_CUSH1", "LR_CUSH2"}},                                     // 7 pillow
    {{"LR_SPOT1"}},                                                 // 8 plants
    {{"LR_CARPT"}},                                                 // 9 platform, stairs
    {{"LR_OGRAD"}},                                                 // 10 small lamp
    {{"LR_OGRAD", "LR_TWOD1"}},                                     // 11 small table
    {{"LR_SPOT1", "LR_SPOT2", "LR_VGRD1", "LR_VGRD2", "LR_VOWD1", "LR_VOWD2", "LR_STATC"}}, // 12
    {{"LR_VGRD1", "LR_VGRD2"}}, // 13 vase
};
// Twenty rows use thirteen sets: four rows have none, the two plants share set 8, and the platform
// and both stairs share set 9 (20 - 4 - 1 - 2 = 13).
constexpr FurnitureRow LIVING_ROOM_FURNITURE[] = {
    {"LivingRoomBoxTable", "LX_BXTBL", "LR_BXTBL", 1},
    {"LivingRoomCabinet", "LX_CABNT", "LR_CABNT", 2},
    {"LivingRoomCoffeeTable", "LX_CFTBL", "LR_CFTBL", 3},
    {"LivingRoomCouch", "LX_COUCH", "LR_COUCH", 4},
    {"LivingRoomDog", "LX_DOG", "LR_DOG", NO_TEXTURE_SET},
    {"LivingroomFireplace", "LX_FRPLC", "LR_FRPLC", 5},
    {"LivingRoomLamp1", "LX_LAMP1", "LR_LAMP1", NO_TEXTURE_SET},
    {"LivingRoomLamp2", "LX_LAMP2", "LR_LAMP2", NO_TEXTURE_SET},
    {"LivingRoomLamp3", "LX_LAMP3", "LR_LAMP3", NO_TEXTURE_SET},
    {"LivingRoomLoveSeat", "LX_LVSET", "LR_LVSET", 6},
    {"LivingRoomPillow", "LX_PILOW", "LR_PILOW", 7},
    {"LivingRoomPlant1", "LX_PLNT1", "LR_PLNT1", 8},
    {"LivingRoomPlant2", "LX_PLNT2", "LR_PLNT2", 8},
    {"LivingRoomPlatform", "LX_PLTFM", "LR_PLTFM", 9},
    {"LivingRoomSmallLamp", "LX_SLAMP", "LR_SLAMP", 10},
    {"LivingRoomSmallTable1", "LX_STBLE", "LR_STBLE", 11},
    {"LivingRoomStairs1", "LX_STAR1", "LR_STAR1", 9},
    {"LivingRoomStairs2", "LX_STAR2", "LR_STAR2", 9},
    {"LivingRoomTV", "LX_TV", "LR_TV", 12},
    {"LivingRoomVase", "LR_VASE", "LR_VASE", 13},
};

// Davur's room, level 4.
constexpr const char* BO_ROOM = "Rooms\\BobRoom";
constexpr const char* BO_FURN = "Furniture\\BobRoom";
// The count of 3 in ROOMS covers the leading rows, and BO_GMETL depends on it. BO_OWOOD and
// BO_BOOK3 also belong to sets with two users and would be made early anyway, but BO_GMETL would
// otherwise wait for BobCan2, after the room's model and proxy.
constexpr RoomTexture BOB_ROOM_TEXTURES[] = {
    // Used by several pieces.
    {"BO_OWOOD", nullptr, BO_FURN, 64, 0},
    {"BO_BOOK3", nullptr, BO_FURN, 64, 1},
    {"BO_GMETL", nullptr, BO_FURN, 64, 0},
    // The room's.
    {"BO_GGRAD", nullptr, BO_ROOM, 128, 0},
    {"BO_DOOR", nullptr, BO_ROOM, 64, 1},
    {"BO_FLOOR", nullptr, BO_ROOM, 128, 1},
    {"BO_WINDW", nullptr, BO_ROOM, 16, 0},
    {"BO_BGRAD", nullptr, BO_ROOM, 128, 0},
    // One piece's each.
    {"BO_CLOTH", nullptr, BO_FURN, 64, 0},
    {"BO_BOOK1", nullptr, BO_FURN, 64, 0},
    {"BO_BOOK2", nullptr, BO_FURN, 16, 0},
    {"BO_BRIEF", nullptr, BO_FURN, 64, 0},
    {"BO_GCHCK", nullptr, BO_FURN, 4, 0},
    {"BO_OCHCK", nullptr, BO_FURN, 4, 0},
    {"BO_CUSHN", nullptr, BO_FURN, 8, 0},
    {"BO_FLRSN", nullptr, BO_FURN, 16, 0},
    {"BO_STND1", nullptr, BO_FURN, 64, 1},
    {"BO_STND2", nullptr, BO_FURN, 64, 0},
    {"BO_SHIRT", nullptr, BO_FURN, 64, 0},
    {"BO_SOCK", nullptr, BO_FURN, 64, 0},
};
// BO_OMETL has no row above and is a shared texture, so set 5, which names nothing else, adds no
// texture to this room.
constexpr RoomTextureSet BOB_ROOM_SETS[] = {
    {{"BO_GGRAD", "BO_DOOR", "BO_FLOOR", "BO_WINDW", "BO_BGRAD"}},
    {{"BO_OWOOD"}},                         // 1 bat, slingshot
    {{"BO_CLOTH", "BO_OWOOD"}},             // 2 bed
    {{"BO_BOOK1", "BO_BOOK2", "BO_BOOK3"}}, // 3 book
    {{"BO_BRIEF"}},                         // 4 briefs
    {{"BO_OMETL"}},                         // 5 can 1
    {{"BO_GMETL"}},                         // 6 can 2
    {{"BO_GCHCK", "BO_OMETL", "BO_OCHCK"}}, // 7 couch
    {{"BO_CUSHN"}},                         // 8 cushion
    {{"BO_OMETL", "BO_GMETL", "BO_OWOOD"}}, // 9 dresser
    {{"BO_FLRSN", "BO_OMETL"}},             // 10 light
    {{"BO_STND1", "BO_STND2"}},             // 11 nightstand
    {{"BO_OMETL", "BO_GMETL"}},             // 12 rocket
    {{"BO_OMETL", "BO_GMETL"}},             // 13 saucer
    {{"BO_OWOOD", "BO_GMETL"}},             // 14 shelf
    {{"BO_SHIRT"}},                         // 15 shirt
    {{"BO_SOCK"}},                          // 16 sock
    {{"BO_BOOK3"}},                         // 17 stacks
};
constexpr FurnitureRow BOB_ROOM_FURNITURE[] = {
    {"BobBat", "BX_BAT", "BO_BAT", 1},
    {"BobBed", "BX_BED", "BO_BED", 2},
    {"BobBook", "BX_BOOK", "BO_BOOK", 3},
    {"BobBriefs", "BX_BRIEF", "BO_BRIEF", 4},
    {"BobCan1", "BX_CAN1", "BO_CAN1", 5},
    {"BobCan2", "BX_CAN2", "BO_CAN2", 6},
    {"BobCouch", "BX_COUCH", "BO_COUCH", 7},
    {"BobCushion", "BX_CUSHN", "BO_CUSHN", 8},
    {"BobDresser1", "BX_DRESS", "BO_DRESS", 9},
    {"BobLight", "BX_LIGHT", "BO_LIGHT", 10},
    {"BobNightstand", "BX_STAND", "BO_STAND", 11},
    {"BobRocket", "BX_ROCKT", "BO_ROCKT", 12},
    {"BobSaucer", "BX_SAUCE", "BO_SAUCE", 13},
    {"BobShelf", "BX_SHELF", "BO_SHELF", 14},
    {"BobShirt", "BX_SHIRT", "BO_SHIRT", 15},
    {"BobSlingshot", "BX_SLING", "BO_SLING", 1},
    {"BobSock", "BX_SOCK", "BO_SOCK", 16},
    {"BobStack1", "BX_STAK1", "BO_STAK1", 17},
    {"BobStack2", "BX_STAK2", "BO_STAK2", 17},
};

// Kitchen, level 5: the mother's cupboard and the mouse traps, read among its furniture by the
// level's builder, are goal props of their own.
constexpr const char* KT_ROOM = "Rooms\\Kitchen";
constexpr const char* KT_FURN = "Furniture\\Kitchen";
// KT_CNTR1 and KT_CNTR2 are the leading two counted in ROOMS. KT_CNTR3, KT_CNTR4, KT_CHRME and
// KT_METAL have no rows because they are found among the shared textures.
constexpr RoomTexture KITCHEN_TEXTURES[] = {
    {"KT_CNTR1", nullptr, KT_FURN, 64, 0},  {"KT_CNTR2", nullptr, KT_FURN, 64, 0},
    {"KT_CEIL", nullptr, KT_ROOM, 64, 0},   {"KT_DOOR", nullptr, KT_ROOM, 64, 1},
    {"KT_PINK1", nullptr, KT_ROOM, 128, 0}, {"KT_PINK2", nullptr, KT_ROOM, 128, 0},
    {"KT_PINK3", nullptr, KT_ROOM, 128, 0}, {"KT_TILE", nullptr, KT_ROOM, 128, 1},
    {"KT_WINDW", nullptr, KT_ROOM, 64, 1},  {"KT_OVEN1", nullptr, KT_FURN, 64, 0},
    {"KT_OVEN2", nullptr, KT_FURN, 16, 1},  {"KT_CLTH1", nullptr, KT_FURN, 16, 0},
    {"KT_CLTH2", nullptr, KT_FURN, 16, 0},  {"KT_CLTH3", nullptr, KT_FURN, 16, 0},
    {"KT_TRASH", nullptr, KT_FURN, 16, 0},
};
constexpr RoomTextureSet KITCHEN_SETS[] = {
    {{"KT_CEIL", "KT_DOOR", "KT_PINK1", "KT_PINK2", "KT_PINK3", "KT_TILE", "KT_WINDW"}},
    {{"KT_CHRME", "KT_CNTR1", "KT_CNTR2", "KT_CNTR3", "KT_CNTR4"}}, // 1 counters, cupboards
    {{"KT_CHRME", "KT_METAL"}},                                     // 2 fridge, jar, lamp, ...
    {{"KT_OVEN1", "KT_OVEN2", "KT_METAL"}},                         // 3 oven
    {{"KT_CLTH1", "KT_CLTH2", "KT_CLTH3", "KT_METAL"}},             // 4 table
    {{"KT_TRASH", "KT_METAL"}},                                     // 5 trash can
};
// Sets 1 and 2 have five users each, so both are built before the room's own set. There is no
// KitchenCupboard2 here, and FindFurnitureKind returns null for that name.
constexpr FurnitureRow KITCHEN_FURNITURE[] = {
    {"KitchenCounter1", "KX_CNTR1", "KT_CNTR1", 1},
    {"KitchenCounter2", "KX_CNTR2", "KT_CNTR2", 1},
    {"KitchenCounter3", "KX_CNTR3", "KT_CNTR3", 1},
    {"KitchenCupboard1", "KX_CPBD1", "KT_CPBD1", 1},
    {"KitchenCupboard3", "KX_CPBD3", "KT_CPBD3", 1},
    {"KitchenRefrigerator", "KX_FRIDG", "KT_FRIDG", 2},
    {"KitchenJar", "KX_JAR", "KT_JAR", 2},
    {"KitchenLamp", "KX_LAMP", "KT_LAMP", 2},
    {"KitchenOven", "KX_OVEN", "KT_OVEN", 3},
    {"KitchenPot", "KX_POT", "KT_POT", 2},
    {"KitchenTable", "KX_TABLE", "KT_TABLE", 4},
    {"KitchenToaster", "KX_TOAST", "KT_TOAST", 2},
    {"KitchenTrashCan", "KX_TRASH", "KT_TRASH", 5},
};

// Hallway, level 6: the barrel is named outside the rule and wears a shared texture.
constexpr const char* HL_ROOM = "Rooms\\Hallway";
constexpr RoomTexture HALLWAY_TEXTURES[] = {
    {"HL_CEIL", nullptr, HL_ROOM, 128, 0},  {"HL_DOOR", nullptr, HL_ROOM, 128, 0},
    {"HL_LGHT", nullptr, HL_ROOM, 64, 1},   {"HL_SPOT1", nullptr, HL_ROOM, 128, 0},
    {"HL_SPOT2", nullptr, HL_ROOM, 128, 0}, {"HL_SPOT3", nullptr, HL_ROOM, 128, 0},
    {"HL_STAR2", nullptr, HL_ROOM, 64, 0},  {"HL_FLOOR", nullptr, HL_ROOM, 64, 1},
};
constexpr RoomTextureSet HALLWAY_SETS[] = {
    {{"HL_CEIL", "HL_DOOR", "HL_LGHT", "HL_SPOT1", "HL_SPOT2", "HL_SPOT3", "HL_STAR2", "HL_FLOOR"}},
    {{"ST_METAL"}},
};
// Set 1 has a single user, so it is built only after the room's model and proxy.
constexpr FurnitureRow HALLWAY_FURNITURE[] = {
    {"HallwayBarrel", "BARR_PRXY", "BARREL", 1},
};

// Attic, level 7.
constexpr const char* AT_ROOM = "Rooms\\Attic";
constexpr const char* AT_FURN = "Furniture\\Attic";
// AT_WOOD1 and AT_WOOD2 stand near the end but are made before the room's own three, because the
// footstool and the nightstand share the set that names them.
constexpr RoomTexture ATTIC_TEXTURES[] = {
    {"AT_LIGHT", nullptr, AT_ROOM, 64, 1}, {"AT_FLOOR", nullptr, AT_ROOM, 128, 1},
    {"AT_SPOT", nullptr, AT_ROOM, 128, 0}, {"AT_BED", nullptr, AT_FURN, 16, 0},
    {"AT_CRDTO", nullptr, AT_FURN, 64, 0}, {"AT_CRDSD", nullptr, AT_FURN, 64, 0},
    {"AT_CRDB1", nullptr, AT_FURN, 16, 1}, {"AT_CRDB2", nullptr, AT_FURN, 16, 0},
    {"AT_CRDB3", nullptr, AT_FURN, 16, 0}, {"AT_WOOD1", nullptr, AT_FURN, 64, 1},
    {"AT_WOOD2", nullptr, AT_FURN, 64, 0}, {"AT_GNSPT", nullptr, AT_FURN, 64, 0},
    {"AT_WEAVE", nullptr, AT_FURN, 16, 0},
};
// When set 5 is built, AT_CRDSD already exists from set 2, so only AT_GNSPT is new. With the two
// boxes swapped in the furniture list, one batch would make AT_CRDSD and then AT_GNSPT, following
// the texture list and not the set.
constexpr RoomTextureSet ATTIC_SETS[] = {
    {{"AT_LIGHT", "AT_FLOOR", "AT_SPOT"}},
    {{"AT_BED"}},
    {{"AT_CRDTO", "AT_CRDSD"}},
    {{"AT_CRDB1", "AT_CRDB2", "AT_CRDB3"}},
    {{"AT_WOOD1", "AT_WOOD2"}},
    {{"AT_GNSPT", "AT_CRDSD"}},
    {{"AT_WEAVE"}},
};
constexpr FurnitureRow ATTIC_FURNITURE[] = {
    {"AtticBed", "AX_BED", "AT_BED", 1},
    {"AtticBox2", "AX_BOX2", "AT_BOX2", 2},
    {"AtticCoveredBox", "AX_CVRBX", "AT_CVRBX", 3},
    {"AtticFootstool", "AX_FTSTN", "AT_FTSTN", 4},
    {"AtticVozirizaBox", "AX_GNBOX", "AT_GNBOX", 5},
    {"AtticNightstand", "AX_NGHTS", "AT_NGHTS", 4},
    {"AtticRecliner", "AX_RCLNR", "AT_RCLNR", 6},
};

// An entry's position must equal the level written in it: RoomTableOf goes by position, while a
// Room finds its assets through table.level, so a mismatch would give it another room's model. An
// entry left out would have a null className, which strcmp cannot take. Being constant, the array
// is ready before any start-up code runs, and the asset building at start-up relies on that.
constexpr std::array<RoomTable, ROOM_COUNT> ROOMS = {{
    {"Garage", "GR", 0, GR_ROOM, GR_FURN, "GR_room", "GR_proxy", true, GARAGE_TEXTURES, GARAGE_SETS,
     GARAGE_FURNITURE, 6},
    {"NidWalls",
     "WL",
     1,
     "Rooms\\NidWalls",
     nullptr,
     "WL_ROOM",
     "WL_PROXY",
     false,
     NIDWALLS_TEXTURES,
     NIDWALLS_SETS,
     {}},
    {"Workshop", "WR", 2, WR_ROOM, WR_FURN, "WR_Room", "WR_Proxy", true, WORKSHOP_TEXTURES,
     WORKSHOP_SETS, WORKSHOP_FURNITURE, 2},
    {"LivingRoom", "LR", 3, LR_ROOM, LR_FURN, "LR_ROOM", "LR_PROXY", true, LIVING_ROOM_TEXTURES,
     LIVING_ROOM_SETS, LIVING_ROOM_FURNITURE},
    {"BobRoom", "BO", 4, BO_ROOM, BO_FURN, "BO_ROOM", "Bo_proxy", true, BOB_ROOM_TEXTURES,
     BOB_ROOM_SETS, BOB_ROOM_FURNITURE, 3},
    {"Kitchen", "KT", 5, KT_ROOM, KT_FURN, "KT_ROOM", "KT_PROXY", true, KITCHEN_TEXTURES,
     KITCHEN_SETS, KITCHEN_FURNITURE, 2},
    {"Hallway", "HL", 6, HL_ROOM, "Furniture\\Hallway", "HL_ROOM", "HL_PROXY", false,
     HALLWAY_TEXTURES, HALLWAY_SETS, HALLWAY_FURNITURE},
    {"Attic", "AT", 7, AT_ROOM, AT_FURN, "At_room", "At_proxy", true, ATTIC_TEXTURES, ATTIC_SETS,
     ATTIC_FURNITURE},
}};

} // namespace

// Counts the names up to the first null, or to ten. Garage set 0 names four and the places after
// them are null, so the result is 4; the car's set names ten, and there the limit ends the loop.
// The argument must be the index of a set the room has.
int RoomTable::SetSize(int set) const {
    int n = 0;
    while (n < 10 && sets[static_cast<std::size_t>(set)].textures[n])
        ++n;
    return n;
}

// A level outside the array makes at() throw std::out_of_range; a negative one does so too, as the
// cast makes it huge.
const RoomTable& RoomTableOf(int level) {
    return ROOMS.at(static_cast<std::size_t>(level));
}

// Case counts: "LivingRoom" gives the table of level 3, "Livingroom" gives null. The name passed
// in must not be null.
const RoomTable* FindRoomTable(const char* className) {
    for (const RoomTable& room : ROOMS)
        if (std::strcmp(room.className, className) == 0) return &room;
    return nullptr;
}
