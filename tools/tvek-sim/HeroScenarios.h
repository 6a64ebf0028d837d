#pragma once
// The hero's scenarios: they run from the install tree's Exe, whose Data and Control they read.
#include "testkit/standins/StandIn.h"
#include "tools/tvek-sim/Scenario.h"

// The Director as the hero's letters reach it: it writes each down to out ("  the Director gets
// letter N"), if out is not null.
DirectorStandIn* NewListeningDirector(std::ostream* out);

void RunHeroCourseScenario(const SimOptions& options, std::ostream& out);
void RunHeroIntroScenario(const SimOptions& options, std::ostream& out);
void RunHeroBlinkScenario(const SimOptions& options, std::ostream& out);
void RunHeroAttackScenario(const SimOptions& options, std::ostream& out);
void RunHeroGoobedScenario(const SimOptions& options, std::ostream& out);
void RunHeroPickupsScenario(const SimOptions& options, std::ostream& out);
void RunHeroItemsScenario(const SimOptions& options, std::ostream& out);
