#pragma once
// The materials of the house, painted procedurally: each from a seed and the picture's colours
// (the first the material itself, the second its joints, grain or stains, the third an accent),
// with value noise over several octaves and, where it helps, domain warping.
//
// Every material repeats exactly at the picture's edges, so it tiles without a seam: its noise
// lies on a torus of whole lattice cells, and its bricks, boards, tiles and threads come a whole
// number of times across. The stand-ins are drawn unlit, so the depth a light would give (the
// shadow under a brick, a tile's bevel, the contrast of the grain) is painted in.
//
// Every pixel takes one of eleven shades of a colour (dark, the colour itself at the seventh,
// then towards white): a picture uses a few tens of colours at most, so the rooms' textures
// share the 236 entries an 8-bit screen gives the 3D scene without borrowing.
//
//   wood       grain with growth rings bending round knots
//   planks     floorboards of that wood, with dark joints and staggered ends
//   metal      brushed metal: fine streaks along the rows
//   paint      painted metal: a smooth coat with chips showing the metal beneath
//   chrome     polished metal: bands of reflected light and dark
//   concrete   mottled grey with stains and pits, a groove round each slab
//   rock       stones with cracks between them
//   bricks     staggered bricks in mortar, each brick a little different
//   tiles      square tiles with grout and a bevel; with a third colour, a chequer of two
//   carpet     a fine pile, mottled
//   cloth      woven threads, over and under
//   check      a woven check of the first and third colours
//   wallpaper  stripes with a small motif
//   glass      a pale sheet with slanting reflections
//   rust       metal eaten by rust patches
//   dirt       earth with pebbles
//   cardboard  brown board with its flutes showing
//   leaves     overlapping leaves
//   books      a row of spines of the three colours
//   blueprint  a sheet of grid lines with a drawing
//   grill      bright bars over darkness
//   screen     the static of a screen without a picture
//   cheese     yellow with holes
// The details, made to be seen once as a panel or a decal (their edges still meet):
//   door       a panelled door with a handle
//   window     a framed window of four panes, sky behind
//   stain      a dark blotch fading into the surface round it
//   light      a glowing disc in a rim
//   lens       a headlight: a bright lens in a chrome ring
//   shutter    a sectional door of horizontal panels, a row of small windows in the second;
//              rolling up frame by frame, the opening dark
//   painting   a framed picture of sky, a sun and hills
#include "content/pictures/Picture.h"

#include <cstdint>
#include <string>
#include <vector>

struct PaintOptions;

const std::vector<std::string>& MaterialPatterns();

// Paints the material `name` at the phase t (0..1) of its animation. Throws std::runtime_error
// for an unknown name.
void PaintMaterial(const std::string& name, Picture& picture, float t, const PaintOptions& options);
