/*
 * Answers collision questions for a fixed shape from a BSP tree kept in world coordinates. Queries
 * go through Tree(), which loads the data on first use. The stored position and orientation always
 * describe where the tree's planes stand, so Place can undo them before applying new ones.
 */
#include "data/collision/BSPProxy.h"

#include "data/collision/BSPBuilder.h"
#include "data/collision/CapsuleProxy.h"
#include "data/collision/SphereProxy.h"
#include "data/files/BinaryFileInStream.h"

#include <string>

namespace {

// The thickness that points are given against the tree's planes.
constexpr float POINT_THICKNESS = 0.001f;

} // namespace

BSPProxy::BSPProxy(BSPProxy& master) : StuckProxy(master) {
    // Must come first: Tree() may load the master, and only then does its radius hold the file's
    // value.
    tree = master.Tree().Copy();
    radius = master.radius;
    position = master.position;
    orientation = master.orientation;
}

void BSPProxy::Convert() {
    ConvertBSP(SourcePath(), DataPath());
}

void BSPProxy::Load() {
    // Kept from a free while a thing held it: that tree is placed already.
    if (tree) return;
    LoadFile(DataPath());
}

void BSPProxy::LoadFile(std::string_view path) {
    BinaryFileInStream in(path);
    radius = in.ReadFloat();
    // The 4 bytes taken off are the radius already read, leaving the size of the tree's records.
    tree = BSPTree::Read(in, static_cast<std::int64_t>(in.UncompressedSize()) - 4);
    in.ExpectEnd(path);
}

void BSPProxy::Free() {
    if (InstanceCount() != 0) FatalError("attempt to free instanced proxy");
    // Its thing would find it back at the origin, in file coordinates.
    if (inUse) return;
    tree.reset();
    // A reloaded tree is in file coordinates, so the placement has to return to the origin with
    // it.
    position = Position();
    orientation = Orientation();
}

BSPTree& BSPProxy::Tree() {
    if (!tree) Demand();
    if (!tree) FatalError("Unable to load bsp on demand");
    return *tree;
}

void BSPProxy::Place(const Position& p, const Orientation& o) {
    // From the stored placement back to the tree's own axes, then out to the new placement.
    Matrix4D undo;
    // The transpose of a pure rotation is its inverse, hence the zero position here.
    Matrix4D(orientation, Position()).Transpose(undo);
    // Applied left to right: moving from (5, 0, 0) to (7, 0, 0) without rotation takes a vertex at
    // (6, 0, 0) to (1, 0, 0), then to (8, 0, 0).
    const Matrix4D m = TranslationMatrix(-position) * undo * Matrix4D(o, p);
    Tree().Transform(m);
    position = p;
    orientation = o;
}

bool BSPProxy::IsPositionViolation(const Position& p) {
    return !Tree().IsOutside(p, POINT_THICKNESS);
}

bool BSPProxy::IsSphereViolation(const Position& centre, float r) {
    if (r < 0.0f) FatalError("illegal negative radius in sphere violation check");
    // The radius serves as the thickness of the planes, so a ball is tested as a thickened point.
    return !Tree().IsOutside(centre, r);
}

bool BSPProxy::IsLineViolation(const Position& a, const Position& b) {
    // Two things standing on one spot ask this in normal play.
    if (a == b) return IsPositionViolation(a);
    return !Tree().IsSegmentOutside(a, b);
}

bool BSPProxy::CastRay(const Position& origin, const Direction& direction, float range,
                       Position& hit, Direction& normal) {
    if (range < 0.0f) FatalError("negative range is not allowed In CastRay");
    return Tree().CastRay(origin, direction, hit, normal, range);
}

bool BSPProxy::NearestPointOnSurface(const Position& p, float range, Position& point,
                                     Direction& normal) {
    if (range < 0.0f) FatalError("negative range is not allowed In NearestPointOnSurface");
    return Tree().NearestSurfacePoint(p, point, normal, range);
}

bool BSPProxy::NearestCollisionSurface(const Position& p, const Direction& direction, float range,
                                       Position& point, Direction& normal) {
    if (range < 0.0f) FatalError("negative range is not allowed In NearestCollisionSurface");
    return Tree().NearestFacingSurfacePoint(p, direction, point, normal, range);
}

bool BSPProxy::IsLevelTwoCollision(Proxy& other) {
    return other.CollideStuck(*this);
}

bool BSPProxy::CollideSphere(SphereProxy& sphere) {
    // Relies on the sphere's position matching its volume's centre, as its Place and Move ensure.
    return IsSphereViolation(sphere.position, sphere.volume.radius);
}

bool BSPProxy::CollideCapsule(CapsuleProxy& capsule) {
    // The capsule does the work, testing itself against this proxy.
    return capsule.CollideStuck(*this);
}

bool BSPProxy::CollideBox(Proxy& other) {
    return other.CollideStuck(*this);
}
