/*
 * Checks the reader of model files and the vertex normals computed from their triangles. Good
 * files of both kinds go from a small model in memory to disk and back. Faulty ones come from the
 * same model with one change, or from a payload written value by value where the fault cannot be
 * made through the model. The reader ends the process at the first fault it meets, so the order of
 * its checks decides which message appears.
 */
#include "render/models/ModelFile.h"

#include "data/files/BinaryFileOutStream.h"
#include "tests/data/TempTree.h"
#include "tests/render/ModelFiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

using modelfiles::SmallModel;

TEST(ModelFileTest, SimpleAndFullFilesReadBack) {
    TempTree tree;
    for (ModelFile::Kind kind : {ModelFile::SIMPLE, ModelFile::FULL}) {
        SCOPED_TRACE(kind);
        SmallModel(kind).Write("model.bin", BinaryFileStream::SMALLEST);
        const ModelFile m = ModelFile::Read("model.bin", kind);
        ASSERT_EQ(m.meshes.size(), 3u);
        EXPECT_EQ(m.meshes[1], nullptr); // the empty slot keeps its place
        // The empty slot has a radius too, which is 0, so meshes and radii keep the same
        // numbering.
        EXPECT_EQ(m.radii, (std::vector<float>{1.5f, 0.0f, 2.5f}));
        EXPECT_EQ(m.materials[1].colour, COLOR_BROWN);
        EXPECT_EQ(m.materials[1].textureIndex, 3);
        EXPECT_EQ(m.materials[0].quality, 128);
        // The two meshes present have one group each, a square of two triangles, and the empty
        // slot adds nothing to either count.
        EXPECT_EQ(m.GroupCount(), 2);
        EXPECT_EQ(m.TriangleCount(), 4);
        // The square faces +z under the game's winding; every vertex gets that normal.
        for (const MeshVertex& v : m.meshes[2]->groups[0].vertices) {
            EXPECT_FLOAT_EQ(v.nz, 1.0f);
            EXPECT_EQ(v.nx, 0.0f);
        }
        if (kind == ModelFile::FULL) {
            ASSERT_EQ(m.subframes.size(), 2u);
            EXPECT_EQ(m.subframes[0].parent, 0xFFFF);
            EXPECT_EQ(m.subframes[1].meshCount, 2);
            EXPECT_EQ(m.subframes[1].meshes[1], 255);
        }
    }
}

// The mean of the face normals: a vertex on a fold between two faces gets the normal between them.
TEST(ModelFileTest, NormalsAverageTheFacesOfAVertex) {
    MeshGroupRecord g;
    g.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    // The first face points along +z and the second along +y. Vertex 0 belongs to both, and their
    // sum (0, 1, 1) has length sqrt(2), which gives 0.7071 for each part. Vertices 2 and 3 belong
    // to one face each and take its normal unchanged.
    g.indices = {0, 1, 2, 0, 3, 1};
    ComputeVertexNormals(g);
    EXPECT_FLOAT_EQ(g.vertices[0].nz, 0.70710677f);
    EXPECT_FLOAT_EQ(g.vertices[0].ny, 0.70710677f);
    EXPECT_FLOAT_EQ(g.vertices[2].nz, 1.0f);
    EXPECT_FLOAT_EQ(g.vertices[3].ny, 1.0f);
}

// Two faces that meet at a knife edge: their normals cancel but for a tiny x, whose squares fall
// below the floats. The vertex on the edge still gets a normal of length 1, along -x.
TEST(ModelFileTest, NormalsThatNearlyCancelStayUnitLength) {
    // The face normals are (-tilt, 1, 0) and (-tilt, -1, 0), so the sum is (-2 tilt, 0, 0). For
    // 1e-23 the square of that x is 4e-46, which a float rounds to 0; for 3e-23 it is 3.6e-45,
    // kept so coarsely that the length would be several percent off. The sum has to be scaled up
    // before its length is taken.
    for (float tilt : {2e-22f, 1e-22f, 7e-23f, 3e-23f, 1e-23f}) {
        SCOPED_TRACE(tilt);
        MeshGroupRecord g;
        g.vertices = {{0, 0, 0}, {0, 0, 1}, {1, tilt, 0}, {1, -tilt, 0}};
        g.indices = {0, 1, 2, 0, 3, 1};
        ComputeVertexNormals(g);
        const MeshVertex& v = g.vertices[0];
        EXPECT_NEAR(std::sqrt(v.nx * v.nx + v.ny * v.ny + v.nz * v.nz), 1.0f, 1e-6f);
        EXPECT_NEAR(v.nx, -1.0f, 1e-6f);
        EXPECT_EQ(v.ny, 0.0f);
        EXPECT_EQ(v.nz, 0.0f);
    }
}

// A case sets either change or raw and leaves the other null. The message is given without the
// common prefix of fatal errors.
struct BadFile {
    const char* name;
    ModelFile::Kind kind;
    std::function<void(ModelFile&)> change;        // applied to the small model before writing
    std::function<void(BinaryFileOutStream&)> raw; // or a payload written by hand
    const char* message;
};

// Writes the valid start of a model file: the version, the kind (0 simple, 1 full), tag 2 with an
// empty list of materials, and tag 3, which announces the meshes. The caller goes on with the mesh
// count.
void WriteHead(BinaryFileOutStream& out, std::uint32_t kind) {
    out.WriteFloat(2.1f);
    out.WriteTag(kind);
    out.WriteTag(2);
    out.WriteInt32(0);
    out.WriteTag(3);
}

TEST(ModelFileTest, FaultsAreFatalWithTheirTexts) {
    // Limits are tested one past their end: 17 morph meshes against 16, and 256 subframes. In the
    // zero sum case the faces 0 1 2 and 0 2 1 are the same triangle seen from both sides, so their
    // normals cancel at vertex 0 before the degenerate face 3 3 1 is reached.
    const BadFile cases[] = {
        {"sim version", ModelFile::SIMPLE, nullptr,
         [](BinaryFileOutStream& o) { o.WriteFloat(2.0f); },
         "bad.bin  is the wrong version.  Delete it and try again."},
        {"ful version", ModelFile::FULL, nullptr,
         [](BinaryFileOutStream& o) { o.WriteFloat(2.0f); },
         "bad.bin  is the wrong version. Delete it and try again."},
        {"sim kind", ModelFile::SIMPLE, [](ModelFile& m) { m.kind = ModelFile::FULL; }, nullptr,
         "bad.bin  does not contain a simple model."},
        {"ful kind", ModelFile::FULL, [](ModelFile& m) { m.kind = ModelFile::SIMPLE; }, nullptr,
         "bad.bin  does not contain a full model."},
        {"no materials tag", ModelFile::SIMPLE, nullptr,
         [](BinaryFileOutStream& o) {
             // The version and the kind are right, so the reader gets as far as the tag of the
             // materials, where it finds 5 in place of 2.
             o.WriteFloat(2.1f);
             o.WriteTag(0);
             o.WriteTag(5);
         },
         "bad.bin  does not contain mesh properties."},
        {"no group", ModelFile::SIMPLE, [](ModelFile& m) { m.meshes[0]->groups.clear(); }, nullptr,
         "Mesh has no groups/materials"},
        {"material index", ModelFile::SIMPLE,
         [](ModelFile& m) { m.meshes[2]->groups[0].materialIndex = 2; }, nullptr,
         "Error : Array index out of range"},
        {"unused vertex", ModelFile::SIMPLE,
         [](ModelFile& m) {
             // The square uses vertices 0 to 3, so the fifth has no face to take a normal from.
             m.meshes[0]->groups[0].vertices.push_back({5, 5, 5});
         },
         nullptr, "No faces used mesh group vertex # 4"},
        {"index past vertices", ModelFile::SIMPLE,
         [](ModelFile& m) { m.meshes[0]->groups[0].indices[4] = 4; }, nullptr,
         "Array index out of range"},
        {"degenerate triangle", ModelFile::SIMPLE,
         [](ModelFile& m) { m.meshes[0]->groups[0].indices[1] = 0; }, nullptr,
         "may not divide a vector by zero"},
        // Vertices are checked in order: an earlier vertex's fault is the one reported.
        {"unused vertex before a degenerate triangle", ModelFile::SIMPLE,
         [](ModelFile& m) { m.meshes[0]->groups[0].indices = {1, 2, 3, 1, 1, 2}; }, nullptr,
         "No faces used mesh group vertex # 0"},
        {"unused vertex before a bad index", ModelFile::SIMPLE,
         [](ModelFile& m) { m.meshes[0]->groups[0].indices = {1, 2, 3, 1, 2, 9}; }, nullptr,
         "No faces used mesh group vertex # 0"},
        {"zero sum before a degenerate triangle", ModelFile::SIMPLE,
         [](ModelFile& m) { m.meshes[0]->groups[0].indices = {0, 1, 2, 0, 2, 1, 3, 3, 1}; },
         nullptr, "Sum of normals for all faces adjacent to a vertex was zero vector"},
        {"index naming no vertex at all", ModelFile::SIMPLE,
         [](ModelFile& m) {
             // This triangle touches none of the four vertices, so going through the faces of each
             // vertex would not come across it. Three indices are added to keep the count a
             // multiple of 3, which has a check of its own.
             m.meshes[0]->groups[0].indices.insert(m.meshes[0]->groups[0].indices.end(), {7, 8, 9});
         },
         nullptr, "Array index out of range"},
        {"index count", ModelFile::SIMPLE,
         [](ModelFile& m) { m.meshes[0]->groups[0].indices.push_back(1); }, nullptr,
         "Mesh group index count is not a multiple of 3: 7"},
        {"17 morph meshes", ModelFile::FULL, [](ModelFile& m) { m.subframes[1].meshCount = 17; },
         nullptr, "Number of morph meshes in gamedata file exceeded MAX_MORPH_MESHES = 16"},
        {"256 subframes", ModelFile::FULL,
         [](ModelFile& m) { m.subframes.resize(256, m.subframes[1]); }, nullptr,
         "Impossible count in game data file: 256"},
        {"mesh tag", ModelFile::SIMPLE, nullptr,
         [](BinaryFileOutStream& o) {
             WriteHead(o, 0);
             o.WriteInt32(1);
             o.WriteTag(7);
         },
         "Expected in mesh the game data file"},
        {"negative mesh count", ModelFile::SIMPLE, nullptr,
         [](BinaryFileOutStream& o) {
             // Counts are read as unsigned, so -2 becomes 4294967294 and fails as too large.
             WriteHead(o, 0);
             o.WriteInt32(-2);
         },
         "Impossible count in game data file: 4294967294"},
        {"vertex count past the end", ModelFile::SIMPLE, nullptr,
         [](BinaryFileOutStream& o) {
             // One mesh (tag 6) with one group (tag 7) and material 0 claims 1000 vertices, but
             // only the 4 bytes of the index count follow.
             WriteHead(o, 0);
             o.WriteInt32(1);
             o.WriteTag(6);
             o.WriteInt32(1);
             o.WriteTag(7);
             o.WriteInt32(0);
             o.WriteInt32(1000);
             o.WriteInt32(0);
         },
         "Impossible count in game data file: 1000"},
        {"meshes tag", ModelFile::SIMPLE, nullptr,
         [](BinaryFileOutStream& o) {
             // The same start as WriteHead writes, except for the last tag, which is 4 where 3
             // announces the meshes.
             o.WriteFloat(2.1f);
             o.WriteTag(0);
             o.WriteTag(2);
             o.WriteInt32(0);
             o.WriteTag(4);
         },
         "Game data file does not contain meshes"},
        // Left over, they would be blamed on the next file opened.
        {"bytes after a simple model", ModelFile::SIMPLE, nullptr,
         [](BinaryFileOutStream& o) {
             WriteHead(o, 0);
             o.WriteInt32(0); // meshes
             o.WriteInt32(0); // radii
             o.WriteInt32(7);
         },
         "Game data file bad.bin holds 4 bytes after its end"},
        {"bytes after a full model", ModelFile::FULL, nullptr,
         [](BinaryFileOutStream& o) {
             WriteHead(o, 1);
             o.WriteInt32(0);
             // In a full model tag 11 comes between the meshes and the subframes.
             o.WriteTag(11);
             o.WriteInt32(0); // subframes
             o.WriteInt32(0);
             o.WriteInt8(7);
         },
         "Game data file bad.bin holds 1 bytes after its end"},
    };
    for (const BadFile& c : cases) {
        SCOPED_TRACE(c.name);
        TempTree tree;
        // The stream lives only in this branch, so the file is complete before it is read below.
        if (c.raw) {
            BinaryFileOutStream out("bad.bin", BinaryFileStream::STORED);
            c.raw(out);
        } else {
            ModelFile m = SmallModel(c.kind);
            c.change(m);
            // Write has to let the damaged model through. It runs outside EXPECT_EXIT, where a
            // fatal error would end the whole test program.
            m.Write("bad.bin", BinaryFileStream::STORED);
        }
        EXPECT_EXIT(ModelFile::Read("bad.bin", c.kind), testing::ExitedWithCode(1),
                    Literally(std::string("Fatal error in Tolvek Bugs: ") + c.message + "\n"));
    }
}

} // namespace
