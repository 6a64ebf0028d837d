#pragma once
// The picture builders of the stand-in content, by name.
//
// Texture patterns (the pictures of render images; frame k of n moves the pattern on by k / n
// of its cycle, so a texture animation visibly turns, pulses or flickers):
//   solid, checker, stripes, rings, noise   plain patterns in the first colour, shaded by the
//                                           second
//   wood, planks, metal, bricks, tiles ...  the materials of the house (Materials.h)
//   spark, flame       a glow or flames on black, the textures' transparent colour
//   label              the text on a plate, with the frame's number when there are several
//   puff, fireball ... the effects and pick-ups (EffectPainters.h), never lettered
//
// Window pictures (screens, panels, icons; the level maps are drawn by content/maps):
//   title    a gradient screen with the lines centred, the first large
//   panel    a framed panel with the lines from the top left
//   icon     a disc with the text in it; on pure green (the transparent key) when transparent
//   backdrop a gradient screen with its first line small at the bottom right (the game draws the
//            rest: scores, tables)
//   button   a raised push button with the first line centred; pressed the same pushed in
#include "content/pictures/Picture.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct PaintOptions {
    std::array<Rgb, RAMP_COUNT> colours{Rgb{0.6f, 0.6f, 0.6f}, Rgb{0.3f, 0.3f, 0.3f},
                                        Rgb{0.9f, 0.8f, 0.2f}, Rgb{0.2f, 0.4f, 0.8f}};
    std::vector<std::string> lines;
    bool transparent = false;
    std::uint64_t seed = 1;
};

// The painters' noise, the same on every machine: a hash of a lattice point, 0..1, and smooth
// value noise in 0..1 over lattice cells `cell` pixels wide, wrapping every `wrap` cells.
float LatticeHash(int x, int y, std::uint64_t seed);
float ValueNoise(float x, float y, float cell, int wrap, std::uint64_t seed);

const std::vector<std::string>& TexturePatterns();
const std::vector<std::string>& WindowPictures();

// Throw std::runtime_error for an unknown name.
Picture PaintTexture(const std::string& pattern, int width, int height, int frame, int frames,
                     const PaintOptions& options);
Picture PaintWindow(const std::string& kind, int width, int height, const PaintOptions& options);
