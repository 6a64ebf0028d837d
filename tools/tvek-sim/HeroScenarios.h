#pragma once
// The hero's scenarios: they run from the install tree's Exe, whose Data and Control they read.
#include "tools/tvek-sim/Scenario.h"

void RunHeroCourseScenario(const SimOptions& options, std::ostream& out);
void RunHeroIntroScenario(const SimOptions& options, std::ostream& out);
void RunHeroBlinkScenario(const SimOptions& options, std::ostream& out);
void RunHeroAttackScenario(const SimOptions& options, std::ostream& out);
void RunHeroGoobedScenario(const SimOptions& options, std::ostream& out);
void RunHeroPickupsScenario(const SimOptions& options, std::ostream& out);
void RunHeroItemsScenario(const SimOptions& options, std::ostream& out);
