#pragma once
// The food lying about the rooms: three kinds of flat animated sprites that turn to the viewer,
// Food1 (a nut), Food2 and Food3 (sweets). They do nothing by themselves: the hero eats them by
// touch and an easy robot bug claims a Food1 to guard the point approachOffset ahead of it.
// Food2 and Food3 always face NORTH.
//
// All foods of a kind share one texture, so they show the same picture: Food::AnimateTextures,
// once per rendered frame, picks it from the game clock (eight pictures a second, the cycle at
// the same pace at any frame rate), for each kind whose pictures are loaded. The picture is
// worked out in whole milliseconds, so at an exact multiple of the cycle it is always the first.
//
// The "food" block sizes the sphere all three share; it is read before the sphere is built, at
// the first load, and a food made before that is fatal.
#include "world/groups/AllFood.h"

struct AnimatedSprite;
class SphereProxy;

// The ICON classes "Food2" and "Food3"; "Food1" is FOOD1_CLASS_ID.
inline constinit ClassID FOOD2_CLASS_ID;
inline constinit ClassID FOOD3_CLASS_ID;

// The "food" parameter block.
struct FoodParameters {
    float radius; // of every food's sphere
};
static_assert(sizeof(FoodParameters) == 4);

extern FoodParameters foodParameters;

// The start-up step: the block from the control directory, then (once) the sphere.
void LoadFoodParameters();

class Food {
public:
    enum Kind { NUT = 0, CERTS = 1, MNM = 2 };

    // Each kind's picture for the game clock now; the tick's call.
    static void AnimateTextures();
    // The picture of an animation of n steps, a cycle of cycleMs, at the clock: 0..n-1.
    static unsigned StepAt(int clockMs, unsigned n, int cycleMs);

    // Food1, Food2, Food3 by kind.
    static AnimatedSprite& Sprite(Kind kind);
    // Fatal before the block is loaded.
    static SphereProxy& Proxy();
};

class Food1 : public AllFood {
public:
    Food1(const Position& position, const Orientation& orientation, float approachOffset);
};

class Food2 : public AllFood {
public:
    explicit Food2(const Position& position);
};

class Food3 : public AllFood {
public:
    explicit Food3(const Position& position);
};
