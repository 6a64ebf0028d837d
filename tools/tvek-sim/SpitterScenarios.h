#pragma once
// The spitters' scenarios, run from an install tree's Exe among the stand-ins of the Director,
// the hero and a match: each prints, as they change, the spitters' (and the bases') motive,
// intent, action and visual, the letters the Director and the hero get, and the things made and
// gone.
#include "tools/tvek-sim/Scenario.h"

#include <ostream>

void RunSpitterDuelScenario(const SimOptions& options, std::ostream& out);
void RunTurretScenario(const SimOptions& options, std::ostream& out);
void RunGarageScenario(const SimOptions& options, std::ostream& out);
