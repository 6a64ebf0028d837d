#pragma once
// BSPTree: a solid-leaf space partition. Each node splits space by its plane: the positive side
// is empty space and the negative side solid, so a missing front child is open space and a
// missing back child solid. Queries take a range copy that they shorten as they find results;
// a range of 0 given to a query means unlimited.
#include "data/collision/PlaneFaces.h"

#include <cstdint>
#include <memory>
#include <utility>

class BinaryFileInStream;

// Deeper trees are refused when read, so that no query's walk can exhaust the stack.
inline constexpr int MAXIMUM_TREE_DEPTH = 4096;

class BSPTree {
public:
    PlaneFaces faces;
    std::unique_ptr<BSPTree> front;
    std::unique_ptr<BSPTree> back;

    BSPTree() = default;
    explicit BSPTree(const PlaneFaces& faces) : faces(faces) {}
    explicit BSPTree(PlaneFaces&& faces) : faces(std::move(faces)) {}
    // Without recursion, so that no depth of tree can exhaust the stack.
    ~BSPTree();
    BSPTree(const BSPTree&) = delete;
    BSPTree& operator=(const BSPTree&) = delete;

    // A node record and, below it, its subtrees, in pre-order. bytesLeft is what the payload still
    // holds: counts it cannot hold are refused before anything is allocated for them.
    static std::unique_ptr<BSPTree> Read(BinaryFileInStream& in, std::int64_t bytesLeft);

    std::unique_ptr<BSPTree> Copy() const;
    // Every plane and face vertex through m.
    void Transform(const Matrix4D& m);

    // True when p lies in empty space, more than thickness from any solid.
    bool IsOutside(const Position& p, float thickness) const;
    // True when the segment runs through empty space only. a must differ from b.
    bool IsSegmentOutside(const Position& a, const Position& b) const;
    // The nearest crossing from solid to empty along the line o + t d, within |range| of o on
    // either side; range becomes the crossing's parameter t.
    bool CastRay(const Position& o, const Direction& d, Position& hit, Direction& normal,
                 float& range) const;
    bool NearestSurfacePoint(const Position& p, Position& point, Direction& normal,
                             float& range) const;
    // As above, counting only faces whose normal opposes d.
    bool NearestFacingSurfacePoint(const Position& p, const Direction& d, Position& point,
                                   Direction& normal, float& range) const;

private:
    bool Cast(const Position& o, const Direction& d, Position& hit, Direction& normal,
              float& range) const;
    bool Nearest(const Position& p, const Direction* facing, Position& point, Direction& normal,
                 float& range) const;
};
