/*
 * Builds meshes triangle by triangle and turns a tree of them into keyframed 3D Studio nodes. Flat
 * shapes all end in AddTriangle, which settles the winding and gives each triangle three corners
 * of its own; balls lay a grid of shared corners and push their faces directly. Both store corners
 * through Corner, which keeps points and texels in step. A scene is filled first, with parents
 * before children, since parts and materials refer to each other by index. Write then walks the
 * animations once per part for the keys and once more for the marker nodes, and both walks must
 * count frames alike.
 */
#include "content/scenes/Shapes.h"

#include "content/scenes/Scene3DS.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <stdexcept>

namespace {

constexpr float FULL_TURN = 2.0f * std::numbers::pi_v<float>;

// 3D Studio's axes: y and z exchanged.
Scene3DS::Point Studio(const Vector& v) {
    // The exchange is its own inverse: (1, 2, 3) becomes (1, 3, 2). It also mirrors space, which
    // is why Write has to reverse the corner order and the sign of angles.
    return {v.x, v.z, v.y};
}

// How strongly and how often an animation moves the parts: fixed by its name, so each
// animation of a model looks different and the same on every run.
struct Beat {
    // From 0.6 to just under 1.4; scales swing and bob, but not the held rest angle.
    float strength;
    // A whole number, so the swing ends where it began and the animation can loop.
    int cycles;
};

// Hashes the name with FNV-1a, whose unsigned product wraps by definition. The remainder sets the
// strength, so 500 gives 0.6 + 0.4 = 1.0, and the upper half of the hash picks one or two cycles.
Beat BeatOf(const std::string& animation) {
    std::uint32_t h = 2166136261u;
    // The cast makes bytes above 127 hash alike whether char is signed or not.
    for (char c : animation)
        h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    return {0.6f + 0.8f * static_cast<float>(h % 1000) / 1000.0f,
            1 + static_cast<int>(h >> 16) % 2};
}

} // namespace

// Equal corners are not merged. Point and texel are pushed together because one index finds both.
// Throwing at 65535 corners keeps the highest index at 65534, which fits 16 bits.
std::uint16_t ShapeMesh::Corner(const Vector& p, std::array<float, 2> uv) {
    if (points.size() >= 65535) throw std::runtime_error("a stand-in mesh has too many corners");
    points.push_back(p);
    texels.push_back(uv);
    return static_cast<std::uint16_t>(points.size() - 1);
}

// Only the sign of the product with facing counts, so facing needs no unit length. For a (0, 0,
// 0), b (1, 0, 0), c (0, 0, 1) and facing up, the normal is (0, -1, 0), the product is -1, and the
// corners are stored as c, b, a.
void ShapeMesh::AddTriangle(const Vector& a, const Vector& b, const Vector& c, const Vector& facing,
                            int material, std::array<std::array<float, 2>, 3> uv) {
    // Clockwise seen from the front: the converters' normal (c - b) x (a - b) points at the viewer.
    const bool flip = Dot(Cross(c - b, a - b), facing) < 0.0f;
    const Vector& first = flip ? c : a;
    const Vector& last = flip ? a : c;
    // The coordinates belong to a and c, so they must trade places with them; b keeps the middle.
    if (flip) std::swap(uv[0], uv[2]);
    const std::uint16_t i = Corner(first, uv[0]);
    const std::uint16_t j = Corner(b, uv[1]);
    const std::uint16_t k = Corner(last, uv[2]);
    faces.push_back({{i, j, k}, material});
}

// Splits along the diagonal from a to c, so the outline must be convex. Six corners are stored, a
// and c twice, and each triangle is turned towards facing by itself.
void ShapeMesh::AddQuad(const Vector& a, const Vector& b, const Vector& c, const Vector& d,
                        const Vector& facing, int material, float uRepeat, float vRepeat) {
    AddTriangle(a, b, c, facing, material, {{{0, 0}, {uRepeat, 0}, {uRepeat, vRepeat}}});
    AddTriangle(a, c, d, facing, material, {{{0, 0}, {uRepeat, vRepeat}, {0, vRepeat}}});
}

void ShapeMesh::AddBox(const Vector& centre, const Vector& half, int material, bool inward,
                       float tile) {
    AddBox(centre, half, {material, material, material, material, material, material}, inward,
           tile);
}

void ShapeMesh::AddBox(const Vector& o, const Vector& h, const std::array<int, 6>& materials,
                       bool inward, float tile) {
    // An inward box changes only the facings; AddTriangle then reverses the windings, so the
    // corner lists below serve both kinds.
    const float s = inward ? -1.0f : 1.0f;
    auto p = [&](float x, float y, float z) {
        return Vector(o.x + x * h.x, o.y + y * h.y, o.z + z * h.z);
    };
    // Rounds to whole repeats so the texture is not cut off at an edge, with at least one. For a
    // tile of 100, a half size of 120 gives 2.4, so 2 repeats, and a half size of 20 gives 0.4,
    // raised to 1.
    auto repeat = [&](float half) {
        return tile > 0.0f ? std::max(1.0f, std::round(2.0f * half / tile)) : 1.0f;
    };
    const float rx = repeat(h.x), ry = repeat(h.y), rz = repeat(h.z);
    // In each quad a to b runs along the axis of the first count and b to c along that of the
    // second, so upright sides take ry as their second.
    AddQuad(p(-1, -1, -1), p(-1, -1, 1), p(-1, 1, 1), p(-1, 1, -1), Vector(-s, 0, 0), materials[0],
            rz, ry);
    AddQuad(p(1, -1, 1), p(1, -1, -1), p(1, 1, -1), p(1, 1, 1), Vector(s, 0, 0), materials[1], rz,
            ry);
    AddQuad(p(-1, -1, -1), p(1, -1, -1), p(1, -1, 1), p(-1, -1, 1), Vector(0, -s, 0), materials[2],
            rx, rz);
    AddQuad(p(-1, 1, 1), p(1, 1, 1), p(1, 1, -1), p(-1, 1, -1), Vector(0, s, 0), materials[3], rx,
            rz);
    AddQuad(p(1, -1, -1), p(-1, -1, -1), p(-1, 1, -1), p(1, 1, -1), Vector(0, 0, -s), materials[4],
            rx, ry);
    AddQuad(p(-1, -1, 1), p(1, -1, 1), p(1, 1, 1), p(-1, 1, 1), Vector(0, 0, s), materials[5], rx,
            ry);
}

// Stores (rings + 1) * (segments + 1) corners and 2 * segments * (rings - 1) faces: 2 rings and 3
// segments give 12 corners and 6 faces.
void ShapeMesh::AddBall(const Vector& centre, const Vector& radii, int rings, int segments,
                        int material) {
    if (rings < 2 || segments < 3) throw std::runtime_error("a ball needs 2 rings and 3 segments");
    // A grid of corners: one column more than segments so the texture wraps without a seam;
    // each pole has a corner per segment, so no triangle has two corners in one place.
    const std::size_t base = points.size();
    const int columns = segments + 1;
    for (int r = 0; r <= rings; ++r) {
        const float polar =
            std::numbers::pi_v<float> * static_cast<float>(r) / static_cast<float>(rings);
        for (int s = 0; s < columns; ++s) {
            // Pole corners are shifted by half a slice in u; at the top this puts each one midway
            // between the two corners below it.
            const float u = (static_cast<float>(s) + (r == 0 || r == rings ? 0.5f : 0.0f)) /
                            static_cast<float>(segments);
            const float azimuth = FULL_TURN * u;
            const Vector unit(std::sin(polar) * std::cos(azimuth), std::cos(polar),
                              std::sin(polar) * std::sin(azimuth));
            Corner(Vector(centre.x + radii.x * unit.x, centre.y + radii.y * unit.y,
                          centre.z + radii.z * unit.z),
                   {u, static_cast<float>(r) / static_cast<float>(rings)});
        }
    }
    // Counting from base lets a ball join a mesh that already has corners.
    auto at = [&](int r, int s) { return static_cast<std::uint16_t>(base + r * columns + s); };
    // Swapping indices is enough here, since each texel is found by its corner's index and moves
    // with it.
    auto face = [&](std::uint16_t a, std::uint16_t b, std::uint16_t c) {
        // Seen from outside: away from the centre.
        const Vector mid = (points[a] + points[b] + points[c]) / 3.0f - centre;
        if (Dot(Cross(points[c] - points[b], points[a] - points[b]), mid) < 0.0f) std::swap(a, c);
        faces.push_back({{a, b, c}, material});
    };
    for (int r = 0; r < rings; ++r) {
        for (int s = 0; s < segments; ++s) {
            // A slice touching a pole gets one triangle instead of two: the other would have two
            // corners on the pole and no area.
            if (r > 0) face(at(r, s), at(r, s + 1), at(r + 1, s + 1));
            if (r < rings - 1) face(at(r, s), at(r + 1, s + 1), at(r + 1, s));
        }
    }
}

// Builds a plain ball, then repaints only the faces from first on, so earlier faces of the mesh
// keep their materials. The height is divided by radii.y, which must not be zero.
void ShapeMesh::AddBall(const Vector& centre, const Vector& radii, int rings, int segments,
                        const std::vector<int>& bands) {
    if (bands.empty()) throw std::runtime_error("a painted ball needs a band");
    const std::size_t first = faces.size();
    AddBall(centre, radii, rings, segments, bands.front());
    const float count = static_cast<float>(bands.size());
    for (std::size_t f = first; f < faces.size(); ++f) {
        ShapeFace& face = faces[f];
        const float y =
            (points[face.corners[0]].y + points[face.corners[1]].y + points[face.corners[2]].y) /
            3.0f;
        // 0 at the top, 1 at the bottom.
        const float down = std::clamp((1.0f - (y - centre.y) / radii.y) / 2.0f, 0.0f, 1.0f);
        // With 4 bands, a face whose middle is half a radius above the centre has down = 0.25 and
        // takes band 1. The minimum catches down = 1, which would otherwise give index 4.
        face.material = bands[std::min(bands.size() - 1, static_cast<std::size_t>(down * count))];
    }
}

// Lays 6 shrunken faces, 12 edge strips and 8 corner triangles, 44 triangles in all. They meet
// without gaps because all take their coordinates from the same full and cut values.
void ShapeMesh::AddBevelBox(const Vector& o, const Vector& h, float b, int material) {
    // The cap leaves some of every face: half sizes 10, 10 and 2 with a bevel of 3 give b = 1.8
    // and cuts of 8.2, 8.2 and 0.2.
    b = std::min({b, h.x * 0.9f, h.y * 0.9f, h.z * 0.9f});
    // Point of the box with each coordinate either full (f) or cut back by the bevel (c).
    auto at = [&](const float(&k)[3]) { return o + Vector(k[0], k[1], k[2]); };
    const float full[3] = {h.x, h.y, h.z};
    const float cut[3] = {h.x - b, h.y - b, h.z - b};
    for (int axis = 0; axis < 3; ++axis)
        for (const float side : {-1.0f, 1.0f}) {
            const int i = (axis + 1) % 3, j = (axis + 2) % 3;
            float k[4][3];
            const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
            for (int c = 0; c < 4; ++c) {
                k[c][axis] = side * full[axis];
                k[c][i] = corners[c][0] * cut[i];
                k[c][j] = corners[c][1] * cut[j];
            }
            Vector facing;
            (axis == 0 ? facing.x : axis == 1 ? facing.y : facing.z) = side;
            AddQuad(at(k[0]), at(k[1]), at(k[2]), at(k[3]), facing, material);
        }
    // The cut edges: between the faces across axes a and b, along the third.
    for (int a = 0; a < 3; ++a)
        for (int bAxis = a + 1; bAxis < 3; ++bAxis) {
            // The axis indices add up to 3, so this is the one left over: axes 0 and 2 leave 1.
            const int c = 3 - a - bAxis;
            for (const float sa : {-1.0f, 1.0f})
                for (const float sb : {-1.0f, 1.0f}) {
                    float k[4][3];
                    const float ends[2] = {-cut[c], cut[c]};
                    // Points 0 and 1 lie on the face across a, points 3 and 2 on the face across
                    // bAxis at the same ends. Filling the second pair backwards makes the quad run
                    // around its outline instead of crossing itself.
                    for (int e = 0; e < 2; ++e) {
                        k[e][a] = sa * full[a], k[e][bAxis] = sb * cut[bAxis], k[e][c] = ends[e];
                        k[3 - e][a] = sa * cut[a], k[3 - e][bAxis] = sb * full[bAxis];
                        k[3 - e][c] = ends[e];
                    }
                    float f[3] = {};
                    f[a] = sa, f[bAxis] = sb;
                    AddQuad(at(k[0]), at(k[1]), at(k[2]), at(k[3]), Vector(f[0], f[1], f[2]),
                            material);
                }
        }
    for (const float sx : {-1.0f, 1.0f})
        for (const float sy : {-1.0f, 1.0f})
            for (const float sz : {-1.0f, 1.0f}) {
                // Each point has one full coordinate and two cut ones, so the triangle fills the
                // hole where three faces and three edge strips meet.
                const float p0[3] = {sx * full[0], sy * cut[1], sz * cut[2]};
                const float p1[3] = {sx * cut[0], sy * full[1], sz * cut[2]};
                const float p2[3] = {sx * cut[0], sy * cut[1], sz * full[2]};
                AddTriangle(at(p0), at(p1), at(p2), Vector(sx, sy, sz), material,
                            {{{0, 0}, {1, 0}, {0.5f, 1}}});
            }
}

namespace {

// Two directions at right angles to the axis and to each other.
void Across(const Vector& axis, Vector& e1, Vector& e2) {
    // The axis is divided by its length, so it must not be zero.
    const Vector n = axis / axis.Length();
    // A helper nearly parallel to the axis would give a cross product close to zero, so steep axes
    // take x instead of y.
    const Vector other = std::abs(n.y) < 0.9f ? Vector(0, 1, 0) : Vector(1, 0, 0);
    e1 = Cross(n, other);
    e1 = e1 / e1.Length();
    e2 = Cross(n, e1);
}

} // namespace

void ShapeMesh::AddTube(const Vector& base, const Vector& axis, float r0, float r1, int segments,
                        int material, int cap, float repeat) {
    if (segments < 3) throw std::runtime_error("a tube needs 3 sides");
    Vector e1, e2;
    Across(axis, e1, e2);
    const Vector top = base + axis;
    auto ring = [&](float angle) { return e1 * std::cos(angle) + e2 * std::sin(angle); };
    for (int s = 0; s < segments; ++s) {
        const float a0 = FULL_TURN * static_cast<float>(s) / static_cast<float>(segments);
        const float a1 = FULL_TURN * static_cast<float>(s + 1) / static_cast<float>(segments);
        const float u0 = static_cast<float>(s) / static_cast<float>(segments);
        const float u1 = static_cast<float>(s + 1) / static_cast<float>(segments);
        // The direction through the middle of the side; it ignores any slope of the wall, as only
        // its sign against the normal matters.
        const Vector facing = ring((a0 + a1) / 2);
        const Vector p0 = base + ring(a0) * r0, p1 = base + ring(a1) * r0;
        const Vector q0 = top + ring(a0) * r1, q1 = top + ring(a1) * r1;
        // With r0 zero p0 and p1 coincide, and with r1 zero q0 and q1 do, so the triangle that
        // would have no area is left out. An 8-sided cone thus has 8 wall triangles, a full tube
        // 16.
        if (r0 > 0) AddTriangle(p0, p1, q1, facing, material, {{{u0, 0}, {u1, 0}, {u1, repeat}}});
        if (r1 > 0)
            AddTriangle(p0, q1, q0, facing, material, {{{u0, 0}, {u1, repeat}, {u0, repeat}}});
        else if (r0 <= 0)
            throw std::runtime_error("a tube needs a radius");
    }
    if (cap < 0) return;
    // The base is seen from against the axis, the top from along it; an end of radius zero needs
    // no disc.
    if (r0 > 0) AddDisc(base, axis * -1.0f, r0, segments, cap);
    if (r1 > 0) AddDisc(top, axis, r1, segments, cap);
}

// Lays a fan of triangles about the centre. Each has corners of its own, so the centre is stored
// once per side.
void ShapeMesh::AddDisc(const Vector& centre, const Vector& facing, float radius, int segments,
                        int material) {
    if (segments < 3) throw std::runtime_error("a disc needs 3 sides");
    Vector e1, e2;
    Across(facing, e1, e2);
    for (int s = 0; s < segments; ++s) {
        const float a0 = FULL_TURN * static_cast<float>(s) / static_cast<float>(segments);
        const float a1 = FULL_TURN * static_cast<float>(s + 1) / static_cast<float>(segments);
        const float c0 = std::cos(a0), s0 = std::sin(a0), c1 = std::cos(a1), s1 = std::sin(a1);
        AddTriangle(centre, centre + (e1 * c0 + e2 * s0) * radius,
                    centre + (e1 * c1 + e2 * s1) * radius, facing, material,
                    {{{0.5f, 0.5f},
                      {0.5f + 0.5f * c0, 0.5f + 0.5f * s0},
                      {0.5f + 0.5f * c1, 0.5f + 0.5f * s1}}});
    }
}

// Moves the mesh relative to its origin, and so relative to the joint its part turns about.
void ShapeMesh::Translate(const Vector& by) {
    for (Vector& p : points)
        p += by;
}

// Faces keep their corner order, so the factor must be positive: a negative one would turn the
// mesh inside out.
void ShapeMesh::Scale(float factor) {
    for (Vector& p : points)
        p = p * factor;
}

float ShapeMesh::Radius() const {
    float radius = 0.0f;
    for (const Vector& p : points)
        radius = std::max(radius, p.Length());
    return radius;
}

// Names are unique: asking for a known name returns the first index and ignores the colour,
// texture and flat given this time.
int ShapeScene::Material(const std::string& name, std::array<float, 3> colour,
                         const std::string& texture, bool flat) {
    for (std::size_t i = 0; i < materials.size(); ++i)
        if (materials[i].name == name) return static_cast<int>(i);
    materials.push_back({name, colour, texture, flat});
    return static_cast<int>(materials.size() - 1);
}

// A negative parent makes a root. Demanding an earlier parent rules out cycles and means Write
// already has the parent's node id when it reaches the child.
int ShapeScene::Part(const std::string& name, int parent, const Vector& offset, ShapeMesh mesh,
                     PartMotion motion) {
    if (parent >= static_cast<int>(parts.size()))
        throw std::runtime_error("a part's parent must come before it");
    // Write numbers parts with two digits and counts down from 98 in a full model, so part 98 is
    // the last that fits, as 00.
    if (parts.size() >= 99) throw std::runtime_error("a stand-in has at most 99 parts");
    parts.push_back({name, parent, offset, std::move(mesh), motion, {}, {}});
    return static_cast<int>(parts.size() - 1);
}

// A second pose for the same animation replaces the first.
void ShapeScene::Pose(int part, const std::string& animation, PartMotion motion) {
    if (part < 0 || part >= static_cast<int>(parts.size()))
        throw std::runtime_error("no part " + std::to_string(part) + " to take a pose");
    parts[static_cast<std::size_t>(part)].poses[animation] = motion;
}

void ShapeScene::Alternate(int part, ShapeMesh mesh) {
    if (part < 0 || part >= static_cast<int>(parts.size()))
        throw std::runtime_error("no part " + std::to_string(part) + " to take another mesh");
    std::vector<ShapeMesh>& alternates = parts[static_cast<std::size_t>(part)].alternates;
    // The converters number a subframe's meshes from 1 to 15 after its own.
    if (alternates.size() >= 15) throw std::runtime_error("a part shows at most 16 meshes");
    alternates.push_back(std::move(mesh));
}

// Sums offsets up to the root and applies no rotation, which holds for the rest pose. A root at
// (0, 100, 0) with a child at (20, 30, 0) puts the child at (20, 130, 0).
Vector ShapeScene::WorldOffset(int part) const {
    Vector at;
    for (int i = part; i >= 0; i = parts[static_cast<std::size_t>(i)].parent)
        at += parts[static_cast<std::size_t>(i)].offset;
    return at;
}

void ShapeScene::Write(Scene3DS& scene, const std::vector<SceneAnimation>& animations,
                       bool fullModel) const {
    for (const ShapeMaterial& m : materials)
        scene.Material(m.name, m.flat ? 1 : 2, 0.0f, m.texture.empty() ? "" : m.texture + ".BMP",
                       {m.colour[0], m.colour[1], m.colour[2]});

    // Names fix the order: lib3ds sorts meshes and siblings by name; meshes come out in name
    // order and the converters number siblings in reverse name order. Ascending names give the
    // meshes in part order, descending ones the subframes.
    const bool subframeOrder = fullModel;
    // Node ids by part index, for children to look up their parent.
    std::vector<std::uint16_t> ids;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const ScenePart& part = parts[i];
        char prefix[8];
        // Part 0 named "torso" becomes "p98torso" in a full model and "p00torso" in a simple one.
        std::snprintf(prefix, sizeof prefix, "p%02d",
                      subframeOrder ? 98 - static_cast<int>(i) : static_cast<int>(i));
        // A subframe's further meshes are named "&NN" and its name, which then keeps to seven
        // characters (names hold ten).
        const bool alternates = fullModel && !part.alternates.empty();
        const std::string name = prefix + part.name.substr(0, alternates ? 4 : 7);
        const Vector world = WorldOffset(static_cast<int>(i));
        // Vertices are written at their world place, and the matrix below carries the joint as
        // origin, so the mesh can be brought back to its own axes.
        const auto writeMesh = [&](const std::string& meshName, const ShapeMesh& mesh) {
            std::vector<Scene3DS::Point> corners;
            for (const Vector& p : mesh.Points())
                corners.push_back(Studio(p + world));
            std::vector<Scene3DS::Triangle> triangles;
            for (const ShapeFace& f : mesh.Faces())
                triangles.push_back({f.corners[2], f.corners[1], f.corners[0]});
            std::vector<std::array<float, 2>> texels;
            for (const auto& t : mesh.Texels())
                texels.push_back({t[0], -t[1]}); // the model converter negates v
            // Must come before the first face is read for its material just below.
            if (triangles.empty())
                throw std::runtime_error("the part " + part.name + " has no faces");
            scene.Mesh(meshName, corners, triangles, materials[mesh.Faces()[0].material].name,
                       texels);
            // The call above gave all faces the first one's material; this sets each face's own.
            for (std::size_t f = 0; f < mesh.Faces().size(); ++f)
                scene.FaceMaterial(meshName, f, materials[mesh.Faces()[f].material].name);
            scene.MeshMatrix(meshName, {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, Studio(world)}});
        };
        writeMesh(name, part.mesh);
        if (alternates) {
            for (std::size_t k = 0; k < part.alternates.size(); ++k) {
                char number[8];
                std::snprintf(number, sizeof number, "&%02d", static_cast<int>(k + 1));
                writeMesh(number + name, part.alternates[k]);
            }
        }

        const std::uint16_t id =
            scene.Node(name, part.parent < 0 ? Scene3DS::NO_PARENT
                                             : ids[static_cast<std::size_t>(part.parent)]);
        ids.push_back(id);
        const Scene3DS::Point axis = Studio(part.motion.axis);
        // Frame 0 holds the rest pose. The position is relative to the parent, unlike the vertices
        // above.
        scene.PositionKey(id, 0, Studio(part.offset));
        scene.RotationKey(id, 0, 0.0f, axis);
        scene.ScaleKey(id, 0, {1, 1, 1});

        // Rotation keys turn by their angle from the previous key: each key is the change.
        float angle = 0.0f;
        // The frame where the current animation starts. Each takes its steps and one spare frame:
        // 10 steps fill frames 1 to 10 and the next animation starts at 12.
        int first = 1;
        // A part that bobs in one animation gets position keys in all of them, so the others hold
        // it at its offset.
        bool bobbed = part.motion.bob != 0.0f;
        for (const auto& [name, pose] : part.poses)
            bobbed = bobbed || pose.bob != 0.0f;
        for (const SceneAnimation& a : animations) {
            Beat beat = BeatOf(a.name);
            const auto posed = part.poses.find(a.name);
            const PartMotion& motion = posed == part.poses.end() ? part.motion : posed->second;
            // A pose is played exactly as given; its cycles still come from the name unless it
            // sets them.
            if (posed != part.poses.end()) beat.strength = 1.0f;
            if (motion.cycles > 0) beat.cycles = motion.cycles;
            for (int step = 0; step < a.steps; ++step) {
                // Dividing by steps leaves the last step short of a full cycle, so a loop does not
                // show the first pose twice. With 8 steps and one cycle, step 2 is a quarter turn
                // and the wave is 1.
                const float phase = FULL_TURN * (static_cast<float>(beat.cycles * step) /
                                                     static_cast<float>(a.steps) +
                                                 motion.phase);
                const float wave = std::sin(phase);
                // The test of angle also lets a part that is still now return from where the
                // previous animation left it.
                if (motion.swing != 0.0f || motion.rest != 0.0f || angle != 0.0f) {
                    const float target = motion.rest + motion.swing * beat.strength * wave;
                    // Targets of 0.5 and then 0.2 give keys of -0.5 and 0.3. The axis stays the
                    // part's own even in a pose, since changes add up only about one axis.
                    scene.RotationKey(id, first + step, -(target - angle), axis);
                    angle = target;
                }
                if (bobbed) {
                    const Vector lifted =
                        part.offset + Vector(0, motion.bob * beat.strength * wave, 0);
                    // Position keys hold the whole offset, not a change from the previous key.
                    scene.PositionKey(id, first + step, Studio(lifted));
                }
            }
            first += a.steps + 1;
        }
    }

    int first = 1;
    for (const SceneAnimation& a : animations) {
        // With a single step the first and last frame are the same, and the two keys that bound
        // the interval would fall together.
        if (a.steps < 2)
            throw std::runtime_error("the animation " + a.name +
                                     " has fewer than 2 steps, which hide keys cannot mark");
        const std::uint16_t id = scene.Node("*" + a.name);
        // An animation of 10 steps from frame 1 gets keys at 0, 1 and 10. The start frames must
        // match those of the part keys above.
        scene.HideKey(id, 0);
        scene.HideKey(id, first);
        scene.HideKey(id, first + a.steps - 1);
        first += a.steps + 1;
    }
    // Ends on the spare frame after the last animation: 10 steps alone give 11.
    scene.Frames(animations.empty() ? 1 : first - 1);
}
