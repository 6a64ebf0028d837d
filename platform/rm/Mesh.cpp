/*
 * Stores the triangle groups of a mesh and edits them by index. AddGroup checks the face data and
 * appends a group of zero vertices; SetVertices then fills them, and the other setters change one
 * property each. Groups are never removed, so an index stays valid for the mesh's life, but a
 * pointer from Group may dangle after the next AddGroup.
 */
#include "platform/rm/Mesh.h"

#include <algorithm>

namespace platform {
namespace {
std::vector<Mesh*>& Registry() {
    static auto* live = new std::vector<Mesh*>();
    return *live;
}
} // namespace

Mesh::Mesh() : Visual(VisualKind::Mesh) {
    Registry().push_back(this);
}

std::unique_ptr<Mesh> Mesh::Create() {
    return std::unique_ptr<Mesh>(new Mesh());
}

Mesh::~Mesh() {
    auto& live = Registry();
    live.erase(std::find(live.begin(), live.end(), this));
}

const std::vector<Mesh*>& Mesh::LiveMeshes() {
    return Registry();
}

int Mesh::AddGroup(unsigned vertexCount, unsigned faceCount, unsigned verticesPerFace,
                   const unsigned* faceData) {
    if (verticesPerFace != 3 || (faceCount > 0 && !faceData)) return -1;
    // Widened before multiplying, so the product cannot wrap where size_t has 64 bits.
    const std::size_t indexCount = static_cast<std::size_t>(faceCount) * 3;
    // Every index is checked before the group is built, so a failure leaves the mesh unchanged;
    // with vertexCount 0, any face fails.
    for (std::size_t i = 0; i < indexCount; ++i)
        if (faceData[i] >= vertexCount) return -1;
    MeshGroup group;
    group.vertices.resize(vertexCount);
    group.indices.assign(faceData, faceData + indexCount);
    groups.push_back(std::move(group));
    return static_cast<int>(groups.size()) - 1;
}

const MeshGroup* Mesh::Group(unsigned group) const {
    return group < groups.size() ? &groups[group] : nullptr;
}

MeshGroup* Mesh::Find(unsigned group) {
    return group < groups.size() ? &groups[group] : nullptr;
}

bool Mesh::SetVertices(unsigned group, unsigned first, unsigned count, const MeshVertex* vertices) {
    MeshGroup* g = Find(group);
    // Subtracting avoids the unsigned wrap that first + count could have: with 4 vertices, first 3
    // and count 2 fail as 2 > 1, while first 4 and count 0 pass.
    if (!g || first > g->vertices.size() || count > g->vertices.size() - first) return false;
    std::copy(vertices, vertices + count, g->vertices.begin() + first);
    return true;
}

bool Mesh::GetVertices(unsigned group, unsigned first, unsigned count, MeshVertex* out) const {
    const MeshGroup* g = Group(group);
    if (!g || first > g->vertices.size() || count > g->vertices.size() - first) return false;
    std::copy(g->vertices.begin() + first, g->vertices.begin() + first + count, out);
    return true;
}

bool Mesh::SetGroupColour(unsigned group, Rgb colour) {
    MeshGroup* g = Find(group);
    if (g) g->colour = colour;
    return g != nullptr;
}

bool Mesh::SetGroupQuality(unsigned group, int quality) {
    MeshGroup* g = Find(group);
    if (g) g->quality = quality;
    return g != nullptr;
}

bool Mesh::SetGroupTexture(unsigned group, TextureMap* texture) {
    MeshGroup* g = Find(group);
    // A plain pointer, not owned: ForgetTexture has to clear it before the texture dies.
    if (g) g->texture = texture;
    return g != nullptr;
}

bool Mesh::SetGroupMapping(unsigned group, int mapping) {
    MeshGroup* g = Find(group);
    if (g) g->mapping = mapping;
    return g != nullptr;
}

bool Mesh::SetGroupMaterial(unsigned group, std::shared_ptr<Material> material) {
    MeshGroup* g = Find(group);
    if (g) g->material = std::move(material);
    return g != nullptr;
}

void Mesh::ForgetTexture(const TextureMap* texture) {
    for (MeshGroup& g : groups)
        if (g.texture == texture) g.texture = nullptr;
}

} // namespace platform
