// The spitters' tvek-sim scenarios tell what the spitters do: key lines of each story.
#include "../robobugs/SpitterTest.h"

#include "tools/tvek-sim/SpitterScenarios.h"

#include <sstream>

namespace {

TEST(SpitterScenarioTest, TheStoriesTellWhatTheSpittersDo) {
    // A function's static is initialised once, so repeating this test within one process does not
    // register the classes a second time.
    static const bool registered = [] {
        InitializeClassIDs();
        RegisterEffectWorldClasses();
        return true;
    }();
    (void)registered;
    // The working directory belongs to the whole process, so it is kept here and put back at the
    // end. The checks are EXPECT, which lets a failing case run on to that last step.
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(std::filesystem::path(TVEK_GAME_DIR) / "Exe");
    struct Case {
        void (*run)(const SimOptions&, std::ostream&);
        const char* name;
        std::vector<std::string> lines;
    };
    // An entry without a newline at its end matches just the beginning of what is told: " hard:
    // motive 4 " leaves the rest of that line open. Entries are searched separately, so their
    // order here is not checked.
    const Case cases[] = {
        {RunSpitterDuelScenario,
         "spitter-duel",
         {" the hero punches easy\n", " gone 1 EasyAttackSpitter\n", " made 1 Buzz\n",
          " intermediate: motive 4 ", " made 1 Zing\n", " hard: motive 4 ",
          " made 1 RoboSpit\n"}},
        {RunTurretScenario,
         "turret",
         {" a match falls south of the row\n", " easy: motive 0 intent 0 ",
          " the hero punches each\n", " hard: motive 1 intent 3 ", " hard base: motive 0 intent -1 action -1 visual 0\n",
          " made 1 HardStatSpitter\n", " hard base: motive 1 intent -1 action -1 visual 4\n",
          // A zap takes the Easy and the Intermediate bases with their spitters.
          " easy base: gone\n", " intermediate base: gone\n",
          "the Director counted 3 defeats\n"}},
    };
    for (const Case& c : cases) {
        std::ostringstream out;
        c.run(SimOptions{}, out);
        for (const std::string& line : c.lines)
            EXPECT_NE(out.str().find(line), std::string::npos)
                << c.name << ": " << line << "\nin\n" << out.str();
    }
    std::filesystem::current_path(before);
}

} // namespace
