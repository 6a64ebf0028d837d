#pragma once
// The payload of the model data files ".sim" (a list of meshes) and ".ful" (meshes plus a tree
// of subframes), read into plain records; the mesh builder turns the records into meshes.
//
// Layout: version 2.1, kind tag (0 simple, 1 full), tag 2 and the materials, tag 3 and the mesh
// records, for ".ful" tag 11 and the subframes, then one radius per mesh record. A mesh record
// is tag 6 and its groups (tag 7, material index, 36-byte vertices, indices three per triangle)
// or tag 8 for an empty slot. Counts are trusted only as far as the bytes left can hold them.
// The vertex normals are computed while reading.
#include "render/models/ModelMaterial.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct MeshVertex {
    float x = 0, y = 0, z = 0;
    float nx = 0, ny = 0, nz = 0;
    float u = 0, v = 0;
    std::uint32_t color = 0;
};
static_assert(sizeof(MeshVertex) == 36);

struct MeshGroupRecord {
    std::uint32_t materialIndex = 0;
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;
};

struct MeshRecord {
    std::vector<MeshGroupRecord> groups;
};

constexpr int MAX_MORPH_MESHES = 16;

struct SubframeRecord {
    static constexpr std::uint16_t NO_PARENT = 0xFFFF;
    static constexpr std::uint8_t NO_MESH = 255;
    std::uint16_t parent = NO_PARENT;
    std::uint8_t meshCount = 0;
    std::uint8_t meshes[MAX_MORPH_MESHES + 1] = {};
};
static_assert(sizeof(SubframeRecord) == 20);

struct ModelFile {
    enum Kind : std::uint32_t { SIMPLE = 0, FULL = 1 };
    static constexpr float VERSION = 2.1f;
    enum Tag : std::uint32_t {
        MATERIALS = 2,
        MESHES = 3,
        MESH = 6,
        GROUP = 7,
        EMPTY_MESH = 8,
        KEYFRAMES = 9,
        SUBFRAME = 10,
        SUBFRAMES = 11,
    };

    Kind kind = SIMPLE;
    std::vector<ModelMaterial> materials;
    // Null where the file has an empty slot.
    std::vector<std::unique_ptr<MeshRecord>> meshes;
    std::vector<SubframeRecord> subframes; // FULL only
    std::vector<float> radii;

    // Reads a file of the given kind; every fault is fatal with the game's texts.
    static ModelFile Read(const std::string& path, Kind kind);
    // Writes the payload as the converters do; normals and colours are written as zeros.
    void Write(const std::string& path, int method) const;

    int GroupCount() const;
    int TriangleCount() const;
};

// Replaces the normals of a group's vertices by the mean of the normals of the triangles that
// use each vertex.
void ComputeVertexNormals(MeshGroupRecord& group);
