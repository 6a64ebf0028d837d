#pragma once
// The nid's door ("niddoor" builder): a small door in a wall, `size` wide, high and deep, centred
// on the origin with its front to the north (+z), made of 31 parts that the game switches one by
// one (the visuals of its simple model):
//   0      a marker above the door (a yellow ball)
//   1      the frame round the opening
//   2      the open look: the dark tunnel in the opening (its first texture)
//   3      the closed look: a panel across the opening with a knob
//   4..8   the leaf on its hinge, from nearly shut (4) to wide open (8)
//   9..18  ten counters of ear wax: amber blobs in two columns left of the door
//   19..23 five counters of matches: matches lying one above the other right of the door
//   24..30 seven counters of cheese: wedges in a row above the door (its third texture)
// With three textures the tunnel wears the first, the frame, panel and leaf the second and the
// wedges the third; without, each part shows its plain colour.
#include "content/scenes/Figures.h"

inline constexpr int NID_DOOR_PARTS = 31;

ShapeScene NidDoorShape(const ShapeOptions& options);
