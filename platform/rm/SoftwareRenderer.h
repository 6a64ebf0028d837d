#pragma once
// The software back end of the layer: walks a frame's subtree for a viewport, transforms,
// lights, culls and clips what it shows and hands triangles and decals to the Rasterizer. The
// scene objects (Frame, Mesh, TextureMap, DirectionalLight) know nothing of it; another back end
// could take its place behind RenderDevice and Viewport.
//
// Everything is computed in 32-bit floats in a fixed order, so the same scene gives the same
// pixels every time.
#include "platform/rm/Matrix4.h"
#include "platform/rm/Rasterizer.h"

#include <cstdint>
#include <vector>

namespace platform {

class Frame;
class Mesh;
class ShadeRamps;
class TextureMap;
class Viewport;
struct MeshGroup;
struct MeshVertex;

class SoftwareRenderer {
public:
    // On 8-bit targets colours come from ramps, of shades entries for the meshes' colours (and
    // each texture's own count for textures): a power of two from 1.
    SoftwareRenderer(const RenderTarget& target, std::uint16_t* zBuffer, ShadeRamps& ramps);

    void Render(const Viewport& viewport, const Frame& frame, int shades);
    // Test hook: false takes the vertices one at a time, the reference for the vector paths.
    static void UseVectors(bool use);
    void ClearZ(const ClipRect& rect) { rasterizer.ClearZ(rect); }

private:
    struct ShiningLight {
        Point3 direction; // world, unit length
        Rgb colour;
    };
    struct ViewVertex {
        Point3 position; // view space
        float u, v;
        Rgb colour;      // 16-bit targets
        float intensity; // 8-bit targets
    };

    void CollectLights(const Frame& frame);
    void DrawFrame(const Frame& frame, const Matrix4& world, bool zEnabled);
    void DrawMesh(const Mesh& mesh, const Matrix4& world, bool zEnabled);
    void DrawGroup(const MeshGroup& group, const Matrix4& world, const Matrix4& toView,
                   bool zEnabled);
    void DrawDecal(const TextureMap& texture, const Matrix4& world, bool zEnabled);
    Rgb Lighting(Point3 worldPosition, Point3 worldNormal, const MeshGroup& group) const;
    // The same for 8-bit targets: one intensity from the lights' mean components, without
    // specular light (a ramp ends at its colour).
    float Intensity(Point3 worldNormal, const MeshGroup& group) const;
    // Which of the six view planes (front, back, left, right, bottom, top) the point is
    // outside of, one bit each.
    int Outcode(const Point3& p) const;
    // The vertices' view positions and outcodes.
    void TransformToView(const MeshVertex* vertices, std::size_t count, const Matrix4& toView);
    // The lit colours of the four vertices of those indices.
    void LightFour(const unsigned* indices, const MeshGroup& group, const Matrix4& inverse);
    // Crossing: some corner is outside a view plane, so the polygon is clipped first.
    void DrawPolygon(ViewVertex* polygon, int count, bool crossing, const TriangleStyle& style,
                     int texWidth, int texHeight);
    // A triangle inside every view plane, its corners projected.
    void DrawCorners(const RasterVertex* const* corners, const TriangleStyle& style, int texWidth,
                     int texHeight);
    int ClipPolygon(ViewVertex* polygon, int count, ViewVertex* scratch) const;
    void Project(const ViewVertex& view, RasterVertex& screen) const;
    static void TextureShift(const RasterVertex* const* corners, int count, int texWidth,
                             int texHeight, float& uShift, float& vShift);

    Rasterizer rasterizer;
    const RenderTarget& target;
    ShadeRamps& ramps;
    int shades = 1;
    std::vector<ShiningLight> lights;
    std::vector<ViewVertex> viewVertices;
    std::vector<RasterVertex> screenVertices; // of the viewVertices inside every view plane
    std::vector<std::uint8_t> outcodes;       // of viewVertices
    std::vector<Point3> worldPositions;
    std::vector<unsigned> frontFaces; // of the group drawn: its faces to draw, by first index
    std::vector<std::uint8_t> used;   // of viewVertices: by a face to draw
    std::vector<unsigned> usedList;   // the indices of those vertices
    Matrix4 view;
    Point3 eye;
    float scale = 1.0f; // pixels per unit at unit distance
    float centreX = 0.0f, centreY = 0.0f;
    float halfWidth = 0.0f, halfHeight = 0.0f; // the side planes: |x| <= halfWidth z, ...
    float front = 1.0f, far = 101.0f;
    float depthScale = 0.0f; // depth = (1 / front - 1 / z) * depthScale
};

} // namespace platform
