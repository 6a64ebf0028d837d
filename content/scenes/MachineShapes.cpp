#include "content/scenes/MachineShapes.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>

namespace {

using Colour = std::array<float, 3>;

std::string TextureAt(const ShapeOptions& o, std::size_t i) {
    return i < o.textures.size() ? o.textures[i] : std::string();
}

void NoParts(const ShapeOptions& o, const char* what) {
    if (o.parts > 1 || !o.meshes.empty())
        throw std::runtime_error(std::string(what) + " has no movable parts");
    if (o.variants < 1 || o.variants > 16) throw std::runtime_error("variants must be 1 to 16");
}

Colour Mix(const Colour& a, const Colour& b, float t) {
    return {a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t, a[2] + (b[2] - a[2]) * t};
}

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
    const int eye = scene.Material("accent", o.accent, "", true);
    const int flash = scene.Material("flash", Colour{1.0f, 0.95f, 0.6f}, "", true);
    for (int copy = 0; copy < o.variants; ++copy) {
        ShapeMesh m;
        // The collar and the dome, rivets round the rim.
        m.AddTube(Vector(0, -r * 0.6f, 0), Vector(0, r * 0.35f, 0), r * 0.85f, r * 0.8f, 12, dark,
                  dark);
        m.AddBall(Vector(0, -r * 0.2f, 0), Vector(r * 0.78f, r * 0.75f, r * 0.78f), 6, 12, metal);
        for (int k = 0; k < 8; ++k) {
            const float a = static_cast<float>(k) * std::numbers::pi_v<float> / 4.0f;
            m.AddBall(Vector(std::sin(a) * r * 0.86f, -r * 0.3f, std::cos(a) * r * 0.86f),
                      Vector(r * 0.06f, r * 0.06f, r * 0.06f), 2, 4, eye);
        }
        for (const float side : {-1.0f, 1.0f})
            m.AddBall(Vector(side * r * 0.28f, r * 0.2f, r * 0.62f),
                      Vector(r * 0.13f, r * 0.11f, r * 0.08f), 3, 6, eye);
        // The spout, drawn back as the shot comes, the flash at its mouth growing.
        const float recoil = copy == 0 ? 0.0f : r * 0.08f * static_cast<float>(copy);
        m.AddTube(Vector(0, -r * 0.15f, r * 0.5f - recoil), Vector(0, 0, r * 0.55f), r * 0.16f,
                  r * 0.13f, 8, dark, dark);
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
    if (!o.copySizes.empty() && o.copySizes.size() != static_cast<std::size_t>(o.variants))
        throw std::runtime_error("sizes takes one size for each variant");
    ShapeScene scene;
    const int metal = scene.Material("main", o.colour, "", o.flat);
    const int dark = scene.Material("trim", o.accent, "", o.flat);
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
        if (!o.copySizes.empty()) m.Scale(o.copySizes[static_cast<std::size_t>(copy)] / largest);
        AddCopy(scene, std::move(m));
    }
    return scene;
}

ShapeScene ZapperShape(const ShapeOptions& o) {
    NoParts(o, "a zapper");
    ShapeScene scene;
    const float r = o.size.x / 2;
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
        body.AddTube(Vector(side * r * 0.3f, r * 0.8f, 0), Vector(side * r * 0.15f, r * 0.35f, 0),
                     r * 0.05f, r * 0.03f, 5, dark, dark);
        body.AddBall(Vector(side * r * 0.3f, r * 0.45f, r * 0.78f),
                     Vector(r * 0.12f, r * 0.09f, r * 0.06f), 3, 6, eye);
    }
    AddCopy(scene, std::move(body));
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
    const float w = o.size.x / 2, h = o.size.y / 2, d = o.size.z / 2;
    const int tank = scene.Material("main", o.colour, TextureAt(o, 0), o.flat);
    const int pipe = scene.Material("trim", o.trim, "", o.flat);
    const int lips = scene.Material("lips", Colour{0.6f, 0.15f, 0.2f}, "", o.flat);
    const int throat = scene.Material("throat", Colour{0.05f, 0.08f, 0.03f}, "", o.flat);
    const int dial = scene.Material("dial", Colour{0.95f, 0.95f, 0.85f}, "", true);
    auto glow = [&](float t) {
        return scene.Material("glow" + std::to_string(static_cast<int>(t * 10)),
                              Mix(o.accent, Colour{0.8f, 1.0f, 0.4f}, t), "", true);
    };
    auto machine = [&](ShapeMesh& m, float bulb, int bulbMaterial) {
        // The tank lying along the machine, on four legs, a pipe coiled over it, a gauge.
        m.AddTube(Vector(0, 0, -d * 0.8f), Vector(0, 0, d * 1.3f), h * 0.6f, h * 0.6f, 12, tank,
                  tank);
        for (const float sx : {-1.0f, 1.0f})
            for (const float sz : {-1.0f, 1.0f})
                m.AddTube(Vector(sx * w * 0.5f, -h * 0.4f, sz * d * 0.5f),
                          Vector(sx * w * 0.2f, -h * 0.6f, 0), w * 0.07f, w * 0.05f, 5, pipe, pipe);
        m.AddTube(Vector(-w * 0.2f, h * 0.55f, -d * 0.6f), Vector(0, h * 0.35f, d * 0.4f),
                  w * 0.08f, w * 0.08f, 6, pipe, pipe);
        m.AddTube(Vector(-w * 0.2f, h * 0.9f, -d * 0.2f), Vector(w * 0.5f, 0, d * 0.3f), w * 0.08f,
                  w * 0.08f, 6, pipe, pipe);
        m.AddDisc(Vector(w * 0.62f, h * 0.1f, 0), Vector(1, 0, 0), h * 0.22f, 10, dial);
        // The bulb on top, swelling with the charge.
        m.AddBall(Vector(w * 0.3f, h * 0.6f + bulb, d * 0.2f), Vector(bulb, bulb, bulb), 4, 8,
                  bulbMaterial);
    };
    auto mouth = [&](ShapeMesh& m) {
        // A horn from the tank's front opening into a pair of lips round a dark throat.
        m.AddTube(Vector(0, 0, d * 0.5f), Vector(0, 0, d * 0.4f), h * 0.3f, h * 0.5f, 10, pipe, -1);
        m.AddTube(Vector(0, h * 0.2f, d * 0.9f), Vector(0, 0, d * 0.12f), h * 0.5f, h * 0.45f, 10,
                  lips, lips);
        m.AddTube(Vector(0, -h * 0.25f, d * 0.9f), Vector(0, 0, d * 0.12f), h * 0.45f, h * 0.4f, 10,
                  lips, lips);
        m.AddDisc(Vector(0, 0, d * 0.95f), Vector(0, 0, 1), h * 0.42f, 10, throat);
    };
    for (int copy = 0; copy < o.variants; ++copy) {
        ShapeMesh m;
        if (copy == 1) {
            mouth(m);
        } else if (copy >= 2 && copy <= 5) {
            const float t = static_cast<float>(copy - 1) / 4.0f;
            machine(m, h * (0.2f + 0.25f * t), glow(t));
            mouth(m);
        } else {
            const float t = copy == 0 ? 0.0f : 0.4f + 0.3f * static_cast<float>(copy - 6);
            machine(m, h * 0.2f, glow(t));
        }
        AddCopy(scene, std::move(m));
    }
    return scene;
}
