/*
 * Loads a tree of splitting planes from a stream, copies, transforms and destroys it, and answers
 * point, segment, ray and nearest-surface queries. Loading, copying, transforming and destroying
 * keep explicit stacks. The point and segment queries loop down one side of the planes and recurse
 * only where a plane is straddled. The ray and nearest-surface queries recurse through both sides
 * and pass one range by reference: each find shortens it, and the shorter range prunes what is
 * visited next. Their recursion depends on the depth limit enforced while loading.
 */
#include "data/collision/BSPTree.h"

#include "data/collision/UnlimitedRange.h"
#include "data/files/BinaryFileInStream.h"
#include "framework/math/Line.h"

#include <cmath>
#include <utility>
#include <vector>

namespace {

// Points and segment ends this close to a plane count as lying in it.
constexpr float ON_PLANE = 0.001f;
// The parameter of a ray parallel to the plane, seen from the empty side and from the solid side.
constexpr float PARALLEL_FROM_EMPTY = 3.4028235e38f;
// The signs steer Cast: positive seen from the empty side and negative seen from the solid side
// both mean that this plane offers no way out, so only the subtree on the origin's side counts.
constexpr float PARALLEL_FROM_SOLID = -1.1754944e-38f;

constexpr int MINIMUM_VERTICES = 3;
constexpr int MAXIMUM_VERTICES = 10;
// A face record is at least its count and three vertices.
constexpr std::int64_t SMALLEST_FACE = 4 + MINIMUM_VERTICES * 12;

// Reads node records and keeps count of the payload bytes still to come.
class TreeReader {
public:
    TreeReader(BinaryFileInStream& in, std::int64_t bytesLeft) : in(in), left(bytesLeft) {}

    // Pre-order, with a stack of its own: the file decides the depth.
    std::unique_ptr<BSPTree> Tree() {
        std::unique_ptr<BSPTree> root = Record();
        struct Pending {
            BSPTree* node;
            int depth;
            bool frontDone;
        };
        // The root has depth 1, so a node at exactly MAXIMUM_TREE_DEPTH is still accepted.
        std::vector<Pending> pending{{root.get(), 1, false}};
        while (!pending.empty()) {
            Pending& top = pending.back();
            // Node and depth are copied out because the pop and push below leave top dangling.
            BSPTree* node = top.node;
            const int depth = top.depth + 1;
            std::unique_ptr<BSPTree>* child = nullptr;
            if (!top.frontDone) {
                top.frontDone = true;
                // After a node's record comes 1 if a front child follows, or 0 if not. The node
                // stays on the stack until that whole front subtree is read; then comes 3 for a
                // back child, or 2 for none.
                const std::int32_t token = Int();
                if (token == 1)
                    child = &node->front;
                else if (token != 0)
                    Fatal("Bad Token:", ' ', token);
            } else {
                pending.pop_back();
                const std::int32_t token = Int();
                if (token == 3)
                    child = &node->back;
                else if (token != 2)
                    Fatal("Bad Token:", ' ', token);
            }
            if (child == nullptr) continue;
            // Checked before the child's record is read, so an overlong chain stops without
            // building another node.
            if (depth > MAXIMUM_TREE_DEPTH) Fatal("BSP tree is too deep:", ' ', depth);
            *child = Record();
            pending.push_back({child->get(), depth, false});
        }
        return root;
    }

private:
    // The plane and the faces of one node record.
    std::unique_ptr<BSPTree> Record() {
        // Declared one by one because initialisers in a declaration run left to right, while the
        // order of function arguments is unspecified. Calling Float() inside the constructor call
        // could swap coordinates.
        const float nx = Float(), ny = Float(), nz = Float();
        const float px = Float(), py = Float(), pz = Float();
        auto node = std::make_unique<BSPTree>(
            PlaneFaces(Plane(Direction(Vector(nx, ny, nz)), Position(px, py, pz))));
        // Both counts stand before both face lists, so they must be read together here.
        const std::int32_t frontCount = Count();
        const std::int32_t backCount = Count();
        Faces(node->faces.frontFaces, frontCount);
        Faces(node->faces.backFaces, backCount);
        return node;
    }

    float Float() {
        left -= 4;
        return in.ReadFloat();
    }
    std::int32_t Int() {
        left -= 4;
        return in.ReadInt32();
    }
    // A count the rest of the payload cannot hold is damage, not a reason to allocate.
    std::int32_t Count() {
        const std::int32_t count = Int();
        // With 100 bytes left and 40 for the smallest face, a count of 2 passes and 3 is refused.
        if (count < 0 || count > left / SMALLEST_FACE) Fatal("Bad face count:", ' ', count);
        return count;
    }
    // Faces are added as they are read: a count is only a claim until its bytes have come.
    void Faces(std::vector<Polygon>& faces, std::int32_t count) {
        for (std::int32_t i = 0; i < count; ++i) {
            const std::int32_t vertices = Int();
            if (vertices < MINIMUM_VERTICES) FatalError("less than 3 vertices in Face");
            if (vertices > MAXIMUM_VERTICES) FatalError("more than 10 vertices in Face");
            const Position a = Vertex();
            const Position b = Vertex();
            const Position c = Vertex();
            Polygon face(a, b, c);
            // AddVertex drops a vertex equal to an earlier one, so the face can end up with fewer
            // vertices than its record states, but the stream still advances by the full record.
            for (std::int32_t v = MINIMUM_VERTICES; v < vertices; ++v)
                face.AddVertex(Vertex());
            faces.push_back(std::move(face));
        }
    }
    Position Vertex() {
        const float x = Float(), y = Float(), z = Float();
        return Position(x, y, z);
    }

    BinaryFileInStream& in;
    std::int64_t left;
};

} // namespace

std::unique_ptr<BSPTree> BSPTree::Read(BinaryFileInStream& in, std::int64_t bytesLeft) {
    return TreeReader(in, bytesLeft).Tree();
}

// Each node's children are moved to the list before the node itself dies, so the nested destructor
// call finds nothing to do and returns at once.
BSPTree::~BSPTree() {
    std::vector<std::unique_ptr<BSPTree>> pending;
    if (front) pending.push_back(std::move(front));
    if (back) pending.push_back(std::move(back));
    while (!pending.empty()) {
        std::unique_ptr<BSPTree> node = std::move(pending.back());
        pending.pop_back();
        if (node->front) pending.push_back(std::move(node->front));
        if (node->back) pending.push_back(std::move(node->back));
    }
}

std::unique_ptr<BSPTree> BSPTree::Copy() const {
    auto root = std::make_unique<BSPTree>(faces);
    std::vector<std::pair<const BSPTree*, BSPTree*>> pending{{this, root.get()}};
    while (!pending.empty()) {
        // The pair is copied, not referenced, because pop_back destroys the element.
        const auto [from, to] = pending.back();
        pending.pop_back();
        if (from->front) {
            to->front = std::make_unique<BSPTree>(from->front->faces);
            pending.emplace_back(from->front.get(), to->front.get());
        }
        if (from->back) {
            to->back = std::make_unique<BSPTree>(from->back->faces);
            pending.emplace_back(from->back.get(), to->back.get());
        }
    }
    return root;
}

void BSPTree::Transform(const Matrix4D& m) {
    std::vector<BSPTree*> pending{this};
    while (!pending.empty()) {
        BSPTree* node = pending.back();
        pending.pop_back();
        node->faces.Transform(m);
        if (node->front) pending.push_back(node->front.get());
        if (node->back) pending.push_back(node->back.get());
    }
}

// Works like a sphere of radius thickness sinking through the tree. With thickness 0.5, a distance
// of 2 goes to the front only, -2 to the back only, and 0.3 needs both sides clear.
bool BSPTree::IsOutside(const Position& p, float thickness) const {
    const BSPTree* node = this;
    for (;;) {
        const float d = node->faces.plane.SignedDistance(p);
        if (d > thickness) {
            if (!node->front) return true;
            node = node->front.get();
        } else if (d < -thickness) {
            if (!node->back) return false;
            node = node->back.get();
        } else {
            // Straddling the plane: outside only when both sides say so.
            if (!node->back) return false;
            // Only the front side costs a recursion; the back side carries on in the loop.
            if (node->front && !node->front->IsOutside(p, thickness)) return false;
            node = node->back.get();
        }
    }
}

bool BSPTree::IsSegmentOutside(const Position& a, const Position& b) const {
    const BSPTree* node = this;
    for (;;) {
        const Plane& plane = node->faces.plane;
        const float da = plane.SignedDistance(a);
        const float db = plane.SignedDistance(b);
        // Only ends clearly on opposite sides are cut. With distances of 0.0005 and -2 the first
        // end counts as lying in the plane, and the whole segment goes to the back.
        if ((da > ON_PLANE && db < -ON_PLANE) || (da < -ON_PLANE && db > ON_PLANE)) {
            if (!node->back) return false;
            Position crossing;
            if (!plane.IntersectLine(Line(a, b), crossing))
                FatalError("unable to intersect line with root node's plane in BSP TREE");
            // Each half keeps its own original end and shares the crossing, so neither half has
            // zero length.
            const Position& positive = da > ON_PLANE ? a : b;
            const Position& negative = da > ON_PLANE ? b : a;
            // No front child is empty space: that part of the segment is clear.
            if (node->front && !node->front->IsSegmentOutside(positive, crossing)) return false;
            return node->back->IsSegmentOutside(negative, crossing);
        }
        // A segment lying in the plane counts as touching solid, whatever the children hold.
        if (std::fabs(da) <= ON_PLANE && std::fabs(db) <= ON_PLANE) return false;
        if (da > ON_PLANE || db > ON_PLANE) {
            if (!node->front) return true;
            node = node->front.get();
        } else {
            if (!node->back) return false;
            node = node->back.get();
        }
    }
}

bool BSPTree::CastRay(const Position& o, const Direction& d, Position& hit, Direction& normal,
                      float& range) const {
    // Once, here: inside the walk a range of 0 is a crossing found at the origin.
    if (range == 0.0f) range = UNLIMITED_RANGE;
    return Cast(o, d, hit, normal, range);
}

bool BSPTree::Cast(const Position& o, const Direction& d, Position& hit, Direction& normal,
                   float& range) const {
    // The origin's side is searched first, since a hit there shortens range and may rule out this
    // plane. When both sides report a hit, the outputs hold the later one, which was accepted only
    // for being nearer.
    const Plane& plane = faces.plane;
    const float s = plane.SignedDistance(o);
    float t;
    const bool crosses = plane.IntersectLine(Line(o, d), t);
    // The crossing lies in a face of this node: a hit nearer than any before.
    auto faceHit = [&]() {
        // Compares sizes because t is negative for a crossing behind the origin. The strict test
        // keeps the earlier of two equal hits.
        if (!(std::fabs(t) < std::fabs(range))) return false;
        const Position crossing = o + d * t;
        const Polygon* face = faces.FindFaceContaining(crossing);
        if (face == nullptr) return false;
        hit = crossing;
        normal = face->Normal();
        range = t;
        return true;
    };
    if (s > ON_PLANE) {
        if (!crosses) t = PARALLEL_FROM_EMPTY;
        const bool near = front && front->Cast(o, d, hit, normal, range);
        // From 2 in front, a direction approaching the plane at 0.5 per unit gives t = 4: it
        // passes from empty to solid, so this plane is no exit. Moving away at 0.5 gives t = -4,
        // an exit behind the origin, and the search goes on. A plane farther off than range cannot
        // hold a nearer hit.
        if (t > 0.0f || std::fabs(s) > std::fabs(range)) return near;
        if (faceHit()) return true;
        const bool far = back && back->Cast(o, d, hit, normal, range);
        return far || near;
    }
    if (s < -ON_PLANE) {
        if (!crosses) t = PARALLEL_FROM_SOLID;
        const bool near = back && back->Cast(o, d, hit, normal, range);
        // The mirror case: from the solid side, a positive t is the way out and a negative one
        // leads the wrong way.
        if (t < 0.0f || std::fabs(s) > std::fabs(range)) return near;
        if (faceHit()) return true;
        const bool far = front && front->Cast(o, d, hit, normal, range);
        return far || near;
    }
    // For an origin in the plane neither side is nearer, so face and both subtrees are all tried.
    // The results are stored first so that a hit in one does not skip the others, which may be
    // nearer.
    if (!crosses) t = PARALLEL_FROM_EMPTY;
    const bool here = faceHit();
    const bool behind = back && back->Cast(o, d, hit, normal, range);
    const bool ahead = front && front->Cast(o, d, hit, normal, range);
    return here || behind || ahead;
}

bool BSPTree::NearestSurfacePoint(const Position& p, Position& point, Direction& normal,
                                  float& range) const {
    if (range == 0.0f) range = UNLIMITED_RANGE;
    return Nearest(p, nullptr, point, normal, range);
}

bool BSPTree::NearestFacingSurfacePoint(const Position& p, const Direction& d, Position& point,
                                        Direction& normal, float& range) const {
    if (range == 0.0f) range = UNLIMITED_RANGE;
    return Nearest(p, &d, point, normal, range);
}

// With s = 2 and a find at 1.5 on p's own side, the plane's faces and the far side are skipped:
// everything there is at least 2 away. The size of range is compared because NearestFacePoint
// stores it with a sign.
bool BSPTree::Nearest(const Position& p, const Direction* facing, Position& point,
                      Direction& normal, float& range) const {
    const float s = faces.plane.SignedDistance(p);
    const BSPTree* nearSide = s >= 0.0f ? front.get() : back.get();
    const BSPTree* farSide = s >= 0.0f ? back.get() : front.get();
    bool found = nearSide && nearSide->Nearest(p, facing, point, normal, range);
    if (std::fabs(s) < std::fabs(range)) {
        if (faces.NearestFacePoint(p, point, normal, range, facing)) found = true;
        if (farSide && farSide->Nearest(p, facing, point, normal, range)) found = true;
    }
    return found;
}
