#pragma once
// The scenarios of the headless runner. Each runs the framework with a fixed frame time and
// random seed, without a display, and prints what it observes, one line per event, so that two
// runs with the same options print the same text. New scenarios join the table in Scenario.cpp.
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

struct SimOptions {
    int frameMs = 33;
    std::uint32_t seed = 1;
    int level = 0;
    int count = 40;
    std::string script;
};

// The options a scenario reads; the others are refused on its command line.
enum SimOption : unsigned { FRAME_MS = 1, SEED = 2, LEVEL = 4, COUNT = 8, SCRIPT = 16 };

struct Scenario {
    const char* name;
    unsigned options;
    const char* summary;
    void (*run)(const SimOptions& options, std::ostream& out);
};

// A scenario that ends with a verdict: RunSim's exit code, and a line for err when it is not 0.
struct ScenarioVerdict {
    int code = 0;
    std::string line;
};
ScenarioVerdict& TheScenarioVerdict();

// The frame time of the options, cut to 0.1 s as the game cuts it.
float FrameTime(const SimOptions& options);

// In the order the usage text lists them; the first is the default of scripts/run.
const std::vector<Scenario>& Scenarios();
const Scenario* FindScenario(std::string_view name);

// The command line "SCENARIO [--frame-ms N] [--seed S] [--level L] [--count N] [--script FILE]":
// 0 after a run or --help (or the scenario's verdict), 2 for a bad command line (what was wrong
// and the usage on err).
int RunSim(const std::vector<std::string_view>& args, std::ostream& out, std::ostream& err);

void RunClockScenario(const SimOptions& options, std::ostream& out);
void RunScansScenario(const SimOptions& options, std::ostream& out);
void RunLettersScenario(const SimOptions& options, std::ostream& out);
void RunMotionScenario(const SimOptions& options, std::ostream& out);
void RunGroupsScenario(const SimOptions& options, std::ostream& out);
void RunMusicScenario(const SimOptions& options, std::ostream& out);
void RunGrubRunScenario(const SimOptions& options, std::ostream& out);
void RunDirectorScenario(const SimOptions& options, std::ostream& out);
void RunRoboDoorsScenario(const SimOptions& options, std::ostream& out);
void RunNidDoorScenario(const SimOptions& options, std::ostream& out);
void RunGrubsScenario(const SimOptions& options, std::ostream& out);
void RunDavurScenario(const SimOptions& options, std::ostream& out);
void RunDadScenario(const SimOptions& options, std::ostream& out);
void RunNidScenario(const SimOptions& options, std::ostream& out);
void RunMomScenario(const SimOptions& options, std::ostream& out);
void RunAtticScenario(const SimOptions& options, std::ostream& out);
void RunBuildScenario(const SimOptions& options, std::ostream& out);
void RunPlayScenario(const SimOptions& options, std::ostream& out);
