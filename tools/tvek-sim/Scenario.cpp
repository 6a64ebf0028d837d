#include "tools/tvek-sim/Scenario.h"

#include "framework/objects/InitializeClassIDs.h"
#include "platform/clock/Clock.h"

#include <charconv>
#include <string>

namespace {

bool ParseNumber(std::string_view text, long long low, long long high, long long& value) {
    const char* end = text.data() + text.size();
    auto [ptr, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && ptr == end && value >= low && value <= high;
}

void Usage(std::ostream& err) {
    err << "usage: tvek-sim SCENARIO [--frame-ms N] [--seed S]\nscenarios:\n";
    for (const Scenario& s : Scenarios())
        err << "  " << s.name << "  " << s.summary << '\n';
}

} // namespace

const std::vector<Scenario>& Scenarios() {
    static const std::vector<Scenario> table = {
        {"clock", "frame timing and the game clock over a list of frame times", RunClockScenario},
        {"scans", "class-list scans while things are created and deleted", RunScansScenario},
        {"letters", "characters sending letters: the handler calls of each tick in order",
         RunLettersScenario},
        {"motion", "a thing pushed to a speed, to a point and spun to a facing, frame by frame",
         RunMotionScenario},
        {"groups", "group members built and destroyed: the group counts after each step",
         RunGroupsScenario},
    };
    return table;
}

const Scenario* FindScenario(std::string_view name) {
    for (const Scenario& s : Scenarios())
        if (name == s.name) return &s;
    return nullptr;
}

int RunSim(const std::vector<std::string_view>& args, std::ostream& out, std::ostream& err) {
    if (args.empty()) {
        Usage(err);
        return 2;
    }
    const Scenario* scenario = FindScenario(args[0]);
    if (!scenario) {
        err << "tvek-sim: unknown scenario '" << args[0] << "'\n";
        Usage(err);
        return 2;
    }
    SimOptions options;
    for (std::size_t i = 1; i < args.size(); i += 2) {
        long long value = 0;
        const bool hasValue = i + 1 < args.size();
        if (args[i] == "--frame-ms" && hasValue && ParseNumber(args[i + 1], 0, 60000, value)) {
            options.frameMs = static_cast<int>(value);
        } else if (args[i] == "--seed" && hasValue &&
                   ParseNumber(args[i + 1], 0, 4294967295LL, value)) {
            options.seed = static_cast<std::uint32_t>(value);
        } else {
            err << "tvek-sim: bad argument '" << args[i] << "'\n";
            Usage(err);
            return 2;
        }
    }
    // Once per process, as at game start; the scenarios register their own classes after it.
    static const bool classesReady = (InitializeClassIDs(), true);
    (void)classesReady;
    platform::Srand(options.seed);
    out << "scenario " << scenario->name << " frame-ms " << options.frameMs << " seed "
        << options.seed << '\n';
    scenario->run(options, out);
    return 0;
}
