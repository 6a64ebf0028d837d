#pragma once
// A level seen from above, as its layout file places things: the room's outline, the footprint of
// every piece of furniture, and a mark for each thing a player looks for (the doors, the hero's
// start, the food, the goal props and the characters). Read through the game's own reader of the
// layouts (level/LayoutRecords.h), so the plan is where the game builds the level; a fault of the
// file is the reader's fatal error.
//
// Plan coordinates are the world's x (west to east) and z (south to north), in centimetres.
#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class ControlFile;

struct PlanPoint {
    float x = 0.0f, z = 0.0f;
};
using PlanTriangle = std::array<PlanPoint, 3>;

// What a mark stands for; every kind but CHARACTER has an entry in the map's legend.
enum class MarkKind {
    NID_DOOR,
    ROBOT_DOOR,
    HERO,
    FOOD,
    MATCHBOX,
    TRAP,
    FURNACE,
    STINKULATOR,
    SHIELD_BUTTON,
    SALT,
    ZAPPER,
    CHARACTER,
};

struct PlanMark {
    MarkKind kind;
    PlanPoint at;
    PlanPoint facing{0.0f, 1.0f}; // on the floor's plane, unit length (north without one)
    std::string name;             // a character's class ("Dad"), else empty
};

// A piece of furniture: its footprint as triangles on the floor's plane, and how high it stands
// (its record's height), so that what stands on another piece is drawn over it.
struct PlanPiece {
    std::vector<PlanTriangle> footprint;
    float height = 0.0f;
};

struct LevelPlan {
    PlanPoint low, high; // the room's outline: west-south and east-north corners
    std::vector<PlanPiece> pieces;
    std::vector<PlanMark> marks;
};

// The footprint of a class of the layout (the room's, a piece of furniture's) in its own frame,
// its front to the north: the triangles of its shape seen from above.
using FootprintOf = std::function<std::vector<PlanTriangle>(std::string_view className)>;

// The plan of level 0..7 from its layout file. Throws std::runtime_error when the room's
// footprint is empty.
LevelPlan ReadLevelPlan(int level, ControlFile& layout, const FootprintOf& footprint);
