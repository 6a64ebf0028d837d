/*
 * Builds three meshes and two small paletted pictures in code, hangs them on frames under one
 * world frame, and renders that world through the window's viewport. The shape functions only list
 * triangle corners; Solid turns them into a mesh with the right winding and normals. The
 * constructor does all the building and makes the viewport last, from the finished camera frame.
 * Draw then only sets new transforms, computed from the frame number, before it clears, renders
 * and shows the picture.
 */
#include "Scene3D.h"

#include "render/window/Window.h"

#include <cmath>

namespace {

using platform::Frame;
using platform::Matrix4;
using platform::MeshVertex;
using platform::Point3;

// A mesh of one group from triangles given as corner triples, wound so that their fronts face
// away from the centre; flat normals per triangle unless smooth (then the corner's direction).
std::unique_ptr<platform::Mesh> Solid(const std::vector<MeshVertex>& corners, bool smooth) {
    // Triangles share no vertices, so each corner can carry its own triangle's normal. An empty
    // list gives no faces, and one or two corners left over at the end join no triangle.
    std::vector<MeshVertex> vertices = corners;
    std::vector<unsigned> faces;
    for (unsigned i = 0; i + 2 < vertices.size(); i += 3) {
        MeshVertex& a = vertices[i];
        MeshVertex& b = vertices[i + 1];
        MeshVertex& c = vertices[i + 2];
        Point3 normal =
            platform::Normalized(Cross(c.position - b.position, a.position - b.position));
        // The sum of the corners points from the origin towards the triangle's middle, so a
        // negative product means the normal points inwards. This holds only for shapes with the
        // origin inside. Swapping b and c reverses the winding in the vertex list itself, so the
        // indices below stay in plain order.
        if (Dot(normal, a.position + b.position + c.position) < 0.0f) {
            std::swap(b, c);
            normal = normal * -1.0f;
        }
        for (MeshVertex* v : {&a, &b, &c})
            v->normal = smooth ? platform::Normalized(v->position) : normal;
        faces.insert(faces.end(), {i, i + 1, i + 2});
    }
    auto mesh = platform::Mesh::Create();
    mesh->AddGroup(static_cast<unsigned>(vertices.size()), static_cast<unsigned>(faces.size() / 3),
                   3, faces.data());
    mesh->SetVertices(0, 0, static_cast<unsigned>(vertices.size()), vertices.data());
    return mesh;
}

std::unique_ptr<platform::Mesh> Cube() {
    std::vector<MeshVertex> corners;
    for (int axis = 0; axis < 3; ++axis)
        for (float side : {-1.0f, 1.0f}) {
            // Places a corner on the face where the given axis equals side; s and t run along the
            // next two axes, wrapping round. With axis 1 and side 1, at(-1, 1) is the point (1, 1,
            // -1) with texture coordinates (0, 1), so each face shows the whole picture.
            auto at = [&](float s, float t) {
                float p[3];
                p[axis] = side;
                p[(axis + 1) % 3] = s;
                p[(axis + 2) % 3] = t;
                return MeshVertex{{p[0], p[1], p[2]}, {}, (s + 1) / 2, (t + 1) / 2};
            };
            // The two triangles share the diagonal from (-1, -1) to (1, 1). Opposite faces come
            // out wound in opposite senses, which Solid puts right.
            for (const MeshVertex& v :
                 {at(-1, -1), at(1, -1), at(1, 1), at(-1, -1), at(1, 1), at(-1, 1)})
                corners.push_back(v);
        }
    return Solid(corners, false);
}

std::unique_ptr<platform::Mesh> Ball() {
    constexpr int STACKS = 10, SLICES = 16;
    auto point = [](int i, int j) {
        const float theta = 3.1415927f * static_cast<float>(i) / STACKS;
        const float phi = 6.2831855f * static_cast<float>(j) / SLICES;
        return MeshVertex{
            {std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi)},
            {},
            0,
            0};
    };
    std::vector<MeshVertex> corners;
    for (int i = 0; i < STACKS; ++i)
        for (int j = 0; j < SLICES; ++j) {
            // At the poles one edge of the square shrinks to a point, so the triangle on that edge
            // is left out: it would have no area and no usable normal. That leaves 288 triangles
            // of the 320.
            if (i > 0)
                for (const MeshVertex& v : {point(i, j), point(i, j + 1), point(i + 1, j + 1)})
                    corners.push_back(v);
            if (i < STACKS - 1)
                for (const MeshVertex& v : {point(i, j), point(i + 1, j + 1), point(i + 1, j)})
                    corners.push_back(v);
        }
    return Solid(corners, true);
}

std::unique_ptr<platform::Mesh> Pyramid() {
    const Point3 top{0, 1, 0}, a{-1, -1, -1}, b{1, -1, -1}, c{1, -1, 1}, d{-1, -1, 1};
    std::vector<MeshVertex> corners;
    // Four sides first, then the square base as two triangles.
    for (const Point3& p : {top, a, b, top, b, c, top, c, d, top, d, a, a, b, c, a, c, d})
        corners.push_back({p, {}, 0, 0});
    return Solid(corners, false);
}

} // namespace

Scene3D::Scene3D(Window& window) : window(window) {
    // Each record points into its picture's own vectors, so these must keep their size once the
    // pointers are set.
    for (Picture* p : {&checker, &ring}) {
        p->pixels.assign(32 * 32, 0);
        p->palette.assign(256, {});
        p->record.width = p->record.height = 32;
        p->record.depth = 8;
        p->record.bytesPerLine = 32;
        p->record.buffer1 = p->pixels.data();
        p->record.paletteSize = 256;
        p->record.palette = p->palette.data();
    }
    checker.palette[1] = {230, 200, 40, 0};
    checker.palette[2] = {40, 90, 200, 0};
    ring.palette[3] = {255, 120, 0, 0};
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            // Squares of 8 pixels alternate between entries 1 and 2: pixel (0, 0) gets 1, (8, 0)
            // gets 2 and (8, 8) gets 1 again.
            checker.pixels[y * 32 + x] = static_cast<std::uint8_t>((x / 8 + y / 8) % 2 + 1);
            // Doubled coordinates put the centre between pixels 15 and 16 without fractions, so
            // the limits 18 and 30 are radii of 9 and 15 pixels. Pixel (28, 16) gives 25 and 1, so
            // 626, which lies between 324 and 900 and is on the ring.
            const int dx = 2 * x - 31, dy = 2 * y - 31, r2 = dx * dx + dy * dy;
            ring.pixels[y * 32 + x] = r2 > 18 * 18 && r2 < 30 * 30 ? 3 : 0;
        }
    checkerTexture = platform::TextureMap::Create(&checker.record);
    ringTexture = platform::TextureMap::Create(&ring.record);
    ringTexture->SetDecalTransparency(true);
    ringTexture->SetDecalOrigin(16, 16);
    ringTexture->SetDecalSize(1.2f, 1.2f);

    cube = Cube();
    cube->SetGroupQuality(0, platform::QUALITY_UNLIT_FLAT);
    cube->SetGroupTexture(0, checkerTexture.get());
    cube->SetGroupMapping(0, platform::MAPPING_PERSPECTIVE);
    ball = Ball();
    ball->SetGroupQuality(0, platform::QUALITY_GOURAUD);
    ball->SetGroupColour(0, {0.3f, 0.8f, 0.4f});
    pyramid = Pyramid();
    pyramid->SetGroupQuality(0, platform::QUALITY_FLAT);
    pyramid->SetGroupColour(0, {0.9f, 0.3f, 0.3f});

    world = Frame::Create(nullptr);
    camera = Frame::Create(world.get());
    camera->SetPosition(nullptr, 0, 1.5f, -7);
    // The view drops 0.2 for each unit forward: over the 7 units to the origin it falls 1.4, from
    // height 1.5 to 0.1, close to the middle of the shapes.
    camera->SetOrientation(nullptr, {0, -0.2f, 1}, {0, 1, 0});
    lamp = Frame::Create(world.get());
    lamp->SetOrientation(nullptr, {1, -1, 1}, {0, 1, 0});
    light = platform::DirectionalLight::Create({1, 1, 1});
    lamp->AddLight(light.get());
    cubeFrame = Frame::Create(world.get());
    cubeFrame->AddVisual(cube.get());
    ballFrame = Frame::Create(world.get());
    ballFrame->AddVisual(ball.get());
    pyramidFrame = Frame::Create(world.get());
    pyramidFrame->AddVisual(pyramid.get());
    nearDecal = Frame::Create(world.get());
    // Both decals use the one ring texture; this one stands 5 units ahead of the camera in z, the
    // other 11, with the shapes between them.
    nearDecal->SetPosition(nullptr, -1.2f, 2.2f, -2);
    nearDecal->AddVisual(ringTexture.get());
    farDecal = Frame::Create(world.get());
    farDecal->SetPosition(nullptr, 1.5f, 2.5f, 4);
    farDecal->AddVisual(ringTexture.get());

    window.CreateViewport(camera.get());
}

Scene3D::~Scene3D() {
    // The members are destroyed after this body, so the viewport is gone before the camera frame
    // it was made from.
    window.ReleaseViewport();
}

void Scene3D::Draw(int frame) {
    const float angle = 0.04f * static_cast<float>(frame); // a fixed frame time
    // The order of the factors matters: one order spins a shape where it stands, the other carries
    // it round the origin. The ball has the opposite order to the cube and the pyramid.
    cubeFrame->SetTransform(Matrix4::RotationX(0.5f) * Matrix4::RotationY(angle) *
                            Matrix4::Translation(-2.2f, 0, 0));
    ballFrame->SetTransform(Matrix4::Translation(0, 0, 1.5f) * Matrix4::RotationY(-angle));
    pyramidFrame->SetTransform(Matrix4::RotationY(2 * angle) * Matrix4::Translation(2.3f, 0, 0));
    DirectDraw& dd = *window.GetDirectDraw();
    // Draws to surface 2 where there is one, else to surface 1. Colour and depth are both cleared
    // before rendering, or the last frame's depths would hide parts of this one.
    window.ClearSurface(dd.HasSurface(2) ? 2 : 1);
    window.ClearZBuffer();
    window.GetViewport()->Render(world.get());
    window.UpdateScreen();
}
