// Building BSP trees from an artist mesh's triangles, and the ".bsp" file of a 3D Studio scene.
#include "data/collision/BSPBuilder.h"

#include "data/collision/FixedProxy.h"

#include "content/scenes/Scene3DS.h"
#include "TempTree.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

// Inserting at the front reverses the order, which matters where the choice of a plane depends on
// list order.
FaceList Faces(std::initializer_list<Polygon> faces) {
    FaceList list;
    for (const Polygon& f : faces)
        list.InsertFront(f);
    return list;
}

TEST(BSPBuilderTest, OneTriangleIsOneNodeAndAFlatFloorIsOneNodeWithTwoFaces) {
    const auto single = BuildBSPTree(Faces({Polygon({0, 0, 0}, {0, 0, 1}, {1, 0, 0})}));
    EXPECT_EQ(single->faces.FrontCount(), 1);
    EXPECT_EQ(single->faces.BackCount(), 0);
    EXPECT_FALSE(single->front);
    EXPECT_FALSE(single->back);
    // The winding sets the normal: edges (0,0,1) and (1,0,0) have the cross product (0,1,0).
    EXPECT_EQ(Vector(single->faces.plane.normal), Vector(0, 1, 0));

    const auto floor = BuildBSPTree(Faces(
        {Polygon({0, 0, 0}, {0, 0, 1}, {1, 0, 0}), Polygon({1, 0, 0}, {0, 0, 1}, {1, 0, 1})}));
    // Both triangles wind the same way in y = 0, so they count as front faces of one plane and
    // leave nothing for a child.
    EXPECT_EQ(floor->faces.FrontCount(), 2);
    EXPECT_FALSE(floor->front);
    EXPECT_FALSE(floor->back);
}

TEST(BSPBuilderTest, StraddlingTrianglesAreSplitIntoTriangles) {
    const Plane wall(Direction(1, 0, 0), Position(0, 0, 0));
    struct Case {
        const char* what;
        Polygon face;
        std::size_t front, back; // triangles on each side after partitioning
    } cases[] = {
        {"one corner on the plane", Polygon({0, 0, 0}, {1, 1, 0}, {-1, 1, 0}), 1, 1},
        {"two corners in front", Polygon({1, 0, 0}, {1, 1, 0}, {-1, 1, 0}), 2, 1},
        {"two corners behind", Polygon({-1, 0, 0}, {1, 1, 0}, {-1, 1, 0}), 1, 2},
    };
    // With two corners in front, the wall cuts off a triangle behind and leaves four corners in
    // front, which become two triangles. With a corner on the wall, the cut runs through it and
    // leaves one triangle on each side.
    for (const Case& c : cases) {
        FaceList front, back, same, opposite;
        PartitionFaces(wall, Faces({c.face}), front, back, same, opposite);
        EXPECT_EQ(front.Size(), c.front) << c.what;
        EXPECT_EQ(back.Size(), c.back) << c.what;
        for (std::size_t i = 0; i < front.Size(); ++i) {
            EXPECT_EQ(front[i].Count(), 3u) << c.what;
            // Asks only that no piece lies on the wrong side, since pieces made by the cut also
            // have corners on the wall.
            EXPECT_NE(front[i].Classify(wall), Polygon::BEHIND) << c.what;
        }
        for (std::size_t i = 0; i < back.Size(); ++i) {
            EXPECT_EQ(back[i].Count(), 3u) << c.what;
            EXPECT_NE(back[i].Classify(wall), Polygon::IN_FRONT) << c.what;
        }
    }
    Polygon behind, inFront;
    // This face spans x from 1 to 2, clear of the wall, so Split reports no cut and leaves the
    // output empty.
    EXPECT_FALSE(Polygon({1, 0, 0}, {2, 0, 0}, {1, 1, 0}).Split(wall, behind, inFront));
    EXPECT_EQ(behind.Count(), 0u);
}

TEST(BSPBuilderTest, OfTwoCandidatesThatSplitAlikeTheLaterOneWithAsManyCoplanarFacesWins) {
    // Two faces in x = 0 and two in z = 0; neither plane splits anything.
    const Polygon x1({0, 0, 0}, {0, 1, 0}, {0, 0, 1}), x2({0, 0, 2}, {0, 1, 2}, {0, 0, 3});
    const Polygon z1({1, 0, 0}, {2, 0, 0}, {1, 1, 0}), z2({3, 0, 0}, {4, 0, 0}, {3, 1, 0});
    // List order is the reverse of insertion: z2, z1, x2, x1.
    EXPECT_EQ(Vector(ChooseSplitPlane(Faces({x1, x2, z1, z2})).normal).x, 1.0f);
    // The list is now x2, x1, z2, z1. Both planes split nothing and hold two faces, so the last
    // candidate, in z = 0, takes the place of the one in x = 0.
    EXPECT_EQ(Vector(ChooseSplitPlane(Faces({z1, z2, x1, x2})).normal).z, 1.0f);
}

TEST(BSPBuilderTest, AClosedCubesTreeAgreesWithTheInsideTest) {
    TempTree tree;
    Scene3DS scene;
    scene.Material("m", 1);
    scene.Mesh("box", CubeCorners(), CubeFaces(), "m");
    scene.Node("box");
    scene.Save("box.3ds");
    ConvertBSP("box.3ds", "box.bsp");
    FixedProxy proxy(0, "props", "box");
    proxy.LoadFile("box.bsp");
    // The radius reaches the cube's corners, at (1,1,1), not just its faces.
    EXPECT_FLOAT_EQ(proxy.Radius(), std::sqrt(3.0f));
    std::mt19937 random(7);
    // The fixed seed keeps the points the same from run to run.
    std::uniform_real_distribution<float> coordinate(-3.0f, 3.0f);
    int inside = 0;
    for (int n = 0; n < 1000;) {
        const Position p(coordinate(random), coordinate(random), coordinate(random));
        // The largest coordinate decides for a cube around the origin: (0.5, -0.9, 0.2) gives 0.9
        // and is inside.
        const float depth = std::max({std::fabs(p.x), std::fabs(p.y), std::fabs(p.z)});
        // Skipped before n grows, so 1000 points are still judged.
        if (std::fabs(depth - 1.0f) < 0.01f) continue; // too near a face to judge
        ++n;
        const bool in = depth < 1.0f;
        inside += in;
        EXPECT_EQ(proxy.IsPositionViolation(p), in) << p;
    }
    // The cube fills (2/6)^3, or 1 in 27, of the sampled space, so about 37 points should fall
    // inside. Far fewer would mean the inside answer was hardly tested.
    EXPECT_GT(inside, 10);
}

TEST(BSPBuilderTest, TheProxysConvertWritesItsDataFile) {
    TempTree tree;
    Scene3DS scene;
    scene.Material("m", 1);
    scene.Mesh("table", CubeCorners(2.0f), CubeFaces(), "m");
    scene.Node("table");
    std::filesystem::create_directories(tree / "Assets/furniture");
    scene.Save((tree / "Assets/furniture/table.3ds").string());
    FixedProxy proxy(14, "furniture", "table");
    // Convert works from the names given to the proxy, so the scene must first stand in the
    // matching folder under Assets. Load then reads back what Convert wrote.
    proxy.Convert();
    proxy.Load();
    EXPECT_FLOAT_EQ(proxy.Radius(), 2.0f * std::sqrt(3.0f));
    EXPECT_TRUE(proxy.IsPositionViolation(Position(0, 1.5f, 0)));
    EXPECT_FALSE(proxy.IsPositionViolation(Position(0, 2.5f, 0)));
}

} // namespace
