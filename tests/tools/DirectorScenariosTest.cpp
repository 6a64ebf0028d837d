// The Director's and the robot doors' tvek-sim scenarios tell what happens: a workshop's matches
// with its waves, Voziriza's win in the attic, and two doors keeping three bucky bugs.
#include "../effects/EffectTest.h"

#include "testkit/worlds/DirectorWorld.h"
#include "tools/tvek-sim/Scenario.h"

#include <sstream>

namespace {

// Puts the Director's world on top of the effect tests' fixture, so each scenario finds the
// classes it needs already registered.
class DirectorScenariosTest : public EffectTest {
protected:
    // Hides the base fixture's function of the same name. googletest calls just this one, once
    // before the suite's first test, so the base's set-up has to be called by hand.
    static void SetUpTestSuite() {
        EffectTest::SetUpTestSuite();
        RegisterDirectorWorldClasses();
    }
    // Catches the scenario's story in a string; options other than the level keep their defaults.
    static std::string Run(void (*scenario)(const SimOptions&, std::ostream&), int level) {
        SimOptions options;
        options.level = level;
        std::ostringstream out;
        scenario(options, out);
        return out.str();
    }
};

TEST_F(DirectorScenariosTest, TellTheReactions) {
    // Each entry of lines is looked for on its own, anywhere in the story, so the order of entries
    // is not checked. An entry holding several lines asks for them directly one after another: at
    // level 2, "matches 2/5" and the StartWave of robot door 0 must be neighbours, both at 10.066
    // s.
    const struct {
        void (*scenario)(const SimOptions&, std::ostream&);
        int level;
        std::vector<std::string> lines;
    } cases[] = {
        {RunDirectorScenario,
         2,
         {"director: level 2 (workshop), 2 robot doors, a nid door\n", "   0.628 s  counters\n",
          "  10.066 s  matches 2/5\n  10.066 s  StartWave: robot door 0 quotas 1 1 0 0 0 0 "
          "interval 15 decides at 15.03 s\n",
          "  20.098 s  StartWave: robot door 1 quotas 0 0 0 0 1 0 interval 15 decides at 26.07 s\n",
          "  25.081 s  matches 5/5\n  25.081 s  goal reached (signal 0)\n  25.114 s  nid door "
          "gets letter 1\n",
          "  31.615 s  outcome 0 (won), level time 31.48 s, robot bugs defeated 0\n"}},
        {RunDirectorScenario,
         7,
         {"   0.166 s  a zapper gets letter 8\n", "  10.099 s  Voziriza gets letter 5 (value 3)\n",
          "  19.504 s  outcome 2 (lost to Voziriza), robot bugs defeated 0\n"}},
        {RunDirectorScenario,
         0,
         {"  32.407 s  hint 0\n", "  70.093 s  goal reached (signal 0)\n",
          "  70.126 s  nid door gets letter 0\n"}},
        {RunRoboDoorsScenario,
         0,
         {"   3.697 s  door 0 releases an EasyBuckyBug\n",
          "   9.274 s  door 1 releases nothing (none chosen)\n",
          "   9.274 s  live EasyBuckyBugs 3\n", "  20.032 s  an EasyBuckyBug is killed\n",
          "  23.035 s  live EasyBuckyBugs 3\n"}},
    };
    for (const auto& c : cases) {
        const std::string out = Run(c.scenario, c.level);
        for (const std::string& line : c.lines)
            EXPECT_NE(out.find(line), std::string::npos) << line << "\nin\n" << out;
    }
}

} // namespace
