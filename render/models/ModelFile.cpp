/*
 * Turns model data files into plain records and back, as one fixed sequence of tagged sections.
 * The reader and the writer must agree on that sequence byte for byte, since nothing in the file
 * gives the position of a section. Materials come before meshes because each group's material
 * index is checked against their number. Vertex normals are not kept in the file: the writer
 * stores zeros, and the reader computes them for a group as soon as its vertices and indices are
 * in. A fault in the data ends in a fatal error, not in a partly filled result.
 */
#include "render/models/ModelFile.h"

#include "data/files/BinaryFileInStream.h"
#include "data/files/BinaryFileOutStream.h"
#include "framework/core/FatalError.h"
#include "framework/math/Vector.h"

#include <algorithm>
#include <bit>
#include <iterator>
#include <limits>

namespace {

// Tag, material index, vertex count and index count: the least a group record takes.
constexpr std::size_t SMALLEST_GROUP = 16;
// Tag, parent and mesh count.
constexpr std::size_t SMALLEST_SUBFRAME = 7;

Vector PositionOf(const MeshVertex& v) {
    return Vector(v.x, v.y, v.z);
}

// Null stands for an empty slot and is kept in the list, so later meshes hold the numbers by which
// subframes and radii refer to them.
std::unique_ptr<MeshRecord> ReadMesh(BinaryFileInStream& stream, std::size_t materialCount) {
    const std::uint32_t tag = stream.ReadUInt32();
    if (tag == ModelFile::EMPTY_MESH) return nullptr;
    if (tag != ModelFile::MESH) FatalError("Expected in mesh the game data file");
    // The argument is the least size of one record, which bounds the count by the bytes left: 160
    // bytes can hold at most 10 groups, whatever the file claims.
    const std::uint32_t groupCount = stream.ReadCount(SMALLEST_GROUP);
    if (groupCount == 0) FatalError("Mesh has no groups/materials");
    auto mesh = std::make_unique<MeshRecord>();
    // Records are added as they are read: a count is only a claim until its bytes have come.
    for (std::uint32_t i = 0; i < groupCount; ++i) {
        if (stream.ReadUInt32() != ModelFile::GROUP)
            FatalError("Can't read mesh group from game data file");
        MeshGroupRecord& group = mesh->groups.emplace_back();
        group.materialIndex = stream.ReadUInt32();
        stream.ReadArray(group.vertices, stream.ReadCount(sizeof(MeshVertex)));
        const std::uint32_t indexCount = stream.ReadCount(sizeof(std::uint32_t));
        // The normals are computed three indices at a time, so a count such as 7 would leave one
        // index that belongs to no triangle.
        if (indexCount % 3 != 0)
            Fatal("Mesh group index count is not a multiple of 3: ", indexCount);
        stream.ReadArray(group.indices, indexCount);
        // Needs both arrays complete. It also runs before the material check, so a group with both
        // kinds of fault reports the one in its geometry.
        ComputeVertexNormals(group);
        if (group.materialIndex >= materialCount) FatalError("Error : Array index out of range");
    }
    return mesh;
}

// Mirrors ReadMesh. An empty slot is written as its tag alone, which keeps the numbering of the
// meshes after it.
void WriteMesh(BinaryFileOutStream& stream, const MeshRecord* mesh) {
    if (mesh == nullptr) {
        stream.WriteTag(ModelFile::EMPTY_MESH);
        return;
    }
    stream.WriteTag(ModelFile::MESH);
    stream.WriteInt32(static_cast<std::int32_t>(mesh->groups.size()));
    for (const MeshGroupRecord& group : mesh->groups) {
        stream.WriteTag(ModelFile::GROUP);
        stream.WriteInt32(static_cast<std::int32_t>(group.materialIndex));
        stream.WriteInt32(static_cast<std::int32_t>(group.vertices.size()));
        // Each vertex is taken by value, so clearing the normal and colour changes only what goes
        // to the file, not the model in memory.
        for (MeshVertex v : group.vertices) {
            v.nx = v.ny = v.nz = 0.0f;
            v.color = 0;
            stream.Write(&v, sizeof v);
        }
        stream.WriteInt32(static_cast<std::int32_t>(group.indices.size()));
        stream.Write(group.indices.data(), group.indices.size() * sizeof(std::uint32_t));
    }
}

} // namespace

// Sums the unit normals of the faces around each vertex, so a large and a small face weigh the
// same. Normals (0,0,1) and (1,0,0) average to (0.5,0,0.5), which is stored as about
// (0.707,0,0.707). Each vertex must be used by at least one face; an unused one is fatal.
void ComputeVertexNormals(MeshGroupRecord& group) {
    const std::size_t vertexCount = group.vertices.size();
    // Each face once, then the vertices in order, each summing its faces in face order. A
    // vertex meets the faults of its faces before its own, as when every vertex walks the faces.
    enum Fault : std::uint8_t { NONE, BAD_INDEX, NO_AREA };
    std::vector<Vector> sums(vertexCount);
    std::vector<std::uint32_t> counts(vertexCount, 0);
    std::vector<Fault> faults(vertexCount, NONE);
    bool badIndex = false;
    // Adding to t instead of subtracting from the size keeps the test right for an empty list,
    // where size minus 2 would wrap round to a huge number.
    for (std::size_t t = 0; t + 2 < group.indices.size(); t += 3) {
        const std::uint32_t face[3] = {group.indices[t], group.indices[t + 1],
                                       group.indices[t + 2]};
        Fault fault = NONE;
        Vector normal;
        if (face[0] >= vertexCount || face[1] >= vertexCount || face[2] >= vertexCount) {
            fault = BAD_INDEX;
            badIndex = true;
        } else {
            const Vector p1 = PositionOf(group.vertices[face[1]]);
            // The order of the corners decides the side the normal points to: (0,0,0), (1,0,0),
            // (0,1,0) give (-1,1,0) x (-1,0,0) = (0,0,1), and swapping two corners turns it round.
            normal = Cross(PositionOf(group.vertices[face[2]]) - p1,
                           PositionOf(group.vertices[face[0]]) - p1);
            // Corners that coincide or lie on one line span no area, and their zero normal can't
            // be normalized.
            if (normal.Length() == 0.0f)
                fault = NO_AREA;
            else
                normal.Normalize();
        }
        for (std::uint32_t index : face) {
            if (index >= vertexCount) continue;
            if (fault != NONE) {
                // The first fault stays, so a vertex reports its earliest faulty face. Such a face
                // adds neither a normal nor a count.
                if (faults[index] == NONE) faults[index] = fault;
                continue;
            }
            // A triangle that names a vertex twice has no area, so each use is one face.
            sums[index] += normal;
            ++counts[index];
        }
    }
    for (std::size_t v = 0; v < vertexCount; ++v) {
        // Faults are tested before the count, because a vertex used only by faulty faces also has
        // a count of zero and would otherwise be reported as unused.
        if (faults[v] == BAD_INDEX) FatalError("Array index out of range");
        if (faults[v] == NO_AREA) FatalError("may not divide a vector by zero");
        if (counts[v] == 0) Fatal("No faces used mesh group vertex # ", v);
        // Faces that point in opposite directions, such as (0,0,1) and (0,0,-1), cancel out and
        // leave no direction to normalize.
        if (sums[v] == Vector())
            FatalError("Sum of normals for all faces adjacent to a vertex was zero vector");
        Vector normal = sums[v] / static_cast<float>(counts[v]);
        if (normal.SquaredLength() < std::numeric_limits<float>::min()) {
            // The squares of so short a sum fall below the floats and lose its length; scaling
            // by powers of two keeps its direction exactly.
            normal = sums[v];
            // The loop ends because a zero sum was refused above. A sum of length 1e-30 takes two
            // rounds: about 4.3e-21, whose square is still too small, then about 1.8e-11.
            while (normal.SquaredLength() < std::numeric_limits<float>::min())
                normal = normal * 0x1p32f;
        }
        normal.Normalize();
        group.vertices[v].nx = normal.x;
        group.vertices[v].ny = normal.y;
        group.vertices[v].nz = normal.z;
    }
    // A face whose every index names no vertex was met by none of them.
    if (badIndex) FatalError("Array index out of range");
}

// Consumes the sections in exactly the order in which Write puts them out. The caller names the
// kind it expects, and a file of the other kind is refused.
ModelFile ModelFile::Read(const std::string& path, Kind kind) {
    ModelFile model;
    model.kind = kind;
    BinaryFileInStream stream(path);
    // Comparing the bits accepts only the exact float that Write stores, with no tolerance for a
    // value close to it.
    if (std::bit_cast<std::uint32_t>(stream.ReadFloat()) != std::bit_cast<std::uint32_t>(VERSION))
        Fatal(path, ' ',
              kind == SIMPLE ? " is the wrong version.  Delete it and try again."
                             : " is the wrong version. Delete it and try again.");
    if (stream.ReadUInt32() != kind)
        Fatal(path, ' ',
              kind == SIMPLE ? " does not contain a simple model."
                             : " does not contain a full model.");
    if (stream.ReadUInt32() != MATERIALS) Fatal(path, ' ', " does not contain mesh properties.");
    const std::uint32_t materialCount = stream.ReadCount(ModelMaterial::STREAM_SIZE);
    for (std::uint32_t i = 0; i < materialCount; ++i)
        model.materials.emplace_back().Read(stream);

    if (stream.ReadUInt32() != MESHES) FatalError("Game data file does not contain meshes");
    // The smallest mesh record is the lone four-byte tag of an empty slot, hence the size of one
    // integer.
    const std::uint32_t meshCount = stream.ReadCount(sizeof(std::uint32_t));
    for (std::uint32_t i = 0; i < meshCount; ++i)
        model.meshes.push_back(ReadMesh(stream, model.materials.size()));

    if (kind == FULL) {
        if (stream.ReadUInt32() != SUBFRAMES)
            FatalError("Game data file does not contain an array of frame info");
        const std::uint32_t subframeCount = stream.ReadCount(SMALLEST_SUBFRAME);
        // Subframes are numbered in bytes.
        if (subframeCount > 255) Fatal("Impossible count in game data file: ", subframeCount);
        model.subframes.resize(subframeCount);
        for (SubframeRecord& subframe : model.subframes) {
            if (stream.ReadUInt32() != SUBFRAME)
                FatalError("Game data file does not contain an FrameInfo object");
            // The array has one entry more than the largest mesh count, so even a subframe with 16
            // meshes ends in a NO_MESH entry.
            std::fill(std::begin(subframe.meshes), std::end(subframe.meshes),
                      SubframeRecord::NO_MESH);
            subframe.parent = stream.ReadUInt16();
            // The cast restores the unsigned value: a stored 200 is read as -56, becomes 200 again
            // and then fails the limit, where a negative number would have passed it.
            subframe.meshCount = static_cast<std::uint8_t>(stream.ReadInt8());
            if (subframe.meshCount > MAX_MORPH_MESHES)
                Fatal("Number of morph meshes in gamedata file exceeded MAX_MORPH_MESHES = ",
                      MAX_MORPH_MESHES);
            stream.Read(subframe.meshes, subframe.meshCount);
        }
    }

    // The number of radii is not compared with the number of meshes here; SimpleModel::Load makes
    // that check for simple models.
    stream.ReadArray(model.radii, stream.ReadCount(sizeof(float)));
    stream.ExpectEnd(path);
    return model;
}

// A change to the order or width of a field here needs the same change in Read. Subframes are
// written for FULL only, so those held by a SIMPLE model are left out.
void ModelFile::Write(const std::string& path, int method) const {
    BinaryFileOutStream stream(path, method);
    stream.WriteFloat(VERSION);
    stream.WriteTag(kind);
    stream.WriteTag(MATERIALS);
    stream.WriteInt32(static_cast<std::int32_t>(materials.size()));
    for (const ModelMaterial& material : materials)
        material.Write(stream);
    stream.WriteTag(MESHES);
    stream.WriteInt32(static_cast<std::int32_t>(meshes.size()));
    for (const std::unique_ptr<MeshRecord>& mesh : meshes)
        WriteMesh(stream, mesh.get());
    if (kind == FULL) {
        stream.WriteTag(SUBFRAMES);
        stream.WriteInt32(static_cast<std::int32_t>(subframes.size()));
        for (const SubframeRecord& subframe : subframes) {
            stream.WriteTag(SUBFRAME);
            // NO_PARENT, 0xFFFF, is written as -1, which has the same 16 bits and is read back
            // unsigned as 0xFFFF.
            stream.WriteInt16(static_cast<std::int16_t>(subframe.parent));
            stream.WriteInt8(static_cast<std::int8_t>(subframe.meshCount));
            // Only the entries in use are stored; Read fills the others with NO_MESH.
            stream.Write(subframe.meshes, subframe.meshCount);
        }
    }
    stream.WriteInt32(static_cast<std::int32_t>(radii.size()));
    for (float radius : radii)
        stream.WriteFloat(radius);
}

// Empty slots count for nothing, so this is the number of groups actually held.
int ModelFile::GroupCount() const {
    int count = 0;
    for (const std::unique_ptr<MeshRecord>& mesh : meshes)
        if (mesh) count += static_cast<int>(mesh->groups.size());
    return count;
}

// Groups with 6 and 12 indices give 2 + 4 = 6 triangles.
int ModelFile::TriangleCount() const {
    int count = 0;
    for (const std::unique_ptr<MeshRecord>& mesh : meshes)
        if (mesh)
            for (const MeshGroupRecord& group : mesh->groups)
                count += static_cast<int>(group.indices.size() / 3);
    return count;
}
