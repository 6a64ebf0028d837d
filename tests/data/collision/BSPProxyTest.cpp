/*
 * Tests the proxies that answer collision queries from a BSP tree: loading and freeing, damaged
 * files, placement, instances and the room. Trees come from files written with WriteBsp or record
 * by record, or are set straight into the proxy when no file matters. Most answers are checked
 * against a cube of half-size 1 or another box whose faces give the expected numbers. Fatal paths
 * run as death tests, in a child process, so the proxies in the test itself stay as they were.
 */
#include "data/collision/FixedProxy.h"
#include "data/collision/RoomProxy.h"
#include "data/collision/SphereProxy.h"

#include "BspFile.h"
#include "GeometryChecks.h"
#include "TempTree.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

const auto FATAL = testing::ExitedWithCode(1);

// The whole message is matched literally, so brackets or dots in a path do not act as pattern
// signs.
std::string Fatal(const std::string& text) {
    return "Fatal error in Tolvek Bugs: " + Literally(text) + "\n";
}

// A node record by hand, for damaged files: the floor plane and the given counts, faces and
// tokens.
void FloorRecord(BinaryFileOutStream& out, std::int32_t frontCount, std::int32_t backCount) {
    // An upward normal followed by a point at the origin, in the order WriteNode uses.
    for (float f : {0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f})
        out.WriteFloat(f);
    out.WriteInt32(frontCount);
    out.WriteInt32(backCount);
}

void Vertices(BinaryFileOutStream& out, std::initializer_list<Position> vertices) {
    out.WriteInt32(static_cast<std::int32_t>(vertices.size()));
    for (const Position& v : vertices) {
        out.WriteFloat(v.x);
        out.WriteFloat(v.y);
        out.WriteFloat(v.z);
    }
}

TEST(BSPProxyTest, LoadsOnDemand) {
    TempTree tree;
    FixedProxy piece(14, "vudade", "AL_PROXY");
    EXPECT_STREQ(piece.ClassName(), "FixedProxy");
    EXPECT_STREQ(piece.SourceExtension(), ".3ds");
    EXPECT_STREQ(piece.DataExtension(), ".bsp");
    WriteBsp(piece.DataPath(), 1.75f, *Cube());
    EXPECT_EQ(piece.tree, nullptr);
    // The first query loads the tree; nothing has called Demand or Load yet.
    EXPECT_TRUE(piece.IsPositionViolation(Position(0.5f, 0, 0)));
    ASSERT_NE(piece.tree, nullptr);
    // The radius is taken from the file: 1.75 is more than the cube's own reach of about 1.73.
    EXPECT_EQ(piece.Radius(), 1.75f);
    EXPECT_FALSE(piece.IsPositionViolation(Position(1.5f, 0, 0)));
    // The centre is 0.5 from the face at x = 1, so touching counts as a violation. A radius of 0.4
    // leaves a gap of 0.1.
    EXPECT_TRUE(piece.IsSphereViolation(Position(1.5f, 0, 0), 0.5f));
    EXPECT_FALSE(piece.IsSphereViolation(Position(1.5f, 0, 0), 0.4f));
    EXPECT_TRUE(piece.IsLineViolation(Position(-3, 0, 0), Position(3, 0, 0)));
    EXPECT_FALSE(piece.IsLineViolation(Position(-3, 5, 0), Position(3, 5, 0)));
    Position point;
    Direction normal;
    // A range of 0 does not mean no reach: the ray starts at the centre and still finds the face
    // one unit away.
    ASSERT_TRUE(piece.CastRay(Position(), EAST, 0.0f, point, normal));
    EXPECT_EQ(point, Position(1, 0, 0));
    ASSERT_TRUE(piece.NearestPointOnSurface(Position(0, 3, 0), 0.0f, point, normal));
    EXPECT_EQ(point, Position(0, 1, 0));
    ASSERT_TRUE(piece.NearestCollisionSurface(Position(0, 3, 0), UP, 0.0f, point, normal));
    // The surface found faces against the UP direction passed in.
    EXPECT_EQ(normal, DOWN);
    piece.ForceFree();
    EXPECT_EQ(piece.tree, nullptr);
    // Faces of four vertices whose last repeats the first are triangles.
    {
        // The braces end the stream's life, and with it the writing, before Demand reads the file.
        BinaryFileOutStream out(piece.DataPath(), BinaryFileStream::SMALLEST);
        out.WriteFloat(2.0f);
        FloorRecord(out, 1, 0);
        // The closing vertex is dropped on loading, so four written vertices come back as three.
        Vertices(out, {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {0, 0, 0}});
        out.WriteInt32(0);
        out.WriteInt32(2);
    }
    piece.Demand();
    ASSERT_NE(piece.tree, nullptr);
    EXPECT_EQ(piece.tree->faces.frontFaces.at(0).Count(), 3u);
}

// Damaged files end in the fatal path with a message, never in a crash or a huge allocation.
TEST(BSPProxyTest, DamagedFiles) {
    TempTree tree;
    const std::string path = (tree / "Data/piece.bsp").string();
    struct Case {
        const char* what;
        std::function<void(BinaryFileOutStream&)> write;
        // Messages are matched whole, so a file refused for some other reason than the one meant
        // fails its case.
        std::string message;
    };
    const Case cases[] = {
        {"front token 2",
         [](BinaryFileOutStream& out) {
             // Only the token is wrong here: 2 belongs to the back child and stands where 0 or 1
             // must.
             FloorRecord(out, 0, 0);
             out.WriteInt32(2);
         },
         "Bad Token: 2"},
        {"back token 1",
         [](BinaryFileOutStream& out) {
             FloorRecord(out, 0, 0);
             out.WriteInt32(0);
             out.WriteInt32(1);
         },
         "Bad Token: 1"},
        {"two vertices",
         [](BinaryFileOutStream& out) {
             FloorRecord(out, 1, 0);
             Vertices(out, {{0, 0, 0}, {1, 0, 0}});
             // Without these the data might run out first, and the case would not show that the
             // vertex count is what is refused.
             for (int i = 0; i < 10; ++i)
                 out.WriteFloat(0.0f); // room enough for a face
         },
         "less than 3 vertices in Face"},
        {"eleven vertices",
         [](BinaryFileOutStream& out) {
             FloorRecord(out, 0, 1);
             // All eleven vertices are really there, 33 floats, so only the limit of ten can
             // refuse them.
             out.WriteInt32(11);
             for (int i = 0; i < 33; ++i)
                 out.WriteFloat(static_cast<float>(i));
         },
         "more than 10 vertices in Face"},
        {"negative count", [](BinaryFileOutStream& out) { FloorRecord(out, -1, 0); },
         "Bad face count: -1"},
        {"count past the payload",
         [](BinaryFileOutStream& out) {
             // The count must be checked against the data left before memory is set aside for the
             // faces.
             FloorRecord(out, 0, 2000000000);
             out.WriteInt32(0);
         },
         "Bad face count: 2000000000"},
        {"a child that is not there",
         [](BinaryFileOutStream& out) {
             FloorRecord(out, 0, 0);
             // The token promises a front child, but the file ends here, so the reader runs out of
             // data.
             out.WriteInt32(1);
         },
         "Bad BinaryFileStream"},
        {"a zero normal",
         [](BinaryFileOutStream& out) {
             for (int i = 0; i < 6; ++i)
                 out.WriteFloat(0.0f);
             out.WriteInt32(0);
         },
         "cannot construct Direction from a null vector"},
        // Left over, they would be blamed on the next file opened.
        {"bytes after the tree",
         [](BinaryFileOutStream& out) {
             FloorRecord(out, 0, 0);
             out.WriteInt32(0);
             out.WriteInt32(2);
             // The tokens 0 and 2 already finish the tree, which makes this one the 4 bytes too
             // many.
             out.WriteInt32(2);
         },
         "Game data file " + path + " holds 4 bytes after its end"},
    };
    for (const Case& c : cases) {
        {
            BinaryFileOutStream out(path, BinaryFileStream::SMALLEST);
            out.WriteFloat(1.0f);
            c.write(out);
        }
        // A new proxy for each case, so none starts with what an earlier file left behind.
        FixedProxy piece(14, "test", "DAMAGED");
        EXPECT_EXIT(piece.LoadFile(path), FATAL, Fatal(c.message)) << c.what;
    }
}

TEST(BSPProxyTest, TooDeepATreeIsRefused) {
    TempTree tree;
    const std::string path = (tree / "Data/deep.bsp").string();
    // A chain of back children in one plane; only the deepest node holds a face.
    auto write = [&](int depth) {
        BinaryFileOutStream out(path, BinaryFileStream::STORED);
        out.WriteFloat(1.0f);
        // The back child is the last part of a node's record, so nothing has to be written after
        // it. That lets a plain loop write the nested chain, with token 3 leading straight into
        // the next node.
        for (int i = 0; i < depth; ++i) {
            const bool last = i + 1 == depth;
            // The nodes above the last have no faces, so a hit on a surface must come from the
            // bottom of the chain.
            FloorRecord(out, last ? 1 : 0, 0);
            if (last) Vertices(out, {{-1, 0, -1}, {-1, 0, 1}, {1, 0, 1}, {1, 0, -1}});
            out.WriteInt32(0);
            out.WriteInt32(last ? 2 : 3);
        }
    };
    write(MAXIMUM_TREE_DEPTH);
    {
        FixedProxy piece(14, "test", "DEEP");
        piece.LoadFile(path);
        // The deepest tree there may be still answers every query, down to its last node.
        Position point;
        Direction normal;
        // A point below the floor is behind each plane in turn, so the answer comes from the
        // deepest node.
        EXPECT_TRUE(piece.IsPositionViolation(Position(0, -1, 0)));
        EXPECT_FALSE(piece.IsPositionViolation(Position(0, 1, 0)));
        EXPECT_TRUE(piece.IsSphereViolation(Position(0, 0.5f, 0), 1.0f));
        EXPECT_TRUE(piece.IsLineViolation(Position(0, -1, 0), Position(0, 1, 0)));
        ASSERT_TRUE(piece.CastRay(Position(0, -1, 0), UP, 0.0f, point, normal));
        EXPECT_EQ(point, Position(0, 0, 0));
        ASSERT_TRUE(piece.NearestPointOnSurface(Position(0.5f, -1, 0), 0.0f, point, normal));
        EXPECT_EQ(point, Position(0.5f, 0, 0));
        // Copying and placing must also cope with the full depth. The copy's floor rises to y = 5,
        // which puts y = 4 in the solid.
        auto copy = piece.Clone();
        copy->Place(Position(0, 5, 0), Orientation());
        EXPECT_TRUE(copy->IsPositionViolation(Position(0, 4, 0)));
    }
    write(MAXIMUM_TREE_DEPTH + 1);
    FixedProxy piece(14, "test", "DEEPER");
    // The depth is spelled out in the message, so a change of MAXIMUM_TREE_DEPTH needs a change
    // here as well.
    EXPECT_EXIT(piece.LoadFile(path), FATAL, Fatal("BSP tree is too deep: 4097"));
}

// A placed proxy answers like its unplaced tree asked with the point carried back.
TEST(BSPProxyTest, PlacedAnswersLikeTheTreeAtHome) {
    TempTree tree;
    FixedProxy piece(14, "vudade", "TABLE");
    // The box spans x from -1 to 3, y from 0 to 1 and z from -3 to -1 in its own coordinates.
    const auto home = Box(Position(1, 0.5f, -2), Vector(2, 0.5f, 1));
    WriteBsp(piece.DataPath(), 4.0f, *home);
    const Position at(10, 3, -4);
    const Orientation facing(Direction(1.0f, 0.0f, 1.0f), UP);
    piece.Place(Position(5, 0, 0), Orientation(EAST, UP)); // somewhere first: placements chain
    piece.Place(at, facing);
    EXPECT_EQ(piece.position, at);
    Matrix4D back;
    // The inverse of the placement carries a world point into the box's coordinates, where the
    // tree that was never moved gives the expected answer.
    Matrix4D(facing, at).Inverse(back);
    const Position probes[] = {{10, 3, -4},         {11, 3.6f, -5}, {12, 3.2f, -6},      {8, 3, -2},
                               {9.8f, 3.9f, -4.2f}, {7, 1, 0},      {12.5f, 3.5f, -7.5f}};
    for (const Position& q : probes) {
        const Position local = back.TransformPosition(q);
        // The point query is expected to act like a sphere of radius 0.001, so a point that close
        // to a face counts as inside.
        EXPECT_EQ(piece.IsPositionViolation(q), !home->IsOutside(local, 0.001f)) << q;
        EXPECT_EQ(piece.IsSphereViolation(q, 0.7f), !home->IsOutside(local, 0.7f)) << q;
        const Position end = q + Vector(3, -1, 2);
        EXPECT_EQ(piece.IsLineViolation(q, end),
                  !home->IsSegmentOutside(local, back.TransformPosition(end)))
            << q;
    }
    // The box's own centre, carried out, is inside; the placement's origin is not.
    const Matrix4D out(facing, at);
    EXPECT_TRUE(piece.IsPositionViolation(out.TransformPosition(Position(1, 0.5f, -2))));
    // Just inside three faces at once: 2.9 of 3, 0.9 of 1 and -1.1 of -1. The next probe is 0.1
    // past the face at x = 3.
    EXPECT_TRUE(piece.IsPositionViolation(out.TransformPosition(Position(2.9f, 0.9f, -1.1f))));
    EXPECT_FALSE(piece.IsPositionViolation(out.TransformPosition(Position(3.1f, 0.5f, -2))));
    // The placement puts the box's own origin here, and z = 0 is one unit outside its span of -3
    // to -1.
    EXPECT_FALSE(piece.IsPositionViolation(at));
}

TEST(BSPProxyTest, ZeroLengthSegmentIsAPoint) {
    FixedProxy piece(14, "test", "CUBE");
    // Setting the tree directly keeps the queries from looking for a file.
    piece.tree = Cube();
    // Such a segment has no direction, so the answer has to rest on its point alone: inside at
    // 0.5, outside at 2.
    EXPECT_TRUE(piece.IsLineViolation(Position(0.5f, 0, 0), Position(0.5f, 0, 0)));
    EXPECT_FALSE(piece.IsLineViolation(Position(2, 0, 0), Position(2, 0, 0)));
}

TEST(BSPProxyTest, InstancesAndFreeing) {
    TempTree tree;
    FixedProxy piece(14, "vudade", "CHAIR");
    WriteBsp(piece.DataPath(), 2.0f, *Cube());
    piece.Place(Position(10, 0, 0), Orientation());
    Proxy* held = piece.Acquire();
    Proxy* other = piece.Acquire();
    // The second Acquire gives a separate proxy that starts at the piece's position and can then
    // be placed on its own.
    ASSERT_NE(other, held);
    EXPECT_STREQ(other->ClassName(), "FixedProxy");
    EXPECT_EQ(other->position, Position(10, 0, 0));
    EXPECT_TRUE(other->IsPositionViolation(Position(10, 0, 0)));
    other->Place(Position(-10, 0, 0), Orientation());
    EXPECT_TRUE(other->IsPositionViolation(Position(-10, 0, 0)));
    EXPECT_TRUE(piece.IsPositionViolation(Position(10, 0, 0))); // its own tree stays
    // Free refuses while the proxy is handed out, whereas ForceFree below goes through with one
    // holder left.
    EXPECT_EXIT(piece.Free(), FATAL, Fatal("attempt to free instanced proxy"));
    other->Relinquish();
    // Freed while its thing holds it: it stays where the thing put it.
    piece.ForceFree();
    // The query loads the tree again from the file, whose cube lies round the origin, so the kept
    // placement has to be applied anew for x = 10 to be inside.
    EXPECT_TRUE(piece.IsPositionViolation(Position(10, 0, 0)));
    EXPECT_EQ(piece.position, Position(10, 0, 0));
    piece.Demand();
    EXPECT_TRUE(piece.IsPositionViolation(Position(10, 0, 0)));
    held->Relinquish();
    piece.ForceLoad();
    piece.ForceFree();
    EXPECT_EQ(piece.tree, nullptr);
    // With both holders gone, ForceFree also drops the placement, and the next load leaves the
    // cube round the origin.
    EXPECT_EQ(piece.position, Position());
    EXPECT_TRUE(piece.IsPositionViolation(Position(0, 0, 0))); // back in file coordinates
}

TEST(BSPProxyTest, StuckKinds) {
    FixedProxy piece(14, "test", "CUBE");
    piece.tree = Cube();
    FixedProxy other(14, "test", "OTHER");
    // Both proxies have trees, so the refusal below comes from the pairing and not from a missing
    // file.
    other.tree = Cube();
    Position p;
    Direction n;
    EXPECT_EXIT(piece.Move(p, Orientation(), Vector(), Vector()), FATAL,
                Fatal("A StuckProxy cannot be moved"));
    EXPECT_EXIT(piece.IsLevelTwoCollision(other), FATAL,
                Fatal("Collision tests between 2 StuckProxies are not supported"));
    EXPECT_EXIT(piece.IsSphereViolation(p, -1.0f), FATAL,
                Fatal("illegal negative radius in sphere violation check"));
    EXPECT_EXIT(piece.CastRay(p, n, -1.0f, p, n), FATAL,
                Fatal("negative range is not allowed In CastRay"));
    EXPECT_EXIT(piece.NearestPointOnSurface(p, -1.0f, p, n), FATAL,
                Fatal("negative range is not allowed In NearestPointOnSurface"));
    EXPECT_EXIT(piece.NearestCollisionSurface(p, n, -1.0f, p, n), FATAL,
                Fatal("negative range is not allowed In NearestCollisionSurface"));
    SphereProxy ball(1, 0.5f);
    // The ball reaches from 1.4 down to 0.9, past the cube's face at 1. At 1.6 it stops at 1.1 and
    // is clear. Both orders of the call must agree.
    ball.Place(Position(1.4f, 0, 0), Orientation());
    EXPECT_TRUE(ball.IsLevelTwoCollision(piece));
    EXPECT_TRUE(piece.IsLevelTwoCollision(ball));
    ball.Place(Position(1.6f, 0, 0), Orientation());
    EXPECT_FALSE(ball.IsLevelTwoCollision(piece));
    EXPECT_FALSE(piece.IsLevelTwoCollision(ball));
    // Made only now, as nothing above reads a file. Its Data folder is empty, so the load on
    // demand finds nothing to open.
    TempTree files;
    FixedProxy missing(14, "test", "MISSING");
    EXPECT_EXIT(missing.IsPositionViolation(p), FATAL, Fatal("Unable to open file stream"));
}

TEST(BSPProxyTest, Room) {
    RoomProxy room(7, "room", "KITCHEN");
    EXPECT_STREQ(room.ClassName(), "RoomProxy");
    // The room: the inside of a box, solid outside its walls.
    room.tree = Node(Position(0, 0, 0), UP, 20.0f);
    room.radius = 30.0f;
    room.Place(Position(0, 0, 0), Orientation());
    SphereProxy ball(1, 1.0f);
    ball.Place(Position(25, 0.5f, 0), Orientation());
    EXPECT_TRUE(room.IsLevelOneCollision(ball));
    ball.Place(Position(25, 1.5f, 0), Orientation());
    // The ball is still well within the room's radius of 30, so the level one test of a room must
    // look at the tree, not just compare radii. At a height of 1.5 the ball clears the floor by
    // 0.5, while at 0.5 it sank in by as much.
    EXPECT_FALSE(room.IsLevelOneCollision(ball));
    // Even a thousandth off the origin is refused; there is no tolerance.
    EXPECT_EXIT(room.Place(Position(0, 0, 0.001f), Orientation()), FATAL,
                Fatal("RoomProxy must be placed at the origin"));
    EXPECT_EXIT(room.Place(Position(), Orientation(EAST, UP)), FATAL,
                Fatal("A RoomProxy must be oriented north"));
    EXPECT_EXIT(room.Clone(), FATAL, Fatal("attempt to instance RoomProxy"));
    // Taking a room twice would need a second instance, which ends in the same refusal as Clone.
    EXPECT_EXIT(room.Acquire(); room.Acquire(), FATAL, Fatal("attempt to instance RoomProxy"));
}

} // namespace
