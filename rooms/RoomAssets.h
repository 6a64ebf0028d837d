#pragma once
// The asset descriptors of each room, built from its table (RoomTables.h): the images, the
// textures and the texture sets, the room's model and collision tree, and each furniture
// class's model and collision tree. All belong to the room's data group; the shared textures the
// sets name are those of SharedAssets.h. Building a descriptor reads nothing: the files load when
// the group is requested and synchronised.
//
// Each furniture class has one model and one proxy, however many pieces stand in a scene.
#include "data/collision/FixedProxy.h"
#include "data/collision/RoomProxy.h"
#include "render/images/RenderImage.h"
#include "render/images/Texture.h"
#include "render/images/TextureSet.h"
#include "render/models/SimpleModel.h"
#include "rooms/RoomTables.h"

#include <memory>
#include <string_view>
#include <vector>

class RoomAssets {
public:
    explicit RoomAssets(const RoomTable& table);
    ~RoomAssets();
    RoomAssets(const RoomAssets&) = delete;
    RoomAssets& operator=(const RoomAssets&) = delete;

    const RoomTable& Table() const { return table; }
    SimpleModel& Model() { return *model; }
    RoomProxy& Proxy() { return *proxy; }
    SimpleModel& FurnitureModel(int row) { return *furnitureModels.at(static_cast<size_t>(row)); }
    FixedProxy& FurnitureProxy(int row) { return *furnitureProxies.at(static_cast<size_t>(row)); }
    TextureSet& Set(int index) { return *sets.at(static_cast<size_t>(index)); }
    int SetCount() const { return static_cast<int>(sets.size()); }
    // The room's own texture of that name, else the shared one, else null.
    Texture* FindTexture(std::string_view name) const;
    const std::vector<std::unique_ptr<Texture>>& OwnTextures() const { return textures; }

private:
    const RoomTable& table;
    std::vector<std::unique_ptr<RenderImage>> images;
    std::vector<std::unique_ptr<Texture>> textures;
    std::vector<std::unique_ptr<TextureSet>> sets;
    std::unique_ptr<SimpleModel> model;
    std::unique_ptr<RoomProxy> proxy;
    std::vector<std::unique_ptr<SimpleModel>> furnitureModels;
    std::vector<std::unique_ptr<FixedProxy>> furnitureProxies;
};

// Builds the shared assets, then every room's, in level order (once).
void DeclareRoomAssets();
RoomAssets& AssetsOfRoom(int level);

// Every texture the room's sets name, its own and shared ones, each once, in the order the room's
// set, then each furniture class's set in table order, first name it.
std::vector<Texture*> TexturesOfRoom(int level);
// Whether a texture is drawn at a screen mode's texture level (0, 1 or 2).
bool IsDrawnAtLevel(const Texture& texture, int textureLevel);
