// A frame of the software renderer: 5,000 textured, perspective-correct, z-buffered triangles
// filling a 640 x 480 target (a wall of 50 x 50 squares, tilted, filling the whole view).
#include "bench/BenchMain.h"
#include "platform/rm/Frame.h"
#include "platform/rm/Mesh.h"
#include "platform/rm/RenderDevice.h"
#include "platform/rm/TextureMap.h"
#include "platform/rm/Viewport.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

using namespace platform;

// Builds one textured wall with its camera and times clearing the depths and rendering it into a
// buffer in memory. Scene owns the pixels, texels and palette as well as the renderer objects set
// up on them, and all of it is made before the timed loop. The benchmark argument selects the
// target: 0 for 16-bit pixels, 1 for 8-bit indexed ones. After the loop the z-buffer of the last
// frame tells how many pixels the wall covered.
struct Scene {
    explicit Scene(bool indexed) : pixels(640 * 480 * 2), texels(64 * 64), palette(256) {
        for (int i = 0; i < 256; ++i)
            palette[i] = {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i),
                          static_cast<std::uint8_t>(i * 7), 0};
        // i >> 6 is the texel's row. Texel 65 is (65 * 37) ^ 1 = 2404, which keeps its low byte,
        // 100.
        for (int i = 0; i < 64 * 64; ++i)
            texels[i] = static_cast<std::uint8_t>((i * 37) ^ (i >> 6));
        image.width = image.height = 64;
        image.depth = 8;
        image.bytesPerLine = 64;
        // The image record only points at the vectors, which must not be resized from here on.
        image.buffer1 = texels.data();
        image.paletteSize = 256;
        image.palette = palette.data();
        texture = TextureMap::Create(&image);

        constexpr int N = 50;
        std::vector<MeshVertex> vertices;
        for (int y = 0; y <= N; ++y)
            for (int x = 0; x <= N; ++x) {
                const float fx = static_cast<float>(x) / N, fy = static_cast<float>(y) / N;
                // Texture coordinates run from 0 to 4, so the texture repeats four times each way.
                vertices.push_back({{fx * 2 - 1, 1 - fy * 2, 0}, {0, 0, -1}, fx * 4, fy * 4});
            }
        std::vector<unsigned> faces;
        for (unsigned y = 0; y < N; ++y)
            for (unsigned x = 0; x < N; ++x) {
                // A row holds N + 1 = 51 vertices; the first square has the corners 0, 1, 52 and
                // 51, clockwise from the top left.
                const unsigned a = y * (N + 1) + x, b = a + 1, c = a + N + 2, d = a + N + 1;
                faces.insert(faces.end(), {a, b, c, a, c, d});
            }
        mesh = Mesh::Create();
        mesh->AddGroup(static_cast<unsigned>(vertices.size()),
                       static_cast<unsigned>(faces.size() / 3), 3, faces.data());
        mesh->SetVertices(0, 0, static_cast<unsigned>(vertices.size()), vertices.data());
        mesh->SetGroupQuality(0, QUALITY_UNLIT_FLAT);
        mesh->SetGroupTexture(0, texture.get());
        mesh->SetGroupMapping(0, MAPPING_PERSPECTIVE);

        world = Frame::Create(nullptr);
        camera = Frame::Create(world.get());
        wall = Frame::Create(world.get());
        // Turned a little about y, large enough to cover the view at every pixel.
        wall->SetTransform(Matrix4::Scale(3, 3, 1) * Matrix4::RotationY(0.3f) *
                           Matrix4::Translation(0, 0, 3));
        wall->AddVisual(mesh.get());
        // The pitch is in bytes: 640 for indexed pixels, 1280 for 16-bit ones. The buffer is sized
        // for the larger case, so an indexed target uses its first half.
        device = RenderDevice::Create({pixels.data(), 640, 480, indexed ? 640 : 1280, indexed});
        viewport = Viewport::Create(device.get(), camera.get(), 0, 0, 640, 480);
    }

    // Members are destroyed in reverse order, so the buffers come first and outlive the device and
    // texture built on them.
    std::vector<std::uint8_t> pixels;
    std::vector<std::uint8_t> texels;
    std::vector<ImagePaletteEntry> palette;
    ImageRecord image;
    std::unique_ptr<TextureMap> texture;
    std::unique_ptr<Mesh> mesh;
    std::unique_ptr<Frame> world, camera, wall;
    std::unique_ptr<RenderDevice> device;
    std::unique_ptr<Viewport> viewport;
};

void Frame5000Triangles(benchmark::State& state) {
    Scene scene(state.range(0) != 0);
    for (auto _ : state) {
        // Without this, each frame would be tested against the depths of the one before.
        scene.viewport->ClearZBuffer();
        scene.viewport->Render(scene.world.get());
        benchmark::DoNotOptimize(scene.pixels.data());
    }
    int drawn = 0;
    // 0xFFFF marks a pixel that kept its cleared depth; a wall over the whole view counts 640 *
    // 480 = 307,200.
    for (int i = 0; i < 640 * 480; ++i)
        drawn += scene.device->ZBuffer()[i] != 0xFFFF;
    state.counters["pixels"] = drawn;
}
BENCHMARK(Frame5000Triangles)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

Bench ThisBench() {
    return {};
}
