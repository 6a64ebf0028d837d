/*
 * Builds a door as a fixed run of separate parts, each a state or a counter that the game can show
 * by itself. The local part function numbers them as they are added, so the order of the blocks is
 * the contract with the game: moving or inserting one shifts each later number. The blocks share
 * the opening's edges and the frame's bar width, so those few values place nearly everything.
 */
#include "content/scenes/NidDoorShape.h"

#include <cmath>
#include <numbers>
#include <string>

namespace {

using Colour = std::array<float, 3>;

std::string Texture(const ShapeOptions& o, std::size_t i) {
    return i < o.textures.size() ? o.textures[i] : std::string();
}

// A flat slab seen from both sides: the quad a, b, c, d and its back.
void TwoSided(ShapeMesh& mesh, const Vector& a, const Vector& b, const Vector& c, const Vector& d,
              const Vector& facing, int material) {
    mesh.AddQuad(a, b, c, d, facing, material);
    // The back runs through the corners in reverse and faces the other way, so the leaf doesn't
    // vanish when seen from behind.
    mesh.AddQuad(d, c, b, a, facing * -1.0f, material);
}

} // namespace

ShapeScene NidDoorShape(const ShapeOptions& o) {
    if (o.variants > 1 || o.parts > 1)
        throw std::runtime_error("the nid's door has no variants or movable parts");
    ShapeScene scene;
    const float w = o.size.x / 2, hh = o.size.y / 2, d = o.size.z / 2;
    // The opening: the middle of the door, from the sill to a little below the top.
    const float ow = w * 0.5f, bottom = -hh, top = hh * 0.55f;
    const int tunnel = scene.Material("tunnel", Colour{0.1f, 0.07f, 0.05f}, Texture(o, 0), o.flat);
    const int wood = scene.Material("wood", o.colour, Texture(o, 1), o.flat);
    const int trim = scene.Material("trim", o.trim, "", o.flat);
    const int marker = scene.Material("marker", Colour{1.0f, 0.9f, 0.1f}, "", o.flat);
    const int wax = scene.Material("wax", Colour{0.85f, 0.55f, 0.12f}, "", o.flat);
    const int stick = scene.Material("stick", Colour{0.95f, 0.9f, 0.75f}, "", o.flat);
    const int head = scene.Material("head", Colour{0.85f, 0.1f, 0.08f}, "", o.flat);
    const int cheese = scene.Material("cheese", Colour{0.98f, 0.8f, 0.2f}, Texture(o, 2), o.flat);
    const int knob = scene.Material("knob", o.accent, "", o.flat);
    // Captured by reference and raised after each use, giving the names v0 to v30.
    int made = 0;
    auto part = [&](ShapeMesh mesh) {
        scene.Part("v" + std::to_string(made++), -1, Vector(), std::move(mesh));
    };

    ShapeMesh m0;
    m0.AddBall(Vector(0, hh * 1.25f, d), Vector(w * 0.18f, w * 0.18f, w * 0.18f), 4, 8, marker);
    part(std::move(m0));

    ShapeMesh frame;
    // The posts stand wholly outside the opening and the lintel spans both: with w = 10 the
    // opening ends at 5, each post covers 5 to 6.2 and the lintel reaches 6.2.
    const float bar = w * 0.12f;
    frame.AddBox(Vector(-ow - bar / 2, (bottom + top) / 2, 0),
                 Vector(bar / 2, (top - bottom) / 2, d), wood);
    frame.AddBox(Vector(ow + bar / 2, (bottom + top) / 2, 0),
                 Vector(bar / 2, (top - bottom) / 2, d), wood);
    frame.AddBox(Vector(0, top + bar / 2, 0), Vector(ow + bar, bar / 2, d), trim);
    part(std::move(frame));

    ShapeMesh open;
    // The tunnel lies at -0.5 d, behind the closed panel's back at -0.4 d, so the panel covers it
    // if both are shown.
    open.AddQuad(Vector(-ow, bottom, -d * 0.5f), Vector(ow, bottom, -d * 0.5f),
                 Vector(ow, top, -d * 0.5f), Vector(-ow, top, -d * 0.5f), Vector(0, 0, 1), tunnel);
    part(std::move(open));

    ShapeMesh closed;
    closed.AddBox(Vector(0, (bottom + top) / 2, 0), Vector(ow, (top - bottom) / 2, d * 0.4f), wood);
    closed.AddBall(Vector(ow * 0.6f, (bottom + top) / 2, d * 0.4f),
                   Vector(bar * 0.6f, bar * 0.6f, bar * 0.6f), 3, 6, knob);
    part(std::move(closed));

    // The leaf turns about its hinge at the opening's left edge: 18 degrees out at frame 4, a
    // right angle (wide open) at frame 8.
    for (int frameIndex = 4; frameIndex <= 8; ++frameIndex) {
        const float angle =
            static_cast<float>(frameIndex - 3) * 18.0f * std::numbers::pi_v<float> / 180.0f;
        const Vector hinge(-ow, 0, d);
        // The leaf keeps the opening's full width, 2 ow, at any angle, and facing stays at right
        // angles to it. At frame 8 it points straight out along +z and faces -x.
        const Vector along(std::cos(angle) * 2 * ow, 0, std::sin(angle) * 2 * ow);
        const Vector facing(-std::sin(angle), 0, std::cos(angle));
        ShapeMesh leaf;
        const Vector low(hinge.x, bottom, hinge.z), high(hinge.x, top, hinge.z);
        TwoSided(leaf, low, low + along, high + along, high, facing, wood);
        // The knob on the leaf's free end reads its swing from afar.
        leaf.AddBall(low + along * 0.85f + Vector(0, (top - bottom) / 2, 0) + facing * (bar * 0.4f),
                     Vector(bar * 0.6f, bar * 0.6f, bar * 0.6f), 3, 6, knob);
        part(std::move(leaf));
    }

    // Counters on the wall round the door.
    const float r = std::min(w * 0.09f, hh * 0.08f);
    for (int i = 0; i < 10; ++i) {
        const float x = -w + r * 1.5f + static_cast<float>(i % 2) * r * 2.6f;
        // The whole-number division has to come before the cast: i = 3 gives column 1, row 1.
        // Counters thus fill two to a row from the sill up.
        const float y = bottom + r * 1.5f + static_cast<float>(i / 2) * r * 2.8f;
        ShapeMesh blob;
        blob.AddBall(Vector(x, y, d), Vector(r, r, r * 0.7f), 4, 8, wax);
        part(std::move(blob));
    }
    for (int i = 0; i < 5; ++i) {
        const float y = bottom + r * 1.5f + static_cast<float>(i) * r * 2.8f;
        // Matches run from half a bar beyond the frame to r short of the door's edge: with w = 10
        // and r = 0.9, from 6.8 to 9.1.
        const float x0 = ow + bar * 1.5f, x1 = w - r;
        ShapeMesh match;
        match.AddBox(Vector((x0 + x1) / 2, y, d), Vector((x1 - x0) / 2, r * 0.35f, r * 0.35f),
                     stick);
        match.AddBall(Vector(x1, y, d), Vector(r * 0.7f, r * 0.7f, r * 0.7f), 3, 6, head);
        part(std::move(match));
    }
    for (int i = 0; i < 7; ++i) {
        const float step = 2 * w / 7;
        const float x = -w + step * (static_cast<float>(i) + 0.5f);
        const float y = top + bar + (hh - top - bar) / 2;
        // The smaller limit wins: 0.4 of a step leaves gaps between wedges, and 0.45 of the strip
        // above the lintel keeps them inside it. That strip is 0.45 hh - 0.12 w high, so the door
        // must be less than 3.75 times as wide as it is high.
        const float half = std::min(step * 0.4f, (hh - top - bar) * 0.45f);
        ShapeMesh wedge;
        wedge.AddBox(Vector(x, y, d), Vector(half, half * 0.8f, half * 0.6f), cheese);
        part(std::move(wedge));
    }
    return scene;
}
