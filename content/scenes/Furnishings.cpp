/*
 * Builds the model of a furnishing, such as a car, a table or a lamp, from boxes, tubes, balls and
 * discs sized in proportion to the requested dimensions. Furnishing finds the style by name in
 * Styles and runs its function against a Kit, which registers materials in the scene and gathers
 * the shapes into one mesh. The same function serves two modes: with the hull option off the
 * drawing calls add shapes and Hull adds nothing, and with it on only Hull adds boxes. A style
 * must get a part's number from Part before drawing with it. Skins are checked after the style has
 * run, because only then are its part names known.
 */
#include "content/scenes/Furnishings.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <numbers>
#include <set>
#include <stdexcept>

namespace {

using Colour = std::array<float, 3>;

constexpr float PI = std::numbers::pi_v<float>;

// Works on its own copy of the colour, so the constants stay as they are. The clamp matters when
// brightening: WHITE's red of 0.94 times 1.12 is 1.053 and is held at 1, while times 0.78 it is
// 0.733 and passes through.
Colour Scaled(Colour c, float by) {
    for (float& v : c)
        v = std::clamp(v * by, 0.0f, 1.0f);
    return c;
}

constexpr Colour BLACK{0.08f, 0.08f, 0.09f};
constexpr Colour RUBBER{0.12f, 0.12f, 0.13f};
constexpr Colour GLASS{0.55f, 0.7f, 0.82f};
constexpr Colour CHROME{0.78f, 0.8f, 0.82f};
constexpr Colour WHITE{0.94f, 0.93f, 0.9f};
constexpr Colour WOOD{0.62f, 0.42f, 0.24f};
constexpr Colour RED{0.75f, 0.15f, 0.12f};
constexpr Colour GREEN{0.3f, 0.55f, 0.25f};
constexpr Colour EARTH{0.35f, 0.24f, 0.14f};
constexpr Colour LIGHT{1.0f, 0.95f, 0.7f};
constexpr Colour FIRE{1.0f, 0.55f, 0.1f};
constexpr Colour TERRACOTTA{0.72f, 0.38f, 0.22f};
constexpr Colour CREAM{0.95f, 0.9f, 0.75f};
constexpr Colour BROWN{0.5f, 0.32f, 0.18f};

// The parts of a piece: each a textured material, or three shades of a plain colour (top,
// sides, front and back) so that boxes read without a light.
class Kit {
public:
    // Keeps references to the scene and the options, so both must outlive the Kit. Furnishing
    // creates the scene just before the Kit for that reason.
    Kit(ShapeScene& scene, const ShapeOptions& o) : scene(scene), o(o) {}

    // Returns an index into shades, not a material number; the drawing methods turn it back into
    // materials. The first call for a name fixes its look, and a later call gets the same index
    // whatever colour it passes.
    int Part(const std::string& name, const Colour& colour) {
        // Furnishing compares the skin's names with this set, so a part that a style makes only
        // under a condition counts only when the condition held.
        used.insert(name);
        const auto found = parts.find(name);
        if (found != parts.end()) return found->second;
        const auto skinned = o.skin.find(name);
        const auto painted = o.paint.find(name);
        // A colour in the paint option replaces the style's own before any shading, so the shades
        // below follow the painted colour. The paint map is only read here, by name; an entry for
        // a part the style does not ask for has no effect.
        const Colour c = painted != o.paint.end() ? painted->second : colour;
        Shades s;
        if (skinned != o.skin.end()) {
            // A skin may only name a texture listed in the options. Furnishing checks the other
            // direction, that each listed texture is used by a skin.
            if (std::find(o.textures.begin(), o.textures.end(), skinned->second) ==
                o.textures.end())
                throw std::runtime_error("the model's texture set has no " + skinned->second);
            // A textured part gets one material for every face, so its boxes show the texture at
            // the same brightness all round instead of the four shades of a plain colour.
            const int m = scene.Material(name, c, skinned->second, o.flat);
            s = {m, m, m, m};
        } else {
            // The order here must match the fields of Shades: top, side, front, under. For RED,
            // whose red is 0.75, they come to 0.84, 0.585, 0.69 and 0.4125, so the top is lightest
            // and the underside darkest. The suffixes keep the four material names apart.
            s = {scene.Material(name, Scaled(c, 1.12f), "", o.flat),
                 scene.Material(name + "_s", Scaled(c, 0.78f), "", o.flat),
                 scene.Material(name + "_f", Scaled(c, 0.92f), "", o.flat),
                 scene.Material(name + "_u", Scaled(c, 0.55f), "", o.flat)};
        }
        shades.push_back(s);
        // The index is taken after the push, so the first part gets 0 and the second 1. Entries
        // are not removed, so a number handed out stays valid as long as the Kit.
        parts[name] = static_cast<int>(shades.size() - 1);
        return parts[name];
    }
    // The recipe's colour, trim and accent.
    const Colour& C() const { return o.colour; }
    const Colour& T() const { return o.trim; }
    const Colour& A() const { return o.accent; }
    // Lets a style ask about an optional part without creating it. Calling Part instead would add
    // the name to the used set and register its materials.
    bool Skinned(const std::string& part) const { return o.skin.count(part) != 0; }

    // An axis-aligned box from corner to corner.
    void Box(float x0, float y0, float z0, float x1, float y1, float z1, int part) {
        // In hull mode the drawing calls leave the mesh alone, but the style still calls Part, so
        // wrong skins are reported the same way in both modes.
        if (o.hull) return;
        const Shades& s = shades[static_cast<std::size_t>(part)];
        // Turns two corners into a centre and half sizes; the absolute values let the corners come
        // in either order. From x 10 to 30 the centre is 20 and the half size 10. The floor of 0.1
        // keeps a box with two equal coordinates 0.2 thick instead of flat. The materials go in as
        // both sides, underside, top, then front and back.
        mesh.AddBox(Vector((x0 + x1) / 2, (y0 + y1) / 2, (z0 + z1) / 2),
                    Vector(std::max(0.1f, std::abs(x1 - x0) / 2),
                           std::max(0.1f, std::abs(y1 - y0) / 2),
                           std::max(0.1f, std::abs(z1 - z0) / 2)),
                    {s.side, s.side, s.under, s.top, s.front, s.front});
    }
    void Bevel(float x0, float y0, float z0, float x1, float y1, float z1, float bevel, int part) {
        if (o.hull) return;
        // A hair inside its corners: two bevelled boxes that meet face to face must not share
        // corners, where the converter would find their normals cancel.
        constexpr float HAIR = 0.02f;
        // There is no smallest size here as there is in Box: each side must be longer than 0.04,
        // or the half size drops to zero or below once the hair is taken off. The whole shape
        // takes the part's front shade.
        mesh.AddBevelBox(Vector((x0 + x1) / 2, (y0 + y1) / 2, (z0 + z1) / 2),
                         Vector(std::abs(x1 - x0) / 2 - HAIR, std::abs(y1 - y0) / 2 - HAIR,
                                std::abs(z1 - z0) / 2 - HAIR),
                         bevel, shades[static_cast<std::size_t>(part)].front);
    }
    // Runs from base along axis, whose length is the tube's length, with radius r0 at the base and
    // r1 at the far end. A cap of -2 closes it in the part's own top shade, a part number closes
    // it in that part's top shade, and -1 passes no material for the caps.
    void Tube(const Vector& base, const Vector& axis, float r0, float r1, int part, int cap = -2,
              int segments = 12) {
        if (o.hull) return;
        // Both cap and part are indices into shades, so a cap of 0 or more has to come from Part.
        // A raw material number would pick the wrong entry or run past the end.
        const int capMaterial = cap == -2 ? shades[static_cast<std::size_t>(part)].top
                                : cap < 0 ? -1
                                          : shades[static_cast<std::size_t>(cap)].top;
        // A hair shorter at both ends, as bevelled boxes are.
        const float length = axis.Length();
        // Dividing by the length makes a unit vector, so the axis must not be zero. A tube longer
        // than 0.2 loses 0.02 at each end; a shorter one loses a tenth, so one of 0.1 loses 0.01
        // at each end and keeps 0.08.
        const Vector hair = axis * (std::min(0.02f, length * 0.1f) / length);
        mesh.AddTube(base + hair, axis - hair * 2.0f, r0, r1, segments,
                     shades[static_cast<std::size_t>(part)].front, capMaterial);
    }
    // The radii are given per axis, which is how the saucer's flat disc and the dog's long body
    // are made. Like bevelled boxes, balls and discs use the front shade all over; only Box
    // spreads the four shades.
    void Ball(const Vector& centre, const Vector& radii, int part) {
        if (o.hull) return;
        mesh.AddBall(centre, radii, 5, 10, shades[static_cast<std::size_t>(part)].front);
    }
    void Disc(const Vector& centre, const Vector& facing, float radius, int part) {
        if (o.hull) return;
        mesh.AddDisc(centre, facing, radius, 12, shades[static_cast<std::size_t>(part)].front);
    }
    // A box of the collision hull. Hull boxes of one piece must never meet: each is drawn a
    // quarter of a centimetre inside its corners.
    void Hull(float x0, float y0, float z0, float x1, float y1, float z1) {
        // Set before the early return, so HasHull tells whether the style describes its own hull
        // in either mode. Furnishing adds a single box when it stays false.
        hullBoxes = true;
        if (!o.hull) return;
        constexpr float GAP = 0.25f;
        // Two boxes that share a face end up 0.5 apart. From -10 to 10 the half size is 9.75. A
        // side under 0.7 long would fall below the floor and is held at a half size of 0.1.
        mesh.AddBox(Vector((x0 + x1) / 2, (y0 + y1) / 2, (z0 + z1) / 2),
                    Vector(std::max(0.1f, std::abs(x1 - x0) / 2 - GAP),
                           std::max(0.1f, std::abs(y1 - y0) / 2 - GAP),
                           std::max(0.1f, std::abs(z1 - z0) / 2 - GAP)),
                    scene.Material("hull", o.colour, "", o.flat));
    }

    // Gives out the mesh itself, not a copy, so that Furnishing can move it into the scene when
    // the piece is finished.
    ShapeMesh& Mesh() { return mesh; }
    bool HasHull() const { return hullBoxes; }
    // The set is sorted, so the error message in Furnishing lists the part names in alphabetical
    // order.
    const std::set<std::string>& Used() const { return used; }

private:
    // Material numbers from the scene, one for each way a box face can point. For a textured part
    // all four are the same number.
    struct Shades {
        int top, side, front, under;
    };
    ShapeScene& scene;
    const ShapeOptions& o;
    ShapeMesh mesh;
    // Part name to index in shades. It is what makes asking for the same name twice cheap and
    // harmless.
    std::map<std::string, int> parts;
    std::vector<Shades> shades;
    std::set<std::string> used;
    bool hullBoxes = false;
};

// One style: the piece in a box of half width w, height h and half depth d.
using Style = std::function<void(Kit&, float w, float h, float d)>;

// Four legs of thickness t under a top at height y, inset by `in`.
void Legs(Kit& k, float w, float d, float y, float t, float in, int part) {
    for (const float sx : {-1.0f, 1.0f})
        for (const float sz : {-1.0f, 1.0f}) {
            // The centre sits half a thickness further in than the inset, so the leg's outer face
            // is exactly `in` from the edge. With w 40, t 4 and an inset of 2 the centre is at 36
            // and the leg spans 34 to 38.
            const float x = sx * (w - in - t / 2), z = sz * (d - in - t / 2);
            k.Box(x - t / 2, 0, z - t / 2, x + t / 2, y, z + t / 2, part);
        }
}

// Mirrors Legs box for box. A style that calls both must pass the same y, t and inset, or the
// collision legs will stand beside the drawn ones.
void LegsHull(Kit& k, float w, float d, float y, float t, float in) {
    for (const float sx : {-1.0f, 1.0f})
        for (const float sz : {-1.0f, 1.0f}) {
            const float x = sx * (w - in - t / 2), z = sz * (d - in - t / 2);
            k.Hull(x - t / 2, 0, z - t / 2, x + t / 2, y, z + t / 2);
        }
}

void Table(Kit& k, float w, float h, float d) {
    const int top = k.Part("top", WOOD), legs = k.Part("legs", Scaled(WOOD, 0.7f));
    // The minimums keep a small table from getting hair-thin legs or top. With w 60, d 40 and h 75
    // the legs are 4 thick and the slab is 4.5. The legs are then inset by 2, half their
    // thickness.
    const float t = std::max(1.5f, std::min(w, d) * 0.1f), slab = std::max(1.0f, h * 0.06f);
    k.Box(-w, h - slab, -d, w, h, d, top);
    Legs(k, w, d, h - slab, t, t * 0.5f, legs);
    // Aprons under the top between the legs.
    k.Box(-w + t, h - slab * 2.5f, d - t * 1.4f, w - t, h - slab, d - t * 0.6f, legs);
    // An apron ends in the middle of the legs and is thinner than they are, so no ends or faces
    // show. In the same 60 by 40 table the legs span 54 to 58 in x and the aprons stop at 56; in
    // depth the legs span 34 to 38 and the apron 34.4 to 37.6.
    k.Box(-w + t, h - slab * 2.5f, -d + t * 0.6f, w - t, h - slab, -d + t * 1.4f, legs);
    k.Hull(-w, h - slab, -d, w, h, d);
    LegsHull(k, w, d, h - slab, t, t * 0.5f);
}

// The table of styles, built on the first call and kept until the program ends, so references to
// it stay valid. Keys must be unique, since a map keeps only one entry for each. A style gets half
// the width, the full height and half the depth, with y going up from the floor and z towards the
// front.
const std::map<std::string, Style>& Styles() {
    static const std::map<std::string, Style> styles{
        {"car",
         [](Kit& k, float w, float h, float d) {
             // All parts are asked for at the top, so each one is known as skinnable. The body,
             // hood, trunk and roof start out the same red but are separate parts, so that each
             // can be painted or textured alone.
             const int body = k.Part("body", RED), hood = k.Part("hood", RED),
                       trunk = k.Part("trunk", RED), roof = k.Part("roof", RED),
                       window = k.Part("window", GLASS), grille = k.Part("grille", CHROME),
                       light = k.Part("headlight", LIGHT), trim = k.Part("trim", CHROME),
                       plate = k.Part("plate", WHITE), metal = k.Part("metal", CHROME),
                       tyre = k.Part("tyre", RUBBER), tail = k.Part("tail", RED);
             k.Bevel(-w, h * 0.18f, -d, w, h * 0.5f, d, h * 0.05f, body);
             k.Box(-w * 0.92f, h * 0.5f, d * 0.3f, w * 0.92f, h * 0.53f, d * 0.97f, hood);
             k.Box(-w * 0.92f, h * 0.5f, -d * 0.97f, w * 0.92f, h * 0.53f, -d * 0.55f, trunk);
             // The cabin is one glass block; the thin roof box overlaps its top, from 0.94 to 1.0
             // of the height, so no gap opens between them.
             k.Bevel(-w * 0.84f, h * 0.5f, -d * 0.55f, w * 0.84f, h * 0.95f, d * 0.3f, h * 0.08f,
                     window);
             k.Box(-w * 0.74f, h * 0.94f, -d * 0.45f, w * 0.74f, h, d * 0.2f, roof);
             k.Box(-w * 0.45f, h * 0.24f, d, w * 0.45f, h * 0.42f, d + 1.5f, grille);
             for (const float sx : {-1.0f, 1.0f}) {
                 k.Tube(Vector(sx * w * 0.72f, h * 0.37f, d), Vector(0, 0, 2.5f), h * 0.07f,
                        h * 0.07f, light);
                 k.Box(sx * w * 0.55f - w * 0.18f, h * 0.3f, -d - 1.5f, sx * w * 0.55f + w * 0.18f,
                       h * 0.4f, -d, tail);
                 for (const float sz : {-1.0f, 1.0f}) {
                     // The hub sits at the wheel's radius above the floor, 0.18 of the height, so
                     // the tyre just touches the ground. That is also the height where the body
                     // begins, which leaves the lower half of the wheel in view.
                     const Vector hub(sx * w * 0.95f, h * 0.18f, sz * d * 0.62f);
                     // Multiplying by sx makes the tyre run outwards on both sides. With w 80 the
                     // hub is at 76, the tyre spans 56 to 77.6 and the disc lies at 78, just
                     // outside it. The other way round the disc would be hidden in the tyre.
                     k.Tube(hub - Vector(sx * w * 0.25f, 0, 0), Vector(sx * w * 0.27f, 0, 0),
                            h * 0.18f, h * 0.18f, tyre);
                     k.Disc(hub + Vector(sx * w * 0.025f, 0, 0), Vector(sx, 0, 0), h * 0.1f, metal);
                 }
             }
             for (const float sz : {-1.0f, 1.0f})
                 k.Box(-w * 1.02f, h * 0.14f, sz < 0 ? -d - 4 : d, w * 1.02f, h * 0.22f,
                       sz < 0 ? -d : d + 4, trim);
             k.Box(-w * 0.25f, h * 0.24f, -d - 5, w * 0.25f, h * 0.36f, -d - 4, plate);
             // Two boxes follow the outline: one from the floor to half height over the full
             // length, which takes in the wheels, and one for the cabin. The bumpers, grille and
             // lights that stand out past the depth are left out.
             k.Hull(-w, 0, -d, w, h * 0.5f, d);
             k.Hull(-w * 0.84f, h * 0.5f, -d * 0.55f, w * 0.84f, h, d * 0.3f);
         }},
        {"workbench",
         [](Kit& k, float w, float h, float d) {
             const int top = k.Part("top", WOOD), legs = k.Part("legs", Scaled(WOOD, 0.6f)),
                       shelf = k.Part("shelf", Scaled(WOOD, 0.8f)),
                       vice = k.Part("vice", Colour{0.3f, 0.35f, 0.45f});
             const float t = std::min(w, d) * 0.12f;
             k.Box(-w, h * 0.86f, -d, w, h, d, top);
             // The inset of 0 puts the legs flush with the edge of the top. LegsHull below repeats
             // the same height, thickness and inset.
             Legs(k, w, d, h * 0.86f, t, 0, legs);
             k.Box(-w + t, h * 0.15f, -d + t, w - t, h * 0.2f, d - t, shelf);
             // The vice rises to 1.1 of the height and sticks out in front, beyond the nominal
             // size. The hull leaves it out.
             k.Box(w * 0.6f, h, d * 0.5f, w * 0.85f, h * 1.1f, d * 0.95f, vice);
             k.Box(w * 0.66f, h * 1.03f, d * 0.95f, w * 0.79f, h * 1.07f, d * 1.15f, vice);
             k.Hull(-w, h * 0.86f, -d, w, h, d);
             LegsHull(k, w, d, h * 0.86f, t, 0);
         }},
        {"bin",
         [](Kit& k, float w, float h, float d) {
             const int side = k.Part("side", Colour{0.6f, 0.45f, 0.3f}),
                       fill = k.Part("fill", EARTH);
             const float t = std::max(0.8f, w * 0.05f);
             // The front and back walls take the full width and the other two fit between them, so
             // the walls meet at the corners without overlapping. The filling stops at 0.85 of the
             // height, below the rim.
             k.Box(-w, 0, -d, w, h, -d + t, side);
             k.Box(-w, 0, d - t, w, h, d, side);
             k.Box(-w, 0, -d + t, -w + t, h, d - t, side);
             k.Box(w - t, 0, -d + t, w, h, d - t, side);
             k.Box(-w + t, 0, -d + t, w - t, h * 0.85f, d - t, fill);
             // Flaps falling open.
             k.Box(-w, h, d, w, h + 1, d + d * 0.6f, side);
             k.Box(-w, h, -d - d * 0.6f, w, h + 1, -d, side);
         }},
        {"cupboard",
         [](Kit& k, float w, float h, float d) {
             const int body = k.Part("body", k.C()), doors = k.Part("doors", k.T()),
                       handles = k.Part("handles", CHROME), top = k.Part("top", k.C()),
                       plinth = k.Part("plinth", Scaled(k.C(), 0.5f));
             k.Box(-w, h * 0.05f, -d, w, h * 0.97f, d * 0.92f, body);
             k.Box(-w * 0.96f, 0, -d * 0.9f, w * 0.96f, h * 0.05f, d * 0.85f, plinth);
             k.Box(-w * 1.02f, h * 0.97f, -d * 1.02f, w * 1.02f, h, d * 1.02f, top);
             for (const float sx : {-1.0f, 1.0f}) {
                 // The doors stop 0.02 of the half width either side of the middle, which leaves a
                 // dark gap between them. The handles sit at 0.1 on each side, close to where the
                 // doors meet.
                 k.Box(sx < 0 ? -w * 0.96f : w * 0.02f, h * 0.08f, d * 0.92f,
                       sx < 0 ? -w * 0.02f : w * 0.96f, h * 0.94f, d, doors);
                 k.Box(sx * w * 0.1f - w * 0.03f, h * 0.45f, d, sx * w * 0.1f + w * 0.03f,
                       h * 0.62f, d * 1.08f, handles);
             }
             // The splash exists only when the recipe skins it. Without a skin it is not a part of
             // the cupboard, and painting it alone does not bring it out.
             if (k.Skinned("splash")) {
                 const int splash = k.Part("splash", WHITE);
                 k.Box(-w, h * 0.97f, -d, w, h * 0.97f + std::min(h * 0.3f, 40.0f), -d * 0.9f,
                       splash);
             }
         }},
        {"counter",
         [](Kit& k, float w, float h, float d) {
             const int body = k.Part("body", k.C()), doors = k.Part("doors", k.T()),
                       handles = k.Part("handles", CHROME), top = k.Part("top", k.A()),
                       splash = k.Part("splash", WHITE);
             k.Box(-w, 0, -d, w, h * 0.94f, d * 0.88f, body);
             k.Box(-w * 1.01f, h * 0.94f, -d, w * 1.01f, h, d, top);
             k.Box(-w, h, -d, w, h + std::min(35.0f, h * 0.4f), -d * 0.9f, splash);
             // w is half the width, so this gives about one door for each 50 units of full width,
             // and at least one. With w 60 it is 2.4, rounded to 2, and the doors run from -60 to
             // 0 and from 0 to 60.
             const int n = std::max(1, static_cast<int>(std::round(w / 25.0f)));
             for (int i = 0; i < n; ++i) {
                 const float x0 = -w + 2 * w * static_cast<float>(i) / static_cast<float>(n);
                 const float x1 = -w + 2 * w * static_cast<float>(i + 1) / static_cast<float>(n);
                 k.Box(x0 + 1, h * 0.06f, d * 0.88f, x1 - 1, h * 0.88f, d * 0.94f, doors);
                 // Even doors have the handle near their right edge and odd ones near their left,
                 // so neighbours open as a pair. With the two doors above, the handles stand at -4
                 // and 4. The last door of an odd number has no partner.
                 const float hx = i % 2 ? x0 + 4 : x1 - 4;
                 k.Box(hx - 1, h * 0.6f, d * 0.94f, hx + 1, h * 0.8f, d * 0.94f + 2.5f, handles);
             }
         }},
        {"desk",
         [](Kit& k, float w, float h, float d) {
             const int top = k.Part("top", WOOD), body = k.Part("body", k.C()),
                       drawers = k.Part("drawers", k.T()), handles = k.Part("handles", CHROME),
                       legs = k.Part("legs", Scaled(WOOD, 0.6f));
             const float t = std::min(w, d) * 0.08f;
             k.Box(-w, h * 0.94f, -d, w, h, d, top);
             k.Box(w * 0.35f, 0, -d * 0.9f, w * 0.95f, h * 0.94f, d * 0.9f, body);
             for (int i = 0; i < 3; ++i) {
                 // The drawers start at 0.06, 0.35 and 0.64 of the height and are 0.26 tall, so
                 // 0.03 shows between them and the last ends at 0.90, below the top at 0.94.
                 const float y0 = h * (0.06f + 0.29f * static_cast<float>(i));
                 k.Box(w * 0.38f, y0, d * 0.9f, w * 0.92f, y0 + h * 0.26f, d * 0.95f, drawers);
                 k.Box(w * 0.6f, y0 + h * 0.11f, d * 0.95f, w * 0.7f, y0 + h * 0.15f, d, handles);
             }
             k.Box(-w * 0.95f, 0, -d * 0.9f, -w * 0.95f + t, h * 0.94f, -d * 0.9f + t, legs);
             k.Box(-w * 0.95f, 0, d * 0.9f - t, -w * 0.95f + t, h * 0.94f, d * 0.9f, legs);
             // The hull covers the top and the drawer side, leaving the space for the knees open.
             // The two thin legs on the other side get no box.
             k.Hull(-w, h * 0.94f, -d, w, h, d);
             k.Hull(w * 0.35f, 0, -d * 0.9f, w * 0.95f, h * 0.94f, d * 0.9f);
         }},
        {"table",
         [](Kit& k, float w, float h, float d) {
             Table(k, w, h, d);
             // A tablecloth hanging a quarter of the way down, a napkin or a sheet on top.
             if (k.Skinned("cloth") || k.Skinned("drape")) {
                 // One skin is enough to bring out both parts, and the one without a skin is then
                 // plain white. The cloth is the flat top and the drape its four hanging sides, so
                 // the two can carry different textures.
                 const int cloth = k.Part("cloth", WHITE), drape = k.Part("drape", WHITE);
                 const float W = w * 1.04f, D = d * 1.04f, low = h * 0.72f;
                 k.Box(-W, h, -D, W, h + 0.4f, D, cloth);
                 k.Box(-W, low, D - 0.4f, W, h + 0.4f, D, drape);
                 k.Box(-W, low, -D, W, h + 0.4f, -D + 0.4f, drape);
                 // The left and right sides start 0.4 in from the corners, the thickness of the
                 // front and back ones, so the four meet without overlapping.
                 k.Box(-W, low, -D + 0.4f, -W + 0.4f, h + 0.4f, D - 0.4f, drape);
                 k.Box(W - 0.4f, low, -D + 0.4f, W, h + 0.4f, D - 0.4f, drape);
             }
             if (k.Skinned("napkin")) {
                 const int napkin = k.Part("napkin", WHITE);
                 k.Box(w * 0.3f, h + 0.4f, d * 0.2f, w * 0.6f, h + 1.2f, d * 0.6f, napkin);
             }
             if (k.Skinned("sheet")) {
                 const int sheet = k.Part("sheet", WHITE);
                 k.Box(-w * 0.7f, h, -d * 0.6f, w * 0.5f, h + 0.3f, d * 0.7f, sheet);
             }
         }},
        {"cactus",
         [](Kit& k, float w, float h, float d) {
             const int pot = k.Part("pot", TERRACOTTA), soil = k.Part("soil", EARTH),
                       cactus = k.Part("cactus", GREEN);
             const float r = std::min(w, d);
             k.Tube(Vector(0, 0, 0), Vector(0, h * 0.3f, 0), r * 0.7f, r, pot);
             k.Disc(Vector(0, h * 0.28f, 0), Vector(0, 1, 0), r * 0.92f, soil);
             k.Tube(Vector(0, h * 0.28f, 0), Vector(0, h * 0.62f, 0), r * 0.35f, r * 0.3f, cactus);
             // The ball has the same radius as the top of the trunk, which ends at 0.28 plus 0.62,
             // or 0.9 of the height. It therefore rounds the trunk off without a step.
             k.Ball(Vector(0, h * 0.9f, 0), Vector(r * 0.3f, r * 0.3f, r * 0.3f), cactus);
             for (const float sx : {-1.0f, 1.0f}) {
                 // The left arm leaves the trunk at 0.5 of the height and the right one at 0.62.
                 // Each is a level tube followed by an upright one that starts where the first
                 // ends.
                 const float y = h * (sx < 0 ? 0.5f : 0.62f);
                 k.Tube(Vector(0, y, 0), Vector(sx * r * 0.6f, 0, 0), r * 0.16f, r * 0.16f, cactus);
                 k.Tube(Vector(sx * r * 0.6f, y, 0), Vector(0, h * 0.18f, 0), r * 0.16f, r * 0.14f,
                        cactus);
             }
         }},
        {"plant",
         [](Kit& k, float w, float h, float d) {
             const int pot = k.Part("pot", TERRACOTTA), soil = k.Part("soil", EARTH),
                       leaves = k.Part("leaves", GREEN);
             const float r = std::min(w, d);
             k.Tube(Vector(0, 0, 0), Vector(0, h * 0.3f, 0), r * 0.4f, r * 0.55f, pot);
             k.Disc(Vector(0, h * 0.29f, 0), Vector(0, 1, 0), r * 0.5f, soil);
             // The stem ends at 0.59 of the height, inside the large ball of leaves, which reaches
             // down to 0.5. The highest ball tops out at 0.88 plus 0.12, exactly the full height.
             k.Tube(Vector(0, h * 0.29f, 0), Vector(0, h * 0.3f, 0), r * 0.06f, r * 0.05f,
                    k.Part("stem", BROWN));
             k.Ball(Vector(0, h * 0.72f, 0), Vector(r * 0.8f, h * 0.22f, r * 0.8f), leaves);
             k.Ball(Vector(r * 0.35f, h * 0.6f, r * 0.2f), Vector(r * 0.5f, h * 0.15f, r * 0.5f),
                    leaves);
             k.Ball(Vector(-r * 0.3f, h * 0.62f, -r * 0.25f), Vector(r * 0.5f, h * 0.16f, r * 0.5f),
                    leaves);
             k.Ball(Vector(0, h * 0.88f, 0), Vector(r * 0.5f, h * 0.12f, r * 0.5f), leaves);
         }},
        {"can",
         [](Kit& k, float w, float h, float d) {
             const int body = k.Part("body", k.C()), lid = k.Part("lid", CHROME),
                       label = k.Part("label", k.A()), handle = k.Part("handle", CHROME);
             const float r = std::min(w, d);
             // The can is stacked from bands, so that a texture on the label stays off the rest of
             // the body. The caps are left off where bands meet or the lid covers them. The bottom
             // would then be open, which is why a disc facing down closes it.
             k.Tube(Vector(0, 0, 0), Vector(0, h * 0.3f, 0), r, r, body, -1);
             k.Tube(Vector(0, h * 0.3f, 0), Vector(0, h * 0.45f, 0), r * 1.01f, r * 1.01f, label,
                    -1);
             k.Tube(Vector(0, h * 0.75f, 0), Vector(0, h * 0.22f, 0), r, r, body, -1);
             k.Tube(Vector(0, h * 0.97f, 0), Vector(0, h * 0.03f, 0), r * 1.03f, r * 1.03f, lid);
             k.Disc(Vector(0, 0.1f, 0), Vector(0, -1, 0), r, lid);
             k.Box(-r * 0.9f, h, -r * 0.04f, -r * 0.8f, h * 1.15f, r * 0.04f, handle);
             k.Box(r * 0.8f, h, -r * 0.04f, r * 0.9f, h * 1.15f, r * 0.04f, handle);
             k.Box(-r * 0.9f, h * 1.15f, -r * 0.04f, r * 0.9f, h * 1.18f, r * 0.04f, handle);
         }},
        {"furnace",
         [](Kit& k, float w, float h, float d) {
             // Hung from its origin, the top of its flue: the stove below, on short feet, its
             // fire door low on the front, where the flame burns.
             const int body = k.Part("body", k.C()), door = k.Part("door", k.T()),
                       flue = k.Part("flue", k.T()), glow = k.Part("glow", FIRE);
             // Heights are negative here because the piece hangs down from zero. With h 100 the
             // flue runs from 0 to -30, the body from -30 to -97 and the feet to -100.
             const float top = -h * 0.3f, bottom = -h * 0.97f;
             k.Bevel(-w, bottom, -d, w, top, d, std::min(w, d) * 0.12f, body);
             k.Tube(Vector(0, top, 0), Vector(0, -top, 0), w * 0.22f, w * 0.22f, flue);
             k.Box(-w * 0.55f, bottom + h * 0.03f, d, w * 0.55f, bottom + h * 0.25f, d * 1.04f,
                   door);
             k.Box(-w * 0.4f, bottom + h * 0.05f, d * 1.04f, w * 0.4f, bottom + h * 0.2f,
                   d * 1.06f, glow);
             for (const float sx : {-1.0f, 1.0f})
                 k.Box(sx * w * 0.75f - 2, -h, -d * 0.75f, sx * w * 0.75f + 2, bottom, d * 0.75f,
                       body);
             // This style has to give its own hull: the single box that Furnishing falls back on
             // stands from 0 upwards, and this piece lies below 0. The flue gets its own narrow
             // box, as deep as it is wide.
             k.Hull(-w, -h, -d, w, top, d);
             k.Hull(-w * 0.22f, top, -w * 0.22f, w * 0.22f, 0, w * 0.22f);
         }},
        {"heater",
         [](Kit& k, float w, float h, float d) {
             const int body = k.Part("body", k.C()), fins = k.Part("fins", k.C()),
                       grill = k.Part("grill", CHROME), glow = k.Part("glow", FIRE);
             k.Bevel(-w, h * 0.05f, -d, w, h, d, std::min(w, d) * 0.15f, body);
             const int n = 6;
             for (int i = 0; i < n; ++i) {
                 // Six fins are spread evenly with the first and last at -0.8 and 0.8 of the half
                 // width. The divisor is n - 1, the number of gaps, so with w 50 they stand at
                 // -40, -24, -8, 8, 24 and 40.
                 const float x = -w * 0.8f + 1.6f * w * static_cast<float>(i) / (n - 1);
                 k.Box(x - w * 0.04f, h * 0.15f, d, x + w * 0.04f, h * 0.55f, d * 1.15f, fins);
             }
             k.Box(-w * 0.8f, h * 0.62f, d, w * 0.8f, h * 0.9f, d * 1.02f, glow);
             k.Box(-w * 0.85f, h * 0.6f, d * 1.02f, w * 0.85f, h * 0.92f, d * 1.06f, grill);
             for (const float sx : {-1.0f, 1.0f})
                 k.Box(sx * w * 0.7f - 2, 0, -d * 0.8f, sx * w * 0.7f + 2, h * 0.05f, d * 0.8f,
                       body);
         }},
        {"lamp",
         [](Kit& k, float w, float h, float d) {
             const int base = k.Part("base", k.T()), pole = k.Part("pole", k.T()),
                       shade = k.Part("shade", CREAM);
             const float r = std::min(w, d);
             // The proportions choose between a floor lamp and a table lamp. With a half width of
             // 20 the limit is 44: a height of 150 gives a pole on a flat base, and 40 gives a
             // round base with a short neck under a taller shade.
             const bool tall = h > 2.2f * r;
             k.Tube(Vector(0, 0, 0), Vector(0, h * 0.04f, 0), r * 0.55f, r * 0.5f, base);
             if (tall) {
                 k.Tube(Vector(0, h * 0.04f, 0), Vector(0, h * 0.76f, 0), r * 0.06f, r * 0.06f,
                        pole);
                 k.Tube(Vector(0, h * 0.72f, 0), Vector(0, h * 0.28f, 0), r, r * 0.55f, shade);
             } else {
                 k.Ball(Vector(0, h * 0.25f, 0), Vector(r * 0.5f, h * 0.22f, r * 0.5f), base);
                 k.Tube(Vector(0, h * 0.45f, 0), Vector(0, h * 0.1f, 0), r * 0.07f, r * 0.07f,
                        pole);
                 k.Tube(Vector(0, h * 0.5f, 0), Vector(0, h * 0.5f, 0), r, r * 0.6f, shade);
             }
             // One pair of boxes serves both forms: a narrow one for the base and pole and a wide
             // one for the shade. The gap from 0.7 to 0.72 of the height keeps them apart.
             k.Hull(-r * 0.55f, 0, -r * 0.55f, r * 0.55f, h * 0.7f, r * 0.55f);
             k.Hull(-r, h * 0.72f, -r, r, h, r);
         }},
        {"steps",
         [](Kit& k, float w, float h, float d) {
             const int tread = k.Part("tread", WOOD), rail = k.Part("rail", Scaled(WOOD, 0.7f));
             const int n = 3;
             for (int i = 0; i < n; ++i) {
                 // Steps are counted from the front, with the lowest first. With d 45 and h 60 the
                 // first runs from z 45 to 15 at height 20 and the last from -15 to -45 at height
                 // 60.
                 const float z1 = d - 2 * d * static_cast<float>(i) / n;
                 const float y = h * static_cast<float>(i + 1) / n;
                 k.Box(-w * 0.9f, y - h * 0.08f, z1 - 2 * d / n, w * 0.9f, y, z1, tread);
                 // Each hull box reaches down to the floor, so the space under a tread is solid
                 // for collisions, though only the treads and side rails are drawn.
                 k.Hull(-w, 0, z1 - 2 * d / n, w, y, z1);
             }
             for (const float sx : {-1.0f, 1.0f})
                 for (int i = 0; i < n; ++i) {
                     const float z1 = d - 2 * d * static_cast<float>(i) / n;
                     k.Box(sx < 0 ? -w : w * 0.9f, 0, z1 - 2 * d / n, sx < 0 ? -w * 0.9f : w,
                           h * static_cast<float>(i + 1) / n, z1, rail);
                 }
         }},
        {"tyre",
         [](Kit& k, float w, float h, float d) {
             const int rubber = k.Part("rubber", RUBBER), hub = k.Part("hub", CHROME);
             // Lying flat, as tyres are stacked in a garage.
             const float r = std::min(w, d);
             // The walls are left open and the discs close the top. The discs rise by 0.3 from
             // rubber to hub to bolt, since discs at one height would lie in the same plane and
             // fight for the same pixels.
             k.Tube(Vector(0, 0, 0), Vector(0, h, 0), r, r, rubber, -1, 16);
             k.Tube(Vector(0, h * 0.05f, 0), Vector(0, h * 0.9f, 0), r * 0.55f, r * 0.55f, hub, -1,
                    16);
             k.Disc(Vector(0, h, 0), Vector(0, 1, 0), r, rubber);
             k.Disc(Vector(0, h + 0.3f, 0), Vector(0, 1, 0), r * 0.55f, hub);
             k.Disc(Vector(0, h + 0.6f, 0), Vector(0, 1, 0), r * 0.2f,
                    k.Part("bolt", Colour{0.3f, 0.3f, 0.32f}));
         }},
        {"chest",
         [](Kit& k, float w, float h, float d) {
             const int slats = k.Part("slats", WOOD), posts = k.Part("posts", Scaled(WOOD, 0.65f));
             const int n = 4;
             for (int i = 0; i < n; ++i) {
                 const float y0 = h * static_cast<float>(i) / n;
                 // Each slat starts 0.5 above its quarter of the height and stops 0.8 short of its
                 // end, so a dark line of 1.3 shows between slats. The thin box after the loop
                 // closes the top.
                 k.Box(-w, y0 + 0.5f, -d, w, y0 + h / n - 0.8f, d, slats);
             }
             k.Box(-w, h - 0.5f, -d, w, h, d, slats);
             const float t = std::min(w, d) * 0.12f;
             for (const float sx : {-1.0f, 1.0f})
                 for (const float sz : {-1.0f, 1.0f})
                     k.Box(sx * w - (sx > 0 ? t : 0), 0, sz * d - (sz > 0 ? t : 0),
                           sx * w + (sx < 0 ? t : 0) + 0.6f * sx, h,
                           sz * d + (sz < 0 ? t : 0) + 0.6f * sz, posts);
         }},
        {"drill",
         [](Kit& k, float w, float h, float d) {
             const int body = k.Part("body", Colour{0.9f, 0.6f, 0.1f}),
                       metal = k.Part("metal", CHROME);
             // Lying on its side: a body along z, the handle down, the chuck and bit in front.
             k.Bevel(-w, h * 0.5f, -d, w, h, d * 0.4f, std::min(w, h) * 0.3f, body);
             k.Bevel(-w * 0.8f, 0, -d * 0.6f, w * 0.8f, h * 0.5f, -d * 0.1f, w * 0.3f, body);
             // The chuck and the bit follow each other: from 0.4 to 0.65 of the half depth and
             // from there to 1.0, so the tip ends exactly at the front of the box.
             k.Tube(Vector(0, h * 0.75f, d * 0.4f), Vector(0, 0, d * 0.25f), h * 0.2f, h * 0.15f,
                    metal);
             k.Tube(Vector(0, h * 0.75f, d * 0.65f), Vector(0, 0, d * 0.35f), h * 0.05f, h * 0.03f,
                    metal);
         }},
        {"hammer",
         [](Kit& k, float w, float h, float d) {
             const int handle = k.Part("handle", WOOD), head = k.Part("head", CHROME);
             // Lying flat along x: the handle, and the head across its end.
             k.Bevel(-w, 0, -d * 0.25f, w * 0.6f, h * 0.6f, d * 0.25f, h * 0.2f, handle);
             k.Box(w * 0.6f, 0, -d, w, h, d, head);
         }},
        {"shelves",
         [](Kit& k, float w, float h, float d) {
             const int sides = k.Part("sides", WOOD), boards = k.Part("boards", WOOD),
                       things = k.Part("things", k.A());
             const int red = k.Part("red", RED), cream = k.Part("cream", CREAM);
             const float t = std::max(1.5f, w * 0.04f);
             k.Box(-w, 0, -d, -w + t, h, d, sides);
             k.Box(w - t, 0, -d, w, h, d, sides);
             k.Box(-w, 0, -d, w, h, -d + 1, sides);
             const int n = 4;
             for (int i = 0; i < n; ++i) {
                 // The first board lies on the floor and the top face of the last is level with
                 // the sides. With h 180 and t 1.6 they start at 0, 59.5, 118.9 and 178.4. The
                 // last one is the top of the piece, so the loop leaves before putting things on
                 // it.
                 const float y = (h - t) * static_cast<float>(i) / (n - 1);
                 k.Box(-w + t, y, -d + 1, w - t, y + t, d, boards);
                 if (i == n - 1) break;
                 // Things on the board: books, a jar, a box.
                 const float room = (h - t) / (n - 1) - t;
                 float x = -w + t + 1;
                 // The loop goes on only while more than 6 units are left before the right side,
                 // so the width worked out below stays above zero. Each round moves x on by the
                 // width plus 1.5, so it comes to an end.
                 for (int j = 0; x < w - t - 6; ++j) {
                     const int part = j % 3 == 0 ? things : j % 3 == 1 ? red : cream;
                     // The second limit keeps each thing 1 unit clear of the right side. Widths,
                     // heights and shapes come from i and j, not from chance, so the same options
                     // give the same shelf each time.
                     const float bw =
                         std::min(w * 0.12f + static_cast<float>((i + j) % 3) * 2, w - t - x - 1);
                     // The remainder runs from 0 to 3, so a thing fills between 0.55 and 0.91 of
                     // the clear height and does not reach the next board.
                     const float bh = room * (0.55f + 0.12f * static_cast<float>((i * 3 + j) % 4));
                     if ((i + j) % 5 == 4)
                         k.Tube(Vector(x + bw / 2, y + t, 0), Vector(0, bh * 0.8f, 0), bw / 2,
                                bw / 2, part);
                     else
                         k.Box(x, y + t, -d * 0.7f, x + bw, y + t + bh, d * 0.8f, part);
                     x += bw + 1.5f;
                 }
             }
             k.Hull(-w, 0, -d, w, h, d);
         }},
        {"stool",
         [](Kit& k, float w, float h, float d) {
             const int seat = k.Part("seat", k.C()), legs = k.Part("legs", k.T());
             const float r = std::min(w, d);
             k.Tube(Vector(0, h * 0.9f, 0), Vector(0, h * 0.1f, 0), r, r, seat);
             for (int i = 0; i < 4; ++i) {
                 // The legs stand on the diagonals, at 45, 135, 225 and 315 degrees. The feet are
                 // at 0.85 of the radius and the axis leans inwards by 0.25, so each leg meets the
                 // seat at 0.6.
                 const float a = PI / 4 + PI / 2 * static_cast<float>(i);
                 k.Tube(Vector(std::cos(a) * r * 0.85f, 0, std::sin(a) * r * 0.85f),
                        Vector(-std::cos(a) * r * 0.25f, h * 0.9f, -std::sin(a) * r * 0.25f),
                        r * 0.07f, r * 0.07f, legs);
             }
             k.Tube(Vector(-r * 0.7f, h * 0.35f, 0), Vector(r * 1.4f, 0, 0), r * 0.04f, r * 0.04f,
                    legs);
             // The seat and the legs are two boxes. The lower one stops at 0.85 of the height,
             // well short of the seat at 0.9, and is narrower than the spread of the feet.
             k.Hull(-r, h * 0.9f, -r, r, h, r);
             k.Hull(-r * 0.6f, 0, -r * 0.6f, r * 0.6f, h * 0.85f, r * 0.6f);
         }},
        {"toolbox",
         [](Kit& k, float w, float h, float d) {
             const int body = k.Part("body", RED), lid = k.Part("lid", Scaled(RED, 0.8f)),
                       handle = k.Part("handle", BLACK);
             k.Box(-w, 0, -d, w, h * 0.7f, d, body);
             k.Bevel(-w * 1.02f, h * 0.7f, -d * 1.02f, w * 1.02f, h * 0.85f, d * 1.02f, h * 0.05f,
                     lid);
             k.Box(-w * 0.4f, h * 0.85f, -d * 0.1f, -w * 0.34f, h, d * 0.1f, handle);
             k.Box(w * 0.34f, h * 0.85f, -d * 0.1f, w * 0.4f, h, d * 0.1f, handle);
             k.Box(-w * 0.4f, h * 0.94f, -d * 0.1f, w * 0.4f, h, d * 0.1f, handle);
             k.Box(-w * 0.1f, h * 0.5f, d, w * 0.1f, h * 0.68f, d * 1.06f, handle);
         }},
        {"cube",
         [](Kit& k, float w, float h, float d) {
             const int body = k.Part("body", k.C()), top = k.Part("top", k.T());
             k.Box(-w * 0.95f, 0, -d * 0.95f, w * 0.95f, h * 0.92f, d * 0.95f, body);
             k.Bevel(-w, h * 0.92f, -d, w, h, d, h * 0.03f, top);
             k.Box(-w * 0.7f, h * 0.2f, d * 0.95f, w * 0.7f, h * 0.75f, d * 0.97f, top);
         }},
        {"sofa",
         [](Kit& k, float w, float h, float d) {
             // The names are asked for before the form is chosen, so a skin for seat2 or back2 is
             // accepted by an armchair as well as by a sofa.
             const int frame = k.Part("frame", k.T()), seat1 = k.Part("seat1", k.C()),
                       seat2 = k.Part("seat2", k.C()), back1 = k.Part("back1", k.C()),
                       back2 = k.Part("back2", k.C()), arms = k.Part("arms", k.C()),
                       legs = k.Part("legs", Scaled(WOOD, 0.5f));
             const float arm = w * (w > d * 1.4f ? 0.12f : 0.18f);
             const float b = std::min(h, d) * 0.12f;
             k.Box(-w, h * 0.08f, -d, w, h * 0.3f, d, frame);
             Legs(k, w, d, h * 0.08f, std::min(w, d) * 0.08f, 0, legs);
             const bool two = w > d * 1.4f;
             // A sofa's first cushion ends at the middle, an armchair's at the far arm. With w 100
             // and d 45, w is above 63, so there are two seats and arms of 12; the cushions run
             // from -88 to -0.5 and from 0.5 to 88. With w 45 there is one, between arms of 8.1.
             const float mid = two ? 0.0f : w - arm;
             k.Bevel(-w + arm, h * 0.3f, -d * 0.55f, mid - 0.5f, h * 0.45f, d, b, seat1);
             k.Bevel(-w + arm, h * 0.3f, -d, mid - 0.5f, h * 0.95f, -d * 0.55f, b, back1);
             if (two) {
                 k.Bevel(0.5f, h * 0.3f, -d * 0.55f, w - arm, h * 0.45f, d, b, seat2);
                 k.Bevel(0.5f, h * 0.3f, -d, w - arm, h * 0.95f, -d * 0.55f, b, back2);
             } else {
                 // One seat: the second cushions make the arms' tops.
                 k.Bevel(-w, h * 0.62f, -d, -w + arm, h * 0.7f, d, b * 0.5f, seat2);
                 k.Bevel(w - arm, h * 0.62f, -d, w, h * 0.7f, d, b * 0.5f, back2);
             }
             for (const float sx : {-1.0f, 1.0f})
                 k.Bevel(sx < 0 ? -w : w - arm, h * 0.3f, -d, sx < 0 ? -w + arm : w, h * 0.62f, d,
                         b * 0.6f, arms);
             // The seat and the back are separate boxes, so the space above the seat stays open.
             // The arms above seat height are not part of the hull.
             k.Hull(-w, 0, -d, w, h * 0.45f, d);
             k.Hull(-w, h * 0.45f, -d, w, h * 0.95f, -d * 0.55f);
         }},
        {"dog",
         [](Kit& k, float w, float h, float d) {
             const int coat = k.Part("coat", k.C()), muzzle = k.Part("muzzle", k.T()),
                       nose = k.Part("nose", BLACK), ears = k.Part("ears", k.T());
             // Standing, the head to the front.
             k.Ball(Vector(0, h * 0.55f, -d * 0.1f), Vector(w * 0.6f, h * 0.2f, d * 0.55f), coat);
             k.Ball(Vector(0, h * 0.8f, d * 0.55f), Vector(w * 0.45f, h * 0.17f, d * 0.2f), coat);
             k.Ball(Vector(0, h * 0.74f, d * 0.8f), Vector(w * 0.22f, h * 0.09f, d * 0.15f),
                    muzzle);
             k.Ball(Vector(0, h * 0.77f, d * 0.95f), Vector(w * 0.08f, h * 0.04f, d * 0.04f), nose);
             for (const float sx : {-1.0f, 1.0f}) {
                 k.Bevel(sx * w * 0.45f - w * 0.12f, h * 0.7f, d * 0.45f,
                         sx * w * 0.45f + w * 0.12f, h * 0.95f, d * 0.55f, 1.0f, ears);
                 for (const float sz : {-1.0f, 1.0f})
                     k.Tube(Vector(sx * w * 0.35f, 0, sz * d * 0.4f - d * 0.1f),
                            Vector(0, h * 0.5f, 0), w * 0.13f, w * 0.15f, coat);
             }
             k.Tube(Vector(0, h * 0.6f, -d * 0.6f), Vector(0, h * 0.3f, -d * 0.35f), w * 0.08f,
                    w * 0.03f, coat);
             // The head has its own box, starting at 0.62 of the height, so the space under the
             // chin stays free. It meets the body's box at 0.35 of the half depth, where the
             // hull's gap parts them.
             k.Hull(-w * 0.6f, 0, -d * 0.7f, w * 0.6f, h * 0.75f, d * 0.35f);
             k.Hull(-w * 0.45f, h * 0.62f, d * 0.35f, w * 0.45f, h, d);
         }},
        {"fireplace",
         [](Kit& k, float w, float h, float d) {
             const int surround = k.Part("surround", k.C()), mantel = k.Part("mantel", k.T()),
                       opening = k.Part("opening", BLACK), fire = k.Part("fire", FIRE),
                       hearth = k.Part("hearth", k.T());
             // The surround is two pillars and a lintel around a real hole, 0.6 of the height
             // tall. The black box fills only the back of it, which leaves room for the logs and
             // flames in front.
             k.Box(-w, 0, -d, -w * 0.45f, h * 0.9f, d * 0.6f, surround);
             k.Box(w * 0.45f, 0, -d, w, h * 0.9f, d * 0.6f, surround);
             k.Box(-w * 0.45f, h * 0.6f, -d, w * 0.45f, h * 0.9f, d * 0.6f, surround);
             k.Box(-w * 0.45f, 0, -d, w * 0.45f, h * 0.6f, -d * 0.6f, opening);
             k.Box(-w * 1.08f, h * 0.9f, -d, w * 1.08f, h, d * 0.85f, mantel);
             k.Box(-w * 0.8f, 0, d * 0.6f, w * 0.8f, h * 0.04f, d, hearth);
             for (int i = 0; i < 3; ++i) {
                 const float x = (static_cast<float>(i) - 1) * w * 0.2f;
                 // Three six-sided cones with a tip radius of 0 stand side by side. The middle one
                 // is 0.3 of the height and the outer two 0.22, because the distance from the
                 // middle takes off 0.08.
                 k.Tube(Vector(x, 0, 0),
                        Vector(0, h * (0.3f - 0.08f * std::abs(static_cast<float>(i) - 1)), 0),
                        w * 0.1f, 0, fire, -1, 6);
             }
             k.Box(-w * 0.35f, 0, -d * 0.3f, w * 0.35f, h * 0.05f, d * 0.2f, k.Part("logs", BROWN));
             // The hull is one solid block that fills the opening too. It stops at the front of
             // the surround, so the low hearth is not an obstacle.
             k.Hull(-w, 0, -d, w, h, d * 0.6f);
         }},
        {"pillow",
         [](Kit& k, float w, float h, float d) {
             const int cover = k.Part("cover", k.C()), piping = k.Part("piping", k.T());
             k.Bevel(-w, 0, -d, w, h, d, h * 0.45f, cover);
             k.Box(-w * 0.8f, h * 0.45f, -d * 0.8f, w * 0.8f, h * 0.55f, d * 0.8f, piping);
             k.Bevel(-w * 0.7f, h * 0.5f, -d * 0.7f, w * 0.7f, h * 1.02f, d * 0.7f, h * 0.25f,
                     cover);
         }},
        {"platform",
         [](Kit& k, float w, float h, float d) {
             const int top = k.Part("top", k.C()), side = k.Part("side", k.T());
             k.Box(-w, 0, -d, w, h * 0.9f, d, side);
             k.Box(-w * 1.01f, h * 0.9f, -d * 1.01f, w * 1.01f, h, d * 1.01f, top);
         }},
        {"stairs",
         [](Kit& k, float w, float h, float d) {
             const int tread = k.Part("tread", k.C()), riser = k.Part("riser", k.T());
             // The division drops its remainder, so steps are at least 18 high once the stairs
             // reach 36. A height of 100 gives 5 steps of 20, and a height of 20 still gives 2, of
             // 10 each.
             const int n = std::max(2, static_cast<int>(h / 18.0f));
             for (int i = 0; i < n; ++i) {
                 const float z1 = d - 2 * d * static_cast<float>(i) / static_cast<float>(n);
                 const float z0 = z1 - 2 * d / static_cast<float>(n);
                 const float y = h * static_cast<float>(i + 1) / static_cast<float>(n);
                 k.Box(-w, 0, z0, w, y - 2, z1, riser);
                 // The tread is the top 2 units of the step and juts 1.5 over the one below. The
                 // hull ignores this edge, as its boxes would otherwise overlap from step to step.
                 k.Box(-w, y - 2, z0, w, y, z1 + 1.5f, tread);
                 k.Hull(-w, 0, z0, w, y, z1);
             }
         }},
        {"tv",
         [](Kit& k, float w, float h, float d) {
             const int box = k.Part("case", WOOD), stand = k.Part("stand", Scaled(WOOD, 0.6f)),
                       screen = k.Part("screen", Colour{0.3f, 0.35f, 0.38f}),
                       speaker = k.Part("speaker", BLACK), knobs = k.Part("knobs", CHROME),
                       sticker1 = k.Part("sticker1", k.A()), sticker2 = k.Part("sticker2", k.A()),
                       antenna = k.Part("antenna", CHROME);
             k.Box(-w * 0.9f, 0, -d * 0.8f, w * 0.9f, h * 0.3f, d * 0.8f, stand);
             k.Bevel(-w, h * 0.3f, -d, w, h * 0.88f, d * 0.8f, h * 0.04f, box);
             k.Bevel(-w * 0.85f, h * 0.36f, d * 0.8f, w * 0.45f, h * 0.82f, d * 0.9f, h * 0.05f,
                     screen);
             k.Box(w * 0.55f, h * 0.38f, d * 0.8f, w * 0.9f, h * 0.58f, d * 0.84f, speaker);
             for (int i = 0; i < 2; ++i)
                 k.Tube(Vector(w * 0.72f, h * (0.66f + 0.1f * static_cast<float>(i)), d * 0.8f),
                        Vector(0, 0, d * 0.08f), w * 0.06f, w * 0.06f, knobs);
             k.Box(-w * 0.8f, h * 0.05f, d * 0.8f, -w * 0.3f, h * 0.22f, d * 0.82f, sticker1);
             k.Box(w * 0.3f, h * 0.05f, d * 0.8f, w * 0.8f, h * 0.22f, d * 0.82f, sticker2);
             for (const float sx : {-1.0f, 1.0f})
                 k.Tube(Vector(0, h * 0.88f, -d * 0.2f), Vector(sx * w * 0.45f, h * 0.3f, 0), 0.6f,
                        0.4f, antenna, -1, 4);
             // The hull ends at the top of the case, so the antennas, which rise to 1.18 of the
             // height, do not collide.
             k.Hull(-w, 0, -d, w, h * 0.88f, d * 0.9f);
         }},
        {"vase",
         [](Kit& k, float w, float h, float d) {
             const int body = k.Part("body", k.C()), rim = k.Part("rim", k.T()),
                       flowers = k.Part("flowers", RED);
             const float r = std::min(w, d);
             // The two tubes share the full radius at 0.3 of the height and make the belly. The
             // first one's caps take the rim's shade, and the second is open because the neck
             // covers its upper end.
             k.Tube(Vector(0, 0, 0), Vector(0, h * 0.3f, 0), r * 0.5f, r, body, rim);
             k.Tube(Vector(0, h * 0.3f, 0), Vector(0, h * 0.35f, 0), r, r * 0.45f, body, -1);
             k.Tube(Vector(0, h * 0.65f, 0), Vector(0, h * 0.08f, 0), r * 0.45f, r * 0.6f, rim);
             for (int i = 0; i < 3; ++i) {
                 const float a = 2 * PI * static_cast<float>(i) / 3;
                 k.Ball(Vector(std::cos(a) * r * 0.35f, h * 0.85f, std::sin(a) * r * 0.35f),
                        Vector(r * 0.3f, h * 0.08f, r * 0.3f), flowers);
             }
             k.Hull(-r, 0, -r, r, h * 0.73f, r);
         }},
        {"bat",
         [](Kit& k, float w, float h, float d) {
             const int wood = k.Part("wood", WOOD), grip = k.Part("grip", BLACK);
             // Lying along z, the knob at the back.
             const float r = std::min(w, h) / 2;
             k.Tube(Vector(0, r, -d), Vector(0, 0, d * 0.5f), r * 0.35f, r * 0.4f, grip);
             // The wood starts where the grip ends, with the same radius of 0.4, so the handle has
             // no step. Its length of 1.5 brings it from -0.5 to 1.0 of the half depth. The axis
             // lies at height r, so the thick end rests on the floor.
             k.Tube(Vector(0, r, -d * 0.5f), Vector(0, 0, d * 1.5f), r * 0.4f, r, wood);
             k.Disc(Vector(0, r, -d - 0.1f), Vector(0, 0, -1), r * 0.55f, grip);
         }},
        {"bed",
         [](Kit& k, float w, float h, float d) {
             const int frame = k.Part("frame", WOOD), mattress = k.Part("mattress", WHITE),
                       blanket = k.Part("blanket", k.C()), pillow = k.Part("pillow", WHITE);
             const float t = std::min(w, d) * 0.06f;
             k.Box(-w, h * 0.1f, -d, w, h * 0.3f, d, frame);
             Legs(k, w, d, h * 0.1f, t, 0, frame);
             k.Box(-w, 0, -d, w, h, -d + t, frame);       // headboard
             k.Box(-w, 0, d - t, w, h * 0.55f, d, frame); // footboard
             k.Bevel(-w * 0.96f, h * 0.3f, -d + t, w * 0.96f, h * 0.45f, d - t, h * 0.04f,
                     mattress);
             k.Bevel(-w * 0.98f, h * 0.38f, -d * 0.45f, w * 0.98f, h * 0.5f, d - t, h * 0.03f,
                     blanket);
             // The blanket is a bevelled slab on the mattress and two thin flaps down the sides.
             // The pillow lies towards the headboard, past the blanket's edge.
             k.Box(-w * 1.0f, h * 0.2f, -d * 0.45f, -w * 0.98f, h * 0.5f, d - t, blanket);
             k.Box(w * 0.98f, h * 0.2f, -d * 0.45f, w, h * 0.5f, d - t, blanket);
             k.Bevel(-w * 0.6f, h * 0.45f, -d + t * 1.5f, w * 0.6f, h * 0.58f, -d * 0.6f, h * 0.05f,
                     pillow);
             // Only the part up to the blanket is solid; the headboard above half height is left
             // out of the hull.
             k.Hull(-w, 0, -d, w, h * 0.5f, d);
         }},
        {"book",
         [](Kit& k, float w, float h, float d) {
             const int cover = k.Part("cover", RED), pages = k.Part("pages", CREAM),
                       spine = k.Part("spine", Scaled(RED, 0.7f));
             k.Box(-w, 0, -d, w, h * 0.15f, d, cover);
             k.Box(-w * 0.95f, h * 0.15f, -d * 0.96f, w * 0.98f, h * 0.85f, d * 0.96f, pages);
             k.Box(-w, h * 0.85f, -d, w, h, d, cover);
             k.Box(-w * 1.02f, 0, -d, -w * 0.95f, h, d, spine);
         }},
        {"garment",
         [](Kit& k, float w, float h, float d) {
             const int cloth = k.Part("cloth", k.C());
             // The outline decides what is drawn. With d 35 the limit is 24.5, so a half width of
             // 30 gives a shirt and one of 15 gives briefs.
             if (w > d * 0.7f) {
                 // A shirt laid flat: the body, sleeves out, a collar.
                 k.Bevel(-w * 0.55f, 0, -d, w * 0.55f, h, d * 0.8f, h * 0.4f, cloth);
                 for (const float sx : {-1.0f, 1.0f})
                     k.Bevel(sx < 0 ? -w : w * 0.5f, 0, d * 0.2f, sx < 0 ? -w * 0.5f : w, h * 0.9f,
                             d * 0.75f, h * 0.4f, cloth);
                 k.Bevel(-w * 0.2f, 0, d * 0.75f, w * 0.2f, h * 1.2f, d, h * 0.4f, cloth);
             } else {
                 // Briefs: a band and two legs.
                 k.Bevel(-w, 0, d * 0.3f, w, h, d, h * 0.4f, cloth);
                 k.Bevel(-w * 0.8f, 0, -d * 0.3f, w * 0.8f, h * 0.9f, d * 0.35f, h * 0.4f, cloth);
                 k.Bevel(-w * 0.25f, 0, -d, w * 0.25f, h * 0.9f, -d * 0.25f, h * 0.4f, cloth);
             }
         }},
        {"dresser",
         [](Kit& k, float w, float h, float d) {
             const int body = k.Part("body", WOOD), drawers = k.Part("drawers", k.C()),
                       knobs = k.Part("knobs", CHROME), top = k.Part("top", WOOD);
             k.Box(-w, h * 0.05f, -d, w, h * 0.95f, d * 0.92f, body);
             k.Box(-w * 1.03f, h * 0.95f, -d * 1.03f, w * 1.03f, h, d * 1.03f, top);
             for (const float sx : {-1.0f, 1.0f})
                 k.Box(sx < 0 ? -w : w * 0.9f, 0, -d, sx < 0 ? -w * 0.9f : w, h * 0.05f, d * 0.9f,
                       body);
             // About one drawer for each 28 units of height, held between 1 and 4 so that a low
             // piece still has one and a tall one keeps large drawers. With h 90 there are 3, each
             // 25.8 apart and 24.8 high.
             const int n = std::clamp(static_cast<int>(h / 28.0f), 1, 4);
             for (int i = 0; i < n; ++i) {
                 const float y0 =
                     h * 0.07f + h * 0.86f * static_cast<float>(i) / static_cast<float>(n);
                 const float y1 = y0 + h * 0.86f / static_cast<float>(n) - 1.0f;
                 k.Box(-w * 0.92f, y0, d * 0.92f, w * 0.92f, y1, d, drawers);
                 for (const float sx : {-1.0f, 1.0f})
                     k.Tube(Vector(sx * w * 0.45f, (y0 + y1) / 2, d), Vector(0, 0, 2.0f),
                            std::min(2.5f, h * 0.03f), std::min(2.5f, h * 0.03f), knobs, -2, 6);
             }
             k.Hull(-w, 0, -d, w, h, d);
         }},
        {"rocket",
         [](Kit& k, float w, float h, float d) {
             const int body = k.Part("body", WHITE), nose = k.Part("nose", RED),
                       fins = k.Part("fins", RED), window = k.Part("window", GLASS);
             const float r = std::min(w, d) * 0.55f;
             k.Tube(Vector(0, h * 0.12f, 0), Vector(0, h * 0.6f, 0), r, r, body);
             k.Tube(Vector(0, h * 0.72f, 0), Vector(0, h * 0.28f, 0), r, 0, nose, -1);
             k.Tube(Vector(0, 0, 0), Vector(0, h * 0.12f, 0), r * 0.6f, r, nose);
             k.Disc(Vector(0, h * 0.55f, r * 1.01f), Vector(0, 0, 1), r * 0.35f, window);
             for (int i = 0; i < 4; ++i) {
                 const float a = PI / 2 * static_cast<float>(i);
                 const float c = std::cos(a), s = std::sin(a);
                 // On the negative side the outer end has the smaller value, so the ends are
                 // sorted before they are used as corners. With w and d both 20 the first fin runs
                 // from x 11 to 36 and the third from -36 to -11.
                 const float x0 = std::min(c * r, c * w * 1.8f), x1 = std::max(c * r, c * w * 1.8f);
                 const float z0 = std::min(s * r, s * w * 1.8f), z1 = std::max(s * r, s * w * 1.8f);
                 // A fin points along one axis and is padded by 0.6 each way on the other, which
                 // makes it 1.2 thick. The test against 0.5 stands in for a test against zero,
                 // because the cosine of a quarter turn in floats is a tiny number, not 0.
                 k.Box(x0 - (std::abs(c) < 0.5f ? 0.6f : 0), 0,
                       z0 - (std::abs(s) < 0.5f ? 0.6f : 0), x1 + (std::abs(c) < 0.5f ? 0.6f : 0),
                       h * 0.25f, z1 + (std::abs(s) < 0.5f ? 0.6f : 0), fins);
             }
         }},
        {"saucer",
         [](Kit& k, float w, float h, float d) {
             const int hull = k.Part("hull", CHROME), dome = k.Part("dome", GLASS),
                       lights = k.Part("lights", Colour{1.0f, 0.9f, 0.2f});
             const float r = std::min(w, d);
             // The part called hull is the look of the saucer's disc, not a collision box. The
             // dome's top is at 0.62 plus 0.38, the full height, and the six lights sit around the
             // disc at the height of its centre.
             k.Ball(Vector(0, h * 0.35f, 0), Vector(r, h * 0.3f, r), hull);
             k.Ball(Vector(0, h * 0.62f, 0), Vector(r * 0.4f, h * 0.38f, r * 0.4f), dome);
             for (int i = 0; i < 6; ++i) {
                 const float a = 2 * PI * static_cast<float>(i) / 6;
                 k.Ball(Vector(std::cos(a) * r * 0.85f, h * 0.35f, std::sin(a) * r * 0.85f),
                        Vector(r * 0.1f, h * 0.1f, r * 0.1f), lights);
             }
         }},
        {"slingshot",
         [](Kit& k, float w, float h, float d) {
             const int wood = k.Part("wood", WOOD), band = k.Part("band", RED);
             // The depth counts as at least 1 here, so that a nearly flat slingshot still gets
             // sticks that can be seen. With w 6 and d 0.5 the radius is 0.18 instead of 0.09.
             const float t = std::min(w, std::max(d, 1.0f)) * 0.18f;
             k.Tube(Vector(0, 0, 0), Vector(0, h * 0.45f, 0), t, t, wood);
             for (const float sx : {-1.0f, 1.0f})
                 k.Tube(Vector(0, h * 0.45f, 0), Vector(sx * w * 0.8f, h * 0.55f, 0), t, t * 0.8f,
                        wood);
             k.Box(-w * 0.8f, h * 0.9f, -0.3f, w * 0.8f, h * 0.96f, 0.3f, band);
         }},
        {"sock",
         [](Kit& k, float w, float h, float d) {
             const int cloth = k.Part("cloth", WHITE), toe = k.Part("toe", RED);
             // Laid flat along z: the leg, the foot turned to the side, the toe and heel.
             k.Bevel(-w, 0, -d, w * 0.2f, h, d * 0.3f, h * 0.4f, cloth);
             k.Bevel(-w, 0, d * 0.3f, w, h, d * 0.85f, h * 0.4f, cloth);
             k.Bevel(-w, 0, d * 0.85f, w, h, d, h * 0.4f, toe);
         }},
        {"books",
         [](Kit& k, float w, float h, float d) {
             const int cover1 = k.Part("cover1", RED),
                       cover2 = k.Part("cover2", Colour{0.2f, 0.3f, 0.6f}),
                       pages = k.Part("pages", CREAM);
             const int n = std::max(2, static_cast<int>(h / 5.0f));
             for (int i = 0; i < n; ++i) {
                 const float y0 = h * static_cast<float>(i) / static_cast<float>(n);
                 const float y1 = y0 + h / static_cast<float>(n);
                 // The shift cycles through left, middle and right, and each second book is
                 // smaller, so the pile looks uneven yet comes out the same each time. With h 20
                 // there are 4 books of 5, each with two covers of 0.6 and 3.8 of pages.
                 const float shift = (i % 3 - 1) * w * 0.08f, shrink = (i % 2) * w * 0.1f;
                 const int cover = i % 2 ? cover1 : cover2;
                 k.Box(-w + shift + shrink, y0, -d + shrink, w + shift - shrink, y0 + 0.6f, d,
                       cover);
                 k.Box(-w + shift + shrink + 1, y0 + 0.6f, -d + shrink + 0.5f,
                       w + shift - shrink - 0.5f, y1 - 0.6f, d - 0.5f, pages);
                 k.Box(-w + shift + shrink, y1 - 0.6f, -d + shrink, w + shift - shrink, y1, d,
                       cover);
                 k.Box(-w + shift + shrink, y0, d - 0.5f, w + shift - shrink, y1, d, cover);
             }
             k.Hull(-w, 0, -d, w, h, d);
         }},
        {"fridge",
         [](Kit& k, float w, float h, float d) {
             const int body = k.Part("body", WHITE), doors = k.Part("doors", WHITE),
                       handles = k.Part("handles", CHROME);
             k.Bevel(-w, 0, -d, w, h, d * 0.9f, std::min(w, d) * 0.08f, body);
             // The gap from 0.6 to 0.62 of the height separates the large lower door from the
             // small upper one. Both handles stand on the right, near that gap.
             k.Bevel(-w * 0.97f, h * 0.02f, d * 0.9f, w * 0.97f, h * 0.6f, d, 1.0f, doors);
             k.Bevel(-w * 0.97f, h * 0.62f, d * 0.9f, w * 0.97f, h * 0.98f, d, 1.0f, doors);
             k.Box(w * 0.75f, h * 0.35f, d, w * 0.82f, h * 0.55f, d * 1.08f, handles);
             k.Box(w * 0.75f, h * 0.65f, d, w * 0.82f, h * 0.8f, d * 1.08f, handles);
             k.Hull(-w, 0, -d, w, h, d);
         }},
        {"jar",
         [](Kit& k, float w, float h, float d) {
             const int glass = k.Part("glass", GLASS), lid = k.Part("lid", RED),
                       contents = k.Part("contents", Colour{0.8f, 0.5f, 0.2f});
             const float r = std::min(w, d);
             // The contents are drawn as the lower wall of the jar itself, and the glass starts
             // above them, so nothing has to be seen through.
             k.Tube(Vector(0, 0, 0), Vector(0, h * 0.6f, 0), r * 0.98f, r * 0.98f, contents);
             k.Tube(Vector(0, h * 0.6f, 0), Vector(0, h * 0.28f, 0), r, r * 0.8f, glass);
             k.Tube(Vector(0, h * 0.88f, 0), Vector(0, h * 0.12f, 0), r * 0.85f, r * 0.85f, lid);
         }},
        {"oven",
         [](Kit& k, float w, float h, float d) {
             const int body = k.Part("body", WHITE), window = k.Part("window", BLACK),
                       top = k.Part("top", CHROME), knobs = k.Part("knobs", BLACK),
                       burners = k.Part("burners", BLACK);
             k.Box(-w, 0, -d, w, h * 0.95f, d, body);
             k.Box(-w, h * 0.95f, -d, w, h, d, top);
             k.Box(-w * 0.7f, h * 0.2f, d, w * 0.7f, h * 0.6f, d * 1.02f, window);
             k.Box(-w * 0.8f, h * 0.66f, d, w * 0.8f, h * 0.7f, d * 1.08f, top); // the handle
             k.Box(-w, h * 0.78f, d, w, h * 0.95f, d * 1.01f, top);
             for (int i = 0; i < 4; ++i)
                 k.Tube(Vector(-w * 0.6f + w * 0.4f * static_cast<float>(i), h * 0.86f, d * 1.01f),
                        Vector(0, 0, 2.5f), h * 0.03f, h * 0.03f, knobs, -2, 6);
             for (const float sx : {-1.0f, 1.0f})
                 for (const float sz : {-1.0f, 1.0f})
                     k.Tube(Vector(sx * w * 0.45f, h, sz * d * 0.45f), Vector(0, 1.0f, 0),
                            std::min(w, d) * 0.3f, std::min(w, d) * 0.3f, burners);
             k.Hull(-w, 0, -d, w, h, d);
         }},
        {"pot",
         [](Kit& k, float w, float h, float d) {
             const int body = k.Part("body", CHROME), lid = k.Part("lid", CHROME),
                       handles = k.Part("handles", BLACK);
             // The body keeps to 0.8 of the smaller half size, so there is room left for the side
             // handles, which run from the body out to the full width.
             const float r = std::min(w, d) * 0.8f;
             k.Tube(Vector(0, 0, 0), Vector(0, h * 0.75f, 0), r, r, body);
             k.Tube(Vector(0, h * 0.75f, 0), Vector(0, h * 0.15f, 0), r * 1.02f, r * 0.3f, lid, -1);
             k.Ball(Vector(0, h * 0.93f, 0), Vector(r * 0.15f, h * 0.08f, r * 0.15f), handles);
             for (const float sx : {-1.0f, 1.0f})
                 k.Box(sx < 0 ? -w : r, h * 0.55f, -r * 0.15f, sx < 0 ? -r : w, h * 0.65f,
                       r * 0.15f, handles);
         }},
        {"toaster",
         [](Kit& k, float w, float h, float d) {
             const int body = k.Part("body", CHROME), slots = k.Part("slots", BLACK),
                       lever = k.Part("lever", BLACK);
             k.Bevel(-w, 0, -d, w, h, d, std::min({w, h, d}) * 0.3f, body);
             for (const float sz : {-1.0f, 1.0f})
                 k.Box(-w * 0.7f, h, sz * d * 0.35f - d * 0.1f, w * 0.7f, h + 0.2f,
                       sz * d * 0.35f + d * 0.1f, slots);
             k.Box(w, h * 0.6f, -d * 0.1f, w * 1.12f, h * 0.7f, d * 0.1f, lever);
         }},
        {"drum",
         [](Kit& k, float w, float h, float d) {
             const int side = k.Part("side", k.C()), rims = k.Part("rims", k.T());
             const float r = std::min(w, d);
             // The wall and the hoops both use 14 segments so that their flat faces line up; with
             // different counts the hoops, only 0.03 wider, could cut into the wall.
             k.Tube(Vector(0, 0, 0), Vector(0, h, 0), r, r, side, rims, 14);
             // Each hoop is 2 units high and centred on its fraction of the height. On a drum of
             // 80 the lowest is centred at 1.6 and spans 0.6 to 2.6.
             for (const float y : {0.02f, 0.33f, 0.66f, 0.97f})
                 k.Tube(Vector(0, h * y - 1.0f, 0), Vector(0, 2.0f, 0), r * 1.03f, r * 1.03f, rims,
                        -1, 14);
             k.Tube(Vector(r * 0.5f, h, 0), Vector(0, 1.0f, 0), r * 0.1f, r * 0.1f, rims, -2, 6);
         }},
        {"carton",
         [](Kit& k, float w, float h, float d) {
             const int side = k.Part("side", Colour{0.66f, 0.5f, 0.32f}),
                       top = k.Part("top", Colour{0.7f, 0.55f, 0.35f}),
                       tape = k.Part("tape", Colour{0.8f, 0.7f, 0.45f});
             k.Box(-w, 0, -d, w, h * 0.98f, d, side);
             k.Box(-w * 1.0f, h * 0.98f, -d, w, h, d, top);
             // The strips of tape stand 0.3 off the top, front and back, so they do not share a
             // plane with the cardboard under them.
             k.Box(-w * 0.12f, h, -d * 1.01f, w * 0.12f, h + 0.3f, d * 1.01f, tape);
             k.Box(-w * 0.12f, h * 0.7f, d, w * 0.12f, h, d + 0.3f, tape);
             k.Box(-w * 0.12f, h * 0.7f, -d - 0.3f, w * 0.12f, h, -d, tape);
         }},
        {"covered",
         [](Kit& k, float w, float h, float d) {
             const int sheet = k.Part("sheet", WHITE), folds = k.Part("folds", WHITE),
                       hem = k.Part("hem", WHITE);
             k.Bevel(-w * 0.95f, h * 0.08f, -d * 0.95f, w * 0.95f, h, d * 0.95f,
                     std::min({w, h, d}) * 0.2f, sheet);
             k.Bevel(-w, 0, -d, w, h * 0.3f, d, std::min(w, d) * 0.1f, hem);
             for (const float sx : {-1.0f, 1.0f})
                 for (const float sz : {-0.4f, 0.3f})
                     k.Bevel(sx * w * 0.96f - 2, 0, sz * d - 4, sx * w * 0.96f + 2, h * 0.8f,
                             sz * d + 4, 1.5f, folds);
             k.Hull(-w, 0, -d, w, h, d);
         }},
        {"footstool",
         [](Kit& k, float w, float h, float d) {
             const int top = k.Part("top", k.C()), legs = k.Part("legs", WOOD);
             const float t = std::min(w, d) * 0.15f;
             k.Bevel(-w, h * 0.55f, -d, w, h, d, (h * 0.45f) * 0.4f, top);
             Legs(k, w, d, h * 0.55f, t, t * 0.4f, legs);
             k.Hull(-w, h * 0.55f, -d, w, h, d);
             // The numbers match the call to Legs above. The top's box starts where these end, and
             // the hull's gap keeps them from touching.
             LegsHull(k, w, d, h * 0.55f, t, t * 0.4f);
         }},
        {"heap",
         [](Kit& k, float w, float h, float d) {
             const int salt = k.Part("salt", WHITE), top = k.Part("top", WHITE);
             // Poured on the floor: a low dome, wider than high, and a peak where it fell.
             const float floor = -h * 0.5f;
             k.Ball(Vector(0, floor, 0), Vector(w, h * 0.75f, d), salt);
             k.Tube(Vector(0, floor + h * 0.55f, 0), Vector(0, h * 0.45f, 0), w * 0.45f, w * 0.08f,
                    top);
         }},
        {"match",
         [](Kit& k, float w, float h, float d) {
             const int stick = k.Part("stick", CREAM), head = k.Part("head", RED);
             // Lying along z, the head to the front.
             k.Box(-w * 0.5f, 0, -d, w * 0.5f, h * 0.8f, d * 0.75f, stick);
             k.Bevel(-w, 0, d * 0.7f, w, h, d, std::min(w, h) * 0.35f, head);
         }},
        {"matchbox",
         [](Kit& k, float w, float h, float d) {
             const int box = k.Part("box", RED), tray = k.Part("tray", CREAM),
                       strike = k.Part("strike", BROWN);
             k.Box(-w, 0, -d * 0.6f, w, h, d, box);
             // The tray shows at the back, pulled out by 0.4 of the half depth. It is a little
             // narrower and lower than the box it slides in.
             k.Box(-w * 0.95f, 0, -d, w * 0.95f, h * 0.8f, -d * 0.6f, tray);
             for (const float sx : {-1.0f, 1.0f})
                 k.Box(sx < 0 ? -w - 0.2f : w, h * 0.15f, -d * 0.5f, sx < 0 ? -w : w + 0.2f,
                       h * 0.85f, d * 0.9f, strike);
         }},
        {"trap",
         [](Kit& k, float w, float h, float d) {
             const int base = k.Part("base", WOOD), spring = k.Part("spring", CHROME),
                       bait = k.Part("bait", Colour{0.95f, 0.8f, 0.2f});
             k.Box(-w, 0, -d, w, h * 0.3f, d, base);
             // The wire frame cocked back and the spring across.
             k.Box(-w * 0.8f, h * 0.3f, -d * 0.8f, -w * 0.72f, h, -d * 0.1f, spring);
             k.Box(w * 0.72f, h * 0.3f, -d * 0.8f, w * 0.8f, h, -d * 0.1f, spring);
             k.Box(-w * 0.8f, h * 0.92f, -d * 0.8f, w * 0.8f, h, -d * 0.72f, spring);
             k.Tube(Vector(-w * 0.6f, h * 0.4f, -d * 0.1f), Vector(w * 1.2f, 0, 0), h * 0.1f,
                    h * 0.1f, spring, -2, 6);
             k.Box(-w * 0.2f, h * 0.3f, d * 0.3f, w * 0.2f, h * 0.55f, d * 0.7f, bait);
         }},
        {"cheese",
         [](Kit& k, float w, float h, float d) {
             const int rind = k.Part("rind", Colour{0.95f, 0.78f, 0.2f}),
                       holes = k.Part("holes", Colour{0.7f, 0.52f, 0.1f});
             // A wedge narrowing to the front in three steps, with holes on its sides.
             k.Box(-w, 0, -d, w, h, -d * 0.5f, rind);
             k.Box(-w * 0.6f, 0, -d * 0.5f, w * 0.6f, h, d * 0.2f, rind);
             k.Box(-w * 0.25f, 0, d * 0.2f, w * 0.25f, h, d, rind);
             // The discs lie at 0.601 while the middle step's sides are at 0.6, just enough to
             // keep them in front of the rind. They are centred along that step, which runs from
             // -0.5 to 0.2.
             for (const float sx : {-1.0f, 1.0f})
                 k.Disc(Vector(sx * w * 0.601f, h * 0.5f, -d * 0.15f), Vector(sx, 0, 0),
                        std::min(h, d) * 0.18f, holes);
             k.Disc(Vector(0, h * 0.5f, -d * 1.001f), Vector(0, 0, -1), std::min(h, w) * 0.22f,
                    holes);
         }},
    };
    return styles;
}

} // namespace

const std::vector<std::string>& FurnishingStyles() {
    // Filled on the first call and shared afterwards, so the returned reference stays valid. The
    // names are in alphabetical order because the map is sorted by key.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> all;
        for (const auto& [name, style] : Styles())
            all.push_back(name);
        return all;
    }();
    return names;
}

// Builds one furnishing from its options, or throws a runtime error when the style is unknown,
// when variants or movable parts are asked for, or when skins and textures do not match the piece.
// No scene is returned in those cases.
ShapeScene Furnishing(const ShapeOptions& o) {
    const auto found = Styles().find(o.style);
    if (found == Styles().end()) throw std::runtime_error("unknown furnishing style " + o.style);
    if (o.variants > 1 || o.parts > 1)
        throw std::runtime_error("a furnishing has no variants or movable parts");
    ShapeScene scene;
    Kit kit(scene, o);
    const Vector size = o.size;
    // The width and depth are halved but the height is not, because pieces are centred in x and z
    // and most of their heights are measured from the floor. A size of 120 by 75 by 80 reaches the
    // style as 60, 75 and 40.
    found->second(kit, size.x / 2, size.y, size.z / 2);
    // A misspelt part would otherwise be ignored without a word, so the message names the parts
    // this piece has. An optional part brought out by its own skin is already in the set by now.
    for (const auto& [part, texture] : o.skin)
        if (!kit.Used().count(part)) {
            std::string parts;
            for (const std::string& p : kit.Used())
                parts += (parts.empty() ? "" : ", ") + p;
            throw std::runtime_error("the " + o.style + " has no part " + part +
                                     " (its parts: " + parts + ")");
        }
    // Each listed texture must be on at least one part. Together with the check in Kit::Part, this
    // means the list and the skin name the same textures. An empty list passes.
    for (const std::string& t : o.textures) {
        bool on = false;
        for (const auto& [part, texture] : o.skin)
            on = on || texture == t;
        if (!on) throw std::runtime_error("the texture " + t + " is on no part: skin it");
    }
    // Styles without Hull calls, such as the bin or the vase's neighbour the bat, get one box of
    // the requested size. Details that stick out past that size are not covered by it.
    if (o.hull && !kit.HasHull()) {
        // The whole piece as one box.
        kit.Hull(-size.x / 2, 0, -size.z / 2, size.x / 2, size.y, size.z / 2);
    }
    // The whole piece goes into the scene as a single part. The mesh is moved out of the kit, so
    // nothing may be drawn with the kit after this line.
    scene.Part("body", -1, Vector(), std::move(kit.Mesh()), {Vector(0, 1, 0), 0.0f, 0.0f, 0.0f});
    return scene;
}
