#pragma once
// The scenarios of the area weapons, run from an install tree's Exe (they read the game's data
// files), among stand-ins of the characters: each prints, frame by frame, what is
// created and deleted, the letters the stand-ins get, the impulses that move them, the sounds
// started and what the weapon itself shows (a reach, a size, a target, the points of a spiral),
// with the count of visible things, then the most the scene held.
#include "tools/tvek-sim/Scenario.h"

#include <ostream>

void RunGasScenario(const SimOptions& options, std::ostream& out);
void RunShieldScenario(const SimOptions& options, std::ostream& out);
void RunMortarScenario(const SimOptions& options, std::ostream& out);
void RunGlobScenario(const SimOptions& options, std::ostream& out);
void RunSpiralScenario(const SimOptions& options, std::ostream& out);
