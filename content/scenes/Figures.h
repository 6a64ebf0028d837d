#pragma once
// The shapes of the stand-in models, each a scene of parts (see Shapes.h), by builder name:
//
//   box        one box about the origin, `size` wide, high and deep (props, collision shapes)
//   ball       a ball of diameter `size` about the origin (food, spits, sparkles)
//   furniture  a `style` of blocky furniture standing on the origin: table, cabinet, shelf,
//              chair, bed, counter, lamp, crate, car, bench, sofa, barrel, stairs, tv, plant
//              or dog
//   room       a room of `size` whose floor centre is the origin, seen from inside, with
//              `furnish` pieces of furniture along its walls and, when it has more than three
//              textures, a panel on the walls for each further one (a door, a window, a spot);
//              or, given any of floor, walls, ceiling or a detail, a room by role: its surfaces
//              take the textures named for them (repeating every `tile` centimetres), a
//              skirting board runs round the walls, and each texture named as a detail is
//              placed once where such a thing would be (RoomDetails). Every texture of its set
//              must be named once.
//   figure     a small figure about the origin facing north: a body, a head and `wings`, `arms`
//              and `legs` (upright: a standing person `size` tall; else a bug `size` long)
//   furnishing furniture and props of named parts, skinned by texture name (Furnishings.h)
//   insect     a bug `size` long facing north: head with eyes, pupils, mandibles and antennae,
//              thorax, banded abdomen, `legs` (default 6) in two segments, `wings` (default 2)
//              and `arms`, painted (drawn whatever the light, its body lighter on top);
//              `bound` ties it up, `fierce` gives it angry brows, `hides` hangs it from a speck
//              so that hiding part 1 hides it
//   robot      a robot bug `size` long of steel, lit eyes under a visor, sheet-metal `wings`,
//              rod `legs` (default 6) in pairs, a round body with `style=round` (RobotBugShape.h)
//   humanoid   a person `size` tall (the largest of its sides) about its middle: torso, head
//              with a face and hair, `arms` (default 2) with hands, `legs` (default 2) with
//              shoes, posed in each animation (PersonShape.h); colour the clothes, trim the
//              trousers, accent the skin
//   niddoor    the nid's door with the 31 parts the game switches (NidDoorShape.h)
//   hero       the hero, a bug with the 16 parts the game switches (HeroShape.h)
//   turret, mount, zapper, stinkulator   the machines whose visuals the game switches
//              (MachineShapes.h)
//   The creatures' parts hang in a tree (body or torso first) and swing in every animation.
//
// Every builder takes `variants` (whole copies, one mesh each, told apart by a marker that grows
// with the copy's number: the visuals of a simple model) and `parts` (movable pieces on top of
// the shape, each its own part: the subframes of a full model; a figure's parts count its body,
// head and limbs too, and pieces make up the rest). A figure also takes `meshes`, pairs
// "part:count" separated by commas, such as meshes=0:2,11:5: that part shows one of `count`
// meshes, its own and copies told apart by a growing marker (a full model's subvisuals). Materials
// are named by role (main, trim, accent, and floor, wall, ceiling in rooms); with textures, role i
// shows texture i of the list, wrapping around. Furniture with more than three textures gives each
// further one a role of its own, so that every texture of its set shows on some block. `flat` makes
// every material unlit: drawn in its full colour or texture whatever the lights.
#include "content/scenes/Shapes.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct ShapeOptions {
    Vector size{40, 40, 40};
    std::array<float, 3> colour{0.6f, 0.6f, 0.6f};
    std::array<float, 3> trim{0.3f, 0.3f, 0.3f};
    std::array<float, 3> accent{0.9f, 0.8f, 0.2f};
    std::string style = "table";
    int variants = 1;
    // The size of each copy in turn (its largest extent: a ball's diameter), one per variant,
    // the copy scaled alike on every axis and without its marker; empty: every copy as big as
    // the shape.
    std::vector<float> copySizes;
    int parts = 1;
    int wings = 2;
    int arms = 0;
    int legs = 0;
    bool upright = false;
    int furnish = 3;
    std::uint64_t seed = 1;
    bool flat = false;
    // Part and mesh count pairs (figures only).
    std::vector<std::array<int, 2>> meshes;
    std::vector<std::string> textures;
    // A room by role (RoomByRole): the floor's, each wall's in turn and the ceiling's texture by
    // name (empty: the plain colour), the textures placed once each as details, by kind, and the
    // size of one repeat of the floor's, the walls' and the ceiling's texture.
    std::string floor, ceiling;
    std::vector<std::string> walls;
    std::map<std::string, std::vector<std::string>> details;
    Vector tile{100, 100, 100};
    // Furnishings (Furnishings.h): the texture of each named part, plain colours of parts, and
    // whether only collision proxies read the shape (then it is the style's simple hull).
    std::map<std::string, std::string> skin;
    std::map<std::string, std::array<float, 3>> paint;
    bool hull = false;
    // People (PersonShape.h): a man, a woman or a child, standing or seated, awake or asleep.
    std::string build = "man";
    bool seated = false;
    bool asleep = false;
    // Insects: tied up with rope; with brows of anger; hung from a speck at the middle as part
    // 1, so that hiding part 1 hides the whole bug.
    bool bound = false;
    bool fierce = false;
    bool hides = false;
};

// The kinds of detail a room by role places: door, gate (a wide door), window, picture, spot
// (on the floor), light (on the ceiling), band (round the walls), pipe (along the room) and
// stairs (up one end).
const std::vector<std::string>& RoomDetails();

// The builder names, in the order above.
const std::vector<std::string>& ShapeBuilders();
// Throws std::runtime_error for an unknown builder or style, or options the shape cannot take.
ShapeScene BuildShape(const std::string& builder, const ShapeOptions& options);
