#pragma once
// The collision scenarios of the scenario table.
#include "tools/tvek-sim/Scenario.h"

void RunBounceScenario(const SimOptions& options, std::ostream& out);
void RunTripleScenario(const SimOptions& options, std::ostream& out);
void RunFallScenario(const SimOptions& options, std::ostream& out);
void RunSightScenario(const SimOptions& options, std::ostream& out);
