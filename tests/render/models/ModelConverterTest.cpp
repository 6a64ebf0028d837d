// The model and animation converters: 3D Studio scenes written by lib3ds, converted, and read
// back through the game's own readers.
#include "render/models/ModelConverter.h"

#include "framework/objects/Scene.h"
#include "render/models/FullAnimation.h"
#include "render/models/FullModel.h"
#include "render/models/SimpleModel.h"
#include "content/scenes/Scene3DS.h"
#include "tests/data/TempTree.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

namespace {

// The converters report faults by ending the process with code 1, so each faulty conversion runs
// in a child process under EXPECT_EXIT.
const auto FATAL = testing::ExitedWithCode(1);

std::string Fatal(const std::string& text) {
    return "Fatal error in Tolvek Bugs: " + Literally(text);
}

// Takes a scene through the whole path: saved as 3DS, converted, and read back by the game's
// reader. The file names are fixed, so a second call in the same tree replaces the first result,
// and the caller must have a TempTree alive. The false passed to the converter makes a texture
// that the lookup does not find fatal.
ModelFile SimpleFrom(Scene3DS& scene, const TextureLookup& textures = {},
                     ModelTotals* totals = nullptr) {
    scene.Save("scene.3ds");
    const ModelTotals t = WriteSimpleModelFile("scene.3ds", "out.sim", textures, false, nullptr);
    if (totals) *totals = t;
    return ModelFile::Read("out.sim", ModelFile::SIMPLE);
}

Vector At(const MeshVertex& v) {
    return Vector(v.x, v.y, v.z);
}

TEST(ModelConverterTest, ACubeSharesItsCornersAndHasRadiusRootThree) {
    TempTree tree;
    Scene3DS scene;
    // Names are kept whole: this one is longer than the 17 characters the material table held.
    const std::string stone = "polished_granite_with_veins_of_quartz";
    scene.Material(stone, 2, 0.5f);
    scene.Mesh("cube", CubeCorners(), CubeFaces(), stone);
    scene.Node("cube");
    ModelTotals totals;
    const ModelFile file = SimpleFrom(scene, {}, &totals);
    // Each of the 12 triangles has three corners, which gives 36 indices, but corners that meet at
    // the same point share one of 8 records.
    EXPECT_EQ(totals.faces, 12);
    EXPECT_EQ(totals.vertices, 8);
    ASSERT_EQ(file.materials.size(), 1u);
    EXPECT_EQ(file.materials[0].quality, 137);
    EXPECT_FLOAT_EQ(file.materials[0].power, 260.0f);
    EXPECT_EQ(file.materials[0].textureIndex, -1);
    ASSERT_EQ(file.meshes.size(), 1u);
    const MeshGroupRecord& group = file.meshes[0]->groups.at(0);
    EXPECT_EQ(group.vertices.size(), 8u);
    EXPECT_EQ(group.indices.size(), 36u);
    ASSERT_EQ(file.radii.size(), 1u);
    // The radius is the distance from the origin to the farthest vertex: a corner one unit out on
    // each axis gives sqrt(1 + 1 + 1).
    EXPECT_FLOAT_EQ(file.radii[0], std::sqrt(3.0f));
    // With the axes exchanged and the winding reversed the faces still face outwards.
    for (const MeshVertex& v : group.vertices)
        EXPECT_GT(Dot(Vector(v.nx, v.ny, v.nz), At(v)), 0.0f);
}

TEST(ModelConverterTest, CornersShareARecordOnlyWhenAllTheirBytesAgree) {
    struct Case {
        const char* what;
        float secondU; // texture u of vertex 3, which lies where vertex 0 does
        std::size_t records;
    } cases[] = {{"same position and texture coordinates", 0.0f, 4},
                 {"same position, other u", 0.5f, 5}};
    for (const Case& c : cases) {
        TempTree tree;
        Scene3DS scene;
        scene.Material("m", 1);
        // Vertices 0 and 3 have the same position, and the two triangles of the quad use one each.
        // With u = 0 for both, the five vertices become 4 records; with u = 0.5 for vertex 3 all 5
        // remain.
        scene.Mesh("quad", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 0, 0}, {0, 1, 0}},
                   {{0, 1, 2}, {3, 2, 4}}, "m",
                   {{0.0f, 0.25f}, {1, 0.25f}, {1, 1}, {c.secondU, 0.25f}, {0, 1}});
        scene.Node("quad");
        const ModelFile file = SimpleFrom(scene);
        const MeshGroupRecord& group = file.meshes[0]->groups.at(0);
        EXPECT_EQ(group.vertices.size(), c.records) << c.what;
        // Corners come in reversed winding: vertex 0 is the third record. The v coordinate is
        // turned over for the renderer.
        EXPECT_EQ(At(group.vertices[2]), Vector(0, 0, 0)) << c.what;
        // The scene gives this corner v = 0.25, and turning it over means changing its sign.
        EXPECT_EQ(group.vertices[2].v, -0.25f) << c.what;
    }
}

TEST(ModelConverterTest, TexturesAreFoundByTheMapsFileName) {
    TempTree tree;
    Scene3DS scene;
    scene.Material("plain", 1);
    scene.Material("wood", 3, 0.0f, "WOOD.BMP");
    scene.Mesh("box", CubeCorners(), CubeFaces(), "plain");
    // The second half of the cube's 12 triangles changes to wood, so each material has 6 triangles
    // and its group 18 indices.
    for (std::size_t f = 6; f < 12; ++f)
        scene.FaceMaterial("box", f, "wood");
    scene.Node("box");
    // The return value says whether the name was found, and index is the number to store. The
    // index is set even for other names, so the converter has to go by the return value. The name
    // arrives without the .BMP of the map.
    const TextureLookup textures = [](std::string_view name, unsigned& index) {
        index = 1;
        return name == "WOOD";
    };
    const ModelFile file = SimpleFrom(scene, textures);
    ASSERT_EQ(file.materials.size(), 2u);
    // The test does not rely on the order of the materials in the file; the one without a texture
    // is told by its index -1.
    const ModelMaterial& wood =
        file.materials[0].textureIndex == -1 ? file.materials[1] : file.materials[0];
    EXPECT_EQ(wood.textureIndex, 1);
    EXPECT_EQ(wood.quality, 137);
    // Two groups, in the order their first faces come.
    ASSERT_EQ(file.meshes[0]->groups.size(), 2u);
    EXPECT_EQ(file.meshes[0]->groups[0].indices.size(), 18u);
    EXPECT_EQ(file.meshes[0]->groups[1].indices.size(), 18u);
    EXPECT_EXIT(SimpleFrom(scene), FATAL, Fatal("The texture WOOD was not provided to model"));
    // The same scene without a lookup converts when the fourth argument is true, so that flag
    // turns the missing texture from a fatal error into one that is passed over.
    EXPECT_EQ(WriteSimpleModelFile("scene.3ds", "plain.sim", {}, true, nullptr).faces, 12);
}

TEST(ModelConverterTest, MeshFaultsStopTheConversionAndKeepTheOldFile) {
    struct Case {
        const char* what;
        std::function<void(Scene3DS&)> build;
        const char* message;
    } cases[] = {
        {"colinear face",
         [](Scene3DS& s) {
             s.Mesh("flat", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, {{0, 1, 2}}, "m");
         },
         "The model's mesh 'flat' contained a face with 3 colinear vertices."},
        {"two equal corners",
         [](Scene3DS& s) {
             // Two equal corners span no area, just like three points on a line, so both cases end
             // in the same message.
             s.Mesh("flat", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 1}}, "m");
         },
         "The model's mesh 'flat' contained a face with 3 colinear vertices."},
        {"no material", [](Scene3DS& s) { s.Mesh("flat", CubeCorners(), CubeFaces(), ""); },
         "Mesh has no materials: flat"},
        {"unknown material",
         [](Scene3DS& s) { s.Mesh("flat", CubeCorners(), CubeFaces(), "ghost"); },
         "Material ghost not loaded"},
    };
    for (const Case& c : cases) {
        TempTree tree;
        // The output exists before the conversion starts, so the test can tell whether a failed
        // run touched it.
        TempTree::Write(tree / "Exe/out.sim", std::string("the old file"));
        Scene3DS scene;
        // The material m is defined for all cases, which leaves the missing or unknown material
        // name as the only fault in the last two.
        scene.Material("m", 1);
        c.build(scene);
        scene.Node("flat");
        scene.Save("scene.3ds");
        EXPECT_EXIT(WriteSimpleModelFile("scene.3ds", "out.sim", {}, false, nullptr), FATAL,
                    Fatal(c.message))
            << c.what;
        // The child process of EXPECT_EXIT works on the same files on disk, so a conversion that
        // opened its output too early would have destroyed the old text by now.
        const std::vector<std::uint8_t> kept = TempTree::Read(tree / "Exe/out.sim");
        EXPECT_EQ(std::string(kept.begin(), kept.end()), "the old file") << c.what;
    }
}

// A body with an arm that has two morph targets, and a leg whose targets skip a number.
void Creature(Scene3DS& scene, bool gap) {
    scene.Material("m", 2);
    scene.Mesh("body", CubeCorners(1, {0, 0, 0}), CubeFaces(), "m");
    // A morph target is tied to its mesh by name alone: an ampersand, a number of two digits
    // counted from 01, then the name of the mesh.
    for (const char* arm : {"arm", "&01arm", "&02arm", "&03arm"})
        scene.Mesh(arm, CubeCorners(0.5f, {3, 0, 0}), CubeFaces(), "m");
    // The arm's own origin is put at x = 3, the centre of its corners, so in its own coordinates
    // they lie 0.5 from the origin on each axis.
    scene.MeshMatrix("arm", {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {3, 0, 0}}});
    // The targets of arm2 go from 01 to 03 without an 02. The caller has to add the node for arm2,
    // since the conversion finds the gap when it collects the targets of a node.
    if (gap) {
        scene.Mesh("arm2", CubeCorners(), CubeFaces(), "m");
        scene.Mesh("&01arm2", CubeCorners(), CubeFaces(), "m");
        scene.Mesh("&03arm2", CubeCorners(), CubeFaces(), "m");
    }
    const std::uint16_t body = scene.Node("body", Scene3DS::NO_PARENT, "", {0, 0, 1});
    scene.Node("arm", body, "", {2.5f, 0, 0});
}

TEST(ModelConverterTest, AFullModelNumbersItsSubframesAndMorphMeshes) {
    TempTree tree;
    Scene3DS scene;
    Creature(scene, false);
    scene.Save("creature.3ds");
    const ModelTotals totals =
        WriteFullModelFile("creature.3ds", "creature.ful", {}, false, nullptr);
    EXPECT_EQ(totals.subframes, 2);
    const ModelFile file = ModelFile::Read("creature.ful", ModelFile::FULL);
    // lib3ds writes meshes in name order: &01arm &02arm &03arm arm body.
    ASSERT_EQ(file.meshes.size(), 5u);
    // Subframes come from the nodes, not from the meshes: the three targets have no node and are
    // listed under the arm.
    ASSERT_EQ(file.subframes.size(), 2u);
    EXPECT_EQ(file.subframes[0].parent, SubframeRecord::NO_PARENT);
    EXPECT_EQ(file.subframes[0].meshCount, 1);
    EXPECT_EQ(file.subframes[0].meshes[0], 4);
    EXPECT_EQ(file.subframes[1].parent, 0);
    EXPECT_EQ(file.subframes[1].meshCount, 4);
    // The node's own mesh comes first and its targets follow by number, which in name order are
    // the meshes 3, 0, 1 and 2. A morph mesh is later chosen by its place among these, so the
    // order matters.
    EXPECT_EQ(std::vector<int>(file.subframes[1].meshes, file.subframes[1].meshes + 4),
              (std::vector<int>{3, 0, 1, 2}));
    // Each mesh in its own coordinates: the arm's origin was at x = 3.
    EXPECT_FLOAT_EQ(file.radii[3], std::sqrt(0.75f));

    Scene3DS gapped;
    Creature(gapped, true);
    gapped.Node("arm2", 0);
    gapped.Save("gap.3ds");
    EXPECT_EXIT(WriteFullModelFile("gap.3ds", "gap.ful", {}, false, nullptr), FATAL,
                Fatal("The morph meshes were not numbered correctly for the 3D Studio frame "
                      "'arm2'"));
}

// Subframe i's transform into world coordinates at a step: its own, then its parents'.
Matrix4D World(const ModelFile& file, const KeySet& keys, int i, int step) {
    Matrix4D m;
    keys.GetTransform(static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(step))->ToMatrix(m);
    const std::uint16_t parent = file.subframes[static_cast<std::size_t>(i)].parent;
    // The left factor acts first on a row vector, so a point goes through the subframe's own
    // transform and then up the chain until a subframe has no parent.
    return parent == SubframeRecord::NO_PARENT ? m : m * World(file, keys, parent, step);
}

TEST(ModelConverterTest, AnimatedHierarchyComesOutAsLib3dsDrawsIt) {
    TempTree tree;
    Scene3DS scene;
    scene.Material("m", 2);
    scene.Mesh("body", CubeCorners(1, {0, 0, 1}), CubeFaces(), "m");
    scene.Mesh("arm", CubeCorners(0.5f, {3, 0.5f, 1}), CubeFaces(), "m");
    // The arm's origin lies away from the world's origin and differs from the pivot given to its
    // node below, so a conversion that dropped either of them would put the arm in the wrong
    // place.
    scene.MeshMatrix("arm", {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {3, 0, 1}}});
    const std::uint16_t body = scene.Node("body", Scene3DS::NO_PARENT, "", {0, 0, 1});
    const std::uint16_t arm = scene.Node("arm", body, "", {2.5f, 0, 1});
    scene.PositionKey(body, 1, {1, 2, 3});
    scene.PositionKey(body, 5, {2, 2, 3});
    scene.RotationKey(body, 1, 0.4f, {0, 0, 1});
    scene.RotationKey(body, 5, 0.7f, {1, 0, 0});
    scene.ScaleKey(body, 1, {1, 1, 1});
    scene.PositionKey(arm, 1, {2.5f, 0, 0});
    scene.RotationKey(arm, 1, 0.3f, {0, 1, 0});
    scene.RotationKey(arm, 5, -0.9f, {0, 0.6f, 0.8f});
    // The uneven scale makes the order of scaling and rotation visible in the result; an even one
    // would hide a mistake there.
    scene.ScaleKey(arm, 1, {1, 2, 0.5f});
    // A node whose name starts with an asterisk describes an animation instead of a part of the
    // model. Its second and third hide keys are the first and last frame, so 1 and 10 give 10
    // steps, and it must not count as a subframe.
    const std::uint16_t wave = scene.Node("*wave");
    for (int frame : {0, 1, 10})
        scene.HideKey(wave, frame);
    scene.Save("wave.3ds");
    WriteFullModelFile("wave.3ds", "wave.ful", {}, false, nullptr);
    const KeyframeTotals totals = WriteKeyframeFile("wave", "wave.3ds", "wave.anm");
    EXPECT_EQ(totals.steps, 10u);
    const ModelFile file = ModelFile::Read("wave.ful", ModelFile::FULL);
    KeySet keys;
    ReadKeyframeFile("wave.anm", keys);
    // The total reported by the converter has to agree with what the set takes up once it is
    // loaded.
    EXPECT_EQ(totals.memorySize, keys.MemorySize());
    ASSERT_EQ(keys.Frames(), 2);
    ASSERT_EQ(keys.Steps(), 10);
    const char* names[] = {"body", "arm"};
    // At the key frames and past the last key, where lib3ds does not interpolate.
    for (int frame : {1, 5, 10}) {
        for (int i = 0; i < 2; ++i) {
            std::vector<Scene3DS::Point> expected =
                Scene3DS::WorldVertices("wave.3ds", names[i], static_cast<float>(frame));
            // The animation starts at frame 1, so frame f is step f - 1.
            const Matrix4D world = World(file, keys, i, frame - 1);
            const MeshRecord& mesh =
                *file.meshes[file.subframes[static_cast<std::size_t>(i)].meshes[0]];
            for (const MeshVertex& v : mesh.groups[0].vertices) {
                const Vector p = world.TransformPoint(At(v));
                // The converter orders vertices in its own way, so each one is compared with the
                // nearest point from lib3ds. Those points have y and z exchanged first, because
                // the converter exchanges these axes.
                float nearest = 1e9f;
                for (const Scene3DS::Point& e : expected)
                    nearest = std::min(nearest, (p - Vector(e.x, e.z, e.y)).Length());
                EXPECT_LT(nearest, 1e-4f) << names[i] << " at frame " << frame;
            }
        }
    }
}

// One node with morph targets, keyed by ease-to values, and hidden and shown by hide keys.
struct Keyed {
    // Belongs to the scale key at frame 4. Multiplied by 50 it has to give the whole number of a
    // morph target.
    float easeTo;
    // Frames of the arm's hide keys, each of which flips its visibility.
    std::vector<int> hides;
};

// Builds the key set straight from the artist's scene, without writing an animation file. The
// second and third values of interval are the first and last frame, so the default covers frames 2
// to 6 and step s is frame 2 + s.
KeySet KeyedScene(const Keyed& k, const char* animation = "act",
                  std::vector<int> interval = {0, 2, 6}) {
    Scene3DS scene;
    scene.Material("m", 2);
    for (const char* name : {"arm", "&01arm", "&02arm", "&03arm"})
        scene.Mesh(name, CubeCorners(), CubeFaces(), "m");
    const std::uint16_t arm = scene.Node("arm");
    scene.ScaleKey(arm, 0, {1, 1, 1});
    scene.ScaleKey(arm, 4, {1, 1, 1}, k.easeTo);
    for (int frame : k.hides)
        scene.HideKey(arm, frame);
    const std::uint16_t act = scene.Node(std::string("*") + animation);
    for (int frame : interval)
        scene.HideKey(act, frame);
    scene.Save("act.3ds");
    ArtistModel model;
    model.Load(Database3DS::Open("act.3ds"));
    return BuildKeySet(model, animation);
}

TEST(ModelConverterTest, ScaleKeysSelectMorphMeshesByTheirEaseToValue) {
    TempTree tree;
    // Meshes in name order: &01arm &02arm &03arm arm. Frames 2 to 6; the key at frame 4.
    const KeySet keys = KeyedScene({0.06f, {}});
    EXPECT_EQ(keys.GetMeshIndex(0, 0), 3); // frames before the key: the node's own mesh
    EXPECT_EQ(keys.GetMeshIndex(0, 1), 3);
    EXPECT_EQ(keys.GetMeshIndex(0, 2), 2); // 0.06 x 50 = 3
    EXPECT_EQ(keys.GetMeshIndex(0, 4), 2);
    // 0.02 x 50 = 1 selects &01arm, which is mesh 0 in name order.
    EXPECT_EQ(KeyedScene({0.02f, {}}).GetMeshIndex(0, 3), 0);
    // 0.05 x 50 = 2.5 lies between two targets and is refused, not rounded.
    EXPECT_EXIT(KeyedScene({0.05f, {}}), FATAL, Fatal("Derrived scale easeto value incorrectly"));
    // 0.08 x 50 = 4 is a whole number, but the arm has only three targets.
    EXPECT_EXIT(KeyedScene({0.08f, {}}), FATAL, Fatal("Mesh ' &04arm ' not found."));
}

TEST(ModelConverterTest, HideKeysFlipVisibilityFromTheirFrameOn) {
    TempTree tree;
    struct Case {
        const char* what;
        std::vector<int> hides;
        std::vector<int> visible; // frames 2 to 6
    } cases[] = {
        {"no keys", {}, {1, 1, 1, 1, 1}},
        {"a key before the interval", {1}, {0, 0, 0, 0, 0}},
        {"a key on the first frame counts at once", {2}, {0, 0, 0, 0, 0}},
        {"hidden on the first frame, shown at the fourth", {2, 5}, {0, 0, 0, 1, 1}},
        {"hidden inside, past the end shown again", {3, 9}, {1, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        // The arm starts out visible and keys before the interval still count. With {2, 5} it is
        // hidden at step 0 and shown again from frame 5, which is step 3; with {3, 9} the second
        // key lies past frame 6 and has no effect.
        const KeySet keys = KeyedScene({0.0f, c.hides});
        std::vector<int> visible;
        for (std::uint8_t s = 0; s < keys.Steps(); ++s)
            visible.push_back(keys.GetVisibility(0, s));
        EXPECT_EQ(visible, c.visible) << c.what;
    }
}

TEST(ModelConverterTest, AnAnimationHasAtMost255Steps) {
    TempTree tree;
    // Both ends of the interval count: frames 1 to 255 are 255 steps, the most that the one-byte
    // step count can hold, and 256 is one too many.
    EXPECT_EQ(KeyedScene({0.0f, {}}, "long", {0, 1, 255}).Steps(), 255);
    EXPECT_EXIT(KeyedScene({0.0f, {}}, "long", {0, 1, 256}), FATAL,
                Fatal("long had more than 255 time steps"));
}

TEST(ModelConverterTest, TheAssetsConvertTheirOwnSources) {
    TempTree tree;
    Scene gameScene;
    SetDataScreenMode({16, 0, 1});
    Scene3DS box;
    box.Material("m", 1);
    box.Mesh("box", CubeCorners(), CubeFaces(), "m");
    box.Node("box");
    std::filesystem::create_directories(tree / "Assets/props");
    box.Save((tree / "Assets/props/box.3ds").string());
    SimpleModel simple(1, "props", "box");
    // The asset finds its source from its folder and name, here Assets/props/box.3ds. Convert has
    // to come before Load, which reads the converted file.
    simple.Convert();
    simple.Load();
    EXPECT_FLOAT_EQ(simple.GetRadius(), std::sqrt(3.0f));
    EXPECT_EQ(simple.VisualCount(), 1u);
    // Converting also leaves a text log in the Data folder.
    std::ifstream log(tree / "Data/box_box.txt");
    std::string first;
    std::getline(log, first);
    EXPECT_EQ(first, "All meshes:");

    Scene3DS creature;
    Creature(creature, false);
    const std::uint16_t wave = creature.Node("*wave");
    for (int frame : {0, 1, 12})
        creature.HideKey(wave, frame);
    std::filesystem::create_directories(tree / "Assets/beasts");
    creature.Save((tree / "Assets/beasts/creature.3ds").string());
    FullModel full(1, "beasts", "creature");
    // The animation has no scene of its own: it takes its keys from the source of the model it
    // points to, where the node *wave marks frames 1 to 12.
    FullAnimation animation(1, &full, "wave", 12);
    full.Convert();
    animation.Convert();
    full.Load();
    EXPECT_EQ(full.SubframeCount(), 2u);
    // Subframe 1 is the arm, with its own mesh and three morph targets.
    EXPECT_EQ(full.SubvisualCount(1), 4u);
    animation.Load();
    EXPECT_EQ(animation.GetKeySet().Steps(), 12);
    // The animation is freed before the model it points to.
    animation.Free();
    full.Free();
    simple.Free();
}

} // namespace
