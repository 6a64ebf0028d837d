// Pictures drawn by the 3D layer, pixel for pixel: goldens under tests/fixtures/rm (checked by
// eye when written) and properties computed here independently of the renderer.
#include "platform/rm/DirectionalLight.h"
#include "platform/rm/Frame.h"
#include "platform/rm/Material.h"
#include "platform/rm/Mesh.h"
#include "platform/rm/Rasterizer.h"
#include "platform/rm/RenderDevice.h"
#include "platform/rm/SoftwareRenderer.h"
#include "platform/rm/TextureMap.h"
#include "platform/rm/Viewport.h"

#include "TestKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <vector>

namespace {

using platform::Frame;
using platform::Matrix4;
using platform::Mesh;
using platform::MeshVertex;
using platform::Point3;
using platform::TextureMap;
using rmtest::Picture;

constexpr int WIDTH = 64;
constexpr int HEIGHT = 48;
constexpr std::uint16_t RED = 0xF800, WHITE = 0xFFFF, BLUE = 0x001F;

// A camera at the origin looking north, a scene root, a 64 x 48 picture; field 0.5 gives 64
// pixels per unit at distance 1, front 1, back 100.
struct Stage {
    explicit Stage(bool indexed = false)
        : picture(WIDTH, HEIGHT, indexed), world(Frame::Create(nullptr)),
          camera(Frame::Create(world.get())), scene(Frame::Create(world.get())) {
        device = platform::RenderDevice::Create(picture.Target());
        viewport = platform::Viewport::Create(device.get(), camera.get(), 0, 0, WIDTH, HEIGHT);
    }

    std::unique_ptr<Frame> Place(Frame* parent, const Matrix4& transform) {
        auto frame = Frame::Create(parent);
        frame->SetTransform(transform);
        return frame;
    }

    void Draw() {
        viewport->ClearZBuffer();
        ASSERT_TRUE(viewport->Render(world.get()));
        picture.palette = device->Ramps().Palette();
    }

    Picture picture;
    std::unique_ptr<Frame> world, camera, scene;
    std::unique_ptr<platform::RenderDevice> device;
    std::unique_ptr<platform::Viewport> viewport;
};

std::unique_ptr<TextureMap> Texture(rmtest::TestImage& image) {
    return TextureMap::Create(&image.record);
}

void Texture(Mesh& mesh, TextureMap* texture, int mapping) {
    mesh.SetGroupTexture(0, texture);
    mesh.SetGroupMapping(0, mapping);
}

// One coloured triangle, unlit; corners clockwise as seen from the camera.
std::unique_ptr<Mesh> Triangle(Point3 a, Point3 b, Point3 c, platform::Rgb colour) {
    auto mesh = Mesh::Create();
    const unsigned faces[] = {0, 1, 2};
    mesh->AddGroup(3, 1, 3, faces);
    const MeshVertex vertices[] = {{a, {}, 0, 0}, {b, {}, 1, 0}, {c, {}, 1, 1}};
    mesh->SetVertices(0, 0, 3, vertices);
    mesh->SetGroupColour(0, colour);
    mesh->SetGroupQuality(0, platform::QUALITY_UNLIT_FLAT);
    return mesh;
}

// A sphere of radius 1, normals outwards, faces wound so their fronts face out.
std::unique_ptr<Mesh> Sphere(int stacks, int slices) {
    std::vector<MeshVertex> vertices;
    for (int i = 0; i <= stacks; ++i)
        for (int j = 0; j <= slices; ++j) {
            const float theta = 3.1415927f * static_cast<float>(i) / static_cast<float>(stacks);
            const float phi = 6.2831855f * static_cast<float>(j) / static_cast<float>(slices);
            const Point3 p{std::sin(theta) * std::cos(phi), std::cos(theta),
                           std::sin(theta) * std::sin(phi)};
            vertices.push_back({p, p, 0, 0});
        }
    std::vector<unsigned> faces;
    auto add = [&](unsigned a, unsigned b, unsigned c) {
        const Point3 pa = vertices[a].position, pb = vertices[b].position,
                     pc = vertices[c].position;
        const Point3 normal = Cross(pc - pb, pa - pb);
        if (Dot(normal, normal) < 1e-10f) return;
        if (Dot(normal, pa + pb + pc) < 0.0f) std::swap(b, c); // make the front face outwards
        faces.insert(faces.end(), {a, b, c});
    };
    const unsigned row = static_cast<unsigned>(slices) + 1;
    for (unsigned i = 0; i < static_cast<unsigned>(stacks); ++i)
        for (unsigned j = 0; j < static_cast<unsigned>(slices); ++j) {
            add(i * row + j, i * row + j + 1, (i + 1) * row + j + 1);
            add(i * row + j, (i + 1) * row + j + 1, (i + 1) * row + j);
        }
    auto mesh = Mesh::Create();
    mesh->AddGroup(static_cast<unsigned>(vertices.size()), static_cast<unsigned>(faces.size() / 3),
                   3, faces.data());
    mesh->SetVertices(0, 0, static_cast<unsigned>(vertices.size()), vertices.data());
    return mesh;
}

// Whether colour is shade k of a ramp of shades from black to base, for some k.
bool IsShadeOf(const std::array<std::uint8_t, 3>& colour, const std::array<std::uint8_t, 3>& base,
               int shades) {
    for (int k = 0; k < shades; ++k) {
        bool all = true;
        for (int c = 0; c < 3; ++c)
            all = all && colour[c] == (base[c] * k * 2 + shades - 1) / (2 * (shades - 1));
        if (all) return true;
    }
    return false;
}

int CountDrawn(const Picture& picture, int row) {
    int drawn = 0;
    for (int x = 0; x < picture.width; ++x)
        drawn += picture.Pixel(x, row) != 0;
    return drawn;
}

TEST(RenderTest, TexturedQuad) {
    Stage stage;
    auto image = rmtest::Checker(8, 1);
    auto texture = Texture(*image);
    auto square = rmtest::Square();
    Texture(*square, texture.get(), platform::MAPPING_PERSPECTIVE);

    // Face on at distance 4: 32 x 32 pixels from (16, 8), each texel 4 x 4 pixels.
    auto flat = stage.Place(stage.scene.get(), Matrix4::Translation(0, 0, 4));
    flat->AddVisual(square.get());
    stage.Draw();
    for (int y = 0; y < HEIGHT; ++y)
        for (int x = 0; x < WIDTH; ++x) {
            std::uint16_t expected = 0;
            if (x >= 16 && x < 48 && y >= 8 && y < 40)
                expected = ((x - 16) / 4 + (y - 8) / 4) % 2 ? WHITE : RED;
            ASSERT_EQ(stage.picture.Pixel(x, y), expected) << x << ", " << y;
        }

    // Turned away on the right, perspective-correct and in screen space.
    flat->SetTransform(Matrix4::RotationY(0.9f) * Matrix4::Translation(0, 0, 3));
    std::fill(stage.picture.pixels.begin(), stage.picture.pixels.end(), 0);
    stage.Draw();
    rmtest::ExpectGolden(stage.picture, "textured-quad");
    Texture(*square, texture.get(), 0);
    std::fill(stage.picture.pixels.begin(), stage.picture.pixels.end(), 0);
    stage.Draw();
    rmtest::ExpectGolden(stage.picture, "textured-quad-affine");
}

// Texture positions far outside the picture wrap like any other, in both mappings and for a
// texture whose sides are not powers of two.
TEST(RenderTest, FarTexturePositionsWrap) {
    for (const int mapping : {platform::MAPPING_PERSPECTIVE, 0}) {
        Stage stage;
        auto image = rmtest::Checker(6, 1);
        auto texture = Texture(*image);
        auto square = rmtest::Square();
        const MeshVertex vertices[] = {
            {{-1, 1, 0}, {0, 0, -1}, -30000.0f, -30000.0f},
            {{1, 1, 0}, {0, 0, -1}, 30000.0f, -30000.0f},
            {{1, -1, 0}, {0, 0, -1}, 30000.0f, 30000.0f},
            {{-1, -1, 0}, {0, 0, -1}, -30000.0f, 30000.0f},
        };
        square->SetVertices(0, 0, 4, vertices);
        Texture(*square, texture.get(), mapping);
        auto flat = stage.Place(stage.scene.get(),
                                Matrix4::RotationY(0.5f) * Matrix4::Translation(0, 0, 4));
        flat->AddVisual(square.get());
        stage.Draw();
        int drawn = 0;
        for (int y = 0; y < HEIGHT; ++y)
            for (int x = 0; x < WIDTH; ++x) {
                const std::uint16_t pixel = stage.picture.Pixel(x, y);
                ASSERT_TRUE(pixel == 0 || pixel == RED || pixel == WHITE) << x << ", " << y;
                drawn += pixel != 0;
            }
        EXPECT_GT(drawn, 500) << "mapping " << mapping;
    }
}

// A sliver seen almost edge-on, from just past the front plane to far away, with texture
// positions far out: its depth changes by thousands per pixel and its texture steps are huge.
// Every depth written lies between those of its corners and every pixel is a texel's colour
// (or, untextured, its own).
TEST(RenderTest, ASteepSliverKeepsItsDepthsInRange) {
    // Lying along a row, then along a column (so that depth changes fastest across x).
    const Point3 slivers[][3] = {
        {{-0.4f, -0.01f, 1.0001f}, {0.3f, -0.00001f, 90.0f}, {0.5f, -0.01f, 1.0001f}},
        {{-0.01f, -0.4f, 1.0001f}, {-0.01f, 0.5f, 1.0001f}, {-0.00001f, 0.3f, 90.0f}},
    };
    for (const auto& corners : slivers)
        // Mapping -1: no texture, the colour red (set up with the shading planes).
        for (const int mapping : {platform::MAPPING_PERSPECTIVE, 0, -1}) {
            SCOPED_TRACE(testing::Message() << corners[0].x << " mapping " << mapping);
            Stage stage;
            auto image = rmtest::Checker(8, 1);
            auto texture = Texture(*image);
            const MeshVertex vertices[] = {{corners[0], {}, -4.0e8f, 3.0e8f},
                                           {corners[1], {}, 1.0e9f, 1.0e9f},
                                           {corners[2], {}, 4.0e8f, -3.0e8f}};
            auto sliver = Triangle(corners[0], corners[1], corners[2],
                                   mapping < 0 ? platform::Rgb{1, 0, 0} : platform::Rgb{1, 1, 1});
            sliver->SetVertices(0, 0, 3, vertices);
            if (mapping >= 0) Texture(*sliver, texture.get(), mapping);
            stage.scene->AddVisual(sliver.get());
            stage.Draw();
            const float depthScale = 65535.0f / (1.0f - 1.0f / 101.0f);
            const float nearest = (1.0f - 1.0f / 1.0001f) * depthScale;
            const float farthest = (1.0f - 1.0f / 90.0f) * depthScale;
            int drawn = 0;
            for (int y = 0; y < HEIGHT; ++y)
                for (int x = 0; x < WIDTH; ++x) {
                    const std::uint16_t depth = stage.device->ZBuffer()[y * WIDTH + x];
                    if (depth == 0xFFFF) continue;
                    ++drawn;
                    EXPECT_GE(depth + 1.0f, nearest) << x << ", " << y;
                    EXPECT_LE(depth, farthest + 1.0f) << x << ", " << y;
                    const std::uint16_t pixel = stage.picture.Pixel(x, y);
                    EXPECT_TRUE(pixel == RED || pixel == WHITE) << x << ", " << y;
                }
            EXPECT_GT(drawn, 3);
        }
}

// Without a texture, depth is set up along with the shading: the same depths as with one, also
// at the outline, where the depth planes run far out at the pixels they are set up from.
TEST(RenderTest, ABallHasTheSameDepthsWithAndWithoutTexture) {
    std::vector<std::uint16_t> depths[2];
    for (const bool textured : {false, true}) {
        Stage stage;
        auto image = rmtest::Checker(8, 1);
        auto texture = Texture(*image);
        auto sphere = Sphere(8, 12);
        sphere->SetGroupQuality(0, platform::QUALITY_GOURAUD);
        sphere->SetGroupColour(0, {0.25f, 0.75f, 1.0f});
        if (textured) Texture(*sphere, texture.get(), 0);
        // Small balls: their outlines have the steepest depths.
        std::vector<std::unique_ptr<Frame>> balls;
        for (int i = 0; i < 3; ++i) {
            balls.push_back(
                stage.Place(stage.scene.get(), Matrix4::Scale(0.6f, 0.6f, 0.6f) *
                                                   Matrix4::Translation((i - 1) * 1.4f, 0, 4)));
            balls.back()->AddVisual(sphere.get());
        }
        auto lamp = stage.Place(stage.world.get(), {});
        ASSERT_TRUE(lamp->SetOrientation(nullptr, {1, -1, 1}, {0, 1, 0}));
        auto light = platform::DirectionalLight::Create({1, 1, 1});
        lamp->AddLight(light.get());
        stage.Draw();
        depths[textured].assign(stage.device->ZBuffer(), stage.device->ZBuffer() + WIDTH * HEIGHT);
    }
    EXPECT_EQ(depths[0], depths[1]);
    EXPECT_GT(std::count_if(depths[0].begin(), depths[0].end(),
                            [](std::uint16_t d) { return d != 0xFFFF; }),
              WIDTH * HEIGHT / 8);
}

TEST(RenderTest, GouraudLitMesh) {
    Stage stage;
    auto sphere = Sphere(8, 12);
    sphere->SetGroupQuality(0, platform::QUALITY_GOURAUD);
    sphere->SetGroupColour(0, {0.25f, 0.75f, 1.0f});
    auto ball = stage.Place(stage.scene.get(), Matrix4::Translation(0, 0, 4));
    ball->AddVisual(sphere.get());
    // Shining from the upper left, towards the lower right and north.
    auto lamp = stage.Place(stage.world.get(), {});
    ASSERT_TRUE(lamp->SetOrientation(nullptr, {1, -1, 1}, {0, 1, 0}));
    auto light = platform::DirectionalLight::Create({1, 1, 1});
    lamp->AddLight(light.get());
    stage.Draw();
    rmtest::ExpectGolden(stage.picture, "gouraud-sphere");
    // Lit from the upper left: that side is brighter than the lower right.
    EXPECT_GT(stage.picture.Pixel(26, 18) & 0x1F, stage.picture.Pixel(38, 30) & 0x1F);

    // The game's lights are 5.0 strong: each lit component clamps at full, never spilling into
    // its neighbour, while red (a quarter of the colour) still grows.
    const std::uint16_t dim = stage.picture.Pixel(28, 20);
    light->SetColour({5, 5, 5});
    stage.Draw();
    const std::uint16_t bright = stage.picture.Pixel(28, 20);
    EXPECT_EQ(bright >> 5 & 63, 63);
    EXPECT_EQ(bright & 31, 31);
    EXPECT_GT(bright >> 11, (dim >> 11) * 4);
}

// Shaded rows go eight pixels to a vector where the processor has the wider vectors: the same
// pixels and depths as the portable loop in both depths, also where rows meet the picture's
// right side and where two meshes overlap.
TEST(RenderTest, WideVectorsDrawTheSamePixels) {
    if (!platform::Rasterizer::WideVectorsPresent()) GTEST_SKIP() << "no wider vectors here";
    for (const bool indexed : {false, true}) {
        SCOPED_TRACE(indexed ? "8-bit" : "16-bit");
        Stage stage(indexed);
        ASSERT_TRUE(stage.device->SetShades(8));
        auto sphere = Sphere(8, 12);
        sphere->SetGroupQuality(0, platform::QUALITY_GOURAUD);
        sphere->SetGroupColour(0, {0.25f, 0.75f, 1.0f});
        auto nearBall = stage.Place(stage.scene.get(), Matrix4::Translation(1.1f, 0.1f, 3));
        auto farBall = stage.Place(stage.scene.get(), Matrix4::Translation(0.2f, -0.3f, 3.6f));
        nearBall->AddVisual(sphere.get());
        farBall->AddVisual(sphere.get());
        auto lamp = stage.Place(stage.world.get(), {});
        ASSERT_TRUE(lamp->SetOrientation(nullptr, {1, -1, 1}, {0, 1, 0}));
        auto light = platform::DirectionalLight::Create({1, 1, 1});
        lamp->AddLight(light.get());

        struct Drawn {
            std::vector<std::uint8_t> pixels;
            std::vector<std::uint16_t> depths;
        };
        auto draw = [&](bool wide) {
            platform::Rasterizer::UseWideVectors(wide);
            std::fill(stage.picture.pixels.begin(), stage.picture.pixels.end(), 0);
            stage.Draw();
            const std::uint16_t* depths = stage.device->ZBuffer();
            return Drawn{stage.picture.pixels, {depths, depths + WIDTH * HEIGHT}};
        };
        const Drawn portable = draw(false);
        const Drawn wide = draw(true);
        platform::Rasterizer::UseWideVectors(true);
        EXPECT_EQ(wide.pixels, portable.pixels);
        EXPECT_EQ(wide.depths, portable.depths);
        int rightSide = 0, drawn = 0;
        for (int y = 0; y < HEIGHT; ++y) {
            rightSide += wide.depths[y * WIDTH + WIDTH - 1] != 0xFFFF;
            for (int x = 0; x < WIDTH; ++x)
                drawn += wide.depths[y * WIDTH + x] != 0xFFFF;
        }
        EXPECT_GT(rightSide, 10);
        EXPECT_GT(drawn, WIDTH * HEIGHT / 3);
    }
}

// The vertices go four at a time through the view transform, the outcodes and the diffuse
// lighting: the same pixels and depths as one at a time, for meshes inside the view, across its
// planes, turned and stretched (normals that need their length restored), with normals of no
// length, with light strong enough to clamp and light from behind, lit per face, with specular
// light and in 8 bits (where the lighting keeps its own path but the transform does not).
TEST(RenderTest, VectorVerticesDrawTheSamePixels) {
    struct Case {
        const char* name;
        Matrix4 place;
        int quality = platform::QUALITY_GOURAUD;
        bool indexed = false;
        float power = 0.0f;       // of the material; none when 0
        bool zeroNormals = false; // every fifth vertex's normal is (0, 0, 0)
        float strength = 1.0f;    // of the first light
        float back = 100.0f;      // of the viewport
        bool crowd = false;
    };
    const Case cases[] = {
        {"inside", Matrix4::Translation(0.3f, -0.2f, 4)},
        {"across left and top", Matrix4::Translation(-2.0f, 1.2f, 4)},
        {"across the front", Matrix4::Translation(0.8f, 0, 1.3f)},
        {"across the back", Matrix4::Translation(0, 0, 10), platform::QUALITY_GOURAUD, false, 0.0f,
         false, 1.0f, 9.0f},
        {"turned and stretched", Matrix4::Scale(1.7f, 0.6f, 1.1f) * Matrix4::RotationY(0.7f) *
                                     Matrix4::RotationX(-0.4f) * Matrix4::Translation(0, 0, 4)},
        {"normals of no length", Matrix4::Translation(0, 0, 3.5f), platform::QUALITY_GOURAUD, false,
         0.0f, true},
        {"clamped", Matrix4::Translation(0.5f, 0, 3.5f), platform::QUALITY_GOURAUD, false, 0.0f,
         false, 5.0f},
        {"lit per face", Matrix4::RotationY(0.3f) * Matrix4::Translation(0, 0, 3.5f),
         platform::QUALITY_FLAT},
        {"specular", Matrix4::Translation(0, 0, 3.5f), platform::QUALITY_GOURAUD, false, 8.0f},
        {"8-bit", Matrix4::Translation(-0.4f, 0, 3.5f), platform::QUALITY_GOURAUD, true},
        {"crowd", Matrix4::Translation(0, 0, 6), platform::QUALITY_GOURAUD, false, 0.0f, false,
         1.0f, 100.0f, true},
        {"crowd lit per face", Matrix4::Translation(0, 0, 6), platform::QUALITY_FLAT, false, 0.0f,
         false, 1.0f, 100.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Stage stage(c.indexed);
        stage.viewport->SetBack(c.back);
        // 9 x 14 vertices: not a whole number of fours.
        auto sphere = Sphere(8, 13);
        sphere->SetGroupQuality(0, c.quality);
        sphere->SetGroupColour(0, {0.9f, 0.6f, 0.3f});
        if (c.power > 0.0f) {
            auto material = platform::Material::Create(c.power);
            material->SetSpecular({1, 1, 1});
            material->SetEmissive({0.1f, 0.05f, 0.2f});
            sphere->SetGroupMaterial(0, material);
        }
        if (c.zeroNormals) {
            std::vector<MeshVertex> vertices(9 * 14);
            sphere->GetVertices(0, 0, 9 * 14, vertices.data());
            for (std::size_t i = 0; i < vertices.size(); i += 5)
                vertices[i].normal = {};
            sphere->SetVertices(0, 0, 9 * 14, vertices.data());
        }
        std::vector<std::unique_ptr<Frame>> balls;
        balls.push_back(stage.Place(stage.scene.get(), c.place));
        // A crowd of small balls, each turned and stretched its own way: rounding in any
        // vertex shows at some pixel's edge or depth.
        for (int k = 0; c.crowd && k < 48; ++k) {
            const float f = static_cast<float>(k);
            balls.push_back(
                stage.Place(stage.scene.get(),
                            Matrix4::Scale(0.3f + 0.01f * f, 0.25f, 0.35f - 0.003f * f) *
                                Matrix4::RotationY(0.37f * f) * Matrix4::RotationX(0.23f * f) *
                                Matrix4::Translation(-3.3f + 0.6f * static_cast<float>(k % 12),
                                                     -1.9f + 1.1f * static_cast<float>(k / 12),
                                                     4.3f + 0.1f * f)));
        }
        for (auto& ball : balls)
            ball->AddVisual(sphere.get());
        auto lamp = stage.Place(stage.world.get(), {});
        ASSERT_TRUE(lamp->SetOrientation(nullptr, {1, -1, 1}, {0, 1, 0}));
        auto light = platform::DirectionalLight::Create({c.strength, c.strength, c.strength});
        lamp->AddLight(light.get());
        // From behind and below, on the far side of the ball.
        auto backLamp = stage.Place(stage.world.get(), {});
        ASSERT_TRUE(backLamp->SetOrientation(nullptr, {-0.3f, 0.8f, -1}, {0, 1, 0}));
        auto backLight = platform::DirectionalLight::Create({0.2f, 0.4f, 0.3f});
        backLamp->AddLight(backLight.get());

        auto draw = [&](bool vectors) {
            platform::SoftwareRenderer::UseVectors(vectors);
            std::fill(stage.picture.pixels.begin(), stage.picture.pixels.end(), 0);
            stage.Draw();
            const std::uint16_t* depths = stage.device->ZBuffer();
            return std::pair(stage.picture.pixels,
                             std::vector<std::uint16_t>(depths, depths + WIDTH * HEIGHT));
        };
        const auto single = draw(false);
        const auto vectors = draw(true);
        EXPECT_EQ(vectors.first, single.first);
        EXPECT_EQ(vectors.second, single.second);
        EXPECT_GT(std::count_if(single.second.begin(), single.second.end(),
                                [](std::uint16_t d) { return d != 0xFFFF; }),
                  60);
    }
}

TEST(RenderTest, LightsShineOnlyUnderTheirOwnRoot) {
    Stage stage;
    auto lit = Triangle({-1, 1, 4}, {1, 1, 4}, {0, -1, 4}, {1, 1, 1});
    lit->SetGroupQuality(0, platform::QUALITY_FLAT);
    auto holder = stage.Place(stage.scene.get(), {});
    holder->AddVisual(lit.get());
    auto light = platform::DirectionalLight::Create({1, 1, 1});
    stage.scene->AddLight(light.get()); // shines north, straight at the triangle's front
    stage.Draw();
    EXPECT_EQ(stage.picture.Pixel(32, 20), WHITE);

    // The same frame drawn as a root of its own gets no light: black.
    stage.scene->DeleteChild(holder.get());
    std::fill(stage.picture.pixels.begin(), stage.picture.pixels.end(), 0x55);
    stage.viewport->ClearZBuffer();
    ASSERT_TRUE(stage.viewport->Render(holder.get()));
    EXPECT_EQ(stage.picture.Pixel(32, 20), 0);
    EXPECT_EQ(stage.picture.Pixel(2, 2), 0x5555); // nothing else was touched
}

TEST(RenderTest, CrossingTrianglesInDepthOrder) {
    // Red leans back to the right, blue to the left; they cross at x = 0.
    auto red = Triangle({-1.5f, 1, 3}, {1.5f, 1, 5}, {0, -1, 4}, {1, 0, 0});
    auto blue = Triangle({-1.5f, 1, 5}, {1.5f, 1, 3}, {0, -1, 4}, {0, 0, 1});
    Picture pictures[2] = {{WIDTH, HEIGHT, false}, {WIDTH, HEIGHT, false}};
    for (int order = 0; order < 2; ++order) {
        Stage stage;
        auto frame = stage.Place(stage.scene.get(), {});
        frame->AddVisual(order ? blue.get() : red.get());
        frame->AddVisual(order ? red.get() : blue.get());
        stage.Draw();
        pictures[order] = stage.picture;
    }
    EXPECT_EQ(pictures[0].pixels, pictures[1].pixels); // the order of drawing does not matter
    rmtest::ExpectGolden(pictures[0], "crossing-triangles");
    // Near the top, red is nearer left of the middle and blue right of it.
    EXPECT_EQ(pictures[0].Pixel(20, 13), RED);
    EXPECT_EQ(pictures[0].Pixel(44, 13), BLUE);
}

TEST(RenderTest, KeyedDecalsAtTwoDepths) {
    Stage stage;
    // A ring: black (keyed) outside and in the middle, blue between.
    auto image = std::make_unique<rmtest::TestImage>(8, 8);
    image->palette[3] = {0, 0, 255, 0};
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            const int ring = std::max(std::abs(2 * x - 7), std::abs(2 * y - 7));
            image->pixels[y * 8 + x] = ring >= 3 && ring <= 5 ? 3 : 0;
        }
    auto texture = Texture(*image);
    texture->SetDecalSize(1, 1);
    texture->SetDecalOrigin(4, 4);
    texture->SetDecalTransparency(true);
    auto backdrop = rmtest::Square();
    backdrop->SetGroupColour(0, {1, 1, 1});
    auto wall =
        stage.Place(stage.scene.get(), Matrix4::Scale(4, 4, 1) * Matrix4::Translation(0, 0, 8));
    wall->AddVisual(backdrop.get());
    // Near first, then far: the far one is hidden where the near one covers it.
    auto near = stage.Place(stage.scene.get(), Matrix4::Translation(-0.1f, 0, 2));
    auto far = stage.Place(stage.scene.get(), Matrix4::Translation(0.25f, 0.1f, 4));
    near->AddVisual(texture.get());
    far->AddVisual(texture.get());
    stage.Draw();
    rmtest::ExpectGolden(stage.picture, "decals-two-depths");

    // Sizes by depth: the near one 32 pixels wide from x = 12.8 (texels 4 pixels), the far
    // one 16 wide from x = 28 (texels 2 pixels). Row 24 crosses the near one's middle rows.
    EXPECT_EQ(stage.picture.Pixel(12, 24), WHITE); // left of the near decal
    EXPECT_EQ(stage.picture.Pixel(14, 24), WHITE); // its keyed rim shows the wall
    EXPECT_EQ(stage.picture.Pixel(18, 24), BLUE);  // its ring
    EXPECT_EQ(stage.picture.Pixel(29, 24), WHITE); // keyed in both
    EXPECT_EQ(stage.picture.Pixel(30, 24), BLUE);  // the far ring through the near hole
    const Picture both = stage.picture;

    // Behind the wall the far decal is hidden by depth.
    far->SetTransform(Matrix4::Translation(0.25f, 0.1f, 9));
    stage.Draw();
    EXPECT_EQ(stage.picture.Pixel(30, 24), WHITE);
    far->DeleteVisual(texture.get());
    const Picture hidden = stage.picture;
    stage.Draw();
    EXPECT_EQ(stage.picture.pixels, hidden.pixels);

    // Without transparency the black texels are drawn.
    texture->SetDecalTransparency(false);
    stage.Draw();
    EXPECT_EQ(stage.picture.Pixel(14, 24), 0);
    EXPECT_EQ(stage.picture.Pixel(12, 24), WHITE);
    EXPECT_NE(both.pixels, stage.picture.pixels);
}

TEST(RenderTest, NearPlaneClipping) {
    Stage stage;
    stage.viewport->SetFront(0.5f);
    auto image = rmtest::Checker(8, 1);
    auto texture = Texture(*image);
    auto floor = rmtest::Square();
    Texture(*floor, texture.get(), platform::MAPPING_PERSPECTIVE);
    // A floor 40 wide one unit below the eye, from 20 behind the camera to 20 ahead, facing up.
    auto ground =
        stage.Place(stage.scene.get(), Matrix4::RotationX(1.5707964f) * Matrix4::Scale(20, 1, 20) *
                                           Matrix4::Translation(0, -1, 0));
    ground->AddVisual(floor.get());
    stage.Draw();
    rmtest::ExpectGolden(stage.picture, "near-clipping");
    // The horizon is the middle row: nothing above it, every pixel of the bottom rows drawn.
    for (int y = 0; y < HEIGHT / 2; ++y)
        EXPECT_EQ(CountDrawn(stage.picture, y), 0) << y;
    for (int y = HEIGHT - 8; y < HEIGHT; ++y)
        EXPECT_EQ(CountDrawn(stage.picture, y), WIDTH) << y;
}

TEST(RenderTest, SameSceneInEightAndSixteenBits) {
    Picture pictures[2] = {{WIDTH, HEIGHT, false}, {WIDTH, HEIGHT, true}};
    for (int indexed = 0; indexed < 2; ++indexed) {
        Stage stage(indexed != 0);
        auto image = rmtest::Checker(8, 2);
        auto texture = Texture(*image);
        auto square = rmtest::Square();
        Texture(*square, texture.get(), platform::MAPPING_PERSPECTIVE);
        auto sphere = Sphere(6, 10);
        sphere->SetGroupQuality(0, platform::QUALITY_GOURAUD);
        sphere->SetGroupColour(0, {1.0f, 0.5f, 0.2f});
        auto material = platform::Material::Create(8);
        material->SetSpecular({1, 1, 1});
        material->SetEmissive({0.1f, 0.1f, 0.1f});
        sphere->SetGroupMaterial(0, material);
        auto quad = stage.Place(stage.scene.get(),
                                Matrix4::RotationY(-0.5f) * Matrix4::Translation(-1, 0, 5));
        quad->AddVisual(square.get());
        auto ball = stage.Place(stage.scene.get(), Matrix4::Translation(1, 0, 4));
        ball->AddVisual(sphere.get());
        auto light = platform::DirectionalLight::Create({1, 1, 1});
        auto lamp = stage.Place(stage.world.get(), {});
        ASSERT_TRUE(lamp->SetOrientation(nullptr, {-1, -1, 1}, {0, 1, 0}));
        lamp->AddLight(light.get());
        stage.Draw();
        pictures[indexed] = stage.picture;
    }
    rmtest::ExpectGolden(pictures[0], "mixed-scene-16");
    rmtest::ExpectGolden(pictures[1], "mixed-scene-8");
    // The same pixels are drawn. In 8 bits the texels keep their colours and the ball shows
    // shades of its own colour (255, 128, 51), without the specular highlight of 16 bits.
    int drawn = 0, shaded = 0;
    for (int y = 0; y < HEIGHT; ++y)
        for (int x = 0; x < WIDTH; ++x) {
            const std::uint16_t p16 = pictures[0].Pixel(x, y);
            const std::uint16_t p8 = pictures[1].Pixel(x, y);
            ASSERT_EQ(p16 == 0, p8 == 0) << x << ", " << y;
            if (p16 == 0) continue;
            ++drawn;
            const auto c = pictures[1].Colour(x, y);
            if (p16 == RED || p16 == WHITE) {
                EXPECT_EQ(c, pictures[0].Colour(x, y)) << x << ", " << y;
            } else {
                EXPECT_TRUE(IsShadeOf(c, {255, 128, 51}, 32)) << x << ", " << y;
                ++shaded;
            }
        }
    EXPECT_GT(drawn, 500);
    EXPECT_GT(shaded, 200);
}

// 8-bit targets keep the hue of a lit colour: every pixel of a lit red, green or blue ball is a
// shade of that colour, and the ball shows most of the device's eight shades.
TEST(RenderTest, EightBitRampsKeepTheHue) {
    Stage stage(true);
    ASSERT_TRUE(stage.device->SetShades(8));
    const std::array<std::uint8_t, 3> colours[3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
    std::vector<std::unique_ptr<Mesh>> meshes;
    std::vector<std::unique_ptr<Frame>> balls;
    for (int i = 0; i < 3; ++i) {
        meshes.push_back(Sphere(8, 12));
        meshes.back()->SetGroupQuality(0, platform::QUALITY_GOURAUD);
        meshes.back()->SetGroupColour(
            0, {colours[i][0] / 255.0f, colours[i][1] / 255.0f, colours[i][2] / 255.0f});
        balls.push_back(stage.Place(
            stage.scene.get(), Matrix4::Scale(0.6f, 0.6f, 0.6f) *
                                   Matrix4::Translation(static_cast<float>(i - 1) * 1.4f, 0, 4)));
        balls.back()->AddVisual(meshes.back().get());
    }
    auto lamp = stage.Place(stage.world.get(), {});
    ASSERT_TRUE(lamp->SetOrientation(nullptr, {1, -1, 1}, {0, 1, 0}));
    auto light = platform::DirectionalLight::Create({1, 1, 1});
    lamp->AddLight(light.get());
    stage.Draw();
    rmtest::ExpectGolden(stage.picture, "ramp-hues-8");
    for (int i = 0; i < 3; ++i) {
        // The columns of ball i.
        const int from = 32 + (i - 1) * 22 - 9, to = 32 + (i - 1) * 22 + 9;
        std::set<std::array<std::uint8_t, 3>> seen;
        for (int y = 0; y < HEIGHT; ++y)
            for (int x = from; x <= to; ++x) {
                if (stage.picture.Pixel(x, y) == 0) continue;
                const auto c = stage.picture.Colour(x, y);
                ASSERT_TRUE(IsShadeOf(c, colours[i], 8)) << i << ": " << x << ", " << y;
                seen.insert(c);
            }
        EXPECT_GE(seen.size(), 5u) << i;
    }
}

} // namespace
