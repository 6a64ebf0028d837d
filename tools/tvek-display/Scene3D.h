#pragma once
// The 3D test scene: a textured cube, a Gouraud-lit ball, a flat-lit pyramid, colour-keyed
// decals at two depths and one directional light, turning slowly (a fixed step per frame),
// drawn through the window's device and viewport as the game draws its scenes.
#include "platform/rm/DirectionalLight.h"
#include "platform/rm/Frame.h"
#include "platform/rm/ImageRecord.h"
#include "platform/rm/Mesh.h"
#include "platform/rm/TextureMap.h"

#include <cstdint>
#include <memory>
#include <vector>

class Window;

class Scene3D {
public:
    explicit Scene3D(Window& window);
    ~Scene3D();
    void Draw(int frame);

private:
    struct Picture {
        platform::ImageRecord record;
        std::vector<std::uint8_t> pixels;
        std::vector<platform::ImagePaletteEntry> palette;
    };

    Window& window;
    Picture checker, ring;
    std::unique_ptr<platform::TextureMap> checkerTexture, ringTexture;
    std::unique_ptr<platform::Mesh> cube, ball, pyramid;
    std::unique_ptr<platform::DirectionalLight> light;
    std::unique_ptr<platform::Frame> world, camera, lamp, cubeFrame, ballFrame, pyramidFrame,
        nearDecal, farDecal;
};
