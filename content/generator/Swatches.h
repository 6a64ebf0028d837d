#pragma once
// A sheet of the stand-in textures, for looking at them: each texture the game declares, painted
// from its recipe at its own size, shown two by two so that a seam would show, and scaled to a
// cell of the sheet with its name beneath. Rooms come one to a row, in the order of their
// declarations; the sheet is 5-6-5 pixels.
#include "content/generator/RecipeTable.h"

#include <cstdint>
#include <string>
#include <vector>

struct SwatchSheet {
    int width = 0, height = 0;
    std::vector<std::uint16_t> pixels;
};

// The textures whose source lies under one of the folders (ignoring case; all when none).
SwatchSheet PaintSwatches(const RecipeBook& book, const std::vector<std::string>& folders,
                          std::uint64_t seed);
