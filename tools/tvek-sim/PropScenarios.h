#pragma once
// The goal props' scenarios, run from an install tree's Exe.
#include "tools/tvek-sim/Scenario.h"

// The hallway's stinkulator for 30 s untouched (its charges, globs and lines), touched by the hero
// with a lit match just beyond its light radius, then just within it, then again, and 15 s lit: each change
// of its intent and action (but the flickers), each line, the globs about, the puffs, its fire,
// the Director's letters.
void RunPropsStinkulatorScenario(const SimOptions& options, std::ostream& out);
