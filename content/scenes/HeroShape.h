#pragma once
// The hero ("hero" builder): a bug `size` long facing north, seen mostly from behind, with the 16
// parts the game switches one by one (the subframes of its full model), all hung from the body:
//   0      the thorax; its second mesh wears the zings' golden band
//   1      the head, its big eyes bulging out to the sides (texture QT_EYE)
//   2, 3   the wings, left and right, with zings: gold-veined
//   4, 5   the same wings without zings: clear
//   6      the abdomen, striped, tipped down so that the way ahead stays in sight
//   7      the target marker: a glowing spark over the head (texture QT_BUZZ)
//   8      the hind legs
//   9, 10  the antennae, left and right; their second mesh has glowing zing tips
//   11     the mandibles, or what they carry: none, cheese (CHEESE), a match, a goob (QT_GOOB),
//          a lit match (FLAME)
//   12..15 the front and middle legs, left and right, hidden while something is carried
// The body is the main colour, the stripes and legs the trim, the zings' gold the accent.
// Textures are taken by name from the model's set; a missing one leaves the plain colour.
#include "content/scenes/Figures.h"

inline constexpr int HERO_PARTS = 16;

ShapeScene HeroShape(const ShapeOptions& options);
