/*
 * Builds the meshes of four machines, with one scene part for each variant, so that the game
 * animates them by choosing which copy to show and not by moving joints. Each builder first checks
 * its options, then registers its materials, then fills one ShapeMesh for each copy and hands it
 * to AddCopy. The order of those calls is what ties a part to its variant number. Measures are
 * fractions of the requested size, so a model keeps its proportions when the size changes evenly.
 */
#include "content/scenes/MachineShapes.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>

namespace {

using Colour = std::array<float, 3>;

// Textures are optional: an index past the end of the list gives an empty name and not an
// out-of-range read, so a model may list fewer than its builder asks for.
std::string TextureAt(const ShapeOptions& o, std::size_t i) {
    return i < o.textures.size() ? o.textures[i] : std::string();
}

// Call this before any use of o.variants. It also bounds the copies to 1 to 16, so the builders'
// loops make at least one part and casts of the count to an unsigned type can't wrap.
void NoParts(const ShapeOptions& o, const char* what) {
    if (o.parts > 1 || !o.meshes.empty())
        throw std::runtime_error(std::string(what) + " has no movable parts");
    if (o.variants < 1 || o.variants > 16) throw std::runtime_error("variants must be 1 to 16");
}

// Blends channel by channel: t = 0 gives a, t = 1 gives b. Nothing is clamped, so t has to stay
// within 0 to 1 for the result to lie between the two colours.
Colour Mix(const Colour& a, const Colour& b, float t) {
    return {a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t, a[2] + (b[2] - a[2]) * t};
}

// Each copy hangs from no parent, at the origin, with all its motion amounts zero. They share the
// name "copy", so only the order of the calls tells them apart.
void AddCopy(ShapeScene& scene, ShapeMesh mesh) {
    scene.Part("copy", -1, Vector(), std::move(mesh), {Vector(0, 1, 0), 0.0f, 0.0f, 0.0f});
}

} // namespace

ShapeScene TurretShape(const ShapeOptions& o) {
    NoParts(o, "a turret");
    ShapeScene scene;
    const float r = o.size.x / 2;
    const int metal = scene.Material("main", o.colour, TextureAt(o, 0), o.flat);
    const int dark = scene.Material("trim", o.trim, "", o.flat);
    // The true on the eyes, flash and visor draws them whatever the light, while the metal and
    // trim follow o.flat. A turret in the dark still shows where it looks.
    const int eye = scene.Material("accent", o.accent, "", true);
    const int flash = scene.Material("flash", Colour{1.0f, 0.95f, 0.6f}, "", true);
    const int visor = scene.Material("visor", Colour{0.06f, 0.06f, 0.08f}, "", true);
    for (int copy = 0; copy < o.variants; ++copy) {
        ShapeMesh m;
        // The dome about its forward axis, which the game points at its target and, idle,
        // along its mount: the collar behind it, towards the base, rivets round the rim.
        m.AddTube(Vector(0, 0, -r * 0.6f), Vector(0, 0, r * 0.35f), r * 0.85f, r * 0.8f, 12, dark,
                  dark);
        m.AddBall(Vector(0, 0, -r * 0.2f), Vector(r * 0.78f, r * 0.78f, r * 0.75f), 6, 12, metal);
        // Eight rivets 45 degrees apart: k = 0 sits at the top, k = 2 at +x. At 0.86 r from the
        // axis they straddle the collar's surface, which is about 0.81 r wide at that depth.
        for (int k = 0; k < 8; ++k) {
            const float a = static_cast<float>(k) * std::numbers::pi_v<float> / 4.0f;
            m.AddBall(Vector(std::sin(a) * r * 0.86f, std::cos(a) * r * 0.86f, -r * 0.3f),
                      Vector(r * 0.06f, r * 0.06f, r * 0.06f), 2, 4, eye);
        }
        // The eyes on a dark visor, so that they show on any colour of dome.
        m.AddBall(Vector(0, r * 0.2f, r * 0.45f), Vector(r * 0.5f, r * 0.2f, r * 0.22f), 4, 10,
                  visor);
        // At this distance from the middle the visor's surface lies at about 0.64 r, so each eye
        // is sunk to its centre and only its front half stands out.
        for (const float side : {-1.0f, 1.0f})
            m.AddBall(Vector(side * r * 0.26f, r * 0.2f, r * 0.64f),
                      Vector(r * 0.14f, r * 0.12f, r * 0.08f), 3, 6, eye);
        // The spout, drawn back as the shot comes, the flash at its mouth growing.
        const float recoil = copy == 0 ? 0.0f : r * 0.08f * static_cast<float>(copy);
        m.AddTube(Vector(0, -r * 0.15f, r * 0.5f - recoil), Vector(0, 0, r * 0.55f), r * 0.16f,
                  r * 0.13f, 8, dark, dark);
        // Recoil and flash radius grow by the same 0.08 r a copy, so the ball's back touches the
        // spout's mouth in each frame. In copy 3 the mouth has drawn back from 1.05 r to 0.81 r
        // and the ball, 0.24 r in radius, reaches from there to 1.29 r. Change one factor and the
        // flash floats off or sinks into the spout.
        if (copy > 0) {
            const float f = r * 0.08f * static_cast<float>(copy);
            m.AddBall(Vector(0, -r * 0.15f, r * 1.05f - recoil + f), Vector(f, f, f), 3, 6, flash);
        }
        AddCopy(scene, std::move(m));
    }
    return scene;
}

ShapeScene MountShape(const ShapeOptions& o) {
    NoParts(o, "a mount");
    // One size for each copy or none at all; the loop below indexes the list by copy without a
    // further check.
    if (!o.copySizes.empty() && o.copySizes.size() != static_cast<std::size_t>(o.variants))
        throw std::runtime_error("sizes takes one size for each variant");
    ShapeScene scene;
    const int metal = scene.Material("main", o.colour, "", o.flat);
    // The trim material takes the accent colour here; o.trim is not read, so setting it changes
    // nothing on a mount.
    const int dark = scene.Material("trim", o.accent, "", o.flat);
    // Width and depth are halved but h is the full height, because the mount is built upwards from
    // y = 0: the plate fills 0 to 0.6 h and the socket 0.6 h to h.
    const float w = o.size.x / 2, h = o.size.y, d = o.size.z / 2;
    const float largest = std::max({o.size.x, o.size.y, o.size.z});
    for (int copy = 0; copy < o.variants; ++copy) {
        ShapeMesh m;
        m.AddBevelBox(Vector(0, h * 0.3f, 0), Vector(w, h * 0.3f, d), std::min(w, d) * 0.15f,
                      metal);
        m.AddTube(Vector(0, h * 0.6f, 0), Vector(0, h * 0.4f, 0), w * 0.45f, w * 0.35f, 10, dark,
                  dark);
        for (const float sx : {-1.0f, 1.0f})
            for (const float sz : {-1.0f, 1.0f})
                m.AddBall(Vector(sx * w * 0.75f, h * 0.6f, sz * d * 0.75f),
                          Vector(w * 0.08f, h * 0.12f, w * 0.08f), 2, 6, dark);
        // Under the turret that shares its place: its top where the turret's collar ends.
        m.Translate(Vector(0, -(h + w * 0.54f), 0));
        // Scaling comes after the shift, so the gap under the turret shrinks with the mount. The
        // factor makes the copy's largest side equal its given size: for a mount 40 wide, 20 high
        // and 40 deep, a size of 10 scales by 0.25.
        if (!o.copySizes.empty()) m.Scale(o.copySizes[static_cast<std::size_t>(copy)] / largest);
        AddCopy(scene, std::move(m));
    }
    return scene;
}

ShapeScene ZapperShape(const ShapeOptions& o) {
    NoParts(o, "a zapper");
    ShapeScene scene;
    const float r = o.size.x / 2;
    // The grill is the main colour taken 40 percent of the way to white, so a channel of 0.5
    // becomes 0.7 and the band stands out from the ball.
    const int grill =
        scene.Material("grill", Mix(o.colour, Colour{1, 1, 1}, 0.4f), TextureAt(o, 0), o.flat);
    const int metal = scene.Material("main", o.colour, TextureAt(o, 1), o.flat);
    const int dark = scene.Material("trim", Colour{0.15f, 0.16f, 0.18f}, "", o.flat);
    const int lamp = scene.Material("accent", o.accent, "", true);
    const int eye = scene.Material("eye", Colour{1.0f, 0.25f, 0.15f}, "", true);
    ShapeMesh body;
    body.AddBall(Vector(), Vector(r * 0.92f, r * 0.92f, r * 0.92f), 8, 14, metal);
    // The grill: a band round the middle; prongs on top that the zap leaps from.
    body.AddTube(Vector(0, -r * 0.22f, 0), Vector(0, r * 0.44f, 0), r * 0.97f, r * 0.97f, 14, grill,
                 -1);
    for (const float side : {-1.0f, 1.0f}) {
        // The prongs start 0.85 r from the centre, inside the ball of 0.92 r, so no gap shows at
        // their feet, and lean outwards as they rise.
        body.AddTube(Vector(side * r * 0.3f, r * 0.8f, 0), Vector(side * r * 0.15f, r * 0.35f, 0),
                     r * 0.05f, r * 0.03f, 5, dark, dark);
        body.AddBall(Vector(side * r * 0.3f, r * 0.45f, r * 0.78f),
                     Vector(r * 0.12f, r * 0.09f, r * 0.06f), 3, 6, eye);
    }
    AddCopy(scene, std::move(body));
    // Copies 1 on hold a lamp and nothing else, to be shown along with the body. They step round
    // the band by 0.7 radians: copies 1, 2 and 3 sit at -0.7, 0 and 0.7, the middle one straight
    // ahead. Nine steps make about a full turn.
    for (int copy = 1; copy < o.variants; ++copy) {
        ShapeMesh light;
        const float a = (static_cast<float>(copy) - 2.0f) * 0.7f;
        light.AddBall(Vector(std::sin(a) * r, 0, std::cos(a) * r),
                      Vector(r * 0.14f, r * 0.14f, r * 0.14f), 3, 8, lamp);
        AddCopy(scene, std::move(light));
    }
    return scene;
}

ShapeScene StinkulatorShape(const ShapeOptions& o) {
    NoParts(o, "the stinkulator");
    ShapeScene scene;
    // All three are half sizes here, height included, since the machine is centred on the origin.
    const float w = o.size.x / 2, h = o.size.y / 2, d = o.size.z / 2;
    // The set's metal goes on the legs: the tank keeps its copper.
    const int tank = scene.Material("main", o.colour, "", o.flat);
    const int iron = scene.Material("trim", o.trim, TextureAt(o, 0), o.flat);
    const int brass = scene.Material("brass", Colour{0.85f, 0.68f, 0.25f}, "", o.flat);
    const int lips = scene.Material("lips", Colour{0.85f, 0.12f, 0.18f}, "", true);
    const int throat = scene.Material("throat", Colour{0.06f, 0.02f, 0.03f}, "", true);
    const int teeth = scene.Material("teeth", Colour{0.95f, 0.95f, 0.85f}, "", true);
    const int tongue = scene.Material("tongue", Colour{0.95f, 0.45f, 0.5f}, "", true);
    const int dial = scene.Material("dial", Colour{0.95f, 0.95f, 0.85f}, "", true);
    const int needle = scene.Material("needle", Colour{0.8f, 0.05f, 0.05f}, "", true);
    // Callers give each bulb its own material name, so that one copy's colour stays apart from
    // another's.
    auto glow = [&](const Colour& colour, const std::string& name) {
        return scene.Material(name, colour, "", true);
    };
    // The mouth's axis: the nozzle sits just ahead of its lips.
    const float mouthY = h * 0.49f;
    const float tankR = h * 0.8f, tankBack = -d * 0.92f, tankFront = d * 0.3f;
    // Adds to the mesh it is given and does not start a new one, so a copy can hold the machine
    // and the mouth together. The bulb's radius and material are all that differ between calls.
    auto machine = [&](ShapeMesh& m, float bulb, int bulbMaterial) {
        // The tank lying along the machine, domed at both ends, riveted brass bands at its ends.
        m.AddTube(Vector(0, 0, tankBack), Vector(0, 0, tankFront - tankBack), tankR, tankR, 14,
                  tank, -1);
        m.AddBall(Vector(0, 0, tankBack), Vector(tankR, tankR, tankR * 0.35f), 5, 14, tank);
        m.AddBall(Vector(0, 0, tankFront), Vector(tankR, tankR, tankR * 0.35f), 5, 14, tank);
        for (const float z : {tankBack + d * 0.1f, tankFront - d * 0.1f}) {
            m.AddTube(Vector(0, 0, z - d * 0.025f), Vector(0, 0, d * 0.05f), tankR * 1.03f,
                      tankR * 1.03f, 14, brass, -1);
            for (int k = 0; k < 8; ++k) {
                const float a = static_cast<float>(k) * std::numbers::pi_v<float> / 4.0f;
                m.AddBall(Vector(std::sin(a) * tankR * 1.05f, std::cos(a) * tankR * 1.05f, z),
                          Vector(w * 0.035f, w * 0.035f, w * 0.035f), 2, 4, iron);
            }
        }
        // Four splayed legs on pads.
        for (const float sx : {-1.0f, 1.0f})
            for (const float z : {tankBack + d * 0.25f, tankFront - d * 0.2f}) {
                // The hip lies 0.85 of the tank's radius from its axis, hidden inside the metal.
                // The foot stops at -0.92 h to leave room for the pad, whose underside then rests
                // at -h, the bottom of the model.
                const Vector hip(sx * tankR * 0.6f, -tankR * 0.6f, z);
                const Vector foot(sx * w * 0.85f, -h * 0.92f, z);
                m.AddTube(hip, foot - hip, w * 0.08f, w * 0.06f, 6, iron, iron);
                m.AddTube(foot - Vector(0, h * 0.08f, 0), Vector(0, h * 0.08f, 0), w * 0.14f,
                          w * 0.14f, 8, iron, iron);
            }
        // Pipes: one coiled from the tank's back over its top down to the mouth's neck, one up
        // to the bulb.
        const Vector p0(-tankR * 0.5f, tankR * 0.8f, tankBack + d * 0.1f);
        const Vector p1(-tankR * 0.5f, h * 1.05f, tankBack + d * 0.4f);
        const Vector p2(-tankR * 0.4f, h * 1.05f, tankFront);
        const Vector p3(-tankR * 0.2f, mouthY + h * 0.2f, tankFront + d * 0.2f);
        // AddTube takes a start and a direction with length, not an end point, hence b - a.
        // Neighbouring pairs share a point, which keeps the pipe joined.
        for (const auto& [a, b] : {std::pair{p0, p1}, std::pair{p1, p2}, std::pair{p2, p3}})
            m.AddTube(a, b - a, w * 0.08f, w * 0.08f, 6, brass, brass);
        const Vector stem(tankR * 0.35f, tankR * 0.85f, tankBack + d * 0.45f);
        m.AddTube(stem, Vector(0, h * 0.35f, 0), w * 0.1f, w * 0.08f, 6, brass, brass);
        // A pressure gauge on each side.
        for (const float sx : {-1.0f, 1.0f}) {
            const Vector at(sx * (tankR + w * 0.05f), h * 0.05f, (tankBack + tankFront) / 2);
            m.AddTube(at - Vector(sx * w * 0.05f, 0, 0), Vector(sx * w * 0.05f, 0, 0), h * 0.32f,
                      h * 0.32f, 10, brass, brass);
            // The dial stands 0.005 w off the gauge's face and the needle begins just beyond it,
            // so that no two surfaces lie in one plane and flicker.
            m.AddDisc(at + Vector(sx * w * 0.005f, 0, 0), Vector(sx, 0, 0), h * 0.27f, 10, dial);
            m.AddBox(at + Vector(sx * w * 0.01f, h * 0.08f, h * 0.05f),
                     Vector(w * 0.004f, h * 0.16f, h * 0.025f), needle);
        }
        // The bulb on its stem, swelling and brightening with the charge.
        m.AddBall(stem + Vector(0, h * 0.35f + bulb, 0), Vector(bulb, bulb, bulb), 5, 10,
                  bulbMaterial);
    };
    auto mouth = [&](ShapeMesh& m) {
        // A brass neck from the tank's front flaring into a horn, its rim a pair of red lips
        // round a dark throat, teeth at the top, a tongue at the bottom.
        const float neck = tankFront + tankR * 0.2f, flare = d * 0.6f, rim = d * 1.05f;
        const float open = h * 0.72f;
        m.AddTube(Vector(0, mouthY, neck - d * 0.1f), Vector(0, 0, flare - neck + d * 0.1f),
                  w * 0.16f, w * 0.18f, 10, brass, -1);
        m.AddTube(Vector(0, mouthY, flare), Vector(0, 0, rim - flare), w * 0.18f, open, 12, brass,
                  -1);
        m.AddDisc(Vector(0, mouthY, rim - d * 0.02f), Vector(0, 0, 1), open * 0.97f, 12, throat);
        m.AddBall(Vector(0, mouthY + open * 0.92f, rim), Vector(open * 0.95f, h * 0.14f, d * 0.06f),
                  4, 10, lips);
        m.AddBall(Vector(0, mouthY - open * 0.92f, rim), Vector(open * 0.95f, h * 0.16f, d * 0.07f),
                  4, 10, lips);
        for (const float side : {-1.0f, 1.0f})
            m.AddBall(Vector(side * open * 0.92f, mouthY, rim),
                      Vector(h * 0.12f, open * 0.8f, d * 0.05f), 4, 8, lips);
        for (int t = 0; t < 4; ++t) {
            // Centres the four teeth on the mouth: at -0.54, -0.18, 0.18 and 0.54 of its radius,
            // each 0.24 wide, with gaps of 0.12.
            const float x = (static_cast<float>(t) - 1.5f) * open * 0.36f;
            m.AddBox(Vector(x, mouthY + open * 0.66f, rim),
                     Vector(open * 0.12f, h * 0.1f, d * 0.01f), teeth);
        }
        m.AddBall(Vector(0, mouthY - open * 0.62f, rim - d * 0.01f),
                  Vector(open * 0.5f, h * 0.14f, d * 0.03f), 4, 8, tongue);
    };
    for (int copy = 0; copy < o.variants; ++copy) {
        ShapeMesh m;
        if (copy == 1) {
            mouth(m);
        } else if (copy >= 2 && copy <= 5) {
            // t runs 0.25, 0.5, 0.75, 1 over copies 2 to 5, so the bulb's radius grows from 0.295
            // h to 0.52 h and its colour ends fully at the yellow-green.
            const float t = static_cast<float>(copy - 1) / 4.0f;
            machine(m, h * (0.22f + 0.3f * t),
                    glow(Mix(o.accent, Colour{0.85f, 1.0f, 0.45f}, t),
                         "charge" + std::to_string(copy - 1)));
            mouth(m);
        } else if (copy >= 6) {
            // Lit: the bulb flares orange, then yellow.
            machine(m, h * 0.3f,
                    glow(copy % 2 ? Colour{1.0f, 0.9f, 0.3f} : Colour{1.0f, 0.5f, 0.1f},
                         "flare" + std::to_string(copy - 5)));
        } else {
            // Only copy 0 gets here: the resting bulb, smallest of all, its accent colour darkened
            // by a fifth. It has no mouth, which is copy 1.
            machine(m, h * 0.22f, glow(Mix(o.accent, Colour{0, 0, 0}, 0.2f), "bulb"));
        }
        AddCopy(scene, std::move(m));
    }
    return scene;
}
