#pragma once
// What the converters take from a 3D Studio scene, as plain records: triangle meshes, keyframer
// object nodes with their key tracks, and materials. Database3DS fills them from a ".3ds" file;
// nothing here depends on the library that reads the file.
//
// Coordinates are 3D Studio's (z up, right-handed) until ArtistModel::ConvertAxes.
#include "framework/math/Matrix4D.h"
#include "framework/math/Vector.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct ArtistFace {
    std::array<std::uint16_t, 3> points{};
    std::uint16_t flags = 0;
};

// The faces of a mesh that one material covers, in face order.
struct ArtistMaterialGroup {
    std::string material;
    std::vector<std::uint32_t> faces;
};

struct ArtistTexel {
    float u = 0.0f;
    float v = 0.0f;
};

struct ArtistMesh {
    std::string name;
    std::vector<Vector> vertices;
    std::vector<ArtistFace> faces;
    // One per vertex, or none; a file may give fewer than there are vertices.
    std::vector<ArtistTexel> texels;
    // Material groups in the order their first face comes in the face list.
    std::vector<ArtistMaterialGroup> groups;
    // The mesh's local axes as rows 0 to 2 and its origin as row 3, last column (0, 0, 0, 1).
    Matrix4D matrix = Matrix4D::Identity;
};

struct PositionKey {
    std::int32_t frame = 0;
    Vector value;
};

struct RotationKey {
    std::int32_t frame = 0;
    float angle = 0.0f;
    Vector axis;
};

struct ScaleKey {
    std::int32_t frame = 0;
    Vector value{1.0f, 1.0f, 1.0f};
    // Animators mark morph meshes in it: the ease-to value times 50 is the morph number.
    float easeTo = 0.0f;
};

// Every track holds its keys sorted by frame, one key per frame.
struct ArtistNode {
    std::string name;
    // "parent" or "parent.instance" when the parent node has an instance name; empty for none.
    std::string parentName;
    std::string instance;
    Vector pivot;
    std::vector<PositionKey> positions;
    std::vector<RotationKey> rotations;
    std::vector<ScaleKey> scales;
    std::vector<std::int32_t> hides;
};

enum ArtistShading : std::int16_t {
    SHADING_WIRE = 0,
    SHADING_FLAT = 1,
    SHADING_GOURAUD = 2,
    SHADING_PHONG = 3,
    SHADING_METAL = 4,
};

struct ArtistMaterial {
    std::string name;
    Vector ambient, diffuse, specular; // red, green, blue in 0..1
    float shininess = 0.0f;            // fractions 0..1
    float shininessStrength = 0.0f;
    float selfIllumination = 0.0f;
    std::int16_t shading = SHADING_FLAT;
    std::string textureFile; // the texture map's file name, empty for none
};
