#pragma once
// The pictures of the effects and the pick-ups, painted as what they are, never lettered.
//
// Sprites: drawn on black, the textures' transparent colour, with at least one transparent pixel
// all round the shape, since a decal shows its whole square. Their edges are dithered by an
// ordered 4 x 4 matrix, so that a soft edge still reads on an 8-bit screen. Frame k of n is the
// moment k / n of the effect, its first frame its start.
//   puff      a soft round puff of gas or smoke, swelling and thinning as it goes
//   fireball  a flash that swells into a fireball and breaks up into smoke (fourth colour)
//   flash     a blinding white flash with rays, its glow spreading in a ring and fading
//   fire      flames rising from a hot foot, flickering
//   star      a glittering star whose rays grow and shrink, a twinkle
//   nut       a hazelnut, its cap on top, its shine turning round
//   mint      a round white mint with coloured stripes turning
//   sweet     a glossy sugar-coated sweet seen turning, narrowing edge-on
//   token     a glowing coin with a star on it, turning on its axis
//   orb       a glowing orb with a lightning bolt in it and rays about
//
// Surfaces (mesh textures, drawn whole; every one repeats at its edges):
//   arcs      crackling arcs of lightning over a dark glow
//   bubble    the shimmering skin of a bubble, bands of colour and gleams
//   cover     a matchbox cover: a flame in a border
#include "content/pictures/Picture.h"

#include <string>
#include <vector>

struct PaintOptions;

const std::vector<std::string>& SpritePatterns();
const std::vector<std::string>& EffectSurfacePatterns();

// Paints the pattern at frame `frame` of `frames`. Throws std::runtime_error for an unknown name.
void PaintEffect(const std::string& name, Picture& picture, int frame, int frames,
                 const PaintOptions& options);
