// The pipes and the hallway played to their end by their level scripts
// (tests/fixtures/play/level1.txt and level6.txt), through `tvek-sim play` from the install
// tree's Exe: the hero flown by the stand-in joystick alone, the sounds traced on standard error.
#include "ToolRun.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// At the tool's own frame time, or at the one given.
ToolResult Play(int level, int frameMs = 0) {
    const std::string script =
        std::string(TVEK_PLAY_SCRIPTS) + "/level" + std::to_string(level) + ".txt";
    ToolEnvironment environment;
    environment.set = {"TVEK_TRACE=1", "SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"};
    std::vector<std::string> arguments = {"play", "--level", std::to_string(level), "--script",
                                          script};
    if (frameMs > 0) arguments.insert(arguments.end(), {"--frame-ms", std::to_string(frameMs)});
    RunningTool tool(TVEK_SIM_TOOL, arguments, std::filesystem::path(TVEK_GAME_DIR) / "Exe",
                     environment);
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
    for (const char* advice : {"plv_garage01", "plv_workshop01", "plv_livingroom01", "plv_davur01",
                               "plv_kitchen01", "plv_hallway01", "plv_attic01", "plv_basement01"})
        EXPECT_TRUE(Has(run.err, std::string("trace: sound ") + advice + "\n")) << advice;
}

// A match from the nid's door (the hero's "steal" sound), lit at the furnace's flame, touched to
// the stinkulator by its mouth: the Director hears of the goal (letter 17) and the level is won.
// The globs the machine throws knock a lit match away; the way the script takes keeps clear of
// them at the tool's frame time, at the whole-game run's (20 ms) and at a slow one alike.
TEST(PipesAndHallwayPlayTest, TheHallwayIsWonByLightingTheStinkulatorWithADoorsMatch) {
    for (const int frameMs : {0, 20, 50}) {
        SCOPED_TRACE("frame time " + std::to_string(frameMs) + " ms");
        const ToolResult run = Play(6, frameMs);
        ASSERT_EQ(run.code, 0) << run.out << run.err;
        const std::size_t taken = run.err.find("trace: sound QVS_STEAL01\n");
        const std::size_t lit = run.err.find("trace: sound QVS_MATCHLIGHT01\n");
        EXPECT_NE(taken, std::string::npos) << run.err;
        EXPECT_NE(lit, std::string::npos) << run.err;
        EXPECT_LT(taken, lit);
        EXPECT_TRUE(Has(run.out, " letter 17\n")) << run.out;
        EXPECT_LT(run.out.find(" letter 17\n"), run.out.find(" outcome won\n")) << run.out;
    }
}

} // namespace
