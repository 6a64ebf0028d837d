/*
 * Turns the first mesh of a scene into a BSP tree and writes it as a data file. ConvertBSP loads
 * and checks the model, gathers its triangles in a FaceList and passes them to BuildBSPTree, which
 * for each node chooses a plane, partitions the faces by it and queues what lies on either side.
 * WriteTree then stores the nodes. The order of the faces steers the choice of planes, so each
 * step that fills a list affects the resulting tree.
 */
#include "data/collision/BSPBuilder.h"

#include "data/convert/ArtistModel.h"
#include "data/files/BinaryFileOutStream.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Bounds the work for a node, as each candidate is compared with the whole list.
constexpr std::size_t MAXIMUM_CANDIDATES = 100;
// Widens the balls in ChooseSplitPlane. A reach shorter than the thickness Classify works with
// would skip faces that ought to be counted.
constexpr float ON_PLANE_DISTANCE = 0.001f;

// Both parts of a split face into their lists, a quad as two triangles.
void InsertPart(const Polygon& part, FaceList& list) {
    // A plane cuts a triangle into parts of three or four corners, so splitting the quads keeps a
    // list of triangles all triangles.
    if (part.Count() == 4) {
        Polygon a, b;
        part.SplitQuad(a, b);
        list.InsertFront(std::move(a));
        list.InsertFront(std::move(b));
    } else {
        list.InsertFront(part);
    }
}

Plane PlaneOf(const Polygon& face) {
    // The first three vertices decide the plane, and their winding decides which side is its
    // front.
    return Plane(face.GetVertex(0), face.GetVertex(1), face.GetVertex(2));
}

void WriteVertex(BinaryFileOutStream& out, const Vector& v) {
    out.WriteFloat(v.x);
    out.WriteFloat(v.y);
    out.WriteFloat(v.z);
}

void WriteFaces(BinaryFileOutStream& out, const std::vector<Polygon>& faces) {
    for (const Polygon& face : faces) {
        out.WriteInt32(static_cast<std::int32_t>(face.Count()));
        for (std::uint32_t i = 0; i < face.Count(); ++i)
            WriteVertex(out, face.GetVertex(i));
    }
}

} // namespace

// Needs at least one face, since the plane of faces[best] is returned whatever the loop finds.
Plane ChooseSplitPlane(const FaceList& faces) {
    // Each face as a ball about its centre: a plane farther from the centre than the ball's
    // radius (and the rounding of the distances) has every vertex on one side, beyond the plane's
    // thickness, so the face neither straddles nor lies in it and its vertices need no look.
    const std::size_t n = faces.Size();
    struct Ball {
        float x, y, z, reach;
    };
    std::vector<Ball> balls(n);
    for (std::size_t i = 0; i < n; ++i) {
        const Polygon& face = faces[i];
        Vector centre;
        for (std::uint32_t v = 0; v < face.Count(); ++v)
            centre += face.GetVertex(v);
        centre /= static_cast<float>(face.Count());
        float radius = 0.0f;
        for (std::uint32_t v = 0; v < face.Count(); ++v)
            radius = std::max(radius, (face.GetVertex(v) - Position(centre)).Length());
        const float size =
            std::max({std::fabs(centre.x), std::fabs(centre.y), std::fabs(centre.z)});
        // The last term grows with the coordinates, as float rounding does. A radius of 2 and a
        // largest centre coordinate of 1000 give 2.0002 + 0.002 + 0.01 = 2.0122.
        balls[i] = {centre.x, centre.y, centre.z,
                    radius * 1.0001f + 2.0f * ON_PLANE_DISTANCE + 1e-5f * size};
    }

    std::size_t best = 0;
    int bestSplits = 32767;
    int bestCoplanar = 0;
    const std::size_t candidates = std::min(n, MAXIMUM_CANDIDATES);
    for (std::size_t c = 0; c < candidates; ++c) {
        const Plane plane = PlaneOf(faces[c]);
        const float nx = plane.normal.x, ny = plane.normal.y, nz = plane.normal.z;
        const float px = plane.point.x, py = plane.point.y, pz = plane.point.z;
        int splits = 0, coplanar = 0;
        for (std::size_t i = 0; i < n; ++i) {
            const Ball& b = balls[i];
            // Signed distance of the ball's centre from the candidate plane, the normal being of
            // unit length.
            const float d = nx * (b.x - px) + ny * (b.y - py) + nz * (b.z - pz);
            // The candidate's own face is left out, so coplanar counts only other faces.
            if (i == c || std::fabs(d) > b.reach) continue;
            const Polygon::Side side = faces[i].Classify(plane);
            splits += side == Polygon::SPANNING;
            coplanar += side == Polygon::ON_PLANE;
        }
        // With (splits, coplanar) of (2, 0), (1, 3), (1, 3) and (1, 2) in turn, the third wins: it
        // equals the second and comes later, and the fourth has fewer coplanar faces.
        if (splits < bestSplits || (splits == bestSplits && coplanar >= bestCoplanar)) {
            best = c;
            bestSplits = splits;
            bestCoplanar = coplanar;
        }
    }
    return PlaneOf(faces[best]);
}

void PartitionFaces(const Plane& plane, const FaceList& faces, FaceList& front, FaceList& back,
                    FaceList& coplanarSame, FaceList& coplanarOpposite) {
    // Works on a copy, so the caller's faces stay intact.
    PartitionFaces(plane, FaceList(faces), front, back, coplanarSame, coplanarOpposite);
}

void PartitionFaces(const Plane& plane, FaceList&& faces, FaceList& front, FaceList& back,
                    FaceList& coplanarSame, FaceList& coplanarOpposite) {
    // Walking from the front while inserting at the front reverses the order: A, B, C all in front
    // of the plane come out as C, B, A.
    for (std::size_t i = 0; i < faces.Size(); ++i) {
        Polygon& face = faces[i];
        switch (face.Classify(plane)) {
        case Polygon::IN_FRONT:
            front.InsertFront(std::move(face));
            break;
        case Polygon::BEHIND:
            back.InsertFront(std::move(face));
            break;
        case Polygon::ON_PLANE: {
            // For unit normals the squared length is 2 + 2cos of the angle between them: 4 when
            // they agree, 0 when opposed, and 1 at 120 degrees.
            const Vector s = face.Normal() + plane.normal;
            (s.SquaredLength() > 1.0f ? coplanarSame : coplanarOpposite)
                .InsertFront(std::move(face));
            break;
        }
        case Polygon::SPANNING: {
            Polygon behind, inFront;
            // Split fills the part behind first, then the part in front; swapping them would put
            // both on the wrong side.
            face.Split(plane, behind, inFront);
            InsertPart(behind, back);
            InsertPart(inFront, front);
            break;
        }
        }
    }
}

std::unique_ptr<BSPTree> BuildBSPTree(const FaceList& faces) {
    std::unique_ptr<BSPTree> root;
    struct Job {
        FaceList faces;
        std::unique_ptr<BSPTree>* slot;
        int depth;
    };
    // A stack of its own: a mesh can make a tree deeper than the call stack allows.
    std::vector<Job> jobs;
    jobs.push_back({faces, &root, 1});
    while (!jobs.empty()) {
        // Moved off the stack before new jobs are pushed, because a push may reallocate the vector
        // and leave a reference dangling.
        Job job = std::move(jobs.back());
        jobs.pop_back();
        if (job.depth > MAXIMUM_TREE_DEPTH) Fatal("BSP tree is too deep:", ' ', job.depth);
        const Plane plane = ChooseSplitPlane(job.faces);
        FaceList front, back, same, opposite;
        PartitionFaces(plane, std::move(job.faces), front, back, same, opposite);
        // Each node must keep at least one face, or the same faces could be queued again without
        // the work shrinking.
        if (same.Empty()) FatalError("no faces associated with this plane");
        PlaneFaces content(plane);
        for (std::size_t i = 0; i < same.Size(); ++i)
            content.frontFaces.push_back(std::move(same[i]));
        for (std::size_t i = 0; i < opposite.Size(); ++i)
            content.backFaces.push_back(std::move(opposite[i]));
        *job.slot = std::make_unique<BSPTree>(std::move(content));
        // The node lives on the heap, so the addresses of its child slots stay valid while their
        // jobs wait.
        BSPTree& node = **job.slot;
        // Empty sides get no job and their slots stay null. The front is pushed last and so is
        // built first.
        if (!back.Empty()) jobs.push_back({std::move(back), &node.back, job.depth + 1});
        if (!front.Empty()) jobs.push_back({std::move(front), &node.front, job.depth + 1});
    }
    return root;
}

float BoundingRadius(const FaceList& faces) {
    float largest = 0.0f;
    // Compares squared lengths and takes one root at the end; an empty list gives 0.
    for (std::size_t i = 0; i < faces.Size(); ++i)
        for (std::uint32_t v = 0; v < faces[i].Count(); ++v)
            largest = std::max(largest, faces[i].GetVertex(v).SquaredLength());
    return std::sqrt(largest);
}

void WriteTree(BinaryFileOutStream& out, const BSPTree& tree) {
    // Pre-order with the tokens after each node's record: a record, then its front token (and
    // the front subtree), then its back token (and the back subtree).
    struct Step {
        const BSPTree* node;
        bool frontDone;
    };
    auto writeRecord = [&](const BSPTree& node) {
        const Plane& plane = node.faces.plane;
        WriteVertex(out, plane.normal);
        WriteVertex(out, plane.point);
        // Both counts precede the faces, so a reader knows where the front faces end and the back
        // faces begin.
        out.WriteInt32(node.faces.FrontCount());
        out.WriteInt32(node.faces.BackCount());
        WriteFaces(out, node.faces.frontFaces);
        WriteFaces(out, node.faces.backFaces);
    };
    writeRecord(tree);
    std::vector<Step> steps{{&tree, false}};
    while (!steps.empty()) {
        Step& step = steps.back();
        const BSPTree* child = nullptr;
        if (!step.frontDone) {
            step.frontDone = true;
            // A root with a single front leaf gives: root record, 1, leaf record, 0, 2, 2. The
            // leaf's two tokens come before the root's back token.
            out.WriteInt32(step.node->front ? 1 : 0);
            child = step.node->front.get();
        } else {
            // The pointer is copied first, since pop_back ends the life of the element that step
            // refers to.
            const BSPTree* node = step.node;
            steps.pop_back();
            out.WriteInt32(node->back ? 3 : 2);
            child = node->back.get();
        }
        if (child == nullptr) continue;
        writeRecord(*child);
        steps.push_back({child, false});
    }
}

void ConvertBSP(const std::string& sourcePath, const std::string& dataPath) {
    ArtistModel model;
    model.Load(Database3DS::Open(sourcePath));
    // The results are dropped; the call is made for its checks.
    for (const ArtistMaterial& material : model.Materials())
        ConvertMaterial(material);
    // Has to come before the vertices are read below, so that radius and tree use the converted
    // axes.
    model.ConvertAxes();
    // What the simple-model converter would refuse, this refuses too.
    for (const ArtistMesh& mesh : model.Meshes())
        CheckedGroups(mesh, model.Materials());
    if (model.Meshes().empty()) FatalError("Array index out of range");

    // The first mesh's triangles in the order its groups hold them.
    const ArtistMesh& mesh = model.Meshes().front();
    FaceList faces;
    // A face that no group names does not reach the tree.
    for (const ArtistMaterialGroup& group : mesh.groups)
        for (std::uint32_t f : group.faces) {
            const ArtistFace& face = mesh.faces[f];
            faces.InsertFront(Polygon(Position(mesh.vertices[face.points[0]]),
                                      Position(mesh.vertices[face.points[1]]),
                                      Position(mesh.vertices[face.points[2]])));
        }
    const float radius = BoundingRadius(faces);
    const std::unique_ptr<BSPTree> tree = BuildBSPTree(faces);
    // Opened only once the tree is built, so a fatal error before this leaves an existing data
    // file untouched.
    BinaryFileOutStream out(dataPath, BinaryFileStream::SMALLEST);
    // The radius goes first, where BSPProxy::LoadFile expects it.
    out.WriteFloat(radius);
    WriteTree(out, *tree);
}
