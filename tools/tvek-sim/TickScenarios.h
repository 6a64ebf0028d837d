#pragma once
// The scenarios of the simulation tick: one tick's calls in order, and the tick's fatal checks.
#include "tools/tvek-sim/Scenario.h"

#include <ostream>

void RunTickOrderScenario(const SimOptions& options, std::ostream& out);
void RunVisible250Scenario(const SimOptions& options, std::ostream& out);
void RunVisible251Scenario(const SimOptions& options, std::ostream& out);
void RunNoCameraScenario(const SimOptions& options, std::ostream& out);
void RunTwoCamerasScenario(const SimOptions& options, std::ostream& out);
