// The house characters' tvek-sim scenarios: the story holds what its characters must do, and the
// repeatable one tells it again alike within one process (the bucky bugs Davur throws and Dad's
// mortars draw from sources that run on from one run to the next; the program itself tells the
// same story every time it is started).
#include "tools/tvek-sim/Scenario.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

TEST(HouseScenariosTest, EachTellsWhatItsCharactersDo) {
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(std::filesystem::path(TVEK_GAME_DIR) / "Exe");
    const struct {
        std::string_view name;
        bool repeatable;
        std::vector<std::string> lines;
    } cases[] = {
        {"davur",
         false,
         {" made 1 intermediate bucky bug(s)\n", " sound Bos_thrw01\n", " sound Alv_pnch01\n",
          " made 6 laser beam(s)\n", " sound Bos_laser\n", " Davur: motive 2 intent 4 action 5\n",
          " sound Bov_cry01\n", " sound Alv_pnch03\n", " Vudade: motive 1 intent 3 action 5\n",
          " Vudade: motive 2 intent 5 action 8\n", " Director letter 16\n",
          " Davur: motive 1 intent 5 action 6\n", "Vudade's punches 3, health "}},
        {"dad",
         false,
         {" Dad: motive 0 intent 2 action 7\n", " Dad: motive 0 intent 2 action 1\n",
          " sound das_swch01\n", " made 1 bug shield\n", " button letter 1\n",
          " sound bgshld_powerdown01\n", " Dad: motive 1 intent 5 action 7\n",
          " sound Das_flak01\n", " made 1 mortar(s)\n", " sound mort_expld01\n"}},
        {"nid",
         true,
         {" sound plv_garage01\n", " advice at spot 0, ", " advice at spot 4, ",
          " sound plv_hit01\n", " the hero bumps Nid hard during the advice\n",
          " advice at spot 7, ", " sound plv_slug"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::ostringstream out, err, again;
        ASSERT_EQ(RunSim({c.name}, out, err), 0);
        EXPECT_EQ(err.str(), "");
        if (c.repeatable) {
            ASSERT_EQ(RunSim({c.name}, again, err), 0);
            EXPECT_EQ(out.str(), again.str());
        }
        for (const std::string& line : c.lines)
            EXPECT_NE(out.str().find(line), std::string::npos) << line << "\nin\n" << out.str();
    }
    std::filesystem::current_path(before);
}

} // namespace
