/*
 * Holds the geometry of a flat face: containment, nearest point, side of a plane and cutting. The
 * vertex order defines the edges and, through the first three vertices, the normal. The
 * containment and nearest-point tests check p against each edge in turn and rely on the polygon
 * being convex. Split sorts vertices with the same tolerance as Classify and Straddles, so all
 * three agree on what lies in the plane.
 */
#include "data/collision/Polygon.h"

#include "framework/math/Edge.h"
#include "framework/math/Line.h"
#include "framework/math/Plane.h"

#include <cmath>

namespace {

constexpr float ON_PLANE_DISTANCE = 0.001f;

Polygon::Side SideOf(const Plane& plane, const Position& v) {
    const float s = plane.SignedDistance(v);
    if (s > ON_PLANE_DISTANCE) return Polygon::IN_FRONT;
    if (s < -ON_PLANE_DISTANCE) return Polygon::BEHIND;
    return Polygon::ON_PLANE;
}

// From the edge v0-v1 towards v2, at right angles to the edge.
Vector Inward(const Position& v0, const Position& v1, const Position& v2) {
    return v2 - Line(v0, v1).ClosestPoint(v2);
}

} // namespace

// Returns the index of an equal vertex instead of storing it twice; Split relies on this when a
// crossing coincides with a vertex.
std::uint32_t Polygon::AddVertex(const Position& v) {
    for (std::uint32_t i = 0; i < Count(); ++i)
        if (vertices[i] == v) return i;
    vertices.push_back(v);
    return Count() - 1;
}

const Position& Polygon::GetVertex(std::uint32_t i) const {
    if (i >= Count()) FatalError("GetVertex index out of range");
    return vertices[i];
}

// Goes through GetVertex, so fewer than three vertices is fatal.
Direction Polygon::Normal() const {
    const Position& a = GetVertex(0);
    const Position& b = GetVertex(1);
    const Position& c = GetVertex(2);
    return Direction(Cross(b - a, c - a));
}

bool Polygon::Contains(const Position& p) const {
    const std::uint32_t n = Count();
    for (std::uint32_t i = 0; i < n; ++i) {
        const Position& v0 = vertices[i];
        // A positive product puts p beyond the edge: for an edge from (0, 0) to (1, 0) with inward
        // (0, 1), p = (0.5, -1) gives 1. Height off the plane has no effect, so p should already
        // lie in it.
        if (Dot(Inward(v0, vertices[(i + 1) % n], vertices[(i + 2) % n]), v0 - p) > 0.0f)
            return false;
    }
    return true;
}

Position Polygon::NearestPoint(const Position& p, float& distance) const {
    const std::uint32_t n = Count();
    bool inside = true;
    bool haveCorner = false;
    Position corner;
    float cornerDistance = 0.0f;
    auto considerCorner = [&](const Position& v) {
        const float d = (v - p).Length();
        if (!haveCorner || d < cornerDistance) {
            corner = v;
            cornerDistance = d;
            haveCorner = true;
        }
    };
    for (std::uint32_t i = 0; i < n; ++i) {
        const Position& v0 = vertices[i];
        const Position& v1 = vertices[(i + 1) % n];
        if (Dot(Inward(v0, v1, vertices[(i + 2) % n]), v0 - p) <= 0.0f) continue;
        inside = false;
        const Vector edge = v1 - v0;
        const float along = Dot(p - v0, edge);
        // Tells whether p's foot falls within the edge, without a division: for an edge of length
        // 2, values from 0 to 4 do. In a convex polygon such a foot is the nearest point, so the
        // search ends; otherwise the edge only offers its nearer corner.
        if (along >= 0.0f && along <= edge.SquaredLength()) {
            const Position foot = Line(v0, v1).ClosestPoint(p);
            distance = (foot - p).Length();
            return foot;
        }
        considerCorner(along < 0.0f ? v0 : v1);
    }
    if (inside) {
        const Plane plane(vertices[0], vertices[1], vertices[2]);
        const float signedDistance = plane.SignedDistance(p);
        distance = std::fabs(signedDistance);
        return p + plane.normal * -signedDistance;
    }
    distance = cornerDistance;
    return corner;
}

void Polygon::Transform(const Matrix4D& m) {
    for (Position& v : vertices)
        v = m.TransformPosition(v);
}

Polygon::Side Polygon::Classify(const Plane& plane) const {
    Side result = ON_PLANE;
    for (const Position& v : vertices) {
        const Side side = SideOf(plane, v);
        // Vertices in the plane do not decide the side, so a face touching it with one edge is not
        // spanning.
        if (side == ON_PLANE) continue;
        if (result == ON_PLANE)
            result = side;
        else if (side != result)
            return SPANNING;
    }
    return result;
}

bool Polygon::Straddles(const Plane& plane) const {
    bool behind = false, inFront = false;
    for (const Position& v : vertices) {
        const Side side = SideOf(plane, v);
        behind = behind || side == BEHIND;
        inFront = inFront || side == IN_FRONT;
    }
    return behind && inFront;
}

// Both outputs should start empty, as vertices are appended; they stay untouched when the plane
// does not cut the face.
bool Polygon::Split(const Plane& plane, Polygon& back, Polygon& front) const {
    if (!Straddles(plane)) return false;
    const std::uint32_t n = Count();
    for (std::uint32_t j = 0; j < n; ++j) {
        const Position& a = vertices[j];
        const Position& b = vertices[(j + 1) % n];
        const Side h = SideOf(plane, a);
        const Side g = SideOf(plane, b);
        // Each edge adds only its end vertex, preceded by any crossing, which keeps the winding. A
        // square from x = -1 to 1 cut at x = 0 gives each half two crossings and two corners.
        if (g == ON_PLANE) {
            back.AddVertex(b);
            front.AddVertex(b);
        } else if (h == IN_FRONT && g == IN_FRONT) {
            front.AddVertex(b);
        } else {
            if ((h == BEHIND && g == IN_FRONT) || (h == IN_FRONT && g == BEHIND)) {
                Position crossing;
                if (!Edge(a, b).IntersectPlane(plane, crossing)) FatalError("this shouldn't fail");
                back.AddVertex(crossing);
                front.AddVertex(crossing);
            }
            if (g == BEHIND)
                back.AddVertex(b);
            else
                front.AddVertex(b);
        }
    }
    if (back.Count() < 3 || front.Count() < 3)
        FatalError("Split face did not yield two polygons with at least 3 vertices");
    return true;
}

// Cuts along the diagonal from vertex 0 to vertex 2, and both triangles keep the quad's winding.
void Polygon::SplitQuad(Polygon& a, Polygon& b) const {
    if (Count() != 4) FatalError("This face is not a quad");
    for (std::uint32_t i : {0u, 1u, 2u})
        a.AddVertex(vertices[i]);
    for (std::uint32_t i : {0u, 2u, 3u})
        b.AddVertex(vertices[i]);
}
