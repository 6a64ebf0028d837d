#pragma once
// The level map the game shows before a level (640 x 480, 8 bits): the level's number, name and
// goal in one sentence at the top, the plan of its room seen from above, north up (the floor in
// the level's colour, the walls, the furniture's footprints, a mark for each door, the hero's
// start, the food and the goal props, the characters named beside theirs), and a legend of the
// marks the level holds. Big marks and bold text with a dark rim, so that the map still reads
// when the game shows it on its 320 x 240 display (every other pixel dropped).
//
// Colours: the picture's ramps are the level's colour (background and floor), the furniture's and
// the text's; the marks take the fixed screen colours (palette entries below), the food the fourth
// ramp.
#include "content/maps/LevelPlan.h"
#include "content/pictures/Picture.h"

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

inline constexpr int MAP_WIDTH = 640, MAP_HEIGHT = 480;

// Palette entries of the walls and of the marks.
inline constexpr std::uint8_t MAP_WALL = INDEX_BLACK;
inline constexpr std::uint8_t MAP_NID_DOOR = 251;   // yellow
inline constexpr std::uint8_t MAP_ROBOT_DOOR = 249; // red
inline constexpr std::uint8_t MAP_HERO = INDEX_WHITE;
inline constexpr std::uint8_t MAP_PROP = 254;    // cyan: matchbox, traps, stinkulator, ...
inline constexpr std::uint8_t MAP_DANGER = 253;  // magenta: zappers, the furnace's flame
inline constexpr std::uint8_t MAP_CHARACTER = 9; // sky blue
inline constexpr std::uint8_t MAP_NORTH = 7;     // light grey: the legend's north arrow

// The words a map shows, in the game's code page (Windows-1252).
struct MapCaptions {
    std::string title; // "Niveau 1 : Le garage"
    std::string goal;  // one sentence
    // A legend entry for each mark kind but CHARACTER, by MarkKind.
    std::vector<std::string> legend;
    // A character's name by its class ("Dad" -> "Papa"); the class when missing.
    std::vector<std::pair<std::string, std::string>> characters;
    std::string north; // the letter by the north arrow
};

// Where the plan lies on the picture: a world point's pixel.
struct MapFrame {
    float scale = 1.0f;      // pixels per centimetre
    float left = 0, top = 0; // the room's west-north corner, in pixels
    PlanPoint low, high;     // the room's outline

    int X(float x) const;
    int Y(float z) const;
};

// The frame a plan is drawn in with these captions (it leaves room for their lines and legend).
MapFrame FrameOfMap(const LevelPlan& plan, const MapCaptions& captions);

// The map; `colours` are the level's, the furniture's and the text's colour.
Picture PaintLevelMap(const LevelPlan& plan, const MapCaptions& captions,
                      const std::array<Rgb, 3>& colours);
