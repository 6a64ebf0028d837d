#pragma once
// The zing, a shield charge a hard robot bug leaves when punched and when it dies: a power-up
// (PowerUp.h) turning through ten pictures, thrown with a rise and lifted by it every tick.
#include "effects/PowerUp.h"

// The "zing" parameter block, laid out as PowerUpTuning.
struct ZingParameters {
    float radius, rise, launchSpeed, lifetime, decalSize;
};
extern ZingParameters zingParameters;

using Zing = PowerUp<ZingParameters>;
