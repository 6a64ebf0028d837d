/*
 * Turns the bytes of a 3D Studio file into plain mesh, node and material records. Source presents
 * the bytes to lib3ds as an input stream with a lasting error flag and budgets on seeks and reads.
 * Reader walks the chunks from the outside in, lets lib3ds read each material, mesh and object
 * node, copies the result into the database and frees the lib3ds object at once. CheckMesh goes
 * over a mesh before lib3ds reads it. Parent names are filled in last, when all nodes are known.
 * The chunk readers depend on the stream position: each starts at its own chunk's header.
 */
#include "data/convert/Database3DS.h"

#include "framework/core/FatalError.h"
#include "platform/files/Files.h"

#include <lib3ds/chunk.h>
#include <lib3ds/io.h>
#include <lib3ds/material.h>
#include <lib3ds/mesh.h>
#include <lib3ds/node.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>

namespace {

// The bytes of the file behind lib3ds's reader. Reads past the end give zeros and set the error
// flag, which lib3ds tests after each record.
class Source {
public:
    // A file of 1000 bytes may be sought 2024 times and have 81536 bytes read from it.
    Source(const std::uint8_t* bytes, std::size_t size, const std::string& name)
        : bytes(bytes), size(size), name(name),
          // A well-formed file seeks a few times per chunk of at least 6 bytes; a chunk that
          // does not advance makes lib3ds seek to it for ever.
          seekBudget(size + 1024),
          // ... and reads each byte a few times. A chunk that does not advance but holds a long
          // list would be read again on every seek, so the reads are counted too.
          readBudget(16 * size + 65536) {
        // The callbacks get this object's address back as their self argument, so a Source must
        // stay where it was built; that is why it cannot be copied.
        io = lib3ds_io_new(this, Error, Seek, Tell, ReadBytes, WriteBytes);
        if (io == nullptr) Damaged("out of memory");
    }
    ~Source() { lib3ds_io_free(io); }
    Source(const Source&) = delete;
    Source& operator=(const Source&) = delete;

    // A read past the end, which lib3ds does not always notice.
    bool Failed() const { return failed; }

    [[noreturn]] void Damaged(const std::string& what) const {
        Fatal("Error creating 3D Studio database", ' ', name, ": ", what);
    }

    Lib3dsIo* io = nullptr;

private:
    static Source& Self(void* self) { return *static_cast<Source*>(self); }
    static Lib3dsBool Error(void* self) { return Self(self).failed ? LIB3DS_TRUE : LIB3DS_FALSE; }
    // A target before the first byte fails and leaves the position alone. A target past the end is
    // accepted here, and the next read there sets the error flag.
    static long Seek(void* self, long offset, Lib3dsIoSeek origin) {
        Source& s = Self(self);
        if (++s.seeks > s.seekBudget) s.Damaged("its chunks do not advance");
        long base = 0;
        if (origin == LIB3DS_SEEK_CUR) base = s.position;
        if (origin == LIB3DS_SEEK_END) base = static_cast<long>(s.size);
        const long target = base + offset;
        if (target < 0) {
            s.failed = true;
            return -1;
        }
        s.position = target;
        return 0;
    }
    static long Tell(void* self) { return Self(self).position; }
    static std::size_t ReadBytes(void* self, void* buffer, std::size_t n) {
        Source& s = Self(self);
        // Counts the bytes asked for, not those delivered, so reads past the end use up the budget
        // too.
        s.reads += n;
        if (s.reads > s.readBudget) s.Damaged("its chunks do not advance");
        const std::size_t at = static_cast<std::size_t>(s.position);
        const std::size_t available = at < s.size ? std::min(n, s.size - at) : 0;
        if (available != 0) std::memcpy(buffer, s.bytes + at, available);
        // lib3ds composes numbers from what it asked for, read or not.
        std::memset(static_cast<std::uint8_t*>(buffer) + available, 0, n - available);
        if (available < n) s.failed = true;
        // Moves only over bytes that exist: a read of 4 with 1 left copies 1, zeroes 3 and stops
        // at the end.
        s.position += static_cast<long>(available);
        return available;
    }
    // The stream is read-only, so a write counts as an error.
    static std::size_t WriteBytes(void* self, const void*, std::size_t) {
        Self(self).failed = true;
        return 0;
    }

    // Borrowed, like name below: the caller's bytes and string must outlive the Source.
    const std::uint8_t* bytes;
    std::size_t size;
    const std::string& name;
    long position = 0;
    // Once set it is never cleared, so one test after the whole walk finds a short read anywhere
    // in it.
    bool failed = false;
    std::size_t seeks = 0;
    std::size_t seekBudget;
    std::size_t reads = 0;
    std::size_t readBudget;
};

struct MeshDeleter {
    void operator()(Lib3dsMesh* m) const { lib3ds_mesh_free(m); }
};
struct NodeDeleter {
    void operator()(Lib3dsNode* n) const { lib3ds_node_free(n); }
};
struct MaterialDeleter {
    void operator()(Lib3dsMaterial* m) const { lib3ds_material_free(m); }
};

Vector ToVector(const float* v) {
    return Vector(v[0], v[1], v[2]);
}

// lib3ds indexes its face list with the material groups' face numbers and its vertex list with
// the faces' vertex numbers without checking them: they are checked here, before it reads the
// mesh. The position is left where it was.
void CheckMesh(Source& source) {
    Lib3dsIo* io = source.io;
    const long start = lib3ds_io_tell(io);
    Lib3dsChunk mesh;
    if (!lib3ds_chunk_read_start(&mesh, LIB3DS_N_TRI_OBJECT, io)) source.Damaged("bad mesh chunk");
    std::uint32_t points = 0;
    std::vector<std::uint16_t> corners;
    Lib3dsWord id;
    while ((id = lib3ds_chunk_read_next(&mesh, io)) != 0) {
        if (id == LIB3DS_POINT_ARRAY) {
            points = lib3ds_io_read_word(io);
        } else if (id == LIB3DS_FACE_ARRAY) {
            // The header has already been read to learn the id. Stepping back over it lets
            // read_start take it again and set up the bounds of the inner chunk; the other resets
            // do the same.
            lib3ds_chunk_read_reset(&mesh, io);
            Lib3dsChunk faces;
            lib3ds_chunk_read_start(&faces, LIB3DS_FACE_ARRAY, io);
            const std::uint32_t count = lib3ds_io_read_word(io);
            // A later face list replaces an earlier one, as its count does.
            corners.clear();
            for (std::uint32_t i = 0; i < count; ++i) {
                for (int k = 0; k < 3; ++k)
                    corners.push_back(lib3ds_io_read_word(io));
                // The fourth word of each face is its flags; it is read only to reach the next
                // face.
                lib3ds_io_read_word(io);
            }
            // Moves the chunk's cursor behind the face list, so that the search for sub-chunks
            // does not take face data for chunk headers.
            lib3ds_chunk_read_tell(&faces, io);
            Lib3dsWord sub;
            // An empty face list is not searched for material groups.
            while (count != 0 && (sub = lib3ds_chunk_read_next(&faces, io)) != 0) {
                if (sub != LIB3DS_MSH_MAT_GROUP) continue;
                char name[64];
                if (!lib3ds_io_read_string(io, name, sizeof name))
                    source.Damaged("a material group name is too long");
                const std::uint32_t n = lib3ds_io_read_word(io);
                // Face numbers start at 0: with 12 faces, 11 passes and 12 is fatal.
                for (std::uint32_t i = 0; i < n; ++i)
                    if (lib3ds_io_read_word(io) >= count)
                        source.Damaged(std::string("material group ") + name +
                                       " names a face beyond the face list");
            }
            lib3ds_chunk_read_end(&faces, io);
        }
    }
    lib3ds_chunk_read_end(&mesh, io);
    // Done after the loop because the vertex list may come after the face list in the file. With 8
    // vertices, corner 7 passes and 8 is fatal.
    for (std::uint16_t corner : corners)
        if (corner >= points) source.Damaged("a face names a vertex beyond the vertex list");
    // lib3ds_mesh_read starts from the mesh chunk's header, so the stream has to stand there
    // again.
    lib3ds_io_seek(io, start, LIB3DS_SEEK_SET);
}

ArtistMesh CopyMesh(const Lib3dsMesh& m) {
    ArtistMesh mesh;
    mesh.name = m.name;
    mesh.vertices.reserve(m.points);
    for (Lib3dsDword i = 0; i < m.points; ++i)
        mesh.vertices.push_back(ToVector(m.pointL[i].pos));
    mesh.texels.reserve(m.texels);
    for (Lib3dsDword i = 0; i < m.texels; ++i)
        mesh.texels.push_back({m.texelL[i][0], m.texelL[i][1]});
    mesh.faces.reserve(m.faces);
    for (Lib3dsDword i = 0; i < m.faces; ++i) {
        const Lib3dsFace& f = m.faceL[i];
        mesh.faces.push_back({{f.points[0], f.points[1], f.points[2]}, f.flags});
        // A face without a material stays in the face list but belongs to no group.
        if (f.material[0] == '\0') continue;
        auto group =
            std::find_if(mesh.groups.begin(), mesh.groups.end(),
                         [&](const ArtistMaterialGroup& g) { return g.material == f.material; });
        // A group is made when its first face turns up, which gives the groups their order. Faces
        // with materials red, blue, red give red {0, 2} and blue {1}. The iterator is taken anew
        // because push_back may move the groups.
        if (group == mesh.groups.end()) {
            mesh.groups.push_back({f.material, {}});
            group = mesh.groups.end() - 1;
        }
        group->faces.push_back(static_cast<std::uint32_t>(i));
    }
    // lib3ds's rows are kept as rows; the last column is written here as 0, 0, 0, 1 whatever the
    // file's matrix holds.
    for (int r = 0; r < 4; ++r)
        mesh.matrix[r] =
            Vector4D(m.matrix[r][0], m.matrix[r][1], m.matrix[r][2], r == 3 ? 1.0f : 0.0f);
    return mesh;
}

ArtistNode CopyNode(const Lib3dsNode& n) {
    const Lib3dsObjectData& d = n.data.object;
    ArtistNode node;
    node.name = n.name;
    node.instance = d.instance;
    node.pivot = ToVector(d.pivot);
    // Each track is a linked list in lib3ds; walking it keeps its key order. Of the spline
    // settings only the scale keys' ease-to value is kept, and of a hide key only the frame.
    for (const Lib3dsLin3Key* k = d.pos_track.keyL; k; k = k->next)
        node.positions.push_back({k->tcb.frame, ToVector(k->value)});
    for (const Lib3dsQuatKey* k = d.rot_track.keyL; k; k = k->next)
        node.rotations.push_back({k->tcb.frame, k->angle, ToVector(k->axis)});
    for (const Lib3dsLin3Key* k = d.scl_track.keyL; k; k = k->next)
        node.scales.push_back({k->tcb.frame, ToVector(k->value), k->tcb.ease_to});
    for (const Lib3dsBoolKey* k = d.hide_track.keyL; k; k = k->next)
        node.hides.push_back(k->tcb.frame);
    return node;
}

ArtistMaterial CopyMaterial(const Lib3dsMaterial& m) {
    ArtistMaterial material;
    material.name = m.name;
    material.ambient = ToVector(m.ambient);
    material.diffuse = ToVector(m.diffuse);
    material.specular = ToVector(m.specular);
    material.shininess = m.shininess;
    material.shininessStrength = m.shin_strength;
    material.selfIllumination = m.self_ilpct;
    material.shading = m.shading;
    // Only the first texture map is taken, and of it only the file name.
    material.textureFile = m.texture1_map.name;
    return material;
}

class Reader {
public:
    Reader(Source& source, Database3DS& db) : source(source), io(source.io), db(db) {}

    void File() {
        Lib3dsChunk c;
        if (!lib3ds_chunk_read_start(&c, 0, io)) source.Damaged("it does not start with a chunk");
        // A file may also be a bare data chunk without the outer file chunk. It is then read by
        // Mdata directly and yields no nodes.
        if (c.chunk == LIB3DS_MDATA) {
            lib3ds_chunk_read_reset(&c, io);
            Mdata();
        } else if (c.chunk == LIB3DS_M3DMAGIC || c.chunk == LIB3DS_MLIBMAGIC ||
                   c.chunk == LIB3DS_CMAGIC) {
            Lib3dsWord id;
            while ((id = lib3ds_chunk_read_next(&c, io)) != 0) {
                lib3ds_chunk_read_reset(&c, io);
                if (id == LIB3DS_MDATA) Mdata();
                if (id == LIB3DS_KFDATA) Kfdata();
                // Goes to the end of the child chunk whether or not it was read, so an unknown one
                // is skipped.
                lib3ds_io_seek(io, static_cast<long>(c.cur), LIB3DS_SEEK_SET);
            }
        } else {
            source.Damaged("it is not a 3D Studio file");
        }
        lib3ds_chunk_read_end(&c, io);
        // Tested before the parents are resolved, because records read past the end are filled
        // with zeros.
        if (source.Failed()) source.Damaged("it ends inside a chunk");
        ResolveParents();
    }

private:
    void Mdata() {
        Lib3dsChunk c;
        lib3ds_chunk_read_start(&c, LIB3DS_MDATA, io);
        Lib3dsWord id;
        while ((id = lib3ds_chunk_read_next(&c, io)) != 0) {
            if (id == LIB3DS_MAT_ENTRY) {
                lib3ds_chunk_read_reset(&c, io);
                std::unique_ptr<Lib3dsMaterial, MaterialDeleter> m(lib3ds_material_new());
                if (!m || !lib3ds_material_read(m.get(), io)) source.Damaged("bad material");
                db.materials.push_back(CopyMaterial(*m));
            } else if (id == LIB3DS_NAMED_OBJECT) {
                lib3ds_chunk_read_reset(&c, io);
                NamedObject();
            }
        }
        lib3ds_chunk_read_end(&c, io);
    }

    void NamedObject() {
        Lib3dsChunk c;
        lib3ds_chunk_read_start(&c, LIB3DS_NAMED_OBJECT, io);
        char name[64];
        if (!lib3ds_io_read_string(io, name, sizeof name))
            source.Damaged("an object name is too long");
        // The object's name has no fixed length, so the child chunks are looked for from where the
        // string ended.
        lib3ds_chunk_read_tell(&c, io);
        Lib3dsWord id;
        while ((id = lib3ds_chunk_read_next(&c, io)) != 0) {
            if (id != LIB3DS_N_TRI_OBJECT) continue;
            lib3ds_chunk_read_reset(&c, io);
            // Has to come before lib3ds_mesh_read, which uses the numbers checked here as indices.
            CheckMesh(source);
            std::unique_ptr<Lib3dsMesh, MeshDeleter> m(lib3ds_mesh_new(name));
            if (!m || !lib3ds_mesh_read(m.get(), io))
                source.Damaged(std::string("bad mesh ") + name);
            db.meshes.push_back(CopyMesh(*m));
        }
        lib3ds_chunk_read_end(&c, io);
    }

    void Kfdata() {
        Lib3dsChunk c;
        lib3ds_chunk_read_start(&c, LIB3DS_KFDATA, io);
        Lib3dsWord id;
        while ((id = lib3ds_chunk_read_next(&c, io)) != 0) {
            switch (id) {
            case LIB3DS_AMBIENT_NODE_TAG:
            case LIB3DS_CAMERA_NODE_TAG:
            case LIB3DS_TARGET_NODE_TAG:
            case LIB3DS_LIGHT_NODE_TAG:
            case LIB3DS_SPOTLIGHT_NODE_TAG:
            case LIB3DS_L_TARGET_NODE_TAG:
                // Numbered as lib3ds numbers them, though only object nodes are kept.
                ++nodeNumber;
                break;
            case LIB3DS_OBJECT_NODE_TAG: {
                lib3ds_chunk_read_reset(&c, io);
                std::unique_ptr<Lib3dsNode, NodeDeleter> n(lib3ds_node_new_object());
                if (!n) source.Damaged("out of memory");
                // Set before the read, as the number the node has by its place in the file; the
                // ids are taken from the node after the read.
                n->node_id = static_cast<Lib3dsWord>(nodeNumber++);
                if (!lib3ds_node_read(n.get(), nullptr, io)) source.Damaged("bad keyframer node");
                db.nodes.push_back(CopyNode(*n));
                // Pushed together with the node, so that ids[i] always describes db.nodes[i];
                // ResolveParents relies on it.
                ids.push_back({n->node_id, n->parent_id});
                break;
            }
            default:
                break;
            }
        }
        lib3ds_chunk_read_end(&c, io);
    }

    // The parent's name, with its instance name after a dot when it has one. A parent that is
    // no object node leaves the node without parent.
    void ResolveParents() {
        // Runs after the whole walk, since a parent may come later in the file than its child. The
        // first node with the wanted id wins. A parent "Box" with instance "01" gives "Box.01",
        // without instance just "Box".
        for (std::size_t i = 0; i < db.nodes.size(); ++i) {
            if (ids[i].parent == LIB3DS_NO_PARENT) continue;
            for (std::size_t p = 0; p < db.nodes.size(); ++p) {
                if (ids[p].self != ids[i].parent) continue;
                const ArtistNode& parent = db.nodes[p];
                db.nodes[i].parentName =
                    parent.instance.empty() ? parent.name : parent.name + "." + parent.instance;
                break;
            }
        }
    }

    struct Ids {
        Lib3dsWord self, parent;
    };

    Source& source;
    Lib3dsIo* io;
    Database3DS& db;
    // Belongs to the Reader, not to Kfdata, so the count runs on if the file has a second
    // keyframer chunk.
    std::uint32_t nodeNumber = 0;
    std::vector<Ids> ids;
};

} // namespace

Database3DS Database3DS::Open(const std::string& path) {
    // The whole file is held in memory until Read returns; the records are copies and do not refer
    // to it.
    std::vector<std::uint8_t> bytes;
    if (!platform::ReadFile(path, bytes)) Fatal("Error opening .3DS file:", ' ', path);
    return Read(bytes.data(), bytes.size(), path);
}

Database3DS Database3DS::Read(const std::uint8_t* bytes, std::size_t size,
                              const std::string& name) {
    Database3DS db;
    Source source(bytes, size, name);
    Reader(source, db).File();
    return db;
}
