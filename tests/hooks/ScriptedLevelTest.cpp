// A level built as the game builds it, from a small garage of our own (five nuts, the nid's door,
// a robot door that releases nothing), played by a level script through the stand-in joystick
// only: the Director hears the five nuts, starts the first wave, and the hero's flight into the
// door wins the level; a script that misses says where.
#include "testkit/worlds/LevelWorld.h"
#include "testkit/worlds/ScriptedRun.h"

#include "framework/objects/InitializeClassIDs.h"
#include "shell/control/GameControl.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string Fixture(const std::string& name) {
    std::ifstream in(std::string(TVEK_TEST_FIXTURES_DIR) + "/play/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

struct Played {
    ScriptedRun run;
    std::vector<std::string> lines;
    std::string text;
};

// One world for the cases, each building the level afresh in it from the garage's play step. The
// win comes last: after a level is won in a process, the start line of a level built later never
// ends there, and its hero stays in its intro.
class ScriptedLevelTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        static const bool registered = (InitializeClassIDs(), true);
        (void)registered;
        LevelWorldOptions o;
        o.level = 0;
        o.controlFiles = {{"sc_garage", Fixture("pilot_garage_layout.txt")},
                          {"dr_garage", Fixture("pilot_garage_waves.txt")}};
        world = new LevelWorld(TVEK_GAME_DIR, o);
    }
    static void TearDownTestSuite() {
        delete world;
        world = nullptr;
    }

    // The pilot's garage played by the script; the lines printed, without the Director's
    // letters to itself (0 the counters, 21 the audio hints).
    static Played Play(const std::string& script) {
        GameControl& control = world->Control();
        const Script& steps = control.ScriptOf(0);
        std::uint16_t play = 0;
        while (play < steps.Size() && steps.Get(play).state != GAME_PLAY)
            ++play;
        control.SetScene(0, play);
        world->Build();
        std::ostringstream out;
        Played played;
        played.run = PlayScripted(*world, 0, ParseLevelScript(script, "garage.txt"), out);
        std::istringstream lines(out.str());
        for (std::string line; std::getline(lines, line);)
            if (!line.ends_with(" letter 0") && !line.ends_with(" letter 21"))
                played.lines.push_back(line);
        played.text = out.str();
        return played;
    }

    static LevelWorld* world;
};

LevelWorld* ScriptedLevelTest::world = nullptr;

// "12.345 letter 2" without its time.
std::vector<std::string> Untimed(const std::vector<std::string>& lines) {
    std::vector<std::string> out;
    for (const std::string& line : lines)
        out.push_back(line.substr(line.find(' ') + 1));
    return out;
}

TEST_F(ScriptedLevelTest, AStepThatFailsNamesItsLineAndTheLevelIsNotWon) {
    const Played played = Play("fly Food1 4\nuntil letter 10 2\n");
    EXPECT_FALSE(played.run.won);
    EXPECT_EQ(played.run.reason, "garage.txt:2: `until letter 10 2` not done after 2 s")
        << played.text;
    EXPECT_EQ(Untimed(played.lines),
              (std::vector<std::string>{"letter 2", "0 not won at " + played.run.at + " s"}));
}

TEST_F(ScriptedLevelTest, FiveNutsAndTheNidsDoorWinTheGarage) {
    const Played played = Play(Fixture("pilot_garage.txt"));
    EXPECT_TRUE(played.run.won) << played.run.reason << '\n' << played.text;
    ASSERT_FALSE(played.lines.empty());
    const std::vector<std::string> events(played.lines.begin(), played.lines.end() - 1);
    EXPECT_EQ(Untimed(events),
              (std::vector<std::string>{"letter 2", "letter 2", "letter 2", "letter 2", "letter 2",
                                        "wave 0", "letter 10", "letter 20", "outcome won"}));
    EXPECT_EQ(played.lines.back(), "level 0 won at " + played.run.at + " s");
}

} // namespace
