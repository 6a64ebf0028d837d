#pragma once
// The eight rooms and their furniture as data: one table per room, read by one set of code
// (RoomAssets, Room, Furniture). Names are the ones the data files and the class look-ups use,
// spelled as they are, mixed case included.
//
// A room's textures are those its source file declares, the ones several furniture classes share
// first; the textures of the shared assets (SharedAssets.h) are named in the sets but declared
// there. Set 0 is the
// room's own; a furniture row names its set by index, so rows that share a set share one object.
#include <span>

inline constexpr int ROOM_COUNT = 8;
inline constexpr int NO_TEXTURE_SET = -1;

struct RoomTexture {
    const char* name;
    const char* image; // the image's name where it differs from the texture's, else null
    const char* directory;
    int size; // square, 8 bits, one image
    int highestLevel;
};

struct RoomTextureSet {
    const char* textures[10];
};

struct FurnitureRow {
    const char* className;
    const char* proxy;
    const char* model;
    int set; // NO_TEXTURE_SET: drawn in its material colours
};

struct RoomTable {
    const char* className;
    const char* code;
    int level;
    const char* roomDirectory;
    const char* furnitureDirectory; // null without furniture
    const char* model;
    const char* proxy;
    // Sort mode none and z-buffer off on the model's frame; the others keep the defaults.
    bool unsortedWithoutZBuffer;
    std::span<const RoomTexture> textures;
    std::span<const RoomTextureSet> sets;
    std::span<const FurnitureRow> furniture;
    // How many of the textures, from the first, the room's source file declares before the
    // room's own: those several furniture classes share.
    int sharedTextures = 0;

    int Group() const { return 10 + level; }
    int SetSize(int set) const;
};

// By level: garage, pipes, workshop, living room, Davur's room, kitchen, hallway, attic. This is
// also the order the classes register in: each room, then its furniture in its table's order.
const RoomTable& RoomTableOf(int level);
// The room whose class has this registered name, or null.
const RoomTable* FindRoomTable(const char* className);
