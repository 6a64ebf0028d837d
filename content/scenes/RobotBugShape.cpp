#include "content/scenes/RobotBugShape.h"

#include <cmath>
#include <iterator>
#include <numbers>
#include <stdexcept>
#include <string>

namespace {

using Colour = std::array<float, 3>;

constexpr float PI = std::numbers::pi_v<float>;

Colour Mix(const Colour& a, const Colour& b, float t) {
    return {a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t, a[2] + (b[2] - a[2]) * t};
}

// Rivets in a ring of `count` about the vertical at height y.
void AddRivets(ShapeMesh& m, float y, float radius, int count, float size, int material) {
    for (int k = 0; k < count; ++k) {
        const float a = 2 * PI * static_cast<float>(k) / static_cast<float>(count);
        m.AddBall(Vector(std::sin(a) * radius, y, std::cos(a) * radius), Vector(size, size, size),
                  2, 4, material);
    }
}

// Polished steel is painted, not lit: bands from the top down, bright where it mirrors the
// room's ceiling, dark at the horizon, lighter again below, so it reads as metal from every side
// and in every light.
constexpr float CHROME[] = {1.0f, 0.9f, 0.78f, 0.62f, 0.32f, 0.45f, 0.52f, 0.4f};
constexpr int BANDS = static_cast<int>(std::size(CHROME));

// A ball `radius` round and `high` from its middle to its top, about `centre`: a band of each
// painted steel.
void AddSteelBall(ShapeMesh& m, const Vector& centre, float radius, float high,
                  const std::array<int, BANDS>& steel) {
    for (int band = 0; band < BANDS; ++band) {
        const float a0 = PI * static_cast<float>(band) / BANDS;
        const float a1 = PI * static_cast<float>(band + 1) / BANDS;
        const Vector top = centre + Vector(0, high * std::cos(a0), 0);
        m.AddTube(top, Vector(0, high * (std::cos(a1) - std::cos(a0)), 0), radius * std::sin(a0),
                  radius * std::sin(a1), 14, steel[static_cast<std::size_t>(band)], -1);
    }
}

} // namespace

ShapeScene RobotBugShape(const ShapeOptions& o) {
    if (o.wings < 0 || o.wings > 4 || o.wings % 2 || o.legs < 0 || o.legs > 8 || o.legs % 2 ||
        o.arms != 0)
        throw std::runtime_error("a robot bug has 0, 2 or 4 wings, legs in pairs, at most 8, and "
                                 "no arms");
    if (o.variants > 1) throw std::runtime_error("a robot bug has no variants");
    const int limbs = 2 + o.wings + o.legs / 2;
    if (o.parts != 1 && o.parts < limbs)
        throw std::runtime_error("this robot bug has " + std::to_string(limbs) + " parts at least");
    const bool round = o.style == "round";
    ShapeScene scene;
    const float L = o.size.x;
    // Painted steel with a hint of the bug's colour (drawn whatever the light); plates and bands
    // in its colour; dark joints; the lit eyes and lamps in the accent.
    const Colour metal = Mix(Colour{0.72f, 0.75f, 0.8f}, o.colour, 0.2f);
    std::array<int, BANDS> steel{};
    for (int band = 0; band < BANDS; ++band)
        steel[static_cast<std::size_t>(band)] =
            scene.Material(band == 0 ? std::string("main") : "steel" + std::to_string(band),
                           Mix(Colour{0, 0, 0}, metal, CHROME[band]), "", true);
    const int bright = steel[1], mid = steel[3], dim = steel[4];
    const int plate = scene.Material("plate", o.colour, "", true);
    const int joint = scene.Material("trim", o.trim, "", true);
    const int visor = scene.Material("visor", Colour{0.06f, 0.06f, 0.08f}, "", true);
    const int lit = scene.Material("accent", o.accent, "", true);
    const int glint = scene.Material("glint", Colour{1.0f, 1.0f, 0.95f}, "", true);

    // The body, about the middle; the head hangs in front of it.
    ShapeMesh body;
    float headZ, back, hips;
    if (round) {
        const float r = L * 0.3f;
        AddSteelBall(body, Vector(), r, r * 0.92f, steel);
        // The band round the middle, rivets on it, and a hatch on top.
        body.AddTube(Vector(0, -r * 0.14f, 0), Vector(0, r * 0.28f, 0), r * 1.03f, r * 1.03f, 14,
                     plate, -1);
        AddRivets(body, 0, r * 1.05f, 10, L * 0.012f, joint);
        body.AddTube(Vector(0, r * 0.8f, 0), Vector(0, r * 0.16f, 0), r * 0.45f, r * 0.38f, 10,
                     plate, plate);
        headZ = r * 0.85f, back = r * 0.95f, hips = -r * 0.4f;
    } else {
        const float w = L * 0.15f, h = L * 0.1f, d = L * 0.3f;
        // Sides, top and bottom each painted their own shade.
        body.AddBox(Vector(0, 0, -L * 0.04f), Vector(w, h, d), {mid, mid, dim, bright, dim, mid});
        body.AddBox(Vector(0, -h * 0.55f, -L * 0.04f), Vector(w * 1.06f, h * 0.12f, d * 1.02f),
                    plate);
        // Plates along the back in the bug's colour, each with a rivet at its corners.
        for (int k = 0; k < 3; ++k) {
            const float z = -L * 0.24f + L * 0.15f * static_cast<float>(k);
            body.AddBox(Vector(0, h + L * 0.008f, z), Vector(w * 0.85f, L * 0.01f, L * 0.06f),
                        plate);
            for (const float sx : {-1.0f, 1.0f})
                body.AddBall(Vector(sx * w * 0.75f, h + L * 0.02f, z),
                             Vector(L * 0.012f, L * 0.012f, L * 0.012f), 2, 4, joint);
        }
        // The gun at the tail, its muzzle lit.
        body.AddTube(Vector(0, -h * 0.2f, -L * 0.3f), Vector(0, 0, -L * 0.16f), L * 0.05f,
                     L * 0.035f, 8, joint, joint);
        body.AddDisc(Vector(0, -h * 0.2f, -L * 0.465f), Vector(0, 0, -1), L * 0.025f, 8, lit);
        headZ = L * 0.27f, back = h, hips = -h * 0.6f;
    }
    const int root =
        scene.Part("body", -1, Vector(), std::move(body), {Vector(0, 1, 0), 0.0f, L * 0.025f, 0});

    // The head: a steel dome, a dark visor across its front and two big lit eyes on it.
    ShapeMesh head;
    const float hr = L * (round ? 0.13f : 0.11f);
    AddSteelBall(head, Vector(0, 0, hr * 0.5f), hr * 1.05f, hr * 0.9f, steel);
    head.AddBox(Vector(0, hr * 0.15f, hr * 1.35f), Vector(hr * 0.95f, hr * 0.38f, hr * 0.08f),
                visor);
    for (const float side : {-1.0f, 1.0f}) {
        const Vector eye(side * hr * 0.48f, hr * 0.15f, hr * 1.43f);
        head.AddBall(eye, Vector(hr * 0.33f, hr * 0.3f, hr * 0.12f), 4, 8, lit);
        head.AddBall(eye + Vector(side * hr * 0.08f, hr * 0.1f, hr * 0.1f),
                     Vector(hr * 0.08f, hr * 0.08f, hr * 0.03f), 2, 4, glint);
        // Antennae of rod, tipped with lamps.
        const Vector root(side * hr * 0.45f, hr * 0.75f, hr * 0.5f);
        const Vector tip = root + Vector(side * hr * 0.5f, hr * 1.4f, -hr * 0.2f);
        head.AddTube(root, tip - root, L * 0.01f, L * 0.008f, 4, joint, joint);
        head.AddBall(tip, Vector(L * 0.022f, L * 0.022f, L * 0.022f), 3, 6, lit);
    }
    if (!round) // the spout it spits from, under the visor
        head.AddTube(Vector(0, -hr * 0.45f, hr * 1.1f), Vector(0, -hr * 0.1f, hr * 0.9f),
                     hr * 0.28f, hr * 0.2f, 8, joint, visor);
    else // pincers
        for (const float side : {-1.0f, 1.0f})
            head.AddTube(Vector(side * hr * 0.4f, -hr * 0.6f, hr * 1.1f),
                         Vector(-side * hr * 0.3f, -hr * 0.1f, hr * 0.6f), L * 0.014f, L * 0.006f,
                         4, joint, joint);
    scene.Part("head", root, Vector(0, round ? L * 0.05f : L * 0.02f, headZ), std::move(head),
               {Vector(0, 1, 0), 0.2f, 0, 0.25f});

    // Wings of sheet metal on a rib, beating.
    for (int w = 0; w < o.wings; ++w) {
        const float side = w % 2 ? 1.0f : -1.0f;
        const float span = L * (round ? 0.3f : 0.28f);
        ShapeMesh wing;
        wing.AddBox(Vector(side * span * 0.5f, 0, -L * 0.08f),
                    Vector(span * 0.5f, L * 0.006f, L * 0.09f), {mid, mid, mid, bright, mid, mid});
        wing.AddTube(Vector(0, L * 0.01f, 0), Vector(side * span, L * 0.004f, -L * 0.1f),
                     L * 0.014f, L * 0.008f, 4, plate, plate);
        scene.Part("wing", root,
                   Vector(side * L * 0.08f, back * 0.85f, -L * 0.06f * static_cast<float>(w / 2)),
                   std::move(wing),
                   {Vector(0, 0, side), 0.6f, 0, static_cast<float>(w / 2) * 0.15f});
    }

    // Legs of rod in pairs, each pair one part: a thigh out to a knee joint and a shin down.
    const int pairs = o.legs / 2;
    for (int p = 0; p < pairs; ++p) {
        const float z =
            pairs == 1
                ? 0.0f
                : L * (0.14f - 0.28f * static_cast<float>(p) / static_cast<float>(pairs - 1));
        ShapeMesh legs;
        for (const float side : {-1.0f, 1.0f}) {
            const Vector hip(side * L * 0.1f, 0, 0);
            const Vector knee(side * L * 0.26f, L * 0.08f, z * 0.3f);
            const Vector foot(side * L * 0.32f, -L * 0.16f, z * 0.4f);
            legs.AddTube(hip, knee - hip, L * 0.022f, L * 0.018f, 5, joint, joint);
            legs.AddBall(knee, Vector(L * 0.026f, L * 0.026f, L * 0.026f), 3, 6, plate);
            legs.AddTube(knee, foot - knee, L * 0.016f, L * 0.008f, 5, mid, mid);
        }
        scene.Part("legs", root, Vector(0, hips, z), std::move(legs),
                   {Vector(1, 0, 0), 0.3f, 0, p % 2 ? 0.5f : 0.0f});
    }

    // Beacons on the back for the parts still asked for.
    for (int k = limbs; k < o.parts; ++k) {
        ShapeMesh beacon;
        beacon.AddTube(Vector(), Vector(0, L * 0.08f, 0), L * 0.012f, L * 0.01f, 4, joint, joint);
        beacon.AddBall(Vector(0, L * 0.1f, 0), Vector(L * 0.03f, L * 0.03f, L * 0.03f), 3, 6, lit);
        const float x =
            (static_cast<float>(k - limbs) - static_cast<float>(o.parts - limbs - 1) / 2.0f) * L *
            0.1f;
        scene.Part("beacon", root, Vector(x, back, -L * 0.08f), std::move(beacon),
                   {Vector(1, 0, 0), 0.25f, 0, static_cast<float>(k) / 4.0f});
    }
    return scene;
}
