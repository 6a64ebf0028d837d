#include "content/scenes/PersonShape.h"

#include <stdexcept>
#include <string>

namespace {

using Colour = std::array<float, 3>;

enum Limb { TORSO, HEAD, LEFT_ARM, RIGHT_ARM, ARMS, LEGS };

// A pose of one limb in one animation. Arms and legs turn forward about x (positive raises an
// arm in front, up to about 3 over the head); the head turns about y, or about z (rolling) when
// seated; the torso bobs.
struct Gesture {
    const char* animation;
    Limb limb;
    float rest;
    float swing;
    int cycles;
    float bob = 0.0f;
};

constexpr Gesture GESTURES[] = {
    // Dad, asleep in his armchair: his head lolls, his chest heaves as he snores; he scratches,
    // rolls his head, reaches for the switch, and wakes.
    {"Snore", TORSO, 0, 0, 1, 0.012f},
    {"Snore", HEAD, 0.3f, 0.06f, 1},
    {"RollHead", HEAD, 0, 0.55f, 1},
    {"StchTummy", RIGHT_ARM, 0.9f, 0.15f, 4},
    {"StchEar", LEFT_ARM, 2.7f, 0.1f, 4},
    {"StchEar", HEAD, -0.2f, 0.05f, 2},
    {"StchArmpt", RIGHT_ARM, 2.9f, 0.05f, 2},
    {"StchArmpt", LEFT_ARM, 1.4f, 0.2f, 4},
    {"HitSwtch1", RIGHT_ARM, 1.3f, 0.4f, 1},
    {"HitSwtch1", HEAD, 0, 0.05f, 1},
    {"HitSwtch2", RIGHT_ARM, 1.3f, 0.4f, 1},
    {"HitSwtch2", HEAD, 0, 0.05f, 1},
    {"Awake", HEAD, 0, 0.1f, 1},
    {"Awake", ARMS, 0.5f, 0.05f, 1},
    {"AwakeTalk", HEAD, 0, 0.15f, 2},
    {"AwakeTalk", RIGHT_ARM, 0.8f, 0.3f, 2},
    // Mom: she walks, fixes her hair, shouts, rages, panics and sprays.
    {"Walk", LEGS, 0, 0.45f, 1},
    {"Walk", ARMS, 0, 0.35f, 1},
    {"WalkNo", LEGS, 0, 0.45f, 1},
    {"WalkNo", ARMS, 0, 0.35f, 1},
    {"FixHair", RIGHT_ARM, 2.6f, 0.15f, 3},
    {"FixHairNo", RIGHT_ARM, 2.6f, 0.15f, 3},
    {"Shout", ARMS, 1.0f, 0.3f, 2},
    {"Anger", ARMS, 2.2f, 0.4f, 3},
    {"Hysteria", ARMS, 2.0f, 0.8f, 3},
    {"Hysteria", TORSO, 0, 0, 3, 0.02f},
    {"Attack", RIGHT_ARM, 1.5f, 0.1f, 1},
    {"Cupboard", RIGHT_ARM, 1.3f, 0.3f, 1},
    // Davur: he aims his guns, throws, juggles, cries, starts and looks about.
    {"Gun01", ARMS, 1.5f, 0.05f, 1},
    {"Gun02", ARMS, 1.5f, 0.05f, 1},
    {"Gun03", ARMS, 1.5f, 0.05f, 1},
    {"Gun04", ARMS, 1.5f, 0.05f, 1},
    {"Gun05", ARMS, 1.5f, 0.05f, 1},
    {"Throw", RIGHT_ARM, 1.5f, 1.4f, 1},
    {"Juggle", ARMS, 1.2f, 0.5f, 3},
    {"Crying", ARMS, 2.4f, 0.1f, 2},
    {"Crying", HEAD, 0, 0.1f, 4},
    {"Crying", TORSO, 0, 0, 4, 0.01f},
    {"Startled", ARMS, 2.6f, 0.2f, 2},
    {"HeadTurn", HEAD, 0, 0.7f, 1},
    {"Talk", RIGHT_ARM, 0.6f, 0.4f, 2},
    {"Talk", HEAD, 0, 0.15f, 2},
};

// The poses in which a sleeper's eyes are open: he has woken.
constexpr const char* AWAKE_POSES[] = {"HitSwtch1", "HitSwtch2", "Awake", "AwakeTalk", "Stand"};

// How far the lids roll up into the brow to open the eyes.
constexpr float LIDS_OPEN = 1.5f;

} // namespace

ShapeScene PersonShape(const ShapeOptions& o) {
    if (o.arms < 0 || o.arms > 2 || o.arms % 2 || o.legs < 0 || o.legs > 2 || o.legs % 2)
        throw std::runtime_error("a person has 0 or 2 arms and 0 or 2 legs");
    if (o.variants > 1) throw std::runtime_error("a person has no variants");
    const bool woman = o.build == "woman", child = o.build == "child";
    if (!woman && !child && o.build != "man")
        throw std::runtime_error("a person's build is man, woman or child, not " + o.build);
    ShapeScene scene;
    auto skinned = [&](const std::string& part) {
        const auto found = o.skin.find(part);
        return found == o.skin.end() ? std::string() : found->second;
    };
    const int clothes = scene.Material("main", o.colour, skinned("clothes"), o.flat);
    const int trousers = scene.Material("trim", o.trim, "", o.flat);
    const int skin = scene.Material("accent", o.accent, "", o.flat);
    // The face is painted, light above and shaded below, drawn whatever the light: a head turned
    // from the lamp would be a dark ball.
    auto shaded = [&](float by) {
        Colour c = o.accent;
        for (float& v : c)
            v = std::min(1.0f, v * by);
        return c;
    };
    const int face = scene.Material("face", o.accent, "", true);
    const std::vector<int> faceBands{scene.Material("brow", shaded(1.1f), "", true), face, face,
                                     scene.Material("chin", shaded(0.75f), "", true)};
    const int hair = scene.Material("hair",
                                    woman   ? Colour{0.55f, 0.3f, 0.12f}
                                    : child ? Colour{0.85f, 0.6f, 0.2f}
                                            : Colour{0.2f, 0.13f, 0.08f},
                                    "", o.flat);
    // The eyes and the mouth are drawn whatever the light, so that a face turned from the lamp
    // still shows them.
    const int white = scene.Material("white", Colour{0.95f, 0.95f, 0.92f}, "", true);
    const int dark = scene.Material("dark", Colour{0.08f, 0.06f, 0.05f}, "", true);
    const int lips = scene.Material(
        "lips", woman ? Colour{0.8f, 0.1f, 0.2f} : Colour{0.45f, 0.12f, 0.1f}, "", true);
    const float tall = o.size.y > o.size.x ? o.size.y : o.size.x;
    // H is the standing height: seated, hips over a seat a quarter of it high, the head's top
    // 0.52 of it above them, the whole tall.
    const float H = o.seated ? tall / 0.78f : tall;
    const float hips = o.seated ? -tall / 2 + H * 0.26f : -tall / 2 + H * 0.48f;
    const float headScale = child ? 1.35f : 1.0f;
    // A child's body is shorter under its big head.
    const float body = child ? 0.88f : 1.0f;

    ShapeMesh torso;
    const float waist = woman ? 0.1f : 0.12f;
    torso.AddBevelBox(Vector(0, H * 0.15f * body, 0),
                      Vector(H * waist, H * 0.15f * body, H * 0.07f), H * 0.03f, clothes);
    torso.AddTube(Vector(0, H * 0.3f * body, 0), Vector(0, H * 0.04f, 0), H * 0.035f, H * 0.035f, 6,
                  skin, skin);
    if (woman) // the skirt, flaring to the knees
        torso.AddTube(Vector(0, H * 0.02f, 0), Vector(0, -H * 0.24f, 0), H * 0.1f, H * 0.15f, 10,
                      clothes, clothes);
    if (o.seated) // the belt over a round belly
        torso.AddBall(Vector(0, H * 0.08f, H * 0.05f), Vector(H * 0.1f, H * 0.08f, H * 0.05f), 5, 8,
                      clothes);
    const int root = scene.Part("torso", -1, Vector(0, hips, 0), std::move(torso),
                                {Vector(0, 1, 0), 0.04f, H * 0.004f, 0});

    // The head about the top of the neck, the face to the front.
    const float h = H * headScale;
    ShapeMesh head;
    head.AddBall(Vector(0, h * 0.06f, 0), Vector(h * 0.065f, h * 0.075f, h * 0.07f), 6, 10,
                 faceBands);
    head.AddBall(Vector(0, h * 0.1f, -h * 0.012f), Vector(h * 0.07f, h * 0.05f, h * 0.068f), 5, 10,
                 hair);
    if (woman) // long hair down the back to the shoulders
        head.AddBall(Vector(0, h * 0.03f, -h * 0.04f), Vector(h * 0.075f, h * 0.1f, h * 0.045f), 5,
                     10, hair);
    for (const float side : {-1.0f, 1.0f}) {
        const Vector eye(side * h * 0.025f, h * 0.07f, h * 0.06f);
        head.AddBall(eye, Vector(h * 0.015f, h * 0.014f, h * 0.008f), 3, 6, white);
        head.AddBall(eye + Vector(0, 0, h * 0.007f), Vector(h * 0.007f, h * 0.008f, h * 0.004f), 3,
                     6, dark);
        head.AddBox(eye + Vector(0, h * 0.022f, h * 0.004f),
                    Vector(h * 0.016f, h * 0.0035f, h * 0.004f), hair);
        head.AddBall(Vector(side * h * 0.066f, h * 0.06f, 0),
                     Vector(h * 0.01f, h * 0.018f, h * 0.012f), 3, 6, face);
    }
    head.AddBall(Vector(0, h * 0.053f, h * 0.07f), Vector(h * 0.01f, h * 0.014f, h * 0.012f), 3, 6,
                 face);
    if (o.asleep) // open, snoring
        head.AddBall(Vector(0, h * 0.027f, h * 0.06f), Vector(h * 0.014f, h * 0.01f, h * 0.008f), 3,
                     6, dark);
    else
        head.AddBox(Vector(0, h * 0.03f, h * 0.062f), Vector(h * 0.016f, h * 0.004f, h * 0.005f),
                    lips);
    // Seated, the head rolls about the way it faces; standing, it turns to look about.
    const Vector headAxis = o.seated ? Vector(0, 0, 1) : Vector(0, 1, 0);
    const int headPart = scene.Part("head", root, Vector(0, H * 0.33f * body, 0), std::move(head),
                                    {headAxis, 0.12f, 0, 0.25f, o.asleep ? 0.3f : 0.0f});

    // A sleeper's lids: a part of their own that covers both eyes, turning about an axis
    // behind them; the poses he wakes in roll them up into the brow.
    if (o.asleep) {
        const Vector pivot(0, h * 0.07f, h * 0.04f);
        ShapeMesh lids;
        for (const float side : {-1.0f, 1.0f}) {
            lids.AddBall(Vector(side * h * 0.025f, 0, h * 0.027f),
                         Vector(h * 0.018f, h * 0.017f, h * 0.007f), 3, 8,
                         scene.Material("lid", shaded(0.9f), "", true));
            lids.AddBox(Vector(side * h * 0.025f, -h * 0.011f, h * 0.033f),
                        Vector(h * 0.016f, h * 0.002f, h * 0.002f), dark);
        }
        const int lidPart =
            scene.Part("lids", headPart, pivot, std::move(lids), {Vector(1, 0, 0), 0.0f, 0, 0});
        for (const char* pose : AWAKE_POSES)
            scene.Pose(lidPart, pose, {Vector(1, 0, 0), 0.0f, 0, 0, LIDS_OPEN});
    }

    std::vector<int> arms, legs;
    for (int a = 0; a < o.arms; ++a) {
        const float side = a % 2 ? 1.0f : -1.0f;
        const float length = H * 0.28f * body;
        ShapeMesh arm;
        arm.AddTube(Vector(), Vector(0, -length, 0), H * 0.03f, H * 0.025f, 6, clothes, clothes);
        arm.AddBall(Vector(0, -length - H * 0.03f, 0), Vector(H * 0.025f, H * 0.03f, H * 0.025f), 4,
                    6, skin);
        // What the right hand holds: a remote control, a toy gun.
        const std::string held = side > 0 ? skinned("remote") : "";
        if (!held.empty())
            arm.AddBox(Vector(0, -length - H * 0.04f, H * 0.03f),
                       Vector(H * 0.015f, H * 0.01f, H * 0.05f),
                       scene.Material("remote", Colour{0.1f, 0.1f, 0.1f}, held, o.flat));
        const std::string gun = side > 0 ? skinned("gun") : "";
        if (!gun.empty()) {
            const int metal = scene.Material("gun", Colour{0.9f, 0.5f, 0.1f}, gun, o.flat);
            arm.AddBox(Vector(0, -length - H * 0.05f, H * 0.05f),
                       Vector(H * 0.02f, H * 0.03f, H * 0.07f), metal);
            arm.AddTube(Vector(0, -length - H * 0.04f, H * 0.12f), Vector(0, 0, H * 0.06f),
                        H * 0.015f, H * 0.01f, 6, metal, metal);
        }
        // Asleep, the hands lie in the lap.
        arms.push_back(scene.Part(
            "arm", root, Vector(side * H * (waist + 0.03f), H * 0.28f * body, 0), std::move(arm),
            {Vector(1, 0, 0), 0.3f, 0, a % 2 ? 0.5f : 0.0f, o.seated ? 0.6f : 0.0f}));
    }
    for (int l = 0; l < o.legs; ++l) {
        const float side = l % 2 ? 1.0f : -1.0f;
        const float thigh = H * 0.22f * body, shin = H * 0.24f * body;
        const int legMaterial = woman ? skin : trousers;
        ShapeMesh leg;
        if (o.seated) {
            leg.AddTube(Vector(), Vector(0, 0, thigh), H * 0.05f, H * 0.045f, 6, legMaterial,
                        legMaterial);
            leg.AddTube(Vector(0, 0, thigh), Vector(0, -shin, 0), H * 0.045f, H * 0.035f, 6,
                        legMaterial, legMaterial);
            leg.AddBevelBox(Vector(0, -shin - H * 0.015f, thigh + H * 0.025f),
                            Vector(H * 0.04f, H * 0.02f, H * 0.06f), H * 0.01f, dark);
        } else {
            leg.AddTube(Vector(), Vector(0, -(thigh + shin), 0), H * (woman ? 0.035f : 0.045f),
                        H * 0.032f, 6, legMaterial, legMaterial);
            leg.AddBevelBox(Vector(0, -(thigh + shin) - H * 0.015f, H * 0.025f),
                            Vector(H * 0.04f, H * 0.02f, H * 0.06f), H * 0.01f,
                            woman ? lips : dark);
        }
        legs.push_back(
            scene.Part("leg", root, Vector(side * H * 0.06f, 0, 0), std::move(leg),
                       {Vector(1, 0, 0), o.seated ? 0.04f : 0.3f, 0, l % 2 ? 0.5f : 0.0f}));
    }

    for (const Gesture& g : GESTURES) {
        std::vector<int> targets;
        std::vector<float> phases;
        switch (g.limb) {
        case TORSO:
            targets = {root};
            break;
        case HEAD:
            targets = {headPart};
            break;
        case LEFT_ARM:
            if (!arms.empty()) targets = {arms[0]};
            break;
        case RIGHT_ARM:
            if (arms.size() > 1) targets = {arms[1]};
            break;
        case ARMS:
            targets = arms;
            break;
        case LEGS:
            targets = legs;
            break;
        }
        for (std::size_t i = 0; i < targets.size(); ++i) {
            PartMotion motion = scene.Parts()[static_cast<std::size_t>(targets[i])].motion;
            motion.rest = g.rest;
            motion.swing = g.swing;
            motion.cycles = g.cycles;
            motion.bob = g.bob * H;
            scene.Pose(targets[i], g.animation, motion);
        }
    }
    return scene;
}
