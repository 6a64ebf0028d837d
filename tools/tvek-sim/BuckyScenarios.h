#pragma once
// The bucky bugs' scenarios, run from an install tree's Exe among the stand-ins of the Director,
// the hero, the grubs, the traps and Vudade: each prints, as it changes, every bug's motive,
// intent, action and armed flag, the letters the Director and the hero get, and the things made
// and deleted.
#include "tools/tvek-sim/Scenario.h"

#include <ostream>

void RunBuckyHuntScenario(const SimOptions& options, std::ostream& out);
void RunBuckyPackScenario(const SimOptions& options, std::ostream& out);
void RunBuckyFoodScenario(const SimOptions& options, std::ostream& out);
