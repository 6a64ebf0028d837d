#pragma once
// The buzz, the zap power-up an intermediate robot bug leaves when it dies: a power-up
// (PowerUp.h) with one glowing picture, thrown with a lift and lifted again every tick.
#include "effects/PowerUp.h"

// The "buzz" parameter block, laid out as PowerUpTuning.
struct BuzzParameters {
    float buzzRadius, buzzLift, buzzLaunchSpeed, buzzLifetime, buzzDecalSize;
};
extern BuzzParameters buzzParameters;

using Buzz = PowerUp<BuzzParameters>;
