/*
 * Builds a 3DS scene in memory through lib3ds and hands it out as a byte vector or a file on disk.
 * One lib3ds file object, held for the life of the scene, gathers meshes, materials and nodes;
 * later calls find meshes again by name and nodes by id. So a mesh must be added before its matrix
 * or face materials are changed, and a node before its keys. The reading side loads a saved file
 * afresh and works out where a mesh's vertices stand at a given frame.
 */
#include "content/scenes/Scene3DS.h"

#include <lib3ds/file.h>
#include <lib3ds/io.h>
#include <lib3ds/material.h>
#include <lib3ds/matrix.h>
#include <lib3ds/mesh.h>
#include <lib3ds/node.h>
#include <lib3ds/vector.h>

#include <cstring>
#include <stdexcept>

namespace {

// The target must hold 64 bytes: at most 63 characters are kept and the last byte ends the string.
// Longer names are cut, so two that differ only after character 63 become the same.
void Copy(char* target, const std::string& text) {
    std::strncpy(target, text.c_str(), 63);
    target[63] = '\0';
}

} // namespace

Scene3DS::Scene3DS() : file(lib3ds_file_new()) {}

// Frees the meshes, materials, nodes and keys too, since inserting them gave them to the file.
Scene3DS::~Scene3DS() {
    lib3ds_file_free(file);
}

void Scene3DS::Mesh(const std::string& name, const std::vector<Point>& vertices,
                    const std::vector<Triangle>& faces, const std::string& material,
                    const std::vector<std::array<float, 2>>& texels) {
    Lib3dsMesh* mesh = lib3ds_mesh_new(name.c_str());
    lib3ds_mesh_new_point_list(mesh, static_cast<Lib3dsDword>(vertices.size()));
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        mesh->pointL[i].pos[0] = vertices[i].x;
        mesh->pointL[i].pos[1] = vertices[i].y;
        mesh->pointL[i].pos[2] = vertices[i].z;
    }
    lib3ds_mesh_new_face_list(mesh, static_cast<Lib3dsDword>(faces.size()));
    for (std::size_t i = 0; i < faces.size(); ++i) {
        for (int k = 0; k < 3; ++k)
            mesh->faceL[i].points[k] = faces[i][k];
        // Every face starts with the one material; FaceMaterial changes single faces afterwards.
        Copy(mesh->faceL[i].material, material);
    }
    if (!texels.empty()) {
        lib3ds_mesh_new_texel_list(mesh, static_cast<Lib3dsDword>(texels.size()));
        for (std::size_t i = 0; i < texels.size(); ++i) {
            mesh->texelL[i][0] = texels[i][0];
            mesh->texelL[i][1] = texels[i][1];
        }
    }
    lib3ds_file_insert_mesh(file, mesh);
}

void Scene3DS::FaceMaterial(const std::string& mesh, std::size_t face,
                            const std::string& material) {
    Copy(lib3ds_file_mesh_by_name(file, mesh.c_str())->faceL[face].material, material);
}

// The first three rows are the mesh's axes and the last its origin, so the fourth column is 0, 0,
// 0, 1. The vertices stay as they were given; WorldVertices takes this matrix back out of them.
void Scene3DS::MeshMatrix(const std::string& mesh, const std::array<Point, 4>& rows) {
    Lib3dsMesh* m = lib3ds_file_mesh_by_name(file, mesh.c_str());
    for (int r = 0; r < 4; ++r) {
        m->matrix[r][0] = rows[r].x;
        m->matrix[r][1] = rows[r].y;
        m->matrix[r][2] = rows[r].z;
        m->matrix[r][3] = r == 3 ? 1.0f : 0.0f;
    }
}

void Scene3DS::Material(const std::string& name, int shading, float shininess,
                        const std::string& texture, Point diffuse, float shininessStrength) {
    Lib3dsMaterial* m = lib3ds_material_new();
    Copy(m->name, name);
    m->shading = static_cast<Lib3dsIntw>(shading);
    m->shininess = shininess;
    m->shin_strength = shininessStrength;
    m->diffuse[0] = diffuse.x;
    m->diffuse[1] = diffuse.y;
    m->diffuse[2] = diffuse.z;
    m->ambient[0] = m->ambient[1] = m->ambient[2] = 0.0f;
    m->specular[0] = m->specular[1] = m->specular[2] = 1.0f;
    Copy(m->texture1_map.name, texture);
    lib3ds_file_insert_material(file, m);
}

std::uint16_t Scene3DS::Node(const std::string& name, std::uint16_t parent,
                             const std::string& instance, Point pivot) {
    Lib3dsNode* node = lib3ds_node_new_object();
    Copy(node->name, name);
    Copy(node->data.object.instance, instance);
    node->data.object.pivot[0] = pivot.x;
    node->data.object.pivot[1] = pivot.y;
    node->data.object.pivot[2] = pivot.z;
    // Both ids must be set before the insert, because lib3ds looks up the parent by its id then to
    // hang the node under it. Parents therefore have to be added before their children.
    node->node_id = nextId++;
    node->parent_id = parent;
    lib3ds_file_insert_node(file, node);
    return node->node_id;
}

Lib3dsNode* Scene3DS::NodeById(std::uint16_t id) {
    Lib3dsNode* node = lib3ds_file_node_by_id(file, id);
    if (!node) throw std::runtime_error("no such node");
    return node;
}

namespace {

// A new key of a three-value track; the track takes it.
Lib3dsLin3Key* Lin3Key(Lib3dsLin3Track& track, int frame, Scene3DS::Point p) {
    Lib3dsLin3Key* key = lib3ds_lin3_key_new();
    // The frame is set before the insert, as the track keeps its keys in frame order.
    key->tcb.frame = frame;
    key->value[0] = p.x;
    key->value[1] = p.y;
    key->value[2] = p.z;
    lib3ds_lin3_track_insert(&track, key);
    return key;
}

} // namespace

void Scene3DS::PositionKey(std::uint16_t node, int frame, Point p) {
    Lin3Key(NodeById(node)->data.object.pos_track, frame, p);
}

// The angle is in radians, and 3DS turns add up: each key turns on from the key before it. Keys of
// 0.5 and 0.5 about one axis end at 1.0, not at 0.5.
void Scene3DS::RotationKey(std::uint16_t node, int frame, float angle, Point axis) {
    Lib3dsQuatKey* key = lib3ds_quat_key_new();
    key->tcb.frame = frame;
    key->angle = angle;
    key->axis[0] = axis.x;
    key->axis[1] = axis.y;
    key->axis[2] = axis.z;
    lib3ds_quat_track_insert(&NodeById(node)->data.object.rot_track, key);
}

void Scene3DS::ScaleKey(std::uint16_t node, int frame, Point s, float easeTo) {
    Lib3dsLin3Key* key = Lin3Key(NodeById(node)->data.object.scl_track, frame, s);
    if (easeTo != 0.0f) {
        // lib3ds writes the ease value only when its flag is set, so a zero leaves the key plain.
        key->tcb.flags |= LIB3DS_USE_EASE_TO;
        key->tcb.ease_to = easeTo;
    }
}

// The key carries a frame but no state: each one flips the visibility, so a first key hides the
// node and a second shows it again.
void Scene3DS::HideKey(std::uint16_t node, int frame) {
    Lib3dsBoolKey* key = lib3ds_bool_key_new();
    key->tcb.frame = frame;
    lib3ds_bool_track_insert(&NodeById(node)->data.object.hide_track, key);
}

void Scene3DS::Frames(int last) {
    file->frames = last;
    file->segment_from = 0;
    file->segment_to = last;
}

namespace {

// A growing buffer behind lib3ds's seekable writer.
struct MemoryFile {
    std::vector<std::uint8_t> bytes;
    long position = 0;
};

Lib3dsBool MemoryError(void*) {
    return LIB3DS_FALSE;
}

// A seek to before the start fails and leaves the position alone. One past the end is allowed; the
// next write fills the gap with zeros.
long MemorySeek(void* self, long offset, Lib3dsIoSeek origin) {
    auto& f = *static_cast<MemoryFile*>(self);
    const long base = origin == LIB3DS_SEEK_SET   ? 0
                      : origin == LIB3DS_SEEK_CUR ? f.position
                                                  : static_cast<long>(f.bytes.size());
    if (base + offset < 0) return -1;
    f.position = base + offset;
    return 0;
}

long MemoryTell(void* self) {
    return static_cast<MemoryFile*>(self)->position;
}

// The buffer is only written to, so a read yields no bytes.
std::size_t MemoryRead(void*, void*, std::size_t) {
    return 0;
}

std::size_t MemoryWrite(void* self, const void* buffer, std::size_t size) {
    auto& f = *static_cast<MemoryFile*>(self);
    const std::size_t end = static_cast<std::size_t>(f.position) + size;
    // Grows only when the write runs past the end, so going back to patch an earlier chunk size
    // overwrites in place. With 10 bytes held, 4 written at position 6 end at 10 and add nothing;
    // 4 written at 10 grow it to 14.
    if (f.bytes.size() < end) f.bytes.resize(end);
    std::memcpy(f.bytes.data() + f.position, buffer, size);
    f.position = static_cast<long>(end);
    return size;
}

} // namespace

std::vector<std::uint8_t> Scene3DS::Bytes() {
    MemoryFile memory;
    Lib3dsIo* io =
        lib3ds_io_new(&memory, MemoryError, MemorySeek, MemoryTell, MemoryRead, MemoryWrite);
    const bool written = io && lib3ds_file_write(file, io);
    if (io) lib3ds_io_free(io);
    if (!written) throw std::runtime_error("lib3ds could not write the scene");
    // A member of a local is not moved out on its own; without the move the whole buffer would be
    // copied.
    return std::move(memory.bytes);
}

void Scene3DS::Save(const std::string& path) {
    if (!lib3ds_file_save(file, path.c_str())) throw std::runtime_error("cannot write " + path);
}

std::vector<Scene3DS::Point> Scene3DS::WorldVertices(const std::string& path,
                                                     const std::string& name, float frame) {
    Lib3dsFile* f = lib3ds_file_load(path.c_str());
    if (!f) throw std::runtime_error("cannot read " + path);
    // Fills in the node matrices from the tracks at this frame, so it must run before node->matrix
    // is read.
    lib3ds_file_eval(f, frame);
    Lib3dsNode* node = lib3ds_file_node_by_name(f, name.c_str(), LIB3DS_OBJECT_NODE);
    // The node and the mesh are both looked up by the one name, so they must share it.
    Lib3dsMesh* mesh = lib3ds_file_mesh_by_name(f, name.c_str());
    if (!node || !mesh) throw std::runtime_error("no node and mesh " + name);
    Lib3dsMatrix inverse, m;
    lib3ds_matrix_copy(inverse, mesh->matrix);
    lib3ds_matrix_inv(inverse);
    lib3ds_matrix_copy(m, node->matrix);
    const float* pivot = node->data.object.pivot;
    lib3ds_matrix_translate_xyz(m, -pivot[0], -pivot[1], -pivot[2]);
    // The last factor acts on a vertex first: out of the mesh matrix, then off the pivot, then
    // through the node. With a mesh origin at x 5, a pivot at 1 and a node moved to 10, a vertex
    // at 7 goes to 2, 1 and then 11.
    lib3ds_matrix_mult(m, inverse);
    std::vector<Point> out;
    for (Lib3dsDword i = 0; i < mesh->points; ++i) {
        Lib3dsVector v;
        lib3ds_vector_transform(v, m, mesh->pointL[i].pos);
        out.push_back({v[0], v[1], v[2]});
    }
    lib3ds_file_free(f);
    return out;
}

// Here h is half the side. The corners run round the low z side, then round the high z side in the
// same order, and CubeFaces relies on that numbering.
std::vector<Scene3DS::Point> CubeCorners(float h, Scene3DS::Point c) {
    return {{c.x - h, c.y - h, c.z - h}, {c.x + h, c.y - h, c.z - h}, {c.x + h, c.y + h, c.z - h},
            {c.x - h, c.y + h, c.z - h}, {c.x - h, c.y - h, c.z + h}, {c.x + h, c.y - h, c.z + h},
            {c.x + h, c.y + h, c.z + h}, {c.x - h, c.y + h, c.z + h}};
}

std::vector<Scene3DS::Triangle> CubeFaces() {
    // Counter-clockwise seen from outside.
    return {{0, 2, 1}, {0, 3, 2}, {4, 5, 6}, {4, 6, 7}, {0, 1, 5}, {0, 5, 4},
            {1, 2, 6}, {1, 6, 5}, {2, 3, 7}, {2, 7, 6}, {3, 0, 4}, {3, 4, 7}};
}
