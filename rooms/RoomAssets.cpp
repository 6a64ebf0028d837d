/*
 * Turns each room's table into images, textures, texture sets, models and proxies, for all rooms
 * in one pass at start-up or at the first request, whichever comes first. The order matters: an
 * image exists before its texture, a texture before the sets that name it, a set before its model,
 * and the shared assets before any room. The RoomAssets constructor works through local helpers
 * that find what is still to be made, and it stops on a table whose names and sets do not fit
 * together.
 */
#include "rooms/RoomAssets.h"

#include "framework/core/FatalError.h"
#include "render/models/MeshBuilder.h"
#include "rooms/SharedAssets.h"

#include <algorithm>
#include <array>

namespace {

// A set of the sizes the game's sets come in, from the table's names.
std::unique_ptr<TextureSet> MakeSet(int group, const std::vector<Texture*>& t) {
    // The cases cover the sizes the tables use, such as ten for the garage's car and seven for the
    // television. A set of six or nine names, or an empty one, reaches the fatal error, so a table
    // with such a set needs a new case here.
    switch (t.size()) {
    case 1:
        return std::make_unique<TextureSet>(group, t[0]);
    case 2:
        return std::make_unique<TextureSet>(group, t[0], t[1]);
    case 3:
        return std::make_unique<TextureSet>(group, t[0], t[1], t[2]);
    case 4:
        return std::make_unique<TextureSet>(group, t[0], t[1], t[2], t[3]);
    case 5:
        return std::make_unique<TextureSet>(group, t[0], t[1], t[2], t[3], t[4]);
    case 7:
        return std::make_unique<TextureSet>(group, t[0], t[1], t[2], t[3], t[4], t[5], t[6]);
    case 8:
        return std::make_unique<TextureSet>(group, t[0], t[1], t[2], t[3], t[4], t[5], t[6], t[7]);
    case 10:
        return std::make_unique<TextureSet>(group, t[0], t[1], t[2], t[3], t[4], t[5], t[6], t[7],
                                            t[8], t[9]);
    default:
        FatalErrorWithValue("no texture set holds this many textures:", static_cast<int>(t.size()));
    }
}

struct AllRoomAssets {
    AllRoomAssets() {
        // The shared assets come first because a room's sets look names up among them, as NidWalls
        // does with ND_DOOR.
        DeclareSharedAssets();
        for (int level = 0; level < ROOM_COUNT; ++level)
            rooms[static_cast<std::size_t>(level)] =
                std::make_unique<RoomAssets>(RoomTableOf(level));
    }
    // The rooms go before the shared assets their sets name.
    std::array<std::unique_ptr<RoomAssets>, ROOM_COUNT> rooms;
};

AllRoomAssets& TheRoomAssets() {
    static AllRoomAssets all;
    return all;
}

// The programs that list the game's declarations see these at start-up.
[[maybe_unused]] const bool declared = (DeclareRoomAssets(), true);

} // namespace

// In the order the room's source file declares them, each after what it refers to: the textures
// several furniture classes share (images, then textures) and the sets several of them share;
// the room's images, textures, set, model and proxy; then furniture class by furniture class, the
// images and textures only it uses, its set, its model and its proxy.
RoomAssets::RoomAssets(const RoomTable& table_) : table(table_) {
    const int group = table.Group();
    const std::size_t textureCount = table.textures.size();
    // A null slot means "not declared yet", and row t of the table keeps index t in both lists,
    // whatever the order of making.
    images.resize(textureCount);
    textures.resize(textureCount);
    sets.resize(table.sets.size());
    // A set's textures of this room that are not declared yet, in the table's order.
    const auto undeclared = [&](int set) {
        std::vector<std::size_t> found;
        for (int i = 0; set >= 0 && i < table.SetSize(set); ++i) {
            const std::string_view name = table.sets[static_cast<std::size_t>(set)].textures[i];
            for (std::size_t t = 0; t < textureCount; ++t)
                if (name == table.textures[t].name && !textures[t] &&
                    std::find(found.begin(), found.end(), t) == found.end())
                    found.push_back(t);
        }
        // Table order decides within a batch, whatever order the set names its textures in. A
        // negative set gives an empty batch.
        std::sort(found.begin(), found.end());
        return found;
    };
    const auto declareTextures = [&](const std::vector<std::size_t>& which) {
        for (std::size_t t : which) {
            const RoomTexture& r = table.textures[t];
            images[t] = std::make_unique<RenderImage>(group, r.directory, r.image ? r.image : r.name,
                                                      r.size, r.size, 8, 1);
        }
        // A second pass, because each texture takes a pointer to its image, and so that all images
        // of a batch precede its textures.
        for (std::size_t t : which)
            textures[t] = std::make_unique<Texture>(group, table.textures[t].name, images[t].get(),
                                                    1.0f, 0, table.textures[t].highestLevel);
    };
    const auto declareSet = [&](int set) {
        if (set < 0 || sets[static_cast<std::size_t>(set)]) return;
        std::vector<Texture*> members;
        for (int i = 0; i < table.SetSize(set); ++i) {
            const char* name = table.sets[static_cast<std::size_t>(set)].textures[i];
            // A name that is not the room's own is sought among the shared textures. The room's
            // own must be declared before this call, or the lookup would miss them.
            Texture* texture = FindTexture(name);
            if (!texture) Fatal("no texture ", name, " for a set of ", table.className);
            members.push_back(texture);
        }
        sets[static_cast<std::size_t>(set)] = MakeSet(group, members);
    };

    std::vector<std::size_t> shared;
    for (std::size_t t = 0; t < static_cast<std::size_t>(table.sharedTextures); ++t)
        shared.push_back(t);
    declareTextures(shared);
    // Starts at 1 because set 0 is the room's. In the living room, set 8 (two plants) and set 9
    // (platform and two stairs) have several users, so LR_SPOT1 and LR_CARPT are made before the
    // room's own set, which names both.
    for (std::size_t s = 1; s < table.sets.size(); ++s) {
        const auto users = std::count_if(table.furniture.begin(), table.furniture.end(),
                                         [&](const FurnitureRow& row) {
                                             return row.set == static_cast<int>(s);
                                         });
        if (users < 2) continue;
        declareTextures(undeclared(static_cast<int>(s)));
        declareSet(static_cast<int>(s));
    }

    declareTextures(undeclared(0));
    declareSet(0);
    model = std::make_unique<SimpleModel>(group, table.roomDirectory, table.model, sets[0].get());
    proxy = std::make_unique<RoomProxy>(group, table.roomDirectory, table.proxy);

    for (const FurnitureRow& row : table.furniture) {
        declareTextures(undeclared(row.set));
        declareSet(row.set);
        // A piece without a set, such as LivingRoomDog, passes null. Its model and proxy are still
        // added, so both lists stay indexed by furniture row.
        TextureSet* set = row.set == NO_TEXTURE_SET ? nullptr : &Set(row.set);
        furnitureModels.push_back(
            std::make_unique<SimpleModel>(group, table.furnitureDirectory, row.model, set));
        furnitureProxies.push_back(
            std::make_unique<FixedProxy>(group, table.furnitureDirectory, row.proxy));
    }
    // A texture that no used set names, or a set that no piece uses, would otherwise remain a null
    // slot.
    for (std::size_t t = 0; t < textureCount; ++t)
        if (!textures[t]) Fatal("no set of ", table.className, " names the texture ", table.textures[t].name);
    for (std::size_t s = 0; s < sets.size(); ++s)
        if (!sets[s]) Fatal("no model of ", table.className, " wears a texture set");
}

// The members go in reverse order: each object before those it is made from.
RoomAssets::~RoomAssets() = default;

Texture* RoomAssets::FindTexture(std::string_view name) const {
    for (const auto& texture : textures)
        if (texture && name == texture->Name()) return texture.get();
    return FindSharedTexture(name);
}

void DeclareRoomAssets() {
    TheRoomAssets();
}

RoomAssets& AssetsOfRoom(int level) {
    if (level < 0 || level >= ROOM_COUNT) FatalErrorWithValue("no room of level", level);
    return *TheRoomAssets().rooms[static_cast<std::size_t>(level)];
}

std::vector<Texture*> TexturesOfRoom(int level) {
    RoomAssets& assets = AssetsOfRoom(level);
    std::vector<Texture*> found;
    auto take = [&](TextureSet& set) {
        // Comparing pointers takes a texture named by several sets once. The hallway gives nine:
        // eight from the room's set, then ST_METAL from the barrel's.
        for (unsigned i = 0; i < set.Count(); ++i)
            if (std::find(found.begin(), found.end(), set.GetTexture(i)) == found.end())
                found.push_back(set.GetTexture(i));
    };
    take(assets.Set(0));
    for (const FurnitureRow& row : assets.Table().furniture)
        if (row.set != NO_TEXTURE_SET) take(assets.Set(row.set));
    return found;
}

bool IsDrawnAtLevel(const Texture& texture, int textureLevel) {
    return GroupIsTextured(texture.Detail(), textureLevel);
}
