#include "content/scenes/Figures.h"

#include "content/scenes/HeroShape.h"
#include "content/scenes/MachineShapes.h"
#include "content/scenes/NidDoorShape.h"
#include "content/scenes/PersonShape.h"
#include "content/scenes/RobotBugShape.h"

#include "content/scenes/Furnishings.h"

#include <algorithm>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>

namespace {

// A small deterministic generator (splitmix64): the same seed gives the same shapes everywhere.
class Dice {
public:
    explicit Dice(std::uint64_t seed) : state(seed) {}
    std::uint64_t Next() {
        std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    float Between(float low, float high) {
        return low + (high - low) * static_cast<float>(Next() >> 40) / 16777216.0f;
    }
    int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint64_t>(n)); }

private:
    std::uint64_t state;
};

std::array<float, 3> Shade(std::array<float, 3> c, float by) {
    for (float& v : c)
        v = std::clamp(v * by, 0.0f, 1.0f);
    return c;
}

// Material roles in a fixed order, so that textures map onto them the same way each time.
struct Palette {
    ShapeScene& scene;
    const ShapeOptions& options;
    int Role(int index, const std::string& name, std::array<float, 3> colour) {
        const std::string texture =
            options.textures.empty()
                ? ""
                : options.textures[static_cast<std::size_t>(index) % options.textures.size()];
        return scene.Material(name, colour, texture, options.flat);
    }
    int Main() { return Role(0, "main", options.colour); }
    int Trim() { return Role(1, "trim", options.trim); }
    int Accent() { return Role(2, "accent", options.accent); }
    // Main, trim, accent, then one role for each further texture, coloured between them.
    std::vector<int> Roles() {
        std::vector<int> roles{Main(), Trim(), Accent()};
        for (std::size_t i = 3; i < options.textures.size(); ++i) {
            const float t = static_cast<float>(i - 2) / static_cast<float>(options.textures.size());
            std::array<float, 3> c{};
            for (std::size_t k = 0; k < 3; ++k)
                c[k] = options.colour[k] * (1 - t) + options.accent[k] * t;
            roles.push_back(Role(static_cast<int>(i), "part" + std::to_string(i), Shade(c, 0.9f)));
        }
        return roles;
    }
};

// Furniture standing on y = 0, centred on x and z, `size` wide, high and deep. Its blocks never
// overlap, and each is a quarter of a centimetre smaller on every side than the space it fills,
// so no two faces touch, not even the floor: a collision tree built from them has no face that
// claims the inside of a neighbour for empty space. Each block names a role, an index into
// `roles` (wrapping round): 0 the main material, 1 the trim, 2 the accent, then the others.
//
// Its front is +z; `turns` quarter turns about the vertical take +z to +x, then -z, then -x.
void AddFurniture(ShapeMesh& mesh, const std::string& style, const Vector& size, const Vector& at,
                  const std::vector<int>& roles, int turns = 0) {
    const float w = size.x / 2, h = size.y, d = size.z / 2;
    auto box = [&](float x0, float y0, float z0, float x1, float y1, float z1, int role) {
        constexpr float GAP = 0.25f;
        for (int t = 0; t < turns % 4; ++t) {
            // (x, z) -> (z, -x) for both corners, then ordered again.
            const float nx0 = std::min(z0, z1), nx1 = std::max(z0, z1);
            const float nz0 = std::min(-x0, -x1), nz1 = std::max(-x0, -x1);
            x0 = nx0, x1 = nx1, z0 = nz0, z1 = nz1;
        }
        mesh.AddBox(at + Vector((x0 + x1) / 2, (y0 + y1) / 2, (z0 + z1) / 2),
                    Vector(std::max(0.1f, (x1 - x0) / 2 - GAP), std::max(0.1f, (y1 - y0) / 2 - GAP),
                           std::max(0.1f, (z1 - z0) / 2 - GAP)),
                    roles[static_cast<std::size_t>(role) % roles.size()]);
    };
    const float leg = std::max(1.0f, std::min(w, d) * 0.12f);
    auto legs = [&](float top, int role) {
        for (float sx : {-1.0f, 1.0f})
            for (float sz : {-1.0f, 1.0f})
                box(sx * (w - leg) - leg, 0, sz * (d - leg) - leg, sx * (w - leg) + leg, top,
                    sz * (d - leg) + leg, role);
    };
    if (style == "table") {
        legs(h * 0.92f, 1);
        box(-w, h * 0.92f, -d, w, h, d, 0);
    } else if (style == "cabinet") {
        box(-w, 0, -d, w, h * 0.06f, d, 1);
        box(-w, h * 0.06f, -d, w, h, d, 0);
        box(-w * 0.1f, h * 0.55f, d, w * 0.1f, h * 0.62f, d + leg, 2);
    } else if (style == "shelf") {
        box(-w, 0, -d, -w + leg, h, d, 1);
        box(w - leg, 0, -d, w, h, d, 1);
        for (int i = 0; i < 4; ++i) {
            const float y = h * static_cast<float>(i) / 3.0f;
            box(-w + leg, std::max(0.0f, y - leg), -d, w - leg, std::max(leg, y), d, 0);
        }
    } else if (style == "chair") {
        legs(h * 0.45f, 1);
        box(-w, h * 0.45f, -d, w, h * 0.5f, d, 0);
        box(-w, h * 0.5f, -d, w, h, -d + leg * 1.5f, 0);
    } else if (style == "bed") {
        box(-w, 0, -d, w, h * 0.45f, d, 1);
        box(-w, h * 0.45f, -d + leg * 1.5f, w, h * 0.75f, d, 0);
        box(-w, h * 0.45f, -d, w, h, -d + leg * 1.5f, 1);
        box(-w * 0.6f, h * 0.75f, -d + leg * 2, w * 0.6f, h * 0.85f, -d + d * 0.5f, 2);
    } else if (style == "counter") {
        box(-w, 0, -d, w, h * 0.94f, d, 0);
        box(-w, h * 0.94f, -d, w, h, d, 1);
        box(-w * 0.3f, h, -d * 0.4f, w * 0.3f, h + h * 0.05f, d * 0.4f, 2);
    } else if (style == "lamp") {
        box(-w * 0.5f, 0, -d * 0.5f, w * 0.5f, h * 0.05f, d * 0.5f, 1);
        box(-leg, h * 0.05f, -leg, leg, h * 0.75f, leg, 1);
        box(-w, h * 0.75f, -d, w, h, d, 2);
    } else if (style == "crate") {
        box(-w, 0, -d, w, h * 0.85f, d, 0);
        box(-w, h * 0.85f, -d, w, h, d, 1);
    } else if (style == "car") {
        // Body, wheels, grille, headlights, hood, roof, trunk, windows, trim and plate: one role
        // each, the order of a car's ten textures.
        box(-w * 0.85f, h * 0.15f, -d, w * 0.85f, h * 0.55f, d, 0);
        for (float sx : {-1.0f, 1.0f})
            for (float sz : {-1.0f, 1.0f}) {
                const float x0 = sx < 0 ? -w : w * 0.85f, z0 = sz < 0 ? -d * 0.85f : d * 0.55f;
                box(x0, 0, z0, x0 + w * 0.15f, h * 0.35f, z0 + d * 0.3f, 1);
            }
        box(-w * 0.5f, h * 0.2f, d, w * 0.5f, h * 0.45f, d + leg, 2);
        for (float sx : {-1.0f, 1.0f})
            box(sx < 0 ? -w * 0.8f : w * 0.6f, h * 0.3f, d, sx < 0 ? -w * 0.6f : w * 0.8f,
                h * 0.45f, d + leg, 3);
        box(-w * 0.8f, h * 0.55f, d * 0.35f, w * 0.8f, h * 0.6f, d, 4);
        box(-w * 0.7f, h * 0.9f, -d * 0.45f, w * 0.7f, h, d * 0.25f, 5);
        box(-w * 0.8f, h * 0.55f, -d, w * 0.8f, h * 0.6f, -d * 0.55f, 6);
        box(-w * 0.75f, h * 0.55f, -d * 0.5f, w * 0.75f, h * 0.9f, d * 0.3f, 7);
        for (float sx : {-1.0f, 1.0f})
            box(sx < 0 ? -w * 0.9f : w * 0.85f, h * 0.35f, -d * 0.5f,
                sx < 0 ? -w * 0.85f : w * 0.9f, h * 0.45f, d * 0.5f, 8);
        box(-w * 0.25f, h * 0.2f, -d - leg, w * 0.25f, h * 0.35f, -d, 9);
    } else if (style == "bench") {
        // A work bench: a thick top on four legs, a shelf low between them.
        legs(h * 0.85f, 1);
        box(-w, h * 0.85f, -d, w, h, d, 0);
        box(-w + 2 * leg, h * 0.2f, -d + 2 * leg, w - 2 * leg, h * 0.25f, d - 2 * leg, 2);
    } else if (style == "sofa") {
        box(-w, 0, -d, w, h * 0.4f, d, 1);
        box(-w, h * 0.4f, -d, w, h, -d * 0.6f, 0);
        for (float sx : {-1.0f, 1.0f})
            box(sx < 0 ? -w : w * 0.85f, h * 0.4f, -d * 0.6f, sx < 0 ? -w * 0.85f : w, h * 0.7f, d,
                2);
        box(-w * 0.85f, h * 0.4f, -d * 0.6f, 0, h * 0.55f, d, 3);
        box(0, h * 0.4f, -d * 0.6f, w * 0.85f, h * 0.55f, d, 4);
    } else if (style == "barrel") {
        box(-w * 0.85f, 0, -d * 0.85f, w * 0.85f, h * 0.1f, d * 0.85f, 1);
        box(-w, h * 0.1f, -d, w, h * 0.9f, d, 0);
        box(-w * 0.85f, h * 0.9f, -d * 0.85f, w * 0.85f, h, d * 0.85f, 1);
        box(-w * 0.15f, h, -d * 0.15f, w * 0.15f, h * 1.05f, d * 0.15f, 2);
    } else if (style == "stairs") {
        // Four steps rising towards the back.
        for (int k = 0; k < 4; ++k) {
            const float z0 = d - 2 * d * static_cast<float>(k + 1) / 4.0f;
            box(-w, 0, z0, w, h * static_cast<float>(k + 1) / 4.0f, z0 + d / 2, k % 2);
        }
    } else if (style == "tv") {
        // Stand, case, knobs, two antennas, speaker and, in front, the screen.
        box(-w * 0.8f, 0, -d * 0.8f, w * 0.8f, h * 0.35f, d * 0.8f, 1);
        box(-w, h * 0.35f, -d, w, h * 0.9f, d * 0.8f, 0);
        box(w * 0.65f, h * 0.45f, d * 0.8f, w * 0.95f, h * 0.8f, d, 2);
        for (float sx : {-1.0f, 1.0f})
            box(sx * w * 0.3f - leg * 0.3f, h * 0.9f, -leg * 0.3f, sx * w * 0.3f + leg * 0.3f, h,
                leg * 0.3f, sx < 0 ? 3 : 4);
        box(-w * 0.6f, h * 0.1f, d * 0.8f, w * 0.6f, h * 0.25f, d * 0.8f + leg, 5);
        box(-w * 0.6f, h * 0.42f, d * 0.8f, w * 0.6f, h * 0.85f, d, 6);
    } else if (style == "plant") {
        box(-w * 0.5f, 0, -d * 0.5f, w * 0.5f, h * 0.35f, d * 0.5f, 1);
        box(-leg, h * 0.35f, -leg, leg, h * 0.6f, leg, 2);
        box(-w, h * 0.6f, -d, w, h, d, 0);
    } else if (style == "dog") {
        // Lying along z, the head in front.
        box(-w * 0.35f, h * 0.35f, -d * 0.6f, w * 0.35f, h * 0.7f, d * 0.5f, 0);
        box(-w * 0.3f, h * 0.55f, d * 0.55f, w * 0.3f, h, d, 0);
        for (float sx : {-1.0f, 1.0f})
            for (float sz : {-1.0f, 1.0f})
                box(sx < 0 ? -w * 0.35f : w * 0.2f, 0, sz < 0 ? -d * 0.55f : d * 0.3f,
                    sx < 0 ? -w * 0.2f : w * 0.35f, h * 0.35f, sz < 0 ? -d * 0.35f : d * 0.5f, 1);
        box(-w * 0.05f, h * 0.6f, -d, w * 0.05f, h * 0.65f, -d * 0.65f, 2);
    } else {
        throw std::runtime_error("unknown furniture style " + style);
    }
}

// The room builder's own pieces come from the first six.
const std::vector<std::string>& FurnitureStyles() {
    static const std::vector<std::string> styles{
        "table", "cabinet", "shelf", "chair",  "bed",    "counter", "lamp",  "crate",
        "car",   "bench",   "sofa",  "barrel", "stairs", "tv",      "plant", "dog"};
    return styles;
}

// The body of each builder: one mesh for the shape at rest.
using Body = std::function<void(ShapeMesh&, Palette&)>;

// Markers tell the copies of a simple model apart: copy k carries a block k units of a
// fifteenth of the shape high on top.
void AddMarker(ShapeMesh& mesh, int copy, float top, float scale, int material) {
    if (copy == 0) return;
    const float s = std::max(0.5f, scale / 15.0f);
    mesh.AddBox(Vector(0, top + s * static_cast<float>(copy) / 2, 0),
                Vector(s, s * static_cast<float>(copy) / 2, s), material);
}

ShapeScene Assemble(const ShapeOptions& options, float top, float scale, const Body& body) {
    if (options.variants < 1 || options.variants > 16)
        throw std::runtime_error("variants must be 1 to 16");
    if (options.parts < 1 || options.parts > 16) throw std::runtime_error("parts must be 1 to 16");
    if (options.variants > 1 && options.parts > 1)
        throw std::runtime_error("a shape has either variants or movable parts");
    if (!options.meshes.empty()) throw std::runtime_error("only a figure takes meshes");
    if (!options.copySizes.empty() &&
        options.copySizes.size() != static_cast<std::size_t>(options.variants))
        throw std::runtime_error("sizes takes one size for each variant");
    ShapeScene scene;
    Palette palette{scene, options};
    for (int copy = 0; copy < options.variants; ++copy) {
        ShapeMesh mesh;
        body(mesh, palette);
        // Copies of their own sizes are told apart by them and carry no marker.
        if (options.copySizes.empty())
            AddMarker(mesh, copy, top, scale, palette.Accent());
        else
            mesh.Scale(options.copySizes[static_cast<std::size_t>(copy)] / scale);
        scene.Part(options.variants > 1 ? "copy" : "body", -1, Vector(), std::move(mesh),
                   {Vector(0, 1, 0), 0.0f, 0.0f, 0.0f});
    }
    // Movable pieces sit side by side on top and swing about their bases.
    for (int k = 1; k < options.parts; ++k) {
        ShapeMesh piece;
        const float s = scale / 10.0f;
        piece.AddBox(Vector(0, s, 0), Vector(s / 2, s, s / 2), palette.Trim());
        const float x =
            (static_cast<float>(k) - static_cast<float>(options.parts) / 2.0f) * s * 1.5f;
        scene.Part("piece", 0, Vector(x, top, 0), std::move(piece),
                   {Vector(1, 0, 0), 0.5f, 0.0f, static_cast<float>(k) / 4.0f});
    }
    return scene;
}

ShapeScene Box(const ShapeOptions& o) {
    return Assemble(
        o, o.size.y / 2, std::max({o.size.x, o.size.y, o.size.z}),
        [&](ShapeMesh& mesh, Palette& p) { mesh.AddBox(Vector(), o.size / 2, p.Main()); });
}

ShapeScene Ball(const ShapeOptions& o) {
    const float r = o.size.x / 2;
    return Assemble(o, r, 2 * r, [&](ShapeMesh& mesh, Palette& p) {
        mesh.AddBall(Vector(), Vector(r, r, r), 8, 12, p.Main());
    });
}

ShapeScene Furniture(const ShapeOptions& o) {
    return Assemble(o, o.size.y, std::max({o.size.x, o.size.y, o.size.z}),
                    [&](ShapeMesh& mesh, Palette& p) {
                        AddFurniture(mesh, o.style, o.size, Vector(), p.Roles());
                    });
}

// Places things along the walls: each wall's slots in turn, spread so that doors, windows and
// pictures on one wall never meet.
class WallSlots {
public:
    WallSlots(const Vector& size) : size(size) {}
    // The next free slot of the first of the walls in `order` that has one: the wall (0 north,
    // 1 south, 2 east, 3 west) and the slot's centre along it, from its middle.
    std::pair<int, float> Take(const std::array<int, 4>& order, int index) {
        for (int k = 0; k < 8; ++k) {
            const int wall = order[static_cast<std::size_t>((index + k) % 4)];
            int& used = taken[static_cast<std::size_t>(wall)];
            if (used >= 5) continue;
            static constexpr float AT[5] = {-0.3f, 0.3f, 0.0f, -0.15f, 0.15f};
            const float length = wall < 2 ? size.x : size.z;
            return {wall, AT[used++] * length};
        }
        throw std::runtime_error("a room has no more room on its walls");
    }

private:
    Vector size;
    std::array<int, 4> taken{};
};

// The points of a rectangle on a wall, seen from the room's inside: from `along0` to `along1`
// (east or north of the wall's middle is positive) and from y0 to y1, `off` in front of it.
std::array<Vector, 4> OnWall(const Vector& size, int wall, float along0, float along1, float y0,
                             float y1, float off) {
    const Vector half = size / 2;
    // Corners left to right as seen from the room, bottom first.
    switch (wall) {
    case 0: { // north, seen looking north: west is left
        const float z = half.z - off;
        return {Vector(along0, y0, z), Vector(along1, y0, z), Vector(along1, y1, z),
                Vector(along0, y1, z)};
    }
    case 1: { // south, seen looking south: east is left
        const float z = -half.z + off;
        return {Vector(-along0, y0, z), Vector(-along1, y0, z), Vector(-along1, y1, z),
                Vector(-along0, y1, z)};
    }
    case 2: { // east, seen looking east: north is left
        const float x = half.x - off;
        return {Vector(x, y0, -along0), Vector(x, y0, -along1), Vector(x, y1, -along1),
                Vector(x, y1, -along0)};
    }
    default: { // west, seen looking west: south is left
        const float x = -half.x + off;
        return {Vector(x, y0, along0), Vector(x, y0, along1), Vector(x, y1, along1),
                Vector(x, y1, along0)};
    }
    }
}

Vector IntoRoom(int wall) {
    static const Vector INTO[4] = {Vector(0, 0, -1), Vector(0, 0, 1), Vector(-1, 0, 0),
                                   Vector(1, 0, 0)};
    return INTO[wall];
}

// A picture on a wall, its top at the top of the texture.
void AddOnWall(ShapeMesh& mesh, const std::array<Vector, 4>& q, int wall, int material,
               float uRepeat = 1.0f, float vRepeat = 1.0f) {
    mesh.AddQuad(q[0], q[1], q[2], q[3], IntoRoom(wall), material, uRepeat, vRepeat);
}

const std::map<std::string, int>& DetailOrder() {
    // Materials are drawn in the order they are made, and a room's own frame may draw without a
    // depth test: the surfaces first, then what lies on them, then what stands before them.
    static const std::map<std::string, int> order{{"spot", 0},  {"band", 1},   {"door", 2},
                                                  {"gate", 3},  {"window", 4}, {"picture", 5},
                                                  {"light", 6}, {"pipe", 7},   {"stairs", 8}};
    return order;
}

ShapeScene RoomByRole(const ShapeOptions& o) {
    if (o.variants > 1 || o.parts > 1)
        throw std::runtime_error("a room by role has no variants or movable parts");
    ShapeScene scene;
    // Every texture of the set is named once: a surface, or one detail.
    std::map<std::string, int> named;
    auto Name = [&](const std::string& texture) {
        if (texture.empty()) return;
        if (std::find(o.textures.begin(), o.textures.end(), texture) == o.textures.end())
            throw std::runtime_error("the room's texture set has no " + texture);
        ++named[texture];
    };
    Name(o.floor);
    Name(o.ceiling);
    for (const std::string& w : o.walls)
        Name(w);
    for (const auto& [kind, textures] : o.details) {
        if (!DetailOrder().count(kind)) throw std::runtime_error("no room detail " + kind);
        for (const std::string& t : textures)
            Name(t);
    }
    for (const std::string& t : o.textures) {
        if (!named.count(t))
            throw std::runtime_error("the room's texture " + t +
                                     " has no place: name it as the floor, a wall, the ceiling "
                                     "or a detail");
    }
    for (const auto& [texture, count] : named)
        if (count > 1 && std::count(o.walls.begin(), o.walls.end(), texture) != count)
            throw std::runtime_error("the room's texture " + texture + " is named twice");

    auto material = [&](const std::string& name, const std::array<float, 3>& colour,
                        const std::string& texture) {
        return scene.Material(name, colour, texture, o.flat);
    };
    const Vector size = o.size, half = o.size / 2;
    ShapeMesh mesh;
    // The shell: floor, walls and ceiling, each texture repeating every `tile` centimetres.
    const int floor = material("floor", Shade(o.colour, 0.6f), o.floor);
    std::array<int, 4> wall{};
    for (int k = 0; k < 4; ++k)
        wall[static_cast<std::size_t>(k)] =
            material("wall" + std::to_string(k), o.colour,
                     o.walls.empty() ? "" : o.walls[static_cast<std::size_t>(k) % o.walls.size()]);
    const int ceiling = material("ceiling", Shade(o.colour, 1.25f), o.ceiling);
    auto repeat = [](float length, float tile) {
        return std::max(1.0f, std::round(length / tile));
    };
    mesh.AddQuad(Vector(-half.x, 0, -half.z), Vector(half.x, 0, -half.z), Vector(half.x, 0, half.z),
                 Vector(-half.x, 0, half.z), Vector(0, 1, 0), floor, repeat(size.x, o.tile.x),
                 repeat(size.z, o.tile.x));
    mesh.AddQuad(Vector(-half.x, size.y, -half.z), Vector(half.x, size.y, -half.z),
                 Vector(half.x, size.y, half.z), Vector(-half.x, size.y, half.z), Vector(0, -1, 0),
                 ceiling, repeat(size.x, o.tile.z), repeat(size.z, o.tile.z));
    for (int k = 0; k < 4; ++k) {
        const float length = k < 2 ? size.x : size.z;
        AddOnWall(mesh, OnWall(size, k, -length / 2, length / 2, 0, size.y, 0), k,
                  wall[static_cast<std::size_t>(k)], repeat(length, o.tile.y),
                  repeat(size.y, o.tile.y));
    }
    // A skirting board and, for the rooms that have one, the details.
    const int trim = material("skirting", o.trim, "");
    for (int k = 0; k < 4; ++k) {
        const float length = k < 2 ? size.x : size.z;
        AddOnWall(mesh,
                  OnWall(size, k, -length / 2, length / 2, 0, std::min(12.0f, size.y / 15), 1.5f),
                  k, trim);
    }
    std::vector<std::pair<std::string, std::string>> details;
    for (const auto& [kind, textures] : o.details)
        for (const std::string& t : textures)
            details.emplace_back(kind, t);
    std::stable_sort(details.begin(), details.end(), [](const auto& a, const auto& b) {
        return DetailOrder().at(a.first) < DetailOrder().at(b.first);
    });
    WallSlots slots(size);
    std::map<std::string, int> counts;
    for (const auto& [kind, texture] : details) {
        const int index = counts[kind]++;
        const int m = material(kind + std::to_string(index), o.accent, texture);
        const float wallLength = std::min(size.x, size.z);
        if (kind == "door" || kind == "gate") {
            const bool gate = kind == "gate";
            const auto [w, at] = slots.Take({3, 1, 2, 0}, index);
            const float width = std::min(gate ? 260.0f : 90.0f, wallLength * (gate ? 0.6f : 0.3f));
            const float height = std::min(gate ? 220.0f : 205.0f, size.y * 0.85f);
            const float f = 7.0f; // the door frame, in the skirting's colour
            AddOnWall(mesh,
                      OnWall(size, w, at - width / 2 - f, at + width / 2 + f, 0, height + f, 2), w,
                      trim);
            AddOnWall(mesh, OnWall(size, w, at - width / 2, at + width / 2, 0, height, 3), w, m);
        } else if (kind == "window") {
            const auto [w, at] = slots.Take({0, 2, 1, 3}, index);
            const float width = std::min(120.0f, wallLength * 0.3f);
            const float y0 = size.y * 0.35f, y1 = std::min(size.y * 0.8f, y0 + 120.0f);
            AddOnWall(mesh,
                      OnWall(size, w, at - width / 2 - 10, at + width / 2 + 10, y0 - 8, y0, 4), w,
                      trim); // the sill
            AddOnWall(mesh, OnWall(size, w, at - width / 2, at + width / 2, y0, y1, 2), w, m);
        } else if (kind == "picture") {
            const auto [w, at] = slots.Take({0, 3, 2, 1}, index);
            const float width = std::min(70.0f, wallLength * 0.2f);
            const float y0 = size.y * 0.45f, y1 = y0 + width * 0.75f;
            AddOnWall(mesh, OnWall(size, w, at - width / 2, at + width / 2, y0, y1, 2), w, m);
        } else if (kind == "spot") {
            // On the floor, away from the middle and from each other.
            static constexpr float AT[4][2] = {
                {0.22f, 0.18f}, {-0.25f, -0.2f}, {-0.2f, 0.24f}, {0.26f, -0.22f}};
            const float r = std::min(size.x, size.z) * 0.09f;
            const auto& a = AT[index % 4];
            mesh.AddDisc(
                Vector(a[0] * size.x, 0.5f + 0.1f * static_cast<float>(index), a[1] * size.z),
                Vector(0, 1, 0), r, 16, m);
        } else if (kind == "light") {
            static constexpr float AT[4][2] = {{0, 0}, {0.3f, 0}, {-0.3f, 0}, {0, 0.3f}};
            const auto& a = AT[index % 4];
            const float r = std::min(45.0f, std::min(size.x, size.z) * 0.12f);
            const Vector c(a[0] * size.x, size.y - 1.0f, a[1] * size.z);
            mesh.AddQuad(c + Vector(-r, 0, -r), c + Vector(r, 0, -r), c + Vector(r, 0, r),
                         c + Vector(-r, 0, r), Vector(0, -1, 0), m);
        } else if (kind == "band") {
            // Round the walls at waist height, a hand wide.
            const float y0 = size.y * 0.45f - 15.0f * static_cast<float>(index);
            for (int k = 0; k < 4; ++k) {
                const float length = k < 2 ? size.x : size.z;
                AddOnWall(mesh, OnWall(size, k, -length / 2, length / 2, y0, y0 + 10, 1), k, m,
                          repeat(length, 10.0f), 1.0f);
            }
        } else if (kind == "pipe") {
            // Along the longer side, low and high on the walls in turn.
            const bool alongX = size.x >= size.z;
            const float length = (alongX ? size.x : size.z) - 2.0f;
            const float r = std::min(14.0f + 4.0f * static_cast<float>(index % 3), size.y * 0.1f);
            const float side = index % 2 ? -1.0f : 1.0f;
            const float across = (alongX ? half.z : half.x) - r - 3.0f;
            const float y = size.y * (index / 2 % 2 ? 0.72f : 0.22f) + r * 0.5f;
            const Vector base = alongX ? Vector(-length / 2, y, side * across)
                                       : Vector(side * across, y, -length / 2);
            mesh.AddTube(base, alongX ? Vector(length, 0, 0) : Vector(0, 0, length), r, r, 10, m,
                         -1, repeat(length, 60.0f));
        } else if (kind == "stairs") {
            // Up the west end, from the floor to the ceiling, against the north wall.
            const int steps = std::max(4, static_cast<int>(size.y / 20.0f));
            const float rise = size.y / static_cast<float>(steps), run = 25.0f;
            const float width = std::min(110.0f, size.z * 0.45f);
            const float z0 = half.z - width - 1.0f, z1 = half.z - 1.0f;
            for (int k = 0; k < steps - 1; ++k) {
                const float x1 = -half.x + 1.0f + run * static_cast<float>(steps - 1 - k);
                const float x0 = x1 - run;
                const float y1 = rise * static_cast<float>(k + 1);
                // The tread (textured) and the riser and the side (the skirting's colour).
                mesh.AddQuad(Vector(x0, y1, z0), Vector(x1, y1, z0), Vector(x1, y1, z1),
                             Vector(x0, y1, z1), Vector(0, 1, 0), m);
                mesh.AddQuad(Vector(x1, y1 - rise, z0), Vector(x1, y1, z0), Vector(x1, y1, z1),
                             Vector(x1, y1 - rise, z1), Vector(1, 0, 0), trim);
                mesh.AddQuad(Vector(-half.x + 1.0f, 0, z0), Vector(x1, 0, z0), Vector(x1, y1, z0),
                             Vector(-half.x + 1.0f, y1, z0), Vector(0, 0, -1), trim);
            }
        }
    }
    scene.Part("body", -1, Vector(), std::move(mesh), {Vector(0, 1, 0), 0.0f, 0.0f, 0.0f});
    return scene;
}

ShapeScene Room(const ShapeOptions& o) {
    if (!o.floor.empty() || !o.ceiling.empty() || !o.walls.empty() || !o.details.empty())
        return RoomByRole(o);
    const Vector half = o.size / 2;
    if (o.furnish < 0 || o.furnish > 16) throw std::runtime_error("furnish must be 0 to 16");
    return Assemble(o, o.size.y, std::max(o.size.x, o.size.z), [&](ShapeMesh& mesh, Palette& p) {
        const int floor = p.Role(0, "floor", Shade(o.colour, 0.6f));
        const int wall = p.Role(1, "wall", o.colour);
        const int ceiling = p.Role(2, "ceiling", Shade(o.colour, 1.3f));
        mesh.AddBox(Vector(0, half.y, 0), half, {wall, wall, floor, ceiling, wall, wall}, true,
                    100.0f);
        // A panel a centimetre off the walls for each texture beyond the first three, the walls
        // in turn (north, south, east, west), spread along the middle 80 % of each. Drawn after
        // the walls and never behind another face, they look right in mesh order too.
        const int panels = o.textures.size() > 3 ? static_cast<int>(o.textures.size()) - 3 : 0;
        for (int i = 0; i < panels; ++i) {
            const int material = p.Role(3 + i, "panel" + std::to_string(3 + i),
                                        Shade(o.accent, 0.6f + 0.15f * static_cast<float>(i % 4)));
            const int wallIndex = i % 4;
            const int onWall = (panels - wallIndex + 3) / 4;
            const bool alongX = wallIndex < 2;
            const float length = alongX ? o.size.x : o.size.z;
            const float slot = length * 0.8f / static_cast<float>(onWall);
            const float centre = -length * 0.4f + slot * (static_cast<float>(i / 4) + 0.5f);
            const float w = std::min(slot * 0.35f, length * 0.1f);
            const float y0 = o.size.y * 0.2f, y1 = o.size.y * 0.75f;
            const float sign = wallIndex % 2 ? -1.0f : 1.0f;
            if (alongX) {
                const float z = sign * (half.z - 1.0f);
                mesh.AddQuad(Vector(centre - w, y0, z), Vector(centre + w, y0, z),
                             Vector(centre + w, y1, z), Vector(centre - w, y1, z),
                             Vector(0, 0, -sign), material);
            } else {
                const float x = sign * (half.x - 1.0f);
                mesh.AddQuad(Vector(x, y0, centre - w), Vector(x, y0, centre + w),
                             Vector(x, y1, centre + w), Vector(x, y1, centre - w),
                             Vector(-sign, 0, 0), material);
            }
        }
        const int main = o.furnish ? p.Role(3, "main", o.trim) : 0;
        const int trim = o.furnish ? p.Role(4, "trim", Shade(o.trim, 0.6f)) : 0;
        const int accent = o.furnish ? p.Role(5, "accent", o.accent) : 0;
        // Furniture along the walls, a gap from each: at most a fifth of a wall wide and
        // 15 % of the room deep, centred within the middle 40 % of its wall, so that pieces
        // never meet, on one wall or in a corner.
        Dice dice(o.seed);
        const float gap = 1.0f;
        for (int i = 0; i < o.furnish; ++i) {
            const int wallIndex = i % 4;
            const bool alongX = wallIndex < 2;
            const float length = alongX ? o.size.x : o.size.z;
            const float across = alongX ? o.size.z : o.size.x;
            const std::string& style = FurnitureStyles()[static_cast<std::size_t>(dice.Below(6))];
            const int onWall = (o.furnish - wallIndex + 3) / 4;
            // Pieces on one wall stand 0.4 L / onWall apart: each takes at most 80 % of that.
            const float width =
                std::min(dice.Between(0.12f, 0.2f), 0.32f / static_cast<float>(onWall)) * length;
            const float height = dice.Between(0.25f, 0.45f) * o.size.y;
            const float depth = dice.Between(0.08f, 0.15f) * across;
            const float along =
                ((static_cast<float>(i / 4) + 0.5f) / static_cast<float>(onWall) - 0.5f) * 0.4f *
                length;
            // Fronts face the middle of the room; a handle or a tap may stand out from them.
            const float off = across / 2 - depth / 2 - gap;
            static constexpr float SIDE[4][2] = {{1, 1}, {-1, -1}, {1, 1}, {-1, -1}};
            static constexpr int TURNS[4] = {2, 0, 3, 1};
            const float a = SIDE[wallIndex][0] * along, o2 = SIDE[wallIndex][1] * off;
            const Vector at = alongX ? Vector(a, 0, o2) : Vector(o2, 0, a);
            AddFurniture(mesh, style, Vector(width, height, depth), at, {main, trim, accent},
                         TURNS[wallIndex]);
        }
    });
}

ShapeScene Figure(const ShapeOptions& o) {
    if (o.wings < 0 || o.wings > 4 || o.wings % 2 || o.arms < 0 || o.arms > 2 || o.arms % 2 ||
        o.legs < 0 || o.legs > 6 || o.legs % 2)
        throw std::runtime_error("a figure has 0, 2 or 4 wings, 0 or 2 arms, 0 to 6 legs (pairs)");
    if (o.variants > 1) throw std::runtime_error("a figure has no variants");
    ShapeScene scene;
    Palette p{scene, o};
    const int main = p.Main(), trim = p.Trim(), accent = p.Accent();
    const float L = o.size.x;
    if (o.upright) {
        // A person L tall, origin at mid-height: torso, head, arms from the shoulders, legs
        // from the hips.
        ShapeMesh torso;
        torso.AddBox(Vector(0, L * 0.15f, 0), Vector(L * 0.13f, L * 0.17f, L * 0.08f), main);
        const int root = scene.Part("torso", -1, Vector(), std::move(torso),
                                    {Vector(0, 1, 0), 0.05f, L * 0.01f, 0});
        ShapeMesh head;
        head.AddBall(Vector(0, L * 0.08f, 0), Vector(L * 0.07f, L * 0.08f, L * 0.07f), 6, 10,
                     accent);
        scene.Part("head", root, Vector(0, L * 0.32f, 0), std::move(head),
                   {Vector(1, 0, 0), 0.15f, 0, 0.25f});
        for (int a = 0; a < o.arms; ++a) {
            const float side = a % 2 ? 1.0f : -1.0f;
            ShapeMesh arm;
            arm.AddBox(Vector(0, -L * 0.15f, 0), Vector(L * 0.035f, L * 0.15f, L * 0.035f), main);
            scene.Part("arm", root, Vector(side * L * 0.17f, L * 0.3f, 0), std::move(arm),
                       {Vector(1, 0, 0), 0.5f, 0, a % 2 ? 0.5f : 0.0f});
        }
        for (int l = 0; l < o.legs; ++l) {
            const float side = l % 2 ? 1.0f : -1.0f;
            ShapeMesh leg;
            leg.AddBox(Vector(0, -L * 0.24f, 0), Vector(L * 0.05f, L * 0.24f, L * 0.05f), trim);
            scene.Part("leg", root, Vector(side * L * 0.07f, -L * 0.02f, 0), std::move(leg),
                       {Vector(1, 0, 0), 0.4f, 0, l % 2 ? 0.5f : 0.0f});
        }
    } else {
        // A bug L long: a body along z, the head in front, wings from the back, legs below.
        ShapeMesh body;
        body.AddBall(Vector(), Vector(L * 0.22f, L * 0.18f, L * 0.4f), 6, 10, main);
        const int root = scene.Part("body", -1, Vector(), std::move(body),
                                    {Vector(0, 1, 0), 0.0f, L * 0.05f, 0});
        ShapeMesh head;
        head.AddBall(Vector(0, 0, L * 0.12f), Vector(L * 0.14f, L * 0.13f, L * 0.13f), 6, 10,
                     accent);
        scene.Part("head", root, Vector(0, L * 0.04f, L * 0.33f), std::move(head),
                   {Vector(1, 0, 0), 0.2f, 0, 0.25f});
        for (int w = 0; w < o.wings; ++w) {
            const float side = w % 2 ? 1.0f : -1.0f;
            ShapeMesh wing;
            wing.AddBox(Vector(side * L * 0.3f, 0, 0), Vector(L * 0.3f, L * 0.01f, L * 0.12f),
                        trim);
            // Mirror images: each wing swings about its own direction of the body's axis.
            scene.Part("wing", root,
                       Vector(side * L * 0.15f, L * 0.14f, -L * 0.1f * static_cast<float>(w / 2)),
                       std::move(wing),
                       {Vector(0, 0, side), 0.7f, 0, static_cast<float>(w / 2) * 0.1f});
        }
        for (int a = 0; a < o.arms; ++a) {
            const float side = a % 2 ? 1.0f : -1.0f;
            ShapeMesh arm;
            arm.AddBox(Vector(side * L * 0.12f, 0, L * 0.05f),
                       Vector(L * 0.12f, L * 0.025f, L * 0.025f), main);
            scene.Part("arm", root, Vector(side * L * 0.18f, 0, L * 0.2f), std::move(arm),
                       {Vector(0, 1, 0), 0.4f, 0, a % 2 ? 0.5f : 0.0f});
        }
        for (int l = 0; l < o.legs; ++l) {
            const float side = l % 2 ? 1.0f : -1.0f;
            ShapeMesh leg;
            leg.AddBox(Vector(0, -L * 0.08f, 0), Vector(L * 0.015f, L * 0.08f, L * 0.015f), trim);
            scene.Part("leg", root,
                       Vector(side * L * 0.15f, -L * 0.12f,
                              L * (0.15f - 0.15f * static_cast<float>(l / 2))),
                       std::move(leg), {Vector(1, 0, 0), 0.35f, 0, (l / 2 + l) % 2 ? 0.5f : 0.0f});
        }
    }
    const int limbs = static_cast<int>(scene.Parts().size());
    if (o.parts > 1 && o.parts < limbs)
        throw std::runtime_error("this figure has " + std::to_string(limbs) +
                                 " parts without pieces");
    for (int k = limbs; k < o.parts; ++k) {
        ShapeMesh piece;
        piece.AddBall(Vector(0, L * 0.04f, 0), Vector(L * 0.04f, L * 0.04f, L * 0.04f), 4, 6,
                      accent);
        scene.Part("piece", 0, Vector(L * 0.1f * static_cast<float>(k - o.parts / 2), L * 0.2f, 0),
                   std::move(piece), {Vector(1, 0, 0), 0.3f, 0, static_cast<float>(k) / 5.0f});
    }
    for (const auto& [part, count] : o.meshes) {
        if (part < 0 || part >= static_cast<int>(scene.Parts().size()) || count < 1)
            throw std::runtime_error("meshes names part " + std::to_string(part) + " of " +
                                     std::to_string(scene.Parts().size()) + " with " +
                                     std::to_string(count) + " meshes");
        // Each further mesh is the part's own with a ball on top, larger for each.
        for (int k = 1; k < count; ++k) {
            ShapeMesh mesh = scene.Parts()[static_cast<std::size_t>(part)].mesh;
            const float r = L * 0.03f * static_cast<float>(k);
            mesh.AddBall(Vector(0, L * 0.1f + r, 0), Vector(r, r, r), 3, 6, trim);
            scene.Alternate(part, std::move(mesh));
        }
    }
    return scene;
}

// The creatures' shared checks: pairs of limbs, no copies.
void CheckLimbs(const ShapeOptions& o, int maxLegs) {
    if (o.wings < 0 || o.wings > 4 || o.wings % 2 || o.arms < 0 || o.arms > 2 || o.arms % 2 ||
        o.legs < 0 || o.legs > maxLegs || o.legs % 2)
        throw std::runtime_error("a creature has 0, 2 or 4 wings, 0 or 2 arms and legs in pairs, "
                                 "at most " +
                                 std::to_string(maxLegs));
    if (o.variants > 1) throw std::runtime_error("a creature has no variants");
}

// Legs in pairs down both sides of a body: each a thigh out and up, then a shin down to the
// ground, swinging forward and back in turn.
void AddInsectLegs(ShapeScene& scene, int root, const ShapeOptions& o, float L, float y,
                   int material) {
    for (int l = 0; l < o.legs; ++l) {
        const float side = l % 2 ? 1.0f : -1.0f;
        const int pair = l / 2, pairs = std::max(1, o.legs / 2);
        const float z = L * (0.12f - 0.24f * static_cast<float>(pair) /
                                         static_cast<float>(std::max(1, pairs - 1)));
        ShapeMesh leg;
        const Vector knee(side * L * 0.22f, L * 0.1f, z * 0.3f);
        leg.AddTube(Vector(), knee, L * 0.025f, L * 0.02f, 5, material, material);
        leg.AddTube(knee, Vector(side * L * 0.08f, -y - L * 0.1f, 0), L * 0.02f, L * 0.012f, 5,
                    material, material);
        scene.Part("leg", root, Vector(side * L * 0.08f, 0, z), std::move(leg),
                   {Vector(0, 1, 0), 0.35f, 0, (pair + l) % 2 ? 0.5f : 0.0f});
    }
}

// An insect L long along z: a head, a thorax, a long abdomen, antennae, legs and wings.
ShapeScene Insect(const ShapeOptions& o) {
    CheckLimbs(o, 8);
    ShapeScene scene;
    // Painted, not lit: a small bug seen against the light would be a black blot. Its body in
    // bands, light on top and dark below (a textured body keeps its texture).
    ShapeOptions painted = o;
    painted.flat = true;
    Palette p{scene, painted};
    const int main = p.Main(), trim = p.Trim(), accent = p.Accent();
    const std::vector<int> shell =
        o.textures.empty()
            ? std::vector<int>{scene.Material("main_top", Shade(o.colour, 1.25f), "", true), main,
                               scene.Material("main_under", Shade(o.colour, 0.6f), "", true)}
            : std::vector<int>{main};
    const float L = o.size.x;
    const float lift = L * 0.18f; // the body's height above the ground
    const int dark = scene.Material("pupil", {0.05f, 0.04f, 0.04f}, "", true);
    const int rope = scene.Material("rope", {0.75f, 0.62f, 0.4f}, "", true);
    int root = -1;
    if (o.hides) // a speck at the middle that stays when the bug (part 1) is hidden
        root = scene.Part("anchor", -1, Vector(), [&] {
            ShapeMesh speck;
            speck.AddBall(Vector(), Vector(L * 0.01f, L * 0.01f, L * 0.01f), 2, 4, main);
            return speck;
        }());
    ShapeMesh thorax;
    thorax.AddBall(Vector(), Vector(L * 0.13f, L * 0.11f, L * 0.15f), 6, 10, shell);
    if (o.bound) // ropes round the thorax and the abdomen
        for (const float z : {0.0f, -L * 0.22f, -L * 0.4f})
            thorax.AddTube(Vector(0, z < 0 ? L * 0.03f : 0, z - L * 0.015f),
                           Vector(0, 0, L * 0.03f), z < 0 ? L * 0.17f : L * 0.14f,
                           z < 0 ? L * 0.17f : L * 0.14f, 10, rope, rope);
    root = scene.Part("thorax", root, Vector(), std::move(thorax),
                      {Vector(0, 1, 0), 0.0f, o.bound ? 0.0f : L * 0.04f, 0});
    ShapeMesh abdomen;
    abdomen.AddBall(Vector(0, L * 0.03f, -L * 0.22f), Vector(L * 0.16f, L * 0.13f, L * 0.26f), 6,
                    10, shell);
    // Bands across the abdomen.
    for (int b = 0; b < 3; ++b)
        abdomen.AddTube(Vector(0, L * 0.03f, -L * (0.12f + 0.1f * static_cast<float>(b))),
                        Vector(0, 0, L * 0.03f), L * (0.16f - 0.03f * static_cast<float>(b)),
                        L * (0.16f - 0.03f * static_cast<float>(b)), 10, trim, -1);
    scene.Part("abdomen", root, Vector(0, 0, -L * 0.1f), std::move(abdomen),
               {Vector(1, 0, 0), o.bound ? 0.02f : 0.12f, 0, 0.5f});
    ShapeMesh head;
    head.AddBall(Vector(0, 0, L * 0.08f), Vector(L * 0.1f, L * 0.09f, L * 0.09f), 6, 10, shell);
    for (const float side : {-1.0f, 1.0f}) {
        // Eyes with pupils looking ahead, antennae, and the mandibles of the mouth.
        head.AddBall(Vector(side * L * 0.07f, L * 0.03f, L * 0.13f),
                     Vector(L * 0.04f, L * 0.045f, L * 0.04f), 4, 8, accent);
        head.AddBall(Vector(side * L * 0.075f, L * 0.03f, L * 0.165f),
                     Vector(L * 0.018f, L * 0.022f, L * 0.01f), 3, 6, dark);
        head.AddTube(Vector(side * L * 0.03f, L * 0.07f, L * 0.12f),
                     Vector(side * L * 0.1f, L * 0.18f, L * 0.16f), L * 0.012f, L * 0.006f, 4, trim,
                     trim);
        head.AddTube(Vector(side * L * 0.035f, -L * 0.05f, L * 0.14f),
                     Vector(-side * L * 0.025f, -L * 0.015f, L * 0.05f), L * 0.014f, L * 0.005f, 4,
                     dark, dark);
        if (o.fierce) // brows slanting down to the middle
            head.AddTube(Vector(side * L * 0.11f, L * 0.09f, L * 0.14f),
                         Vector(-side * L * 0.08f, -L * 0.03f, L * 0.02f), L * 0.016f, L * 0.012f,
                         4, dark, dark);
    }
    scene.Part("head", root, Vector(0, L * 0.02f, L * 0.14f), std::move(head),
               {Vector(1, 0, 0), o.bound ? 0.3f : 0.2f, 0, 0.25f});
    for (int w = 0; w < o.wings; ++w) {
        const float side = w % 2 ? 1.0f : -1.0f;
        ShapeMesh wing;
        wing.AddBall(Vector(side * L * 0.22f, 0, -L * 0.12f),
                     Vector(L * 0.22f, L * 0.01f, L * 0.1f), 3, 10, accent);
        // Bound, the wings lie tied down and only quiver.
        scene.Part(
            "wing", root,
            Vector(side * L * 0.06f, L * 0.1f, -L * 0.06f * static_cast<float>(w / 2)),
            std::move(wing),
            {Vector(0, 0, side), o.bound ? 0.08f : 0.8f, 0, static_cast<float>(w / 2) * 0.1f});
    }
    AddInsectLegs(scene, root, o, L, lift, trim);
    for (int a = 0; a < o.arms; ++a) {
        const float side = a % 2 ? 1.0f : -1.0f;
        ShapeMesh arm;
        arm.AddTube(Vector(), Vector(side * L * 0.1f, 0, L * 0.15f), L * 0.025f, L * 0.02f, 5, trim,
                    trim);
        scene.Part("arm", root, Vector(side * L * 0.1f, 0, L * 0.1f), std::move(arm),
                   {Vector(0, 1, 0), 0.4f, 0, a % 2 ? 0.5f : 0.0f});
    }
    return scene;
}

const std::map<std::string, ShapeScene (*)(const ShapeOptions&)>& Builders() {
    static const std::map<std::string, ShapeScene (*)(const ShapeOptions&)> builders{
        {"box", Box},
        {"ball", Ball},
        {"furniture", Furniture},
        {"room", Room},
        {"figure", Figure},
        {"furnishing", Furnishing},
        {"insect", Insect},
        {"robot", RobotBugShape},
        {"humanoid", PersonShape},
        {"niddoor", NidDoorShape},
        {"hero", HeroShape},
        {"turret", TurretShape},
        {"mount", MountShape},
        {"zapper", ZapperShape},
        {"stinkulator", StinkulatorShape}};
    return builders;
}

} // namespace

const std::vector<std::string>& RoomDetails() {
    static const std::vector<std::string> kinds{"door",  "gate", "window", "picture", "spot",
                                                "light", "band", "pipe",   "stairs"};
    return kinds;
}

const std::vector<std::string>& ShapeBuilders() {
    static const std::vector<std::string> names{
        "box",      "ball",    "furniture", "room",   "figure", "furnishing", "insect",     "robot",
        "humanoid", "niddoor", "hero",      "turret", "mount",  "zapper",     "stinkulator"};
    return names;
}

ShapeScene BuildShape(const std::string& builder, const ShapeOptions& options) {
    const auto found = Builders().find(builder);
    if (found == Builders().end()) throw std::runtime_error("unknown shape " + builder);
    if (options.size.x <= 0 || options.size.y <= 0 || options.size.z <= 0)
        throw std::runtime_error("a shape's size must be positive");
    return found->second(options);
}
