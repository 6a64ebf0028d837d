#pragma once
// The play scene: a stand-in room (floor, walls, ceiling and four pieces of furniture on BSP
// proxies), about 150 things that fly, fall, bounce and collide (balls, sprites and one textured
// crate), two lights and the camera, run frame by frame by the game's own simulation tick and
// drawn by its own render pass. The scene has no hero, so the camera keeps the place it was given.
//
// The assets are the game's own kinds (simple models, sprite models, textures, render images, the
// "viewport" and "camera" parameter blocks), written as data files into a scratch install tree,
// loaded from there through the game's loaders, and the tree removed again before the first
// frame. The same seed gives the same frames.
//
// The things are heard through the game's sound system, which the scene starts on the card of the
// global interfaces and stops again: the balls ping, placed between the listener points, when they
// hit the room or the furniture, the stars zing when they meet another thing, and the crate
// whirrs as long as it flies. The sounds are stand-ins made from their names, written and loaded
// with the other assets.
//
// The frame pacing is the caller's: set it (CapFrameRate or UseFixedFrameTime) before building
// the scene, which starts the frame timing.
#include "audio/sound/MonoSound.h"
#include "audio/sound/SpacialSound.h"
#include "data/collision/FixedProxy.h"
#include "data/collision/RoomProxy.h"
#include "data/collision/SphereProxy.h"
#include "render/images/RenderImage.h"
#include "render/images/Texture.h"
#include "render/images/TextureSet.h"
#include "render/models/SimpleModel.h"
#include "render/models/SpriteModel.h"

#include <cstdint>
#include <memory>
#include <vector>

class Scene;
class Window;

class PlayScene {
public:
    static constexpr int BALLS = 110;
    static constexpr int SPRITES = 40;

    PlayScene(Window& window, std::uint32_t seed = 1);
    ~PlayScene();
    PlayScene(const PlayScene&) = delete;
    PlayScene& operator=(const PlayScene&) = delete;

    // One simulation tick, which draws and presents the frame.
    void Draw(int frame);

private:
    void WriteAssets();
    void Populate();

    Window& window;
    // The assets, each after those it is made from; the scene's things use them, so the scene
    // goes first.
    RenderImage floorImage{1, "Play", "floor", 64, 64, 8, 1};
    RenderImage crateImage{1, "Play", "crate", 32, 32, 8, 1};
    RenderImage starImage{1, "Play", "star", 16, 16, 8, 1};
    Texture floorTexture{1, "PL_FLOOR", &floorImage, 1.0f, 0, 0};
    Texture crateTexture{1, "PL_CRATE", &crateImage, 1.0f, 0, 0};
    Texture starTexture{1, "PL_STAR", &starImage, 1.6f, 1, 0};
    TextureSet roomTextures{1, &floorTexture};
    TextureSet crateTextures{1, &crateTexture};
    TextureSet starTextures{1, &starTexture};
    SimpleModel roomModel{1, "Play", "room", &roomTextures};
    SimpleModel crateModel{1, "Play", "crate", &crateTextures};
    SpriteModel starModel{1, &starTextures};
    std::vector<std::unique_ptr<SimpleModel>> ballModels;
    std::vector<std::unique_ptr<SimpleModel>> furnitureModels;
    RoomProxy roomProxy{1, "Play", "room"};
    SpacialSound ping{1, "Play", "ping", 0.1f};
    MonoSound zing{1, "Play", "zing", 0.2f};
    MonoSound whirr{1, "Play", "whirr", 0.4f};
    std::vector<std::unique_ptr<Proxy>> proxies;
    std::unique_ptr<Scene> scene;
};
