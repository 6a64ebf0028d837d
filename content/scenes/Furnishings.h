#pragma once
// The furnishing builder: furniture and props a player recognises, made of boxes, bevelled
// boxes, tubes, discs and balls, standing on the origin with the front to the north (+z),
// `size` wide, high and deep (centimetres).
//
// Each style is made of named parts. `skin` puts a texture of the model's set on a part
// ("skin=body:GR_BODY,window:GR_WINDW"); every texture of the set must be on some part, and
// every part named must be one of the style's. Parts without a texture show a plain colour:
// main, trim and accent take the recipe's colour, trim and accent, the others a colour of their
// own (rubber black, glass blue, ...) unless `paint` gives one ("paint=shade:#f0e0a0"). As the
// stand-ins are drawn unlit, a plain box is painted lighter on top and darker on its sides, so
// its shape reads without a light.
//
// A file read only by collision proxies gets the style's hull instead: a few boxes that never
// touch (a table's top and legs, a car's body and cabin), so its collision tree stays simple.
//
// Styles and their parts (the parts a skin may name):
//   car        body, hood, trunk, roof, window, grille, headlight, trim, plate, metal, tyre, tail
//   workbench  top, legs, shelf, vice
//   bin        side, fill (an open box of something, flaps out)
//   cupboard   body, doors, handles, top, plinth, splash
//   counter    body, doors, handles, top, splash
//   desk       top, body, drawers, handles, legs
//   table      top, legs, cloth, drape, napkin, sheet (cloth and drape: a tablecloth; sheet: a
//              drawing on it)
//   cactus     pot, soil, cactus
//   plant      pot, soil, leaves
//   can        body, lid, label, handle
//   furnace    body, door, flue, glow (hung from its origin, the top of its flue, down to -size)
//   heater     body, fins, grill, glow
//   lamp       base, pole, shade (a floor lamp when tall, a table lamp when not)
//   steps      tread, rail
//   tyre       rubber, hub
//   chest      slats, posts
//   drill      body, metal
//   hammer     handle, head
//   shelves    sides, boards, things
//   stool      seat, legs
//   toolbox    body, lid, handle
//   cube       body, top
//   sofa       frame, seat1, seat2, back1, back2, arms, legs (an armchair when narrow)
//   dog        coat, muzzle, nose, ears
//   fireplace  surround, mantel, opening, fire, hearth
//   pillow     cover, piping
//   platform   top, side
//   stairs     tread, riser
//   tv         case, stand, screen, speaker, knobs, sticker1, sticker2, antenna
//   vase       body, rim, flowers
//   bat        wood, grip
//   bed        frame, mattress, blanket, pillow
//   book       cover, pages, spine
//   garment    cloth (briefs when low, a shirt with sleeves when wide)
//   dresser    body, drawers, knobs, top
//   rocket     body, nose, fins, window
//   saucer     hull, dome, lights
//   slingshot  wood, band
//   sock       cloth, toe
//   books      cover1, cover2, pages (a stack)
//   fridge     body, doors, handles
//   jar        glass, lid, contents
//   oven       body, window, top, knobs, burners
//   pot        body, lid, handles
//   toaster    body, slots, lever
//   drum       side, rims
//   carton     side, top, tape
//   covered    sheet, folds, hem
//   footstool  top, legs
// Props:
//   heap       salt, top (a mound with a peak, its middle at the origin as a ball's would be)
//   match      stick, head
//   matchbox   box, tray, strike
//   trap       base, spring, bait
//   cheese     rind, holes
#include "content/scenes/Figures.h"

const std::vector<std::string>& FurnishingStyles();
// Throws std::runtime_error for an unknown style, a part the style has not, or a texture of the
// set on no part.
ShapeScene Furnishing(const ShapeOptions& options);
