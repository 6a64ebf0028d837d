// The 3D Studio scene: what is kept of a file, the hierarchy and its foster root, the change of
// axes, materials, animation intervals, the log, and files that lie.
#include "data/convert/ArtistModel.h"

#include "content/scenes/Scene3DS.h"
#include "TempTree.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <sstream>

namespace {

// The fatal path ends the process with code 1, so a crash or a normal exit does not pass for it.
const auto FATAL = testing::ExitedWithCode(1);

// EXPECT_EXIT reads its pattern as a regular expression, and the messages below contain characters
// such as * and the full stop, so the text goes through Literally before it is matched.
std::string Fatal(const std::string& text) {
    return "Fatal error in Tolvek Bugs: " + Literally(text);
}

// Takes the scene through a real file, so the tests cover the reader as well as the model. The
// name is relative and the same each time: a second call in one test replaces the first file, and
// callers set up a TempTree beforehand.
ArtistModel Loaded(Scene3DS& scene) {
    scene.Save("scene.3ds");
    ArtistModel model;
    model.Load(Database3DS::Open("scene.3ds"));
    return model;
}

// Adds the mesh alone. It enters the hierarchy only when the test also adds a node of the same
// name.
void Cube(Scene3DS& scene, const std::string& name, const std::string& material = "stone") {
    scene.Mesh(name, CubeCorners(), CubeFaces(), material);
}

// Keeps the order in which Child hands them out, so the comparisons check the order as well as the
// names.
std::vector<std::string> ChildNames(const ArtistModel& model, const ArtistModel::NodeRecord& n) {
    std::vector<std::string> names;
    for (int k = 0; k < model.ChildCount(n); ++k)
        names.push_back(model.Child(n, k)->node.name);
    return names;
}

TEST(ArtistModelTest, SeveralTopLevelNodesGetAFosterRootOneTopLevelNodeIsTheRoot) {
    TempTree tree;
    {
        Scene3DS scene;
        Cube(scene, "a");
        Cube(scene, "b");
        scene.Node("a");
        scene.Node("b");
        const ArtistModel model = Loaded(scene);
        const ArtistModel::NodeRecord& root = model.Root();
        EXPECT_EQ(root.node.name, "!@#foster");
        // The foster root stands for no mesh, but it is counted as a node: two from the file and
        // one added make 3.
        EXPECT_EQ(root.meshIndex, ArtistModel::NO_MESH);
        EXPECT_EQ(model.NodeCount(), 3);
        // Children in list order: the node read last first.
        EXPECT_EQ(ChildNames(model, root), (std::vector<std::string>{"b", "a"}));
        // Parents are compared by address, so FindParent has to return the model's own record and
        // not an equal one.
        EXPECT_EQ(model.FindParent(*model.Child(root, 0)), &root);
        EXPECT_EQ(model.FindParent(root), nullptr);
    }
    {
        Scene3DS scene;
        Cube(scene, "a");
        Cube(scene, "b");
        // The inner call adds a first and returns its number, which makes a the parent of b. With
        // a single top-level node no foster root is added, and the count stays at 2.
        scene.Node("b", scene.Node("a"));
        const ArtistModel model = Loaded(scene);
        EXPECT_EQ(model.Root().node.name, "a");
        EXPECT_EQ(model.Root().meshIndex, 0);
        EXPECT_EQ(ChildNames(model, model.Root()), (std::vector<std::string>{"b"}));
        EXPECT_EQ(model.NodeCount(), 2);
    }
}

TEST(ArtistModelTest, AParentIsMatchedByItsWholeNameAndItsInstance) {
    TempTree tree;
    Scene3DS scene;
    for (const char* name : {"body", "body2", "arm", "leg", "tail"})
        Cube(scene, name);
    // A dummy node names no mesh of its own. The model accepts it with NO_MESH, whereas an
    // ordinary node without a mesh is fatal.
    const std::uint16_t root = scene.Node("$$$DUMMY", Scene3DS::NO_PARENT, "hips");
    // Two nodes share the name body and differ in their instance, and body2 begins with the same
    // letters. Comparing names alone would mix up the parents of arm and leg, and comparing only
    // the beginning could give tail to body.
    const std::uint16_t plain = scene.Node("body", root);
    const std::uint16_t one = scene.Node("body", root, "1");
    const std::uint16_t two = scene.Node("body2", root);
    scene.Node("arm", plain);
    scene.Node("leg", one);
    scene.Node("tail", two);
    const ArtistModel model = Loaded(scene);
    struct Case {
        const char* child;
        const char* parentName;
        const char* parentInstance;
    } cases[] = {{"arm", "body", ""}, {"leg", "body", "1"}, {"tail", "body2", ""}};
    for (const Case& c : cases) {
        // The child names are unique in this scene, so a search by name finds the one record
        // meant.
        const ArtistModel::NodeRecord* record = nullptr;
        for (const ArtistModel::NodeRecord& r : model.Nodes())
            if (r.node.name == c.child) record = &r;
        ASSERT_NE(record, nullptr) << c.child;
        const ArtistModel::NodeRecord* parent = model.FindParent(*record);
        ASSERT_NE(parent, nullptr) << c.child;
        EXPECT_EQ(parent->node.name, c.parentName) << c.child;
        EXPECT_EQ(parent->node.instance, c.parentInstance) << c.child;
    }
    EXPECT_EQ(model.Root().node.name, "$$$DUMMY");
    EXPECT_EQ(model.Root().meshIndex, ArtistModel::NO_MESH);
}

TEST(ArtistModelTest, SkippedMeshesAndNodesAndAMissingMesh) {
    TempTree tree;
    Scene3DS scene;
    Cube(scene, "*walk");
    Cube(scene, "Behaviors");
    Cube(scene, "&01body");
    Cube(scene, "body");
    // The top-level node that remains. If *walk were kept beside it, there would be two top-level
    // nodes and a foster root instead of body.
    const std::uint16_t body = scene.Node("body");
    scene.Node("&01body", body);
    scene.Node("Behaviors", body);
    scene.Node("*walk");
    const ArtistModel model = Loaded(scene);
    std::vector<std::string> meshes;
    for (const ArtistMesh& mesh : model.Meshes())
        meshes.push_back(mesh.name);
    // The mesh &01body stays in the list although its node is dropped, while *walk and Behaviors
    // lose both.
    EXPECT_EQ(meshes, (std::vector<std::string>{"&01body", "body"}));
    ASSERT_EQ(model.NodeCount(), 1);
    EXPECT_EQ(model.Root().node.name, "body");
    // The index counts the meshes that were kept: body was the fourth one added and is now the
    // second.
    EXPECT_EQ(model.FindMesh("body"), 1);

    // A node with an ordinary name must find its mesh, or the load ends there.
    Scene3DS ghost;
    Cube(ghost, "body");
    ghost.Node("ghost");
    EXPECT_EXIT(Loaded(ghost), FATAL, Fatal("Mesh ' ghost ' not found."));
}

TEST(ArtistModelTest, ConvertAxesExchangesYAndZ) {
    TempTree tree;
    Scene3DS scene;
    scene.Mesh("m", {{1, 2, 3}, {4, 5, 6}, {7, 8, 0}}, {{0, 1, 2}}, "stone");
    // Three axis rows and the origin. The rows differ from one another and one holds a negative
    // value, so a missed exchange or a lost sign shows in the result.
    scene.MeshMatrix("m", {{{1, 0, 0}, {0, 0, 1}, {0, -1, 0}, {7, 8, 9}}});
    const std::uint16_t n = scene.Node("m", Scene3DS::NO_PARENT, "", {1, 2, 3});
    scene.RotationKey(n, 0, 0.5f, {0, 0, 1});
    scene.PositionKey(n, 0, {4, 5, 6});
    scene.ScaleKey(n, 0, {1, 2, 3});
    ArtistModel model = Loaded(scene);
    model.ConvertAxes();
    const ArtistMesh& mesh = model.Meshes()[0];
    EXPECT_EQ(mesh.vertices[0], Vector(1, 3, 2));
    // Exchanging two axes mirrors the space, which would turn the faces inside out; the corner
    // order is reversed to make up for it.
    EXPECT_EQ(mesh.faces[0].points, (std::array<std::uint16_t, 3>{2, 1, 0}));
    // P M P: axis rows and origin with y and z exchanged, rows 1 and 2 exchanged.
    const Matrix4D& m = mesh.matrix;
    EXPECT_EQ(Vector(m[0][0], m[0][1], m[0][2]), Vector(1, 0, 0));
    // Traced for this row: the file's row 2 is (0, -1, 0). Exchanging y and z inside it gives (0,
    // 0, -1), and exchanging rows 1 and 2 brings it here.
    EXPECT_EQ(Vector(m[1][0], m[1][1], m[1][2]), Vector(0, 0, -1));
    EXPECT_EQ(Vector(m[2][0], m[2][1], m[2][2]), Vector(0, 1, 0));
    EXPECT_EQ(Vector(m[3][0], m[3][1], m[3][2]), Vector(7, 9, 8));
    const ArtistNode& node = model.Root().node;
    EXPECT_EQ(node.pivot, Vector(1, 3, 2));
    EXPECT_EQ(node.positions[0].value, Vector(4, 6, 5));
    EXPECT_EQ(node.scales[0].value, Vector(1, 3, 2));
    // The mirroring also reverses the sense of a turn: 0.5 about z becomes -0.5 about y.
    EXPECT_EQ(node.rotations[0].angle, -0.5f);
    EXPECT_EQ(node.rotations[0].axis, Vector(0, 1, 0));
}

TEST(ArtistModelTest, MaterialsBecomeTheGamesValues) {
    struct Case {
        const char* what;
        ArtistMaterial material;
        float power;
        std::int32_t quality;
        const char* texture;
    };
    // Everything but the shininess, shading and texture is the same in each case, so the colour
    // results can be checked with one set of numbers.
    auto material = [](float shininess, std::int16_t shading, const char* texture) {
        ArtistMaterial m;
        m.diffuse = Vector(0.2f, 0.4f, 0.6f);
        m.ambient = Vector(0.1f, 0.1f, 0.1f);
        m.specular = Vector(1, 1, 0.5f);
        m.shininess = shininess;
        m.shininessStrength = 0.5f;
        m.selfIllumination = 0.5f;
        m.shading = shading;
        m.textureFile = texture;
        return m;
    };
    // The powers fit 10 + 500 times the shininess: 0.5 gives 260 and 0 gives 10. Phong yields the
    // same quality as Gouraud, and only flat shading differs. The texture name loses its
    // extension.
    const Case cases[] = {
        {"shininess 0.5", material(0.5f, SHADING_GOURAUD, ""), 260.0f, 137, ""},
        {"shininess 0", material(0.0f, SHADING_FLAT, ""), 10.0f, 128, ""},
        {"phong", material(0.0f, SHADING_PHONG, "WOOD.BMP"), 10.0f, 137, "WOOD"},
    };
    for (const Case& c : cases) {
        const MaterialValues v = ConvertMaterial(c.material);
        EXPECT_FLOAT_EQ(v.power, c.power) << c.what;
        EXPECT_EQ(v.quality, c.quality) << c.what;
        EXPECT_EQ(v.texture, c.texture) << c.what;
        EXPECT_EQ(v.textured, *c.texture != '\0') << c.what;
        EXPECT_EQ(v.colour, c.material.diffuse) << c.what;
        // The specular colour is scaled by the shininess strength: (1, 1, 0.5) times 0.5.
        EXPECT_EQ(v.specular, Vector(0.5f, 0.5f, 0.25f)) << c.what;
        // Half the diffuse colour, by the self-illumination, plus the ambient colour: 0.2 * 0.5 +
        // 0.1 = 0.2 for the first component, then 0.3 and 0.4.
        EXPECT_EQ(v.emissive, Vector(0.2f, 0.3f, 0.4f)) << c.what;
        // A self-illumination of 0.5 goes into the emissive colour and does not set the flag.
        EXPECT_FALSE(v.selfLit) << c.what;
    }
    EXPECT_EXIT(ConvertMaterial(material(0, SHADING_METAL, "")), FATAL,
                Fatal("Metal shading model in 3DS file is not supported by Reality Lab"));
    EXPECT_EXIT(ConvertMaterial(material(0, SHADING_WIRE, "")), FATAL,
                Fatal("Unknown shading model in 3DS file"));
}

TEST(ArtistModelTest, AnimationIntervalsAreMarkedByHideKeys) {
    TempTree tree;
    Scene3DS scene;
    Cube(scene, "body");
    scene.Node("body");
    // The star marks a node that carries an animation's name. No mesh called *walk exists, and the
    // load still succeeds, because such nodes are left out of the hierarchy.
    const std::uint16_t walk = scene.Node("*walk");
    for (int frame : {0, 10, 34})
        scene.HideKey(walk, frame);
    const std::uint16_t run = scene.Node("*run");
    scene.HideKey(run, 0);
    scene.HideKey(run, 5);
    const ArtistModel model = Loaded(scene);
    // The caller gives the name without the star. Of the three keys at 0, 10 and 34, the second is
    // the start and the third the end.
    const ArtistModel::Interval interval = model.FindAnimationInterval("walk");
    EXPECT_EQ(interval.start, 10);
    EXPECT_EQ(interval.end, 34);
    EXPECT_EXIT(model.FindAnimationInterval("run"), FATAL,
                Fatal("Animation interval '*run' has 2 hide keys; it needs 3"));
    // A name that is not found among loaded intervals gets another message than a file without
    // intervals, which is the case below.
    EXPECT_EXIT(model.FindAnimationInterval("jump"), FATAL,
                Fatal("Animation jump not found in model file"));

    Scene3DS still;
    Cube(still, "body");
    still.Node("body");
    EXPECT_EXIT(Loaded(still).FindAnimationInterval("walk"), FATAL,
                Fatal("There is no animation interval information loaded"));
}

TEST(ArtistModelTest, TheDumpListsMeshesAndTheHierarchy) {
    TempTree tree;
    Scene3DS scene;
    Cube(scene, "arm");
    Cube(scene, "body");
    Cube(scene, "hand");
    const std::uint16_t body = scene.Node("body", Scene3DS::NO_PARENT, "1");
    // The inner call adds arm below body, and its number becomes the parent of hand, so the chain
    // is three levels deep.
    scene.Node("hand", scene.Node("arm", body));
    std::ostringstream out;
    Loaded(scene).Dump(out);
    // The frame index follows the order in which the nodes were added and the mesh index the mesh
    // list, so body is frame 0 but mesh 1. Each level of depth moves the text five columns to the
    // right. The whole text is compared, spaces and spelling included.
    EXPECT_EQ(out.str(), "All meshes:\n"
                         "-----------\n"
                         "mesh[00] = arm\n"
                         "mesh[01] = body\n"
                         "mesh[02] = hand\n"
                         "\n"
                         "Frame heirarchy and default meshes:\n"
                         "-----------------------------------\n"
                         "\n"
                         "body.1 (frame index = 0)(mesh index = 1)\n"
                         "|\n"
                         "|----arm (frame index = 1)(mesh index = 0)\n"
                         "     |\n"
                         "     |----hand (frame index = 2)(mesh index = 2)\n");
}

TEST(ArtistModelTest, LoadingTwiceAndEmptyScenesAreFatal) {
    TempTree tree;
    Scene3DS scene;
    Cube(scene, "body");
    scene.Node("body");
    ArtistModel model = Loaded(scene);
    // Opening the same file again is fine; it is the filled model that refuses it, and a model has
    // to be released before it can load again. The refusal happens in the child process, so the
    // model here stays usable for the next step.
    EXPECT_EXIT(model.Load(Database3DS::Open("scene.3ds")), FATAL,
                Fatal("A model is already loaded"));
    model.Release();
    EXPECT_EXIT(model.Root(), FATAL, Fatal("There is no model loaded"));
    EXPECT_EXIT(model.ConvertAxes(), FATAL, Fatal("No model loaded"));

    // Meshes without a single node leave nothing to serve as the root, so this load fails even
    // though the file can be read.
    Scene3DS meshesOnly;
    Cube(meshesOnly, "body");
    EXPECT_EXIT(Loaded(meshesOnly), FATAL, Fatal("Model is not loaded"));
    EXPECT_EXIT(Database3DS::Open("missing.3ds"), FATAL,
                Fatal("Error opening .3DS file: missing.3ds"));
}

// The offset of the first chunk with the id inside the chunk tree, descending through the
// chunks the converters read.
std::size_t FindChunk(const std::vector<std::uint8_t>& b, std::size_t at, std::size_t end,
                      std::uint16_t id) {
    // Words are stored low byte first, and a chunk may begin at an odd offset, so the word is put
    // together from single bytes.
    auto word = [&](std::size_t i) { return static_cast<std::uint16_t>(b[i] | b[i + 1] << 8); };
    // A chunk begins with a 2-byte id and a 4-byte size, and the size includes these 6 bytes.
    // Fewer bytes than that cannot hold another chunk.
    while (at + 6 <= end) {
        const std::uint16_t chunk = word(at);
        std::uint32_t size;
        std::memcpy(&size, &b[at + 2], 4);
        if (chunk == id) return at;
        std::size_t children = 0;
        if (chunk == 0x4D4D || chunk == 0x3D3D || chunk == 0x4100 || chunk == 0xB000)
            children = at + 6;
        // A named object has its name, ended by a zero byte, between the header and its children.
        // For stone that is 6 + 5 + 1 = 12 bytes to skip.
        if (chunk == 0x4000)
            children = at + 6 + std::strlen(reinterpret_cast<const char*>(&b[at + 6])) + 1;
        // A face list holds a 2-byte count and then 8 bytes for each face before its children:
        // with 12 faces they begin 8 + 96 = 104 bytes in.
        if (chunk == 0x4120) children = at + 8 + 8 * word(at + 6);
        if (children != 0) {
            const std::size_t found = FindChunk(b, children, at + size, id);
            if (found != 0) return found;
        }
        // Moves on by the stored size, so a size of 0 would keep the loop here for good. The tests
        // therefore search the bytes while they are still intact.
        at += size;
    }
    // 0 stands for not found. That is unambiguous for any chunk inside another one, since only the
    // outermost begins at offset 0.
    return 0;
}

// A face list whose chunk says 0 bytes is read again on every seek back to it: with 20,000 faces
// that took minutes. Reads are bounded by the file's size, so it ends at once.
TEST(ArtistModelTest, AChunkThatDoesNotAdvanceIsRefusedInTimeWithTheFile) {
    TempTree tree;
    std::vector<Scene3DS::Point> points;
    std::vector<Scene3DS::Triangle> faces;
    for (std::uint16_t i = 0; i < 20002; ++i)
        points.push_back({static_cast<float>(i), static_cast<float>(i % 2), 0.0f});
    // Each face takes three neighbouring vertices. The last one, 19999, ends at vertex 20001, the
    // last of the 20002, so the faces themselves are valid.
    for (std::uint16_t i = 0; i < 20000; ++i)
        faces.push_back({i, static_cast<std::uint16_t>(i + 1), static_cast<std::uint16_t>(i + 2)});
    Scene3DS scene;
    scene.Material("stone", 1);
    scene.Mesh("strip", points, faces, "stone");
    scene.Node("strip");
    scene.Save("strip.3ds");
    std::vector<std::uint8_t> bytes = TempTree::Read("strip.3ds");
    // Offset 2 skips the id and reaches the size, which is set to 0. The search is finished before
    // the bytes are overwritten.
    std::memset(&bytes[FindChunk(bytes, 0, bytes.size(), 0x4120) + 2], 0, 4);
    // The refusal runs in a child process and the parent waits for it, so this clock covers the
    // whole attempt.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EXIT(Database3DS::Read(bytes.data(), bytes.size(), "strip.3ds"), FATAL,
                Fatal("Error creating 3D Studio database strip.3ds: its chunks do not advance"));
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
              10.0);
}

TEST(ArtistModelTest, FilesThatLieAreRefusedBeforeLib3dsReadsThem) {
    TempTree tree;
    Scene3DS scene;
    Cube(scene, "box");
    scene.Node("box");
    scene.Save("good.3ds");
    const std::vector<std::uint8_t> good = TempTree::Read("good.3ds");
    struct Case {
        const char* what;
        std::function<void(std::vector<std::uint8_t>&)> damage;
        const char* message;
    };
    // Looks in the undamaged bytes, so the offsets stay right while a case changes its own copy.
    auto at = [&](std::uint16_t id) { return FindChunk(good, 0, good.size(), id); };
    // Each case changes one thing and expects the message for just that. Offset 8 in the face list
    // is past the header and the count, at the first corner of the first face.
    const Case cases[] = {
        {"not a 3D Studio file", [](auto& b) { b[0] = 0x12; }, "it is not a 3D Studio file"},
        {"a face names vertex 65535",
         [&](auto& b) { b[at(0x4120) + 8] = b[at(0x4120) + 9] = 0xFF; },
         "a face names a vertex beyond the vertex list"},
        {"a material group names face 65535",
         [&](auto& b) {
             // Skips the 6-byte header, the name with its zero byte and the 2-byte count: 6 + 5 +
             // 1 + 2 = 14 bytes lead to the first face number.
             const std::size_t g = at(0x4130) + 6 + std::strlen("stone") + 1 + 2;
             b[g] = b[g + 1] = 0xFF;
         },
         "material group stone names a face beyond the face list"},
        {"a chunk of size 0", [&](auto& b) { std::memset(&b[at(0xB00A) + 2], 0, 4); },
         "its chunks do not advance"},
        {"cut short", [](auto& b) { b.resize(b.size() - 20); }, "it ends inside a chunk"},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> bytes = good;
        c.damage(bytes);
        EXPECT_EXIT(Database3DS::Read(bytes.data(), bytes.size(), "bad.3ds"), FATAL,
                    Fatal(std::string("Error creating 3D Studio database bad.3ds: ") + c.message))
            << c.what;
    }
    // The good file reads, as often as a tool chain reads sources in one process.
    for (int i = 0; i < 200; ++i)
        Database3DS::Read(good.data(), good.size(), "good.3ds");
    const Database3DS db = Database3DS::Read(good.data(), good.size(), "good.3ds");
    ASSERT_EQ(db.meshes.size(), 1u);
    // Two triangles for each of the cube's six sides.
    EXPECT_EQ(db.meshes[0].faces.size(), 12u);
    EXPECT_EQ(db.meshes[0].groups.size(), 1u);
    EXPECT_EQ(db.nodes.size(), 1u);
}

} // namespace
