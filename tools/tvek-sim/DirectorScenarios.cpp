// The Director's and the robot doors' scenarios: a level's letters injected at game times with
// each reaction of the Director as it comes (counters, goal, letters to others, waves, outcome),
// and two robot doors sharing a plan of three easy bucky bugs while one is killed every 20 s.
#include "framework/time/FrameTiming.h"
#include "platform/clock/Clock.h"
#include "robobugs/BuckyBug.h"
#include "shell/control/GameControl.h"
#include "testkit/standins/EffectStandIns.h"
#include "testkit/standins/WeaponStandIns.h"
#include "testkit/worlds/DirectorWorld.h"
#include "tools/tvek-sim/Scenario.h"
#include "world/groups/CharacterClasses.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <iomanip>
#include <sstream>

namespace {

// Indexed directly with the scenario's level number, so the level must lie in 0 to 7, and the
// order has to agree with the cases of ScheduleOf.
const char* const LEVEL_NAMES[8] = {"garage",      "pipes",         "workshop", "living room",
                                    "Davur's room", "kitchen",       "hallway",  "attic"};
// Indexed by a door's chosenKind, so the order must follow RoboDoor's kinds. A negative kind is
// printed as "none" before the table is reached.
const char* const KIND_NAMES[6] = {"EasyBuckyBug",         "IntermediateBuckyBug",
                                   "EasyAttackSpitter",    "HardBuckyBug",
                                   "IntermediateAttackSpitter", "HardAttackSpitter"};

// The number is padded to eight characters so that the log's columns line up: 20000 ms gives two
// blanks, then "20.000 s". The longest int in milliseconds still fits the buffer with room to
// spare.
std::string Seconds(int ms) {
    char text[32];
    std::snprintf(text, sizeof text, "%8.3f s", ms * 0.001);
    return text;
}

// A letter the scenario sends the Director at a game time (seconds); kill deletes the scene's
// first thing of that class first.
struct Injection {
    float at;
    std::int32_t letter;
    float value = 0.0f;
    // Null means nothing is deleted. Otherwise the class is looked up among the things the
    // scenario listed in `others`, so a class that is not in that list leaves the scene as it is.
    const ClassID* kill = nullptr;
};

// The letters for one level. The times must not go backwards, because the run walks the list once
// with a single index and stops at the first entry that is not yet due. The list must not be empty
// either, since the last entry's time decides how long the run lasts.
std::vector<Injection> ScheduleOf(int level) {
    switch (level) {
    case 0:
        return {{2.0f, 8}, {10.0f, 2}, {20.0f, 2}, {30.0f, 2}, {40.0f, 2}, {50.0f, 10},
                {70.0f, 2}, {110.0f, 10}};
    case 1:
        return {{3.0f, 8}, {4.0f, 8}, {10.0f, 10}};
    case 2:
        return {{5.0f, 11}, {10.0f, 11}, {15.0f, 11}, {20.0f, 11}, {25.0f, 11}, {30.0f, 10}};
    case 3:
        // Ten letters 9 in all, with letter 14 and a first letter 15 between the seventh and the
        // eighth. Before each letter 15 the run also raises signal 0 on the grub made for this
        // level.
        return {{2.0f, 9},  {4.0f, 9},  {6.0f, 9},  {8.0f, 9},   {10.0f, 9},  {12.0f, 9},
                {14.0f, 9}, {16.0f, 14}, {17.0f, 15}, {18.0f, 9}, {20.0f, 9}, {21.0f, 15},
                {22.0f, 9}, {26.0f, 10}};
    case 4:
        return {{3.0f, 8}, {5.0f, 16}, {8.0f, 10}};
    case 5:
        return {{3.0f, 12},  {6.0f, 12},  {9.0f, 12}, {12.0f, 12},
                {15.0f, 12}, {18.0f, 12}, {21.0f, 12}, {24.0f, 10}};
    case 6:
        return {{5.0f, 13}, {8.0f, 17, 2.0f}};
    default:
        // The value has to be spelled out here because kill is the fourth member of the aggregate.
        // The thing is deleted before its letter is mailed, so the Director handles letters 5 and
        // 6 with the thing already gone.
        return {{5.0f, 5, 0.0f, &ZAPPER_CLASS_ID},
                {10.0f, 6, 0.0f, &VEZIVO_CLASS_ID},
                {12.0f, 8},
                {15.0f, 3}};
    }
}

// What the scenario watches between ticks.
struct Watch {
    std::int32_t food = 0, matches = 0, earwax = 0, cheese = 0, robobugs = 0;
    bool goal = false;
    std::vector<float> doorDecisions;
};

// A snapshot by value, taken once before the first tick and then after each one; the run prints
// the differences between two neighbours. The initialiser is positional, so its order must match
// the members of Watch. The door decisions keep the order of RoboDoors(), which lets an index
// stand for the same door in both snapshots.
Watch Look(DirectorWorld& w) {
    Director& d = w.GetDirector();
    Watch now{d.foodEaten,    d.matches.points,      d.earwax.points,
              d.cheese.points, d.robobugsDefeated,    d.TestSignal(0), {}};
    for (RoboDoor* door : w.RoboDoors())
        now.doorDecisions.push_back(door->nextDecision);
    return now;
}

std::string Quotas(const RoboDoor& door) {
    std::ostringstream out;
    for (std::size_t i = 0; i < 6; ++i)
        out << (i ? " " : "") << door.quota[i];
    return out.str();
}

} // namespace

void RunDirectorScenario(const SimOptions& options, std::ostream& out) {
    const int level = options.level;
    // Seeded before the world is built, so that random numbers drawn during its construction
    // depend on the chosen seed as well.
    platform::Srand(options.seed);
    DirectorWorld::Options o;
    o.level = level;
    // At least 1 ms, because the loop below ends by the clock and a frame of 0 would not move it.
    // At most 100 ms, because the game clock cuts a longer frame to 0.1 s.
    o.frameMs = std::clamp(options.frameMs, 1, 100);
    o.roboDoors = 2;
    DirectorWorld w(o);
    // Static so that the lambda below can reach it without a capture. It is assigned separately
    // from its declaration, because an initialiser would run on the first call alone and a later
    // run would keep the old stream.
    static std::ostream* log;
    log = &out;
    // A copy of the whole table, put back after the loop so that the replaced newMom does not
    // outlive this run.
    const HouseCalls gameHouseCalls = TheHouseCalls();
    TheHouseCalls().newMom = [](const Position& where, const Orientation&) -> Thing* {
        *log << Seconds(EffectWorld::Now()) << "  Mom made at " << where << '\n';
        return NewAgentStandIn(MOM_CLASS_ID);
    };
    // Those the Director mails, as the level has them.
    std::vector<std::pair<std::string, AgentStandIn*>> others;
    // The order of the calls matters: the letter 15 step takes others[1] to be the grub. An entry
    // whose thing is deleted stays in the list with a null pointer, so the indices of the others
    // and of their letter counts do not shift.
    const auto add = [&others](const char* name, const ClassID& id) {
        others.push_back({name, NewAgentStandIn(id)});
    };
    if (level == 3) {
        add("Dad", DAD_CLASS_ID);
        add("a grub with wax", TRANSPORT_GRUB_CLASS_ID);
    }
    if (level == 4) NewStandInDavur("Davur", Position(0.0f, 40.0f, 0.0f), 5.0f);
    RoboBugStandIn* villain = nullptr;
    if (level == 6) villain = NewRoboBugStandIn("a robot bug", Position(0.0f, 40.0f, 0.0f));
    std::size_t villainLetters = 0;
    if (level == 7) {
        add("a zapper", ZAPPER_CLASS_ID);
        add("Vezivo", VEZIVO_CLASS_ID);
        add("Voziriza", VOZIRIZA_CLASS_ID);
    }
    out << "director: level " << level << " (" << LEVEL_NAMES[level] << "), "
        << w.RoboDoors().size() << " robot doors, a nid door";
    for (const auto& [name, thing] : others)
        out << ", " << name;
    out << '\n';

    std::vector<Injection> schedule = ScheduleOf(level);
    std::size_t next = 0;
    std::vector<std::size_t> seenLetters(others.size(), 0);
    std::size_t doorLetters = 0;
    Watch before = Look(w);
    bool started = false;
    // Twelve seconds more than the last letter's time, to let its consequences show. Level 0 sends
    // its last letter at 110 s and so runs to 122000 ms unless an outcome comes first.
    const int endMs = static_cast<int>((schedule.back().at + 12.0f) * 1000.0f);
    while (EffectWorld::Now() < endMs && w.Outcome() < 0) {
        // A loop rather than a single test, since one long frame can make several letters due. A
        // letter set for 2.0 s waits while the clock shows 1980 ms and goes out at 2010 ms.
        while (next < schedule.size() && EffectWorld::Now() >= schedule[next].at * 1000.0f) {
            const Injection& in = schedule[next++];
            if (in.kill) {
                for (auto& [name, thing] : others)
                    if (thing && thing->ItemClass() == *in.kill) {
                        out << Seconds(EffectWorld::Now()) << "  " << name << " gone\n";
                        delete thing;
                        // Keeps the loops below, and a later kill of the same class, from touching
                        // the deleted thing.
                        thing = nullptr;
                        break;
                    }
            }
            if (level == 3 && in.letter == 15 && !others.empty() && others[1].second)
                others[1].second->States()->RaiseSignal(0, StateArgs());
            out << Seconds(EffectWorld::Now()) << "  letter " << in.letter << " sent";
            if (in.value != 0.0f) out << " (value " << in.value << ")";
            out << '\n';
            w.Mail(in.letter, in.value);
        }
        // The clock before the tick, which tells a door decision that was already due from one
        // that a plan moved.
        const float clock = EffectWorld::Now() * 0.001f;
        std::vector<std::array<std::int16_t, 6>> quotas;
        std::vector<float> intervals;
        // Copied before the tick because a plan changes the doors in place; afterwards the old
        // quotas and interval could no longer be compared.
        for (RoboDoor* door : w.RoboDoors()) {
            quotas.push_back(door->quota);
            intervals.push_back(door->interval);
        }
        w.Tick();
        const std::string at = Seconds(EffectWorld::Now());
        if (!started) {
            started = true;
            const auto& waves = w.GetDirector().Waves();
            out << at << "  started: motive " << w.GetDirector().Level() << ", " << waves.size()
                << " waves read\n";
        }
        const Watch now = Look(w);
        Director& d = w.GetDirector();
        if (now.food != before.food) out << at << "  food eaten " << now.food << '\n';
        if (now.matches != before.matches) out << at << "  matches " << now.matches << "/5\n";
        if (now.earwax != before.earwax) out << at << "  earwax " << now.earwax << "/10\n";
        if (now.cheese != before.cheese) out << at << "  cheese " << now.cheese << "/7\n";
        if (now.robobugs != before.robobugs)
            out << at << "  robot bugs defeated " << now.robobugs << '\n';
        if (now.goal && !before.goal) out << at << "  goal reached (signal 0)\n";
        // A door's own decision moves its next one on once it is due; a plan moves it earlier
        // or gives it new quotas.
        for (std::size_t i = 0; i < now.doorDecisions.size(); ++i)
            if ((now.doorDecisions[i] != before.doorDecisions[i] &&
                 before.doorDecisions[i] > clock) ||
                w.RoboDoors()[i]->quota != quotas[i] || w.RoboDoors()[i]->interval != intervals[i]) {
                // With the clock at 5.0 s, a next decision that jumps from 12.0 s to 5.5 s was not
                // due yet, so a plan moved it and the door is reported. One that was due at 5.0 s
                // and moves on to 6.0 s is the door's own doing and stays silent, provided quotas
                // and interval are unchanged.
                const RoboDoor& door = *w.RoboDoors()[i];
                const bool emptied = door.quota == std::array<std::int16_t, 6>{} &&
                                     door.interval == 0.0f;
                out << at << (emptied ? "  emptied: robot door " : "  StartWave: robot door ") << i
                    << " quotas " << Quotas(door)
                    << " interval " << door.interval << " decides at "
                    << std::setprecision(4) << door.nextDecision << " s\n";
            }
        if (NidDoorStandIn* door = w.Door())
            for (; doorLetters < door->letters.size(); ++doorLetters)
                out << at << "  nid door gets letter " << door->letters[doorLetters] << '\n';
        for (; villain && villainLetters < villain->letters.size(); ++villainLetters)
            out << at << "  a robot bug gets letter " << villain->letters[villainLetters].code
                << '\n';
        for (std::size_t i = 0; i < others.size(); ++i) {
            AgentStandIn* thing = others[i].second;
            if (!thing) continue;
            for (; seenLetters[i] < thing->letters.size(); ++seenLetters[i]) {
                const auto& l = thing->letters[seenLetters[i]];
                out << at << "  " << others[i].first << " gets letter " << l.code;
                if (l.Value() != 0.0f) out << " (value " << l.Value() << ")";
                out << '\n';
            }
        }
        // Events carry their own times, so these lines use e.atMs instead of the time after the
        // tick. The list is cleared below, or the next frame would print them again.
        for (const DirectorWorld::Event& e : w.Events()) {
            out << Seconds(e.atMs) << "  " << e.what;
            if (e.what == "hint") out << ' ' << e.value;
            if (e.what == "outcome") {
                out << ' ' << e.value
                    << (e.value == 0   ? " (won)"
                        : e.value == 1 ? " (lost)"
                        : e.value == 2 ? " (lost to Voziriza)"
                                       : " (lost to Vudade)");
                if (e.value == 0) out << ", level time " << d.levelTime << " s";
                out << ", robot bugs defeated " << d.robobugsDefeated;
            }
            out << '\n';
        }
        w.ClearEvents();
        before = now;
    }
    TheHouseCalls() = gameHouseCalls;
    if (w.Outcome() < 0) out << Seconds(EffectWorld::Now()) << "  the level goes on\n";
}

// Watches the doors from outside: the state before each tick is compared with the state after it,
// and decisions, releases and openings are inferred from the difference.
void RunRoboDoorsScenario(const SimOptions& options, std::ostream& out) {
    platform::Srand(options.seed);
    DirectorWorld::Options o;
    o.level = 3;
    o.frameMs = std::clamp(options.frameMs, 1, 100);
    o.roboDoors = 2;
    o.nidDoor = false;
    DirectorWorld w(o);
    RoboDoorPlan plan;
    plan.interval = 1.0f;
    plan.quotas[RoboDoorPlan::EASY_BUCKY_BUG] = 3;
    out << "robodoors: two robot doors, each given the plan: delay 0, interval 1 s, 3 "
           "EasyBuckyBug; one bug killed every 20 s\n";
    for (RoboDoor* door : w.RoboDoors())
        door->SetPlan(plan);
    std::vector<float> decisions;
    std::vector<std::int32_t> intents;
    for (RoboDoor* door : w.RoboDoors()) {
        decisions.push_back(door->nextDecision);
        // No earlier intent is known, so -1 makes the first tick report whether the door opens or
        // idles.
        intents.push_back(-1);
    }
    int live = 0;
    int nextKill = 20000;
    while (EffectWorld::Now() < 90000) {
        if (EffectWorld::Now() >= nextKill) {
            // Moved on whether or not a bug is alive to be killed, so a missed kill is not made up
            // for later. Kills fall due at 20, 40, 60 and 80 s, before the run ends at 90 s.
            nextKill += 20000;
            if (auto* bug = EasyBuckyBug::Instances().HeadInScene()) {
                delete EasyBuckyBug::Of(bug);
                out << Seconds(EffectWorld::Now()) << "  an EasyBuckyBug is killed\n";
            }
        }
        // What each door sees before the tick, and what it is doing.
        std::vector<std::array<std::int32_t, 6>> deficits;
        std::vector<std::int32_t> actions;
        for (RoboDoor* door : w.RoboDoors()) {
            deficits.push_back(door->Deficits());
            actions.push_back(door->States()->GetAction().type);
        }
        // Counted after the kill above, so that the deleted bug does not hide one released in this
        // tick.
        const int liveBefore = EasyBuckyBug::Instances().CountInScene();
        w.Tick();
        const std::string at = Seconds(EffectWorld::Now());
        int made = EasyBuckyBug::Instances().CountInScene() - liveBefore;
        for (std::size_t i = 0; i < w.RoboDoors().size(); ++i) {
            RoboDoor& door = *w.RoboDoors()[i];
            const bool released = door.States()->GetAction().type == RoboDoor::HOLD_OPEN &&
                                  actions[i] != RoboDoor::HOLD_OPEN;
            // New bugs are handed out to the doors in index order. If both doors have just reached
            // HOLD_OPEN but the count rose by one, door 0 is credited and door 1 is told to have
            // released nothing.
            const bool bugOut = released && made > 0;
            if (bugOut) --made;
            // A door that lacks nothing, chose nothing and released nothing still moves its next
            // decision on. Such decisions are left out, or a full house would fill the log with
            // them.
            const bool quiet = deficits[i] == std::array<std::int32_t, 6>{} && !bugOut &&
                               door.chosenKind == RoboDoor::NONE;
            if (door.nextDecision != decisions[i] && !quiet) {
                out << at << "  door " << i << " decides: deficits";
                for (std::int32_t d : deficits[i])
                    out << ' ' << d;
                // The plan asks for this one kind, so a bug that came out must be of it, whatever
                // chosenKind holds once the tick is over.
                const std::int32_t kind = bugOut ? RoboDoor::EASY_BUCKY_BUG : door.chosenKind;
                out << " -> " << (kind < 0 ? "none" : KIND_NAMES[kind]) << '\n';
            }
            if (released)
                out << at << "  door " << i
                    << (bugOut ? " releases an EasyBuckyBug" : " releases nothing (none chosen)")
                    << '\n';
            const std::int32_t intent = door.States()->GetIntent().type;
            if (intent != intents[i])
                out << at << "  door " << i << (intent == RoboDoor::RELEASE ? " opens" : " idles")
                    << '\n';
            // Updated after quiet decisions too; otherwise an old one would be reported late, as
            // soon as the door stopped being quiet.
            decisions[i] = door.nextDecision;
            intents[i] = intent;
        }
        const int now = EasyBuckyBug::Instances().CountInScene();
        if (now != live) out << at << "  live EasyBuckyBugs " << now << '\n';
        live = now;
    }
}
