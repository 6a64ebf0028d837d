#pragma once
// The artist's 3D Studio scene as the converters see it: the meshes (less "Behaviors" and those
// named "*..."), the keyframer's object nodes (less "&..." morph targets, "Behaviors" and the
// "*..." animation intervals, which are kept apart) and the materials.
//
// Nodes are held newest first, as the file's node list was built; a node's mesh is the mesh of
// its name ("$$$DUMMY..." and "!@#foster..." nodes have none). When the keyframer has several
// top-level nodes a "!@#foster" root adopts them, so the hierarchy always has one root. A
// node's index is its place in a pre-order walk from the root, children in list order; subframe
// records and key sets number nodes the same way.
//
// ConvertAxes moves everything from 3D Studio's axes to the game's (y and z exchanged).
#include "data/convert/ArtistRecords.h"
#include "data/convert/Database3DS.h"

#include <ostream>
#include <string>
#include <vector>

class ArtistModel {
public:
    static constexpr int NO_MESH = -1;
    static constexpr int NO_PARENT = -1;

    struct NodeRecord {
        int meshIndex = NO_MESH;
        ArtistNode node;
    };

    // Fatal "A model is already loaded" while one is.
    void Load(Database3DS database);
    void Release();
    bool IsLoaded() const { return loaded; }

    const NodeRecord& Root() const;
    int NodeCount() const { return static_cast<int>(nodes.size()); }
    // Null for a node without parent name; fatal "Could not find parent" when none matches.
    const NodeRecord* FindParent(const NodeRecord& node) const;
    int ChildCount(const NodeRecord& node) const;
    // The k-th child in list order, or null.
    const NodeRecord* Child(const NodeRecord& node, int k) const;
    // NO_MESH for dummies and the foster root; fatal "Mesh ' name ' not found." otherwise.
    int FindMesh(const std::string& name) const;

    void ConvertAxes();
    static void TransformMesh(ArtistMesh& mesh, const Matrix4D& m);

    // The log written next to a converted model: the meshes, then the hierarchy.
    void Dump(std::ostream& out) const;

    struct Interval {
        std::int32_t start = 0;
        std::int32_t end = 0;
    };
    // The frames the "*name" node's second and third hide keys mark.
    Interval FindAnimationInterval(const std::string& animation) const;

    std::vector<ArtistMesh>& Meshes() { return meshes; }
    const std::vector<ArtistMesh>& Meshes() const { return meshes; }
    const std::vector<ArtistMaterial>& Materials() const { return materials; }
    // List order, newest first.
    const std::vector<NodeRecord>& Nodes() const { return nodes; }
    // The node records in pre-order from the root (the numbering of subframes and key sets),
    // each with the pre-order index of its parent (NO_PARENT for the root).
    struct Visit {
        const NodeRecord* record;
        int parent;
        int depth;
    };
    std::vector<Visit> PreOrder() const;

private:
    void GenerateRoot();
    void LinkHierarchy();
    int IndexOf(const NodeRecord& node) const;
    void CheckLoaded(const char* message) const;

    bool loaded = false;
    std::vector<ArtistMesh> meshes;
    std::vector<NodeRecord> nodes;
    std::vector<ArtistNode> intervals; // newest first
    std::vector<ArtistMaterial> materials;
    int root = -1;
    std::vector<int> parents;               // per node record, NO_PARENT for none
    std::vector<std::vector<int>> children; // per node record, in list order
};

// One material group of a mesh as the data files store it: the material's index among the
// file's materials and the group's faces.
struct CheckedGroup {
    std::uint32_t material = 0;
    std::vector<std::uint32_t> faces;
};
// The mesh's material groups, each found among the materials by exact name (fatal "Material
// name not loaded"), each face checked for area (fatal "The model's mesh 'name' contained a
// face with 3 colinear vertices."). A mesh without groups is fatal "Mesh has no materials:".
std::vector<CheckedGroup> CheckedGroups(const ArtistMesh& mesh,
                                        const std::vector<ArtistMaterial>& materials);

// What a 3D Studio material becomes in the game: colour, specular, emissive, specular power,
// render quality (128 unlit flat for flat shading, 137 Gouraud for Gouraud and Phong; metal and
// unknown shading are fatal) and the texture's name (the map's file name up to its first dot).
struct MaterialValues {
    static constexpr std::int32_t UNLIT_FLAT = 128;
    static constexpr std::int32_t GOURAUD = 137;
    Vector colour, specular, emissive;
    float power = 0.0f;
    std::int32_t quality = UNLIT_FLAT;
    bool textured = false;
    std::string texture;
    bool selfLit = false; // fully self-illuminated
};
MaterialValues ConvertMaterial(const ArtistMaterial& material);
