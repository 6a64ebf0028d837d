#pragma once
// A mesh: groups of triangles, each group with its own vertices (position, normal, u, v),
// colour, render quality, texture, texture mapping and material. A mesh is a visual; the same
// mesh may be shown by many frames. Destroying it takes it off every frame.
//
// Render quality keeps the Retained Mode bits: shade (bits 0-2: 0 flat, 1 Gouraud, 2 Phong,
// drawn as Gouraud), lighting (bit 3) and fill (bits 6-8; every fill is drawn solid). So 128 is
// unlit flat: the group colour (times the texel) as it is; 136 lit flat: one lighting per face;
// 137 lit Gouraud: lighting per vertex, blended across the face. Lighting of a vertex with
// normal n: emissive + the sum over the lights of colour x group colour x max(0, -n . d) (d the
// light's direction) + specular x light colour x max(0, n . h)^power (h halfway between the
// direction to the light and the direction to the viewer; only with a material of power > 0),
// each component clamped to 0..1; textured groups multiply the texel by it.
//
// Mapping bit 2 (MAPPING_PERSPECTIVE) maps the texture perspective-correct; without it, linearly
// in screen space. Texture coordinates wrap: (0, 0) is the top-left texel's corner, (1, 1) the
// bottom-right one's. Faces are drawn from the side where their vertices run clockwise; the
// other side is culled.
#include "platform/rm/Material.h"
#include "platform/rm/Matrix4.h"
#include "platform/rm/Rgb.h"
#include "platform/rm/Visual.h"

#include <memory>
#include <vector>

namespace platform {

class TextureMap;

inline constexpr int QUALITY_UNLIT_FLAT = 128;
inline constexpr int QUALITY_FLAT = 136;
inline constexpr int QUALITY_GOURAUD = 137;
inline constexpr int MAPPING_PERSPECTIVE = 4;

struct MeshVertex {
    Point3 position;
    Point3 normal;
    float u = 0.0f;
    float v = 0.0f;
};

struct MeshGroup {
    std::vector<MeshVertex> vertices;
    std::vector<unsigned> indices; // three per triangle
    Rgb colour{1.0f, 1.0f, 1.0f};
    int quality = QUALITY_GOURAUD;
    TextureMap* texture = nullptr;
    int mapping = 0;
    std::shared_ptr<Material> material;
};

class Mesh : public Visual {
public:
    static std::unique_ptr<Mesh> Create();
    ~Mesh();

    // Adds a group of faceCount triangles from faceData (verticesPerFace indices per face, each
    // below vertexCount) with vertexCount zero vertices; its index, or -1 when the shape is not
    // triangles or an index is out of range.
    int AddGroup(unsigned vertexCount, unsigned faceCount, unsigned verticesPerFace,
                 const unsigned* faceData);
    unsigned GroupCount() const { return static_cast<unsigned>(groups.size()); }
    // Null for a group that does not exist.
    const MeshGroup* Group(unsigned group) const;

    // Each returns false, changing nothing, for a group that does not exist (or vertices beyond
    // the group's count).
    bool SetVertices(unsigned group, unsigned first, unsigned count, const MeshVertex* vertices);
    bool GetVertices(unsigned group, unsigned first, unsigned count, MeshVertex* out) const;
    bool SetGroupColour(unsigned group, Rgb colour);
    bool SetGroupQuality(unsigned group, int quality);
    bool SetGroupTexture(unsigned group, TextureMap* texture);
    bool SetGroupMapping(unsigned group, int mapping);
    bool SetGroupMaterial(unsigned group, std::shared_ptr<Material> material);

    // Clears the texture from every group that uses it (a texture being destroyed calls it).
    void ForgetTexture(const TextureMap* texture);

    static const std::vector<Mesh*>& LiveMeshes();

private:
    Mesh();
    MeshGroup* Find(unsigned group);

    std::vector<MeshGroup> groups;
};

} // namespace platform
