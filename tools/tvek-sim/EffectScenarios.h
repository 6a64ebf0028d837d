#pragma once
// The scenarios of the passing effects, run from an install tree's Exe (they read the game's data
// files): each prints, frame by frame, what is created, pushed, played and deleted, and how many
// visible things the scene holds, then the most it held.
#include "tools/tvek-sim/Scenario.h"

#include <ostream>

void RunExplosionScenario(const SimOptions& options, std::ostream& out);
void RunVolleyScenario(const SimOptions& options, std::ostream& out);
void RunDebrisScenario(const SimOptions& options, std::ostream& out);
void RunPuffsScenario(const SimOptions& options, std::ostream& out);
void RunStaticScenario(const SimOptions& options, std::ostream& out);
void RunPoofScenario(const SimOptions& options, std::ostream& out);
void RunFireScenario(const SimOptions& options, std::ostream& out);
void RunSpitsScenario(const SimOptions& options, std::ostream& out);
void RunLaserScenario(const SimOptions& options, std::ostream& out);
void RunPingScenario(const SimOptions& options, std::ostream& out);
void RunPickupsScenario(const SimOptions& options, std::ostream& out);
