#pragma once
// The zapper's scenario, run from an install tree's Exe with the game's hero among the stand-ins
// of the Director, the nid's door, the matchbox, Voziriza and Roriro: it prints, as they change,
// each zapper's motive, intent, action and armed flag, who guards the door and the matchbox, the
// hero's intent, action and lives, the letters the stand-ins get, and the things made.
#include "tools/tvek-sim/Scenario.h"

#include <ostream>

void RunZapperGuardScenario(const SimOptions& options, std::ostream& out);
