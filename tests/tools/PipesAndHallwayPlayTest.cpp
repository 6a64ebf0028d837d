// The pipes and the hallway played to their end by their level scripts
// (tests/fixtures/play/level1.txt and level6.txt), through `tvek-sim play` from the install
// tree's Exe: the hero flown by the stand-in joystick alone, the sounds traced on standard error.
#include "ToolRun.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

namespace {

ToolResult Play(int level) {
    const std::string script =
        std::string(TVEK_PLAY_SCRIPTS) + "/level" + std::to_string(level) + ".txt";
    ToolEnvironment environment;
    environment.set = {"TVEK_TRACE=1", "SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"};
    RunningTool tool(TVEK_SIM_TOOL, {"play", "--level", std::to_string(level), "--script", script},
                     std::filesystem::path(TVEK_GAME_DIR) / "Exe", environment);
    return tool.Wait(std::chrono::seconds(120));
}

bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Down the pipes and into the nid's door, a passage from the start (the Director's letter 10),
// Nid beside the hero speaking the advice of every spot on the way.
TEST(PipesAndHallwayPlayTest, ThePipesAreWonThroughTheDoorWithNidAdvising) {
    const ToolResult run = Play(1);
    ASSERT_EQ(run.code, 0) << run.out << run.err;
    EXPECT_TRUE(Has(run.out, " letter 10\n")) << run.out;
    EXPECT_LT(run.out.find(" letter 10\n"), run.out.find(" outcome won\n")) << run.out;
    for (const char* advice : {"plv_garage01", "plv_workshop01", "plv_livingroom01",
                               "plv_davur01", "plv_kitchen01", "plv_hallway01", "plv_attic01",
                               "plv_basement01"})
        EXPECT_TRUE(Has(run.err, std::string("trace: sound ") + advice + "\n")) << advice;
}

// A match from the nid's door (the hero's "steal" sound), lit at the furnace's flame, touched to
// the stinkulator's mouth: the Director hears of the goal (letter 17) and the level is won.
TEST(PipesAndHallwayPlayTest, TheHallwayIsWonByLightingTheStinkulatorWithADoorsMatch) {
    const ToolResult run = Play(6);
    ASSERT_EQ(run.code, 0) << run.out << run.err;
    const std::size_t taken = run.err.find("trace: sound QVS_STEAL01\n");
    const std::size_t lit = run.err.find("trace: sound QVS_MATCHLIGHT01\n");
    EXPECT_NE(taken, std::string::npos) << run.err;
    EXPECT_NE(lit, std::string::npos) << run.err;
    EXPECT_LT(taken, lit);
    EXPECT_TRUE(Has(run.out, " letter 17\n")) << run.out;
    EXPECT_LT(run.out.find(" letter 17\n"), run.out.find(" outcome won\n")) << run.out;
}

} // namespace
