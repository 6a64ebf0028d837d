#include "data/collision/BSPBuilder.h"

#include "data/convert/ArtistModel.h"
#include "data/files/BinaryFileOutStream.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

constexpr std::size_t MAXIMUM_CANDIDATES = 100;

// Both parts of a split face into their lists, a quad as two triangles.
void InsertPart(const Polygon& part, FaceList& list) {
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

Plane ChooseSplitPlane(const FaceList& faces) {
    std::size_t best = 0;
    int bestSplits = 32767;
    int bestCoplanar = 0;
    const std::size_t candidates = std::min(faces.Size(), MAXIMUM_CANDIDATES);
    for (std::size_t c = 0; c < candidates; ++c) {
        const Plane plane = PlaneOf(faces[c]);
        int splits = 0, coplanar = 0;
        for (std::size_t i = 0; i < faces.Size(); ++i) {
            if (i == c) continue;
            if (faces[i].Straddles(plane)) ++splits;
            if (faces[i].Classify(plane) == Polygon::ON_PLANE) ++coplanar;
        }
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
    for (std::size_t i = 0; i < faces.Size(); ++i) {
        const Polygon& face = faces[i];
        switch (face.Classify(plane)) {
        case Polygon::IN_FRONT:
            front.InsertFront(face);
            break;
        case Polygon::BEHIND:
            back.InsertFront(face);
            break;
        case Polygon::ON_PLANE: {
            const Vector s = face.Normal() + plane.normal;
            (s.SquaredLength() > 1.0f ? coplanarSame : coplanarOpposite).InsertFront(face);
            break;
        }
        case Polygon::SPANNING: {
            Polygon behind, inFront;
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
        Job job = std::move(jobs.back());
        jobs.pop_back();
        if (job.depth > MAXIMUM_TREE_DEPTH) Fatal("BSP tree is too deep:", ' ', job.depth);
        const Plane plane = ChooseSplitPlane(job.faces);
        FaceList front, back, same, opposite;
        PartitionFaces(plane, job.faces, front, back, same, opposite);
        if (same.Empty()) FatalError("no faces associated with this plane");
        PlaneFaces content(plane);
        for (std::size_t i = 0; i < same.Size(); ++i)
            content.frontFaces.push_back(same[i]);
        for (std::size_t i = 0; i < opposite.Size(); ++i)
            content.backFaces.push_back(opposite[i]);
        *job.slot = std::make_unique<BSPTree>(content);
        BSPTree& node = **job.slot;
        if (!back.Empty()) jobs.push_back({std::move(back), &node.back, job.depth + 1});
        if (!front.Empty()) jobs.push_back({std::move(front), &node.front, job.depth + 1});
    }
    return root;
}

float BoundingRadius(const FaceList& faces) {
    float largest = 0.0f;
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
            out.WriteInt32(step.node->front ? 1 : 0);
            child = step.node->front.get();
        } else {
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
    for (const ArtistMaterial& material : model.Materials())
        ConvertMaterial(material);
    model.ConvertAxes();
    // What the simple-model converter would refuse, this refuses too.
    for (const ArtistMesh& mesh : model.Meshes())
        CheckedGroups(mesh, model.Materials());
    if (model.Meshes().empty()) FatalError("Array index out of range");

    // The first mesh's triangles in the order its groups hold them.
    const ArtistMesh& mesh = model.Meshes().front();
    FaceList faces;
    for (const ArtistMaterialGroup& group : mesh.groups)
        for (std::uint32_t f : group.faces) {
            const ArtistFace& face = mesh.faces[f];
            faces.InsertFront(Polygon(Position(mesh.vertices[face.points[0]]),
                                      Position(mesh.vertices[face.points[1]]),
                                      Position(mesh.vertices[face.points[2]])));
        }
    const float radius = BoundingRadius(faces);
    const std::unique_ptr<BSPTree> tree = BuildBSPTree(faces);
    BinaryFileOutStream out(dataPath, BinaryFileStream::SMALLEST);
    out.WriteFloat(radius);
    WriteTree(out, *tree);
}
