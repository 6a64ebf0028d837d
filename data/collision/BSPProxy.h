#pragma once
// BSPProxy: a shape given by a BSP tree, loaded on demand from its ".bsp" data file. It never
// moves; placing it carries the tree from where it stood to the new placement.
//
// The ".bsp" payload: the bounding radius (float), then the tree's node records in pre-order.
// Node record: plane normal (3 floats), a point on the plane (3 floats), front count and back
// count (int32), the front faces, the back faces (each a vertex count of 3 to 10, then the
// vertices as 3 floats), a front token (1: the front child's record follows, 0: none) and a back
// token (3: the back child's record follows, 2: none).
#include "data/collision/BSPTree.h"
#include "data/collision/StuckProxy.h"

#include <memory>
#include <string_view>

class BSPProxy : public StuckProxy {
public:
    float radius = 0.0f;
    std::unique_ptr<BSPTree> tree;

    BSPProxy(int group, const char* directory, const char* name)
        : StuckProxy(group, directory, name) {}
    // An instance: a copy of the master's tree (loaded for it), radius and placement.
    explicit BSPProxy(BSPProxy& master);
    ~BSPProxy() override = default;

    const char* SourceExtension() const override { return ".3ds"; }
    const char* DataExtension() const override { return ".bsp"; }
    const char* ClassName() const override { return "BSPProxy"; }
    // Builds the ".bsp" from the ".3ds" source (the tool chain's work; the game never converts).
    void Convert() override;
    void Load() override;
    // Fatal while instances exist. A proxy that a thing holds keeps its tree and placement.
    void Free() override;
    // Reads the radius and the tree from a ".bsp" file.
    void LoadFile(std::string_view path);

    void Place(const Position& p, const Orientation& o) override;
    bool IsPositionViolation(const Position& p) override;
    bool IsSphereViolation(const Position& centre, float r) override;
    // Two equal ends are tested as a point.
    bool IsLineViolation(const Position& a, const Position& b) override;
    bool CastRay(const Position& origin, const Direction& direction, float range, Position& hit,
                 Direction& normal) override;
    bool NearestPointOnSurface(const Position& p, float range, Position& point,
                               Direction& normal) override;
    bool NearestCollisionSurface(const Position& p, const Direction& direction, float range,
                                 Position& point, Direction& normal) override;
    bool IsLevelTwoCollision(Proxy& other) override;
    float Radius() override { return radius; }
    bool CollideSphere(SphereProxy& sphere) override;
    bool CollideCapsule(CapsuleProxy& capsule) override;
    bool CollideBox(Proxy& other) override;
    std::unique_ptr<Proxy> Clone() override { return std::make_unique<BSPProxy>(*this); }

protected:
    // The tree, demanded when it is not there yet.
    BSPTree& Tree();
};
