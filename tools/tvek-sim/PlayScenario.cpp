// `tvek-sim play`: a level as the game builds it (LevelWorld), its hero flown by a level script
// through the world's stand-in joystick; each letter the Director reads, each wave it starts and
// the outcome printed with the game time. The verdict is 0 when the level is won, else 3 with a
// line naming the level, the game time and the reason (the failed step, the loss); 2 for a
// script that cannot be read.
#include "tools/tvek-sim/Scenario.h"

#include "testkit/worlds/LevelWorld.h"
#include "testkit/worlds/ScriptedRun.h"

#include <filesystem>
#include <string>

void RunPlayScenario(const SimOptions& options, std::ostream& out) {
    LevelScript script;
    try {
        script = ReadLevelScript(options.script);
    } catch (const LevelScriptError& e) {
        TheScenarioVerdict() = {2, std::string("tvek-sim: ") + e.what()};
        return;
    }
    LevelWorldOptions o;
    o.level = options.level;
    o.frameMs = options.frameMs;
    LevelWorld world(std::filesystem::current_path().parent_path(), o);
    world.Build();
    const ScriptedRun run = PlayScripted(world, options.level, std::move(script), out);
    if (!run.won) {
        TheScenarioVerdict() = {3, "tvek-sim: level " + std::to_string(options.level) +
                                       " not won at " + run.at + " s: " + run.reason};
    }
}
