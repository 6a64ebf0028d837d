/*
 * Builds the flying insect hero as a scene of jointed low-detail parts, with the body as root and
 * every other part hung directly from it. The options are checked first, then materials are
 * registered, then each part's mesh is filled and moved into the scene with its pivot and, for all
 * but the marker, a motion. Parts are known by the order they are added, so that order must hold.
 * Body, antennae and jaws also get alternate meshes, copied from the base mesh before it is moved
 * away.
 */
#include "content/scenes/HeroShape.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace {

using Colour = std::array<float, 3>;

// Gives the texture's name back only if the options list it, otherwise an empty name, so a
// material can be registered whether or not the set holds its texture.
std::string Named(const ShapeOptions& o, const std::string& texture) {
    return std::find(o.textures.begin(), o.textures.end(), texture) != o.textures.end()
               ? texture
               : std::string();
}

// A leg from its hip (the part's origin): the thigh out and up to the knee, the shin down to
// the foot.
ShapeMesh Leg(const Vector& knee, const Vector& foot, float L, int material) {
    // AddTube takes a start and an offset, not an end point. The thigh starts at the origin, so
    // the knee serves as its offset; the shin needs foot - knee. Both tubes are 0.018 L thick at
    // the knee, so the joint has no step.
    ShapeMesh leg;
    leg.AddTube(Vector(), knee, L * 0.022f, L * 0.018f, 5, material, material);
    leg.AddTube(knee, foot - knee, L * 0.018f, L * 0.01f, 5, material, material);
    return leg;
}

// The mandibles: two short pincers curving in under the front of the head.
void AddMandibles(ShapeMesh& mesh, float L, int material) {
    for (const float side : {-1.0f, 1.0f}) {
        // Multiplying x by side mirrors the pincer. Each runs out from 0.035 L to 0.045 L, then
        // back in by 0.03 L, so the tips end 0.015 L either side of the middle and do not cross.
        const Vector root(side * L * 0.035f, 0, 0);
        const Vector bend(side * L * 0.045f, -L * 0.02f, L * 0.04f);
        mesh.AddTube(root, bend - root, L * 0.014f, L * 0.011f, 4, material, material);
        mesh.AddTube(bend, Vector(-side * L * 0.03f, -L * 0.01f, L * 0.02f), L * 0.011f, L * 0.004f,
                     4, material, material);
    }
}

// A match held crosswise in the mandibles: the stick and its red head to the right.
void AddMatch(ShapeMesh& mesh, float L, int stick, int head) {
    // The stick runs from x = -0.2 L to 0.16 L. The head, centred on 0.18 L with a radius of 0.025
    // L, starts at 0.155 L and so swallows the stick's end.
    mesh.AddTube(Vector(-L * 0.2f, -L * 0.04f, L * 0.05f), Vector(L * 0.36f, 0, 0), L * 0.012f,
                 L * 0.012f, 5, stick, stick);
    mesh.AddBall(Vector(L * 0.18f, -L * 0.04f, L * 0.05f), Vector(L * 0.025f, L * 0.02f, L * 0.02f),
                 3, 6, head);
}

} // namespace

ShapeScene HeroShape(const ShapeOptions& o) {
    if (o.variants > 1) throw std::runtime_error("the hero has no variants");
    // A count of 1 passes as well as HERO_PARTS; either way the same full model is built.
    if (o.parts != 1 && o.parts != HERO_PARTS)
        throw std::runtime_error("the hero has " + std::to_string(HERO_PARTS) + " parts");
    // Pairs of part number and mesh count, the base mesh included: 11:5 is the bare jaws and four
    // loads. The comparison is exact, so the same pairs in another order are refused. Keep this
    // table in step with the Alternate calls below, as the closing check counts parts only.
    const std::vector<std::array<int, 2>> meshes{{0, 2}, {9, 2}, {10, 2}, {11, 5}};
    if (!o.meshes.empty() && o.meshes != meshes)
        throw std::runtime_error("the hero's parts show meshes=0:2,9:2,10:2,11:5");
    ShapeScene scene;
    // The width alone sets the scale; every length below is a fraction of it, and the other two
    // sizes are not read.
    const float L = o.size.x;
    const int body = scene.Material("main", o.colour, "", o.flat);
    const int dark = scene.Material("trim", o.trim, "", o.flat);
    const int gold = scene.Material("accent", o.accent, "", true);
    const int wing = scene.Material("wing", Colour{0.78f, 0.88f, 0.92f}, "", o.flat);
    const int zingWing = scene.Material("zingwing", Colour{0.95f, 0.88f, 0.55f}, "", o.flat);
    const int eye = scene.Material("eye", Colour{0.1f, 0.1f, 0.12f}, Named(o, "QT_EYE"), o.flat);
    const int marker =
        scene.Material("marker", Colour{1.0f, 0.95f, 0.4f}, Named(o, "QT_BUZZ"), true);
    const int cheese =
        scene.Material("cheese", Colour{0.98f, 0.8f, 0.2f}, Named(o, "CHEESE"), o.flat);
    const int goob =
        scene.Material("goob", Colour{0.45f, 0.6f, 0.15f}, Named(o, "QT_GOOB"), o.flat);
    const int flame = scene.Material("flame", Colour{1.0f, 0.6f, 0.1f}, Named(o, "FLAME"), true);
    const int stick = scene.Material("stick", Colour{0.92f, 0.82f, 0.6f}, "", o.flat);
    const int head = scene.Material("matchhead", Colour{0.8f, 0.1f, 0.08f}, "", o.flat);

    // 0: the thorax, bobbing in flight.
    ShapeMesh thorax;
    thorax.AddBall(Vector(), Vector(L * 0.14f, L * 0.12f, L * 0.16f), 6, 10, body);
    // Copied while thorax still holds its mesh, since the Part call moves it away. The gold band's
    // radius of 0.145 L clears the thorax's 0.14 L half-width, so it shows all round.
    ShapeMesh zingThorax = thorax;
    zingThorax.AddTube(Vector(0, 0, -L * 0.03f), Vector(0, 0, L * 0.06f), L * 0.145f, L * 0.145f,
                       10, gold, -1);
    const int root =
        scene.Part("body", -1, Vector(), std::move(thorax), {Vector(0, 1, 0), 0.0f, L * 0.03f, 0});
    scene.Alternate(root, std::move(zingThorax));

    // 1: the head, its eyes bulging out to the sides so that they show from behind.
    ShapeMesh face;
    // Antennae and jaws are placed against this head but hang from the body, so they do not follow
    // its nod, and moving or resizing the head means adjusting their pivots too.
    face.AddBall(Vector(0, 0, L * 0.07f), Vector(L * 0.105f, L * 0.095f, L * 0.1f), 6, 10, body);
    for (const float side : {-1.0f, 1.0f})
        face.AddBall(Vector(side * L * 0.085f, L * 0.025f, L * 0.09f),
                     Vector(L * 0.06f, L * 0.065f, L * 0.06f), 5, 8, eye);
    scene.Part("head", root, Vector(0, L * 0.03f, L * 0.16f), std::move(face),
               {Vector(1, 0, 0), 0.1f, 0, 0.25f});

    // 2 to 5: the wings, raised in a V that shows from behind and beating about the body's axis;
    // the zings' pair gold-veined.
    auto addWing = [&](float side, int material, bool veined) {
        ShapeMesh w;
        // Centre and radius are both 0.26 L, so the wing's inner end lies on its hinge and the
        // beat turns it about that end.
        w.AddBall(Vector(side * L * 0.26f, 0, -L * 0.1f), Vector(L * 0.26f, L * 0.008f, L * 0.1f),
                  3, 10, material);
        if (veined)
            w.AddBox(Vector(side * L * 0.24f, L * 0.01f, -L * 0.09f),
                     Vector(L * 0.22f, L * 0.004f, L * 0.008f), gold);
        // The axis flips with side, so both wings rise together; with one shared axis, one would
        // rise as the other fell.
        scene.Part(veined ? "zwing" : "wing", root, Vector(side * L * 0.07f, L * 0.1f, 0),
                   std::move(w), {Vector(0, 0, side), 0.6f, 0, 0, 0.35f});
    };
    // The zings' pair must come first, as parts 2 and 3, and the plain pair as 4 and 5, left
    // before right. They are separate parts on the same hinges, not alternates of each other.
    addWing(-1, zingWing, true);
    addWing(1, zingWing, true);
    addWing(-1, wing, false);
    addWing(1, wing, false);

    // 6: the abdomen, striped, tipped down behind so that it hides little of the way ahead.
    ShapeMesh abdomen;
    abdomen.AddBall(Vector(0, -L * 0.05f, -L * 0.17f), Vector(L * 0.11f, L * 0.095f, L * 0.2f), 6,
                    10, body);
    for (int b = 0; b < 3; ++b) {
        const float z = -L * (0.08f + 0.08f * static_cast<float>(b));
        const float r = L * (0.105f - 0.012f * static_cast<float>(b * b));
        abdomen.AddTube(Vector(0, -L * 0.05f + z * 0.1f, z), Vector(0, 0, L * 0.025f), r, r, 10,
                        dark, -1);
    }
    scene.Part("abdomen", root, Vector(0, 0, -L * 0.12f), std::move(abdomen),
               {Vector(1, 0, 0), 0.1f, 0, 0.5f});

    // 7: the target marker, a spark above the head, seen from behind.
    ShapeMesh spark;
    spark.AddBall(Vector(), Vector(L * 0.07f, L * 0.07f, L * 0.025f), 3, 8, marker);
    scene.Part("marker", root, Vector(0, L * 0.24f, L * 0.18f), std::move(spark));

    // 8: the hind legs.
    ShapeMesh hind;
    for (const float side : {-1.0f, 1.0f}) {
        // Both hind legs share one part and swing together, so their hips lie off the origin and
        // the thigh needs knee - hip, unlike in Leg.
        const Vector hip(side * L * 0.06f, 0, 0);
        const Vector knee(side * L * 0.24f, L * 0.04f, -L * 0.1f);
        const Vector foot(side * L * 0.28f, -L * 0.18f, -L * 0.2f);
        hind.AddTube(hip, knee - hip, L * 0.022f, L * 0.018f, 5, dark, dark);
        hind.AddTube(knee, foot - knee, L * 0.018f, L * 0.01f, 5, dark, dark);
    }
    scene.Part("hindlegs", root, Vector(0, -L * 0.06f, -L * 0.06f), std::move(hind),
               {Vector(1, 0, 0), 0.15f, 0, 0.5f});

    // 9, 10: the antennae; with zings their tips glow.
    for (const float side : {-1.0f, 1.0f}) {
        ShapeMesh antenna;
        const Vector tip(side * L * 0.1f, L * 0.2f, L * 0.08f);
        antenna.AddTube(Vector(), tip, L * 0.012f, L * 0.007f, 4, dark, dark);
        antenna.AddBall(tip, Vector(L * 0.015f, L * 0.015f, L * 0.015f), 3, 6, dark);
        ShapeMesh zing = antenna;
        // The gold ball, 0.035 L in radius, encloses the dark tip of 0.015 L, which therefore need
        // not be removed.
        zing.AddBall(tip, Vector(L * 0.035f, L * 0.035f, L * 0.035f), 3, 6, gold);
        const int part =
            scene.Part("antenna", root, Vector(side * L * 0.04f, L * 0.11f, L * 0.24f),
                       std::move(antenna), {Vector(0, 0, 1), 0.15f, 0, side < 0 ? 0.0f : 0.5f});
        scene.Alternate(part, std::move(zing));
    }

    // 11: the mandibles and what they carry.
    ShapeMesh jaws;
    AddMandibles(jaws, L, dark);
    ShapeMesh withCheese = jaws;
    withCheese.AddBox(Vector(0, -L * 0.06f, L * 0.06f), Vector(L * 0.09f, L * 0.05f, L * 0.06f),
                      cheese);
    ShapeMesh withMatch = jaws;
    AddMatch(withMatch, L, stick, head);
    ShapeMesh withGoob = jaws;
    withGoob.AddBall(Vector(0, -L * 0.02f, L * 0.05f), Vector(L * 0.08f, L * 0.06f, L * 0.07f), 4,
                     8, goob);
    // Taken from withMatch after the match is added, so the flame only has to be laid over the
    // match head.
    ShapeMesh withLitMatch = withMatch;
    withLitMatch.AddBall(Vector(L * 0.19f, L * 0.03f, L * 0.05f),
                         Vector(L * 0.05f, L * 0.08f, L * 0.02f), 3, 8, flame);
    const int carried = scene.Part("jaws", root, Vector(0, -L * 0.04f, L * 0.3f), std::move(jaws),
                                   {Vector(1, 0, 0), 0.1f, 0, 0});
    // This order numbers the loads after the bare jaws: cheese, match, goob, lit match.
    for (ShapeMesh* m : {&withCheese, &withMatch, &withGoob, &withLitMatch})
        scene.Alternate(carried, std::move(*m));

    // 12 to 15: the front and middle legs, walking in the air, held in while carrying.
    for (int l = 0; l < 4; ++l) {
        // Legs 0 and 1 are the front left and right, 2 and 3 the middle left and right.
        const float side = l % 2 ? 1.0f : -1.0f;
        const float z = l < 2 ? L * 0.07f : -L * 0.02f;
        // The phase pairs the legs diagonally: l / 2 + l gives 0, 1, 3, 4, so front left and
        // middle right start at 0, the other two half a cycle later.
        scene.Part("leg", root, Vector(side * L * 0.07f, -L * 0.07f, z),
                   Leg(Vector(side * L * 0.17f, L * 0.05f, z * 0.5f),
                       Vector(side * L * 0.22f, -L * 0.16f, z * 0.8f + L * 0.03f), L, dark),
                   {Vector(0, 1, 0), 0.3f, 0, (l / 2 + l) % 2 ? 0.5f : 0.0f});
    }
    // A wrong count here is a mistake in this builder, not in the options, hence logic_error. It
    // catches an added or dropped part, but not two that changed places.
    if (scene.Parts().size() != HERO_PARTS) throw std::logic_error("the hero's parts miscounted");
    return scene;
}
