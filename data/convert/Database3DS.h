#pragma once
// The meshes, keyframer object nodes and materials of a ".3ds" file, in the file's order, read
// through lib3ds into plain records. This is the only place that includes lib3ds.
//
// lib3ds keeps neither the file's order (it sorts meshes, materials and sibling nodes by name)
// nor a node's parent name, so the chunks are walked here and lib3ds reads each record: a mesh
// (its points, faces with their material group names, texture vertices and matrix), a material
// and an object node (pivot, instance name, position, rotation, scale and hide tracks). The
// parent name is rebuilt from the parent node ("name" or "name.instance").
//
// lib3ds counts the chunks it is inside in one indentation string for the whole process, which
// overflows when starts and ends do not pair: every chunk started here is ended here, so one
// process can read any number of files (one at a time: that string is not thread-safe).
//
// The file is outside data. lib3ds trusts it: a face or material group that names a vertex or
// face beyond the lists, or a chunk that does not advance, would make it read or write out of
// bounds or loop forever. Those are checked before lib3ds sees them; every fault is fatal
// "Error creating 3D Studio database", the file's name and what is wrong.
#include "data/convert/ArtistRecords.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct Database3DS {
    std::vector<ArtistMesh> meshes;
    std::vector<ArtistNode> nodes; // object nodes only
    std::vector<ArtistMaterial> materials;

    // Fatal "Error opening .3DS file:" and the path when the file cannot be read.
    static Database3DS Open(const std::string& path);
    // The bytes of a ".3ds" file; name is what messages call it.
    static Database3DS Read(const std::uint8_t* bytes, std::size_t size, const std::string& name);
};
