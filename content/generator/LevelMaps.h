#pragma once
// The level maps ("icons\mo_*.bmp"), recipe kind "map level=N colours=LEVEL,FURNITURE,TEXT": the
// level's plan (content/maps) drawn from its layout file as the recipes make it, each piece of
// furniture's footprint from the shape of its collision proxy in the room's table (the room's
// outline from the room's), and the captions of the words file "maps.txt" (content/words). A
// changed layout, shape or caption makes a changed map.
#include "content/generator/RecipeTable.h"
#include "content/maps/LevelMap.h"
#include "content/words/Words.h"

#include <cstdint>
#include <string_view>
#include <vector>

// The plan of level 0..7 as the recipes make its layout file and its shapes; `seed` is the run's.
// Throws ContentError naming what is missing.
LevelPlan PlanOfLevel(int level, const RecipeBook& book, std::uint64_t seed);
// The same from a layout file's text in place of the one its recipe makes.
LevelPlan PlanOfLayout(int level, std::string_view layoutText, const RecipeBook& book,
                       std::uint64_t seed);
// The level's captions from the words of the maps, in Windows-1252. Throws WordsError.
MapCaptions CaptionsOfLevel(int level, const Words& maps);

// The bitmap file of a "map" recipe. Throws ContentError naming the recipe.
std::vector<std::uint8_t> LevelMapFile(const Recipe& recipe, const RecipeBook& book,
                                       const Words& maps, std::uint64_t seed);
