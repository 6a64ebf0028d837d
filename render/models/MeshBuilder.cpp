/*
 * Reads a model data file and turns its mesh records into retained-mode meshes. Both readers hand
 * the file to BuildMeshes, which calls LoadMesh for each record; LoadMesh adds a group, sends its
 * vertices and then settles its look through ApplyMeshGroupTexture, which falls back to
 * ApplyMeshGroupMaterial when the group is not to be textured. Group materials are appended in
 * mesh order, then group order. Retained-mode materials are shared through one process-wide list
 * of weak references.
 */
#include "render/models/MeshBuilder.h"

#include "framework/core/FatalError.h"
#include "framework/core/GrowableArray.h"
#include "platform/rm/Material.h"
#include "platform/rm/Mesh.h"
#include "render/images/Texture.h"
#include "render/images/TextureSet.h"

// The test for a missing texture comes first because the default case would otherwise return true
// for a group that has none.
bool GroupIsTextured(int detailClass, int textureLevel) {
    if (detailClass == NO_DETAIL_CLASS) return false;
    switch (textureLevel) {
    case 1:
        return detailClass >= 1;
    case 2:
        return detailClass == 2;
    default:
        return true;
    }
}

GroupAppearance DecideGroupAppearance(const ModelMaterial& material, int detailClass,
                                      int textureLevel, bool shading) {
    GroupAppearance look;
    // A textured group keeps the defaults of GroupAppearance; the material's own colour and
    // quality are not consulted.
    if (GroupIsTextured(detailClass, textureLevel)) {
        look.textured = true;
        return look;
    }
    look.colour = material.colour;
    look.quality = shading ? material.quality : ModelMaterial::UNLIT_FLAT;
    return look;
}

namespace {

platform::Rgb ToRgb(const Color& c) {
    return {c.red, c.green, c.blue};
}

// The materials the builder made, so equal ones are shared between groups and models.
std::vector<std::weak_ptr<platform::Material>>& SharedMaterials() {
    // The list is allocated once and not deleted, so it stays valid through static destruction at
    // exit. Its weak references keep no material alive: when the last owner lets go, the entry
    // expires and a later SetMaterial removes it.
    static auto* materials = new std::vector<std::weak_ptr<platform::Material>>();
    return *materials;
}

void BuildMeshes(ModelFile& file, MeshList& meshes, std::vector<float>& radii,
                 std::vector<ModelMaterial>& groupMaterials, TextureSet* textureSet,
                 int textureLevel, bool shading) {
    if (!radii.empty()) FatalError("'radiusArray' to be initialized must have length of zero");
    if (!meshes.empty()) FatalError("Mesh array to be initialized must have length of zero");
    meshes.reserve(file.meshes.size());
    // An empty slot yields a null mesh instead of being skipped, so a mesh keeps the index of its
    // record and the mesh numbers and radii of the file still fit.
    for (const std::unique_ptr<MeshRecord>& record : file.meshes)
        meshes.push_back(LoadMesh(record.get(), file.materials, groupMaterials, textureSet,
                                  textureLevel, shading));
    radii = std::move(file.radii);
}

} // namespace

std::unique_ptr<platform::Mesh> LoadMesh(const MeshRecord* record,
                                         const std::vector<ModelMaterial>& materials,
                                         std::vector<ModelMaterial>& groupMaterials,
                                         TextureSet* textureSet, int textureLevel, bool shading) {
    if (!record) return nullptr;
    std::unique_ptr<platform::Mesh> mesh = platform::Mesh::Create();
    if (!mesh) FatalError("mbuilder, LoadMesh, CreateMesh() failed");
    for (const MeshGroupRecord& group : record->groups) {
        // The index comes from the data file, so it is tested before it selects a material.
        if (group.materialIndex >= materials.size()) FatalError("Error : Array index out of range");
        // The indices are a flat list with three corners to a face: 12 indices make 4 faces.
        const int number = mesh->AddGroup(static_cast<unsigned>(group.vertices.size()),
                                          static_cast<unsigned>(group.indices.size() / 3), 3,
                                          group.indices.data());
        if (number < 0) FatalError("mbuilder, LoadMesh, AddGroup() failed");
        std::vector<platform::MeshVertex> vertices(group.vertices.size());
        for (std::size_t i = 0; i < vertices.size(); ++i) {
            const MeshVertex& v = group.vertices[i];
            vertices[i] = {{v.x, v.y, v.z}, {v.nx, v.ny, v.nz}, v.u, v.v};
        }
        if (!mesh->SetVertices(static_cast<unsigned>(number), 0,
                               static_cast<unsigned>(vertices.size()), vertices.data()))
            FatalError("mbuilder, LoadMesh, SetVertices() failed");
        // When the list is full its new capacity is taken from GrownCapacity; otherwise push_back
        // would grow it by the library's own rule.
        if (groupMaterials.size() == groupMaterials.capacity())
            groupMaterials.reserve(
                static_cast<std::size_t>(GrowableArray<ModelMaterial>::GrownCapacity(
                    static_cast<std::int32_t>(groupMaterials.size()))));
        groupMaterials.push_back(materials[group.materialIndex]);
        // The reference to back() is taken after the push_back, since growth moves the elements
        // and would leave an earlier reference dangling.
        ApplyMeshGroupTexture(*mesh, static_cast<unsigned>(number), groupMaterials.back(),
                              textureSet, textureLevel, shading);
    }
    return mesh;
}

void ApplyMeshGroupTexture(platform::Mesh& mesh, unsigned group, const ModelMaterial& material,
                           TextureSet* textureSet, int textureLevel, bool shading) {
    // A material without a texture and a call without a texture set both end as a null texture,
    // hence as NO_DETAIL_CLASS and the plain material look.
    Texture* texture = material.textureIndex == ModelMaterial::NO_TEXTURE || !textureSet
                           ? nullptr
                           : textureSet->GetTexture(static_cast<unsigned>(material.textureIndex));
    const int detailClass = texture ? texture->Detail() : NO_DETAIL_CLASS;
    if (!GroupIsTextured(detailClass, textureLevel)) {
        ApplyMeshGroupMaterial(mesh, group, material, shading);
        return;
    }
    // The texture cannot be null here: a null one gave NO_DETAIL_CLASS, which has already returned
    // above.
    platform::TextureMap* map = texture->GetRMTexture();
    if (!map) FatalError("mbuilder Null texture in ApplyMeshGroupMaterial");
    if (!mesh.SetGroupTexture(group, map) ||
        !mesh.SetGroupMapping(group, platform::MAPPING_PERSPECTIVE))
        FatalError("mbuilder, ApplyMeshGroupTexture, SetGroupTexture failed");
    // White and UNLIT_FLAT repeat the textured result of DecideGroupAppearance, so a change to one
    // place needs the same change in the other.
    if (!mesh.SetGroupColour(group, {1.0f, 1.0f, 1.0f}))
        FatalError("mbuilder, ApplyMeshGroupTexture, SetGroupColorRGB failed");
    if (!mesh.SetGroupQuality(group, ModelMaterial::UNLIT_FLAT))
        FatalError("mbuilder, ApplyMeshGroupTexture, SetGroupQuality() failed");
}

void ApplyMeshGroupMaterial(platform::Mesh& mesh, unsigned group, const ModelMaterial& material,
                            bool shading) {
    SetMaterial(material, mesh, group);
    // NO_DETAIL_CLASS forces the untextured branch, so the texture level of 0 plays no part in the
    // result.
    const GroupAppearance look = DecideGroupAppearance(material, NO_DETAIL_CLASS, 0, shading);
    if (!mesh.SetGroupColour(group, ToRgb(look.colour)))
        FatalError("mbuilder, ApplyMeshGroupMaterial, SetGroupColorRGB failed");
    if (!mesh.SetGroupQuality(group, look.quality))
        FatalError("mbuilder, ApplyMeshGroupMaterial, SetGroupQuality() failed");
}

// One pass over the list does two jobs: it removes expired entries and looks for a match. It goes
// on after a match so that the remaining entries are pruned too. Values are compared with ==,
// without a tolerance, so nearly equal materials stay separate.
void SetMaterial(const ModelMaterial& material, platform::Mesh& mesh, unsigned group) {
    const platform::Rgb specular = ToRgb(material.specular), emissive = ToRgb(material.emissive);
    std::vector<std::weak_ptr<platform::Material>>& shared = SharedMaterials();
    std::shared_ptr<platform::Material> found;
    for (auto it = shared.begin(); it != shared.end();) {
        std::shared_ptr<platform::Material> m = it->lock();
        if (!m) {
            // Erasing returns the following entry, so the iterator must not be advanced again
            // here.
            it = shared.erase(it);
            continue;
        }
        if (!found && m->Specular() == specular && m->Emissive() == emissive &&
            m->Power() == material.power)
            found = m;
        ++it;
    }
    if (!found) {
        found = platform::Material::Create(material.power);
        if (!found) FatalError("mbuilder, SetMaterial, CreateMaterial() failed");
        found->SetSpecular(specular);
        found->SetEmissive(emissive);
        // Only a weak reference is stored; the local shared pointer keeps the new material alive
        // until the mesh has been given it.
        shared.push_back(found);
    }
    if (!mesh.SetGroupMaterial(group, found))
        FatalError("mbuilder, SetMaterial, SetGroupMaterial() failed");
}

// Only faces and vertices are passed on, so the look of the new group has to be applied
// separately.
void CopyMeshGroup(platform::Mesh& destination, const platform::Mesh& source, unsigned group) {
    const platform::MeshGroup* from = source.Group(group);
    if (!from) FatalError("mbuilder, CopyMeshGroup, GetGroup() failed");
    const int number = destination.AddGroup(static_cast<unsigned>(from->vertices.size()),
                                            static_cast<unsigned>(from->indices.size() / 3), 3,
                                            from->indices.data());
    if (number < 0) FatalError("mbuilder, CoyMeshGroup, AddGroup() failed");
    // AddGroup chooses the number, so the caller must copy groups in an order that reproduces the
    // source's numbering. The new group has already been added when this test fails.
    if (static_cast<unsigned>(number) != group)
        FatalError("mbuilder, CopyMeshGroup, group index mismatch");
    if (!destination.SetVertices(group, 0, static_cast<unsigned>(from->vertices.size()),
                                 from->vertices.data()))
        FatalError("mbuilder, CopyMeshGroup, SetVertices() failed");
}

void ReadSimpleModelFile(const std::string& path, MeshList& meshes, std::vector<float>& radii,
                         std::vector<ModelMaterial>& groupMaterials, TextureSet* textureSet,
                         int textureLevel, bool shading) {
    // Tested before the file is read, so a wrong call fails without touching the disk; BuildMeshes
    // tests the mesh list as well.
    if (!radii.empty()) FatalError("'radiusArray' to be initialized must have length of zero");
    ModelFile file = ModelFile::Read(path, ModelFile::SIMPLE);
    BuildMeshes(file, meshes, radii, groupMaterials, textureSet, textureLevel, shading);
}

void ReadFullModelFile(const std::string& path, MeshList& meshes, std::vector<float>& radii,
                       std::vector<SubframeRecord>& subframes,
                       std::vector<ModelMaterial>& groupMaterials, TextureSet* textureSet,
                       int textureLevel, bool shading) {
    if (!radii.empty()) FatalError("'radiusArray' to be initialized must have length of zero");
    if (!subframes.empty()) FatalError("Array to be initialized must have length of zero");
    ModelFile file = ModelFile::Read(path, ModelFile::FULL);
    BuildMeshes(file, meshes, radii, groupMaterials, textureSet, textureLevel, shading);
    subframes = std::move(file.subframes);
}
