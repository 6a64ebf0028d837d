#include "rooms/RoomAssets.h"

#include "framework/core/FatalError.h"
#include "render/models/MeshBuilder.h"
#include "rooms/SharedAssets.h"

#include <algorithm>
#include <array>

namespace {

// A set of the sizes the game's sets come in, from the table's names.
std::unique_ptr<TextureSet> MakeSet(int group, const std::vector<Texture*>& t) {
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

RoomAssets::RoomAssets(const RoomTable& table_) : table(table_) {
    const int group = table.Group();
    // Pictures, then the textures made of them, then the sets that list the textures.
    for (const RoomTexture& t : table.textures)
        images.push_back(std::make_unique<RenderImage>(
            group, t.directory, t.image ? t.image : t.name, t.size, t.size, 8, 1));
    for (std::size_t i = 0; i < table.textures.size(); ++i)
        textures.push_back(std::make_unique<Texture>(group, table.textures[i].name, images[i].get(),
                                                     1.0f, 0, table.textures[i].highestLevel));
    for (int s = 0; s < static_cast<int>(table.sets.size()); ++s) {
        std::vector<Texture*> members;
        for (int i = 0; i < table.SetSize(s); ++i) {
            const char* name = table.sets[static_cast<std::size_t>(s)].textures[i];
            Texture* texture = FindTexture(name);
            if (!texture) Fatal("no texture ", name, " for a set of ", table.className);
            members.push_back(texture);
        }
        sets.push_back(MakeSet(group, members));
    }
    model = std::make_unique<SimpleModel>(group, table.roomDirectory, table.model, sets[0].get());
    proxy = std::make_unique<RoomProxy>(group, table.roomDirectory, table.proxy);
    for (const FurnitureRow& row : table.furniture) {
        TextureSet* set = row.set == NO_TEXTURE_SET ? nullptr : &Set(row.set);
        furnitureModels.push_back(
            std::make_unique<SimpleModel>(group, table.furnitureDirectory, row.model, set));
        furnitureProxies.push_back(
            std::make_unique<FixedProxy>(group, table.furnitureDirectory, row.proxy));
    }
}

// The members go in reverse order: each object before those it is made from.
RoomAssets::~RoomAssets() = default;

Texture* RoomAssets::FindTexture(std::string_view name) const {
    for (const auto& texture : textures)
        if (name == texture->Name()) return texture.get();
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
