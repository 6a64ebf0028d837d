/*
 * Runs one named scenario from a command line and gives its result as an exit code. A single table
 * holds each scenario's name, the bits of the options it reads, its summary and its function; the
 * usage text, the lookup, the refusal of options and the heading of the output are driven by it.
 * RunSim parses the arguments into a SimOptions, puts the shared serials, random seed and verdict
 * back to their start, and calls the function. The scenario can answer through TheScenarioVerdict,
 * which RunSim reads after the run.
 */
#include "tools/tvek-sim/Scenario.h"

#include "tools/tvek-sim/BuckyScenarios.h"
#include "tools/tvek-sim/SpitterScenarios.h"
#include "tools/tvek-sim/CollisionScenarios.h"
#include "tools/tvek-sim/EffectScenarios.h"
#include "tools/tvek-sim/HeroScenarios.h"
#include "tools/tvek-sim/PropScenarios.h"
#include "tools/tvek-sim/TickScenarios.h"
#include "tools/tvek-sim/WeaponScenarios.h"
#include "tools/tvek-sim/ZapperScenario.h"

#include "framework/objects/InitializeClassIDs.h"
#include "framework/objects/Thing.h"
#include "framework/time/FrameTiming.h"
#include "platform/clock/Clock.h"

#include <algorithm>
#include <string>

#include "toolkit/CommandLine.h"

namespace {

// Builds the options column of the usage text from the bits: SEED | LEVEL | COUNT gives "[--seed
// S] [--level L] [--count N]", and 0 gives an empty string. SCRIPT adds nothing to the column; the
// summary of the scenario that takes it names --script itself.
std::string OptionsOf(const Scenario& s) {
    std::string options;
    if (s.options & FRAME_MS) options += "[--frame-ms N]";
    const auto add = [&](const char* option) {
        options += std::string(options.empty() ? "" : " ") + option;
    };
    if (s.options & SEED) add("[--seed S]");
    if (s.options & LEVEL) add("[--level L]");
    if (s.options & COUNT) add("[--count N]");
    return options;
}

// The scenarios in three aligned columns: name, the options it takes, what it shows.
std::string Usage() {
    // A first pass finds the widest name and the widest options text, since the first row can't be
    // padded before the last is known.
    std::size_t nameWidth = 0, optionsWidth = 0;
    for (const Scenario& s : Scenarios()) {
        nameWidth = std::max(nameWidth, std::string_view(s.name).size());
        optionsWidth = std::max(optionsWidth, OptionsOf(s).size());
    }
    std::string text =
        "usage: tvek-sim SCENARIO [--frame-ms N] [--seed S] [--level L] [--count N] [--script FILE]\n"
        "Runs game objects without a display and prints what happens.\n"
        "scenarios:\n";
    for (const Scenario& s : Scenarios()) {
        std::string name = s.name, options = OptionsOf(s);
        // Pads with blanks up to the column's width. That width is the largest size found above,
        // so resize doesn't cut a text: next to "spitter-duel" with its 12 characters, "clock"
        // gets 7 blanks.
        name.resize(nameWidth, ' ');
        options.resize(optionsWidth, ' ');
        text += "  " + name + "  " + options + "  " + s.summary + "\n";
    }
    // The ranges here repeat those RunSim hands to the reader, and the defaults those of
    // SimOptions; nothing ties them together, so a change there has to be made here too.
    text += "options:\n"
            "  --frame-ms N  frame time in milliseconds, 0 to 60000 (default 33)\n"
            "  --seed S      random seed, 0 to 4294967295 (default 1)\n"
            "  --level L     the level, 0 to 7 (default 0)\n"
            "  --count N     how many, 1 to 1000 (default 40)\n"
            "  --script FILE the level script to play (hooks/LevelScript.h)\n"
            "  -h, --help    this text\n";
    return text;
}

} // namespace

// The table is built at the first call and then stays the same until the program ends, so
// references and pointers to its entries remain valid. An entry's bits have to match what its
// function reads: RunSim refuses an option whose bit is missing, and the scenario would then run
// with the default without the heading showing it.
const std::vector<Scenario>& Scenarios() {
    static const std::vector<Scenario> table = {
        {"clock", FRAME_MS, "frame timing and the game clock over a list of frame times",
         RunClockScenario},
        {"scans", SEED, "class-list scans while things are created and deleted", RunScansScenario},
        {"letters", FRAME_MS, "characters sending letters: the handler calls of each tick in order",
         RunLettersScenario},
        {"motion", FRAME_MS,
         "a thing pushed to a speed, to a point and spun to a facing, frame by frame",
         RunMotionScenario},
        {"groups", 0, "group members built and destroyed: the group counts after each step",
         RunGroupsScenario},
        {"bounce", FRAME_MS,
         "two equal balls meet head on: what collides and what each side is told",
         RunBounceScenario},
        {"triple", FRAME_MS, "a ball in three exchanges in one pass: only the first is told",
         RunTripleScenario},
        {"fall", FRAME_MS,
         "a ball dropped on a room's floor comes to rest there, over 10,000 frames",
         RunFallScenario},
        {"sight", 0, "a robot bug's line of sight to the hero across furniture", RunSightScenario},
        {"tick-order", FRAME_MS, "three ticks: each step as it begins, and the calls between steps",
         RunTickOrderScenario},
        {"visible-250", 0, "a tick of a scene of 250 visible things, the most it may hold",
         RunVisible250Scenario},
        {"visible-251", 0, "a tick of a scene of 251 visible things: fatal", RunVisible251Scenario},
        {"no-camera", 0, "a tick of a scene without a camera: fatal", RunNoCameraScenario},
        {"two-cameras", 0, "a tick of a scene with two cameras: fatal", RunTwoCamerasScenario},
        {"explosion", FRAME_MS | SEED,
         "an explosion pushing light and heavy bystanders, and a nuclear one (from Exe)",
         RunExplosionScenario},
        {"volley", FRAME_MS | SEED, "a zapper's volley of explosions (from Exe)",
         RunVolleyScenario},
        {"debris", FRAME_MS | SEED,
         "fragments and a large piece of a burst over the furnished garage (from Exe)",
         RunDebrisScenario},
        {"puffs", FRAME_MS | SEED, "clouds, drops of spray and puffs of smoke (from Exe)",
         RunPuffsScenario},
        {"static", FRAME_MS | SEED,
         "static balls, a zap's lightnings and a shield's flash (from Exe)", RunStaticScenario},
        {"poof", FRAME_MS | SEED, "the hero's poof of sparkles and three dying screams (from Exe)",
         RunPoofScenario},
        {"fire", FRAME_MS | SEED,
         "fires timed, without limit and with a negative lifetime, one drifting (from Exe)",
         RunFireScenario},
        {"spits", FRAME_MS | SEED,
         "the hero's spits at 80, 140 and 0, a salt spit, a robot spit, a spit through a ghost "
         "(from Exe)",
         RunSpitsScenario},
        {"laser", FRAME_MS | SEED,
         "laser beams into a wall, furniture and the hero, then a volley of six (from Exe)",
         RunLaserScenario},
        {"ping", FRAME_MS | SEED,
         "pings at a Davur who steps aside, past a wall, and with no Davur (from Exe)",
         RunPingScenario},
        {"pickups", FRAME_MS | SEED,
         "zings, buzzes, a salt pile hit by a ball, the food's pictures, cheese settling (from "
         "Exe)",
         RunPickupsScenario},
        {"gas", FRAME_MS | SEED, "pesticide clouds among bugs and Mom's spray (from Exe)",
         RunGasScenario},
        {"shield", FRAME_MS | SEED, "the bug shield throwing bugs out, then solid (from Exe)",
         RunShieldScenario},
        {"mortar", FRAME_MS | SEED, "Dad's mortar: its target, its flight, its burst (from Exe)",
         RunMortarScenario},
        {"glob", FRAME_MS | SEED, "a glob in the hallway; globs at a lit-match hero (from Exe)",
         RunGlobScenario},
        {"spiral", FRAME_MS | SEED, "the attic's zapper spiral as zappers die (from Exe)",
         RunSpiralScenario},
        {"bucky-hunt", FRAME_MS | SEED,
         "one bucky bug of each class after a hero who hovers, flees, returns and spits (from Exe)",
         RunBuckyHuntScenario},
        {"bucky-pack", FRAME_MS | SEED,
         "six bucky bugs in a row, letter 3 to one: all burst (from Exe)", RunBuckyPackScenario},
        {"bucky-food", FRAME_MS | SEED,
         "two nuts and three Easy bucky bugs; a claimer dies (from Exe)", RunBuckyFoodScenario},
        {"spitter-duel", FRAME_MS | SEED,
         "an attack spitter of each member at a hero who hovers, hides, punches and spits (from "
         "Exe)",
         RunSpitterDuelScenario},
        {"turret", FRAME_MS | SEED,
         "a stat spitter of each member on its base: aim, shots, a match, punches, zaps, regrowth "
         "(from Exe)",
         RunTurretScenario},
        {"garage", FRAME_MS | SEED,
         "six stat spitters, ten attack spitters, ten bucky bugs, food and the hero in the "
         "garage, five minutes (from Exe)",
         RunGarageScenario},
        {"zapper-guard", FRAME_MS | SEED,
         "three zappers guard a door and a matchbox: a spit, a zapped hero, a short circuit; "
         "then Voziriza under a spiral (from Exe)",
         RunZapperGuardScenario},
        {"music", SEED | LEVEL | COUNT,
         "a level's room music: the first N tracks in the order the timer starts them",
         RunMusicScenario},
        {"grub-run", FRAME_MS | SEED,
         "four transport grubs in the living room: hover, load, wait, queue, give way; a robot "
         "spit fells one (from Exe)",
         RunGrubRunScenario},
        {"niddoor", FRAME_MS | SEED | LEVEL,
         "a level's nid door given its items and flown into: lines, letters, counters, leaf "
         "(from Exe)",
         RunNidDoorScenario},
        {"grubs", FRAME_MS | SEED,
         "the living room's door and its grubs: loads taken, grubs regrown until the goal (from "
         "Exe)",
         RunGrubsScenario},
        {"davur", FRAME_MS | SEED,
         "Davur's room: throws at Vudade, pings, volleys, crying; Vudade punched free (from Exe)",
         RunDavurScenario},
        {"dad", FRAME_MS | SEED,
         "the living room: Dad startled (shield, button, bucky bugs), woken to fire mortars, "
         "calmed (from Exe)",
         RunDadScenario},
        {"nid", FRAME_MS | SEED,
         "the pipes: the hero flown past the advice spots, Nid advising beside it (from Exe)",
         RunNidScenario},
        {"mom", FRAME_MS | SEED,
         "the kitchen's Mom: arrival, cupboard, greeting with trap and can, guard, sprays, chase, "
         "hysteria, a kiss (from Exe)",
         RunMomScenario},
        {"attic", FRAME_MS | SEED,
         "the attic: Voziriza, the last zappers, six Vezivo released and zapped, the salt hint, "
         "Roriro's route, salt and death (from Exe)",
         RunAtticScenario},
        {"hero-course", FRAME_MS,
         "a scripted minute of flight in the garage: each tick the hero's flight and the camera",
         RunHeroCourseScenario},
        {"hero-intro", FRAME_MS | LEVEL,
         "a level's intro: the start line, the turn from the camera, then flight",
         RunHeroIntroScenario},
        {"hero-blink", FRAME_MS, "the last spare life lost: the hero blinks for 5 s",
         RunHeroBlinkScenario},
        {"hero-attack", FRAME_MS,
         "taps at a villain (zap, zap, punch), at nothing (salt spits first) and at Voziriza",
         RunHeroAttackScenario},
        {"hero-goobed", FRAME_MS,
         "a robot spit every second at the hovering hero: bumps, goobed, a life, death",
         RunHeroGoobedScenario},
        {"hero-pickups", FRAME_MS,
         "zings, buzz, food and salt at the hero, with low meters, then full ones",
         RunHeroPickupsScenario},
        {"hero-items", FRAME_MS,
         "cheese and matches carried, lit, delivered at a stand-in door and lost",
         RunHeroItemsScenario},
        {"director", FRAME_MS | LEVEL,
         "a level's letters to the Director at game times and each of its reactions (from Exe)",
         RunDirectorScenario},
        {"robodoors", FRAME_MS | SEED,
         "two robot doors keeping three easy bucky bugs while one is killed every 20 s (from Exe)",
         RunRoboDoorsScenario},
        {"play", FRAME_MS | SEED | LEVEL | SCRIPT,
         "a level played by the level script of --script FILE: the Director's letters, waves and "
         "outcome; exit 3 unless won (from Exe)",
         RunPlayScenario},
        {"props-stink", FRAME_MS | SEED,
         "the hallway's stinkulator charging and ejecting globs, then lit by the hero's match "
         "(from Exe)",
         RunPropsStinkulatorScenario},
        {"build", LEVEL,
         "a level built from its layout file: each object in the order it is made, with its "
         "arguments (from Exe)",
         RunBuildScenario},
    };
    return table;
}

// Compares the text, not the pointers, as name is a string_view; case counts, a prefix is no
// match, and of two entries with one name the first is found. The result points into the static
// table, so the caller doesn't own it. An unknown name gives nullptr, which RunSim reports as a
// mistake.
const Scenario* FindScenario(std::string_view name) {
    for (const Scenario& s : Scenarios())
        if (name == s.name) return &s;
    return nullptr;
}

// Works in two stages: the whole command line is checked first, with a return at the first
// mistake, and then the shared state is reset and the scenario run. The heading and the scenario's
// lines thus don't start until the command line is known to be good. It may be called repeatedly
// in one process; the resets keep one run from showing in the next.
int RunSim(const std::vector<std::string_view>& args, std::ostream& out, std::ostream& err) {
    const tool::CommandLine line("tvek-sim", Usage(), out, err);
    // Asked before the scenario's name is looked at, so help works without one and with a wrong
    // one.
    if (tool::CommandLine::AsksForHelp(args)) return line.Help();
    if (args.empty()) return line.Mistake("no scenario given");
    const Scenario* scenario = FindScenario(args[0]);
    if (!scenario) return line.Mistake("unknown scenario '" + std::string(args[0]) + "'");
    SimOptions options;
    tool::ArgumentReader reader(line, args, 1);
    while (!reader.Done()) {
        const std::string_view option = reader.Next();
        // Holds the one bit of the option just read. The same bit then decides whether the
        // scenario takes it, how its value is read and which field receives it.
        unsigned which = 0;
        if (option == "--frame-ms") {
            which = FRAME_MS;
        } else if (option == "--seed") {
            which = SEED;
        } else if (option == "--level") {
            which = LEVEL;
        } else if (option == "--count") {
            which = COUNT;
        } else if (option == "--script") {
            which = SCRIPT;
        } else {
            return line.Mistake("unknown option '" + std::string(option) + "'");
        }
        // Checked before the value is read: "clock --seed x" is told that clock has no use for
        // --seed, not that x is no number.
        if (!(scenario->options & which)) {
            return line.Mistake("the " + std::string(scenario->name) + " scenario has no use for " +
                                std::string(option));
        }
        // The one option whose value is text; it is stored here and skips the number reading
        // below.
        if (which == SCRIPT) {
            const auto path = reader.Value(option);
            if (!path) return tool::EXIT_USAGE;
            options.script = std::string(*path);
            continue;
        }
        // The upper limit of the seed is the largest 32-bit unsigned number, written as a long
        // long because an int couldn't hold it. The limits also make sure that the casts below
        // lose nothing. An option given twice is read twice, and the later value stays.
        const auto value = which == FRAME_MS ? reader.Integer(option, 0, 60000)
                           : which == LEVEL  ? reader.Integer(option, 0, 7)
                           : which == COUNT  ? reader.Integer(option, 1, 1000)
                                             : reader.Integer(option, 0, 4294967295LL);
        // Asks whether there is a value, not whether it is 0, so --frame-ms 0 passes.
        if (!value) return tool::EXIT_USAGE;
        if (which == FRAME_MS)
            options.frameMs = static_cast<int>(*value);
        else if (which == LEVEL)
            options.level = static_cast<int>(*value);
        else if (which == COUNT)
            options.count = static_cast<int>(*value);
        else
            options.seed = static_cast<std::uint32_t>(*value);
    }
    if ((scenario->options & SCRIPT) && options.script.empty())
        return line.Mistake("the " + std::string(scenario->name) + " scenario needs --script FILE");
    // Once per process, as at game start; the scenarios register their own classes after it.
    static const bool classesReady = (InitializeClassIDs(), true);
    (void)classesReady;
    // Each run as in a fresh process, whatever ran before it.
    Thing::RestartSerials();
    // Seeds for scenarios without SEED too: those keep the default 1 and so begin from the same
    // random numbers. It follows the once-only class set-up, so numbers drawn there couldn't set
    // the first run apart from later ones.
    platform::Srand(options.seed);
    // The heading names the options the scenario reads, defaults included, so that the output
    // tells how to repeat it. It shows the frame time as given: --frame-ms 500 prints 500, while
    // FrameTime cuts it to 0.1 s.
    out << "scenario " << scenario->name;
    if (scenario->options & FRAME_MS) out << " frame-ms " << options.frameMs;
    if (scenario->options & SEED) out << " seed " << options.seed;
    if (scenario->options & LEVEL) out << " level " << options.level;
    if (scenario->options & COUNT) out << " count " << options.count;
    if (scenario->options & SCRIPT) out << " script " << options.script;
    out << '\n';
    // The verdict is shared by the runs of a process; without this a scenario that sets none would
    // return the code of an earlier one.
    TheScenarioVerdict() = ScenarioVerdict();
    scenario->run(options, out);
    // A scenario that left the verdict alone gives code 0 and no line. The line goes to err, apart
    // from the scenario's own text; the code is returned whether or not there is a line.
    const ScenarioVerdict& verdict = TheScenarioVerdict();
    if (!verdict.line.empty()) err << verdict.line << '\n';
    return verdict.code;
}

// Milliseconds to seconds with an upper limit alone: 33 gives 0.033, 500 gives 0.1, and 0 stays 0,
// a frame in which no time passes.
float FrameTime(const SimOptions& options) {
    return std::min(static_cast<float>(options.frameMs) * 0.001f, MAXIMUM_FRAME_TIME);
}

ScenarioVerdict& TheScenarioVerdict() {
    static ScenarioVerdict verdict;
    return verdict;
}
