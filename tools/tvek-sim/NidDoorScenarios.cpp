// The nid's door at work. `niddoor --level L`: the level's door, built as the level's layout
// builds it, given its items by its own letters (as the hero's deliveries and the cheats send
// them) and the hero flown into its zone once it is a passage; a stand-in Director answers the
// goal with letter 1. `grubs`: the living room's door with its grubs, the real dad zone and
// zones: they load, queue and are taken, a fell of the last makes four more, and none come once
// the goal is reached. Each line, with the game clock: a line spoken, a letter the Director got,
// a change of the door's intent, action, counters, signal 0 or leaf, what was made.
#include "framework/states/CharacterStates.h"
#include "framework/states/Intent.h"
#include "framework/states/Motive.h"
#include "level/NidDoor.h"
#include "level/Zones.h"
#include "platform/clock/Clock.h"
#include "robobugs/TransportGrub.h"
#include "testkit/standins/WeaponStandIns.h"
#include "testkit/worlds/EffectWorld.h"
#include "testkit/worlds/NidDoorWorld.h"
#include "testkit/worlds/WorldClasses.h"
#include "tools/tvek-sim/Scenario.h"

#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace {

// Splits the milliseconds into digits by hand so that zeros after the point survive: 12045 ms has
// the remainder 45, printed as 0, 4 and 5, which gives "12.045 s ".
std::string Clock() {
    const int ms = EffectWorld::Now();
    return std::to_string(ms / 1000) + "." + std::to_string(ms % 1000 / 100) +
           std::to_string(ms % 100 / 10) + std::to_string(ms % 10) + " s ";
}

// Indexed directly by the level number, so the door scenario needs a level from 0 to 7.
const char* const LEVELS[] = {"garage",       "pipes",   "workshop", "living room",
                              "Davur's room", "kitchen", "hallway",  "attic"};

// What the scenarios print as it changes.
class DoorWatch {
public:
    // Keeps references only, so the world, the door, the Director and the stream have to outlive
    // the watch.
    DoorWatch(EffectWorld& world, NidDoor& door, DirectorStandIn& director, std::ostream& out)
        : world(world), door(door), director(director), out(out) {}

    // Prints what differs from the previous call and then remembers it, so it belongs after each
    // tick. Changes that come and go within one tick stay unseen, except for sounds and letters,
    // which are logs and are read entry by entry.
    void Look() {
        for (std::size_t i = seenSounds; i < world.Sounds().size(); ++i)
            out << Clock() << "line " << EffectWorld::NameOf(world.Sounds()[i].sound) << "\n";
        seenSounds = world.Sounds().size();
        for (std::size_t i = seenLetters; i < director.letters.size(); ++i)
            out << Clock() << "Director letter " << director.letters[i].code << "\n";
        seenLetters = director.letters.size();
        const CharacterStates& s = *door.States();
        // Intent and action share one string, so a change of either prints both, and the line
        // shows the pair as it stood together in that frame.
        const std::string state = "intent " + std::to_string(s.GetIntent().type) + " action " +
                                  std::to_string(s.GetAction().type);
        if (state != lastState) out << Clock() << "door " << state << "\n";
        lastState = state;
        const std::string counters = "matches " + std::to_string(door.Matches()) + " cheese " +
                                     std::to_string(door.Cheese()) + " earwax " +
                                     std::to_string(door.Earwax()) + " signal0 " +
                                     (door.TestSignal(0) ? "raised" : "lowered");
        if (counters != lastCounters) out << Clock() << counters << "\n";
        lastCounters = counters;
        const std::string visuals = DoorVisuals(door);
        if (visuals != lastVisuals) out << Clock() << "visuals " << visuals << "\n";
        lastVisuals = visuals;
        const int grubs = TransportGrub::Instances().CountInScene();
        if (grubs != lastGrubs) out << Clock() << "grubs " << grubs << "\n";
        lastGrubs = grubs;
    }
    // Counts over the Director's whole log, whatever Look has printed already. The comparison adds
    // 1 for a match and 0 otherwise.
    int CountOf(std::int32_t code) const {
        int n = 0;
        for (const auto& l : director.letters)
            n += l.code == code;
        return n;
    }

private:
    EffectWorld& world;
    NidDoor& door;
    DirectorStandIn& director;
    std::ostream& out;
    // Indexes of the first unprinted entry. They count on both logs only growing during a run.
    std::size_t seenSounds = 0, seenLetters = 0;
    std::string lastState, lastCounters, lastVisuals;
    // No real count is -1, so the first Look prints the number of grubs even when it is 0. The
    // empty strings above do the same for the other lines.
    int lastGrubs = -1;
};

// The hero flies at the door from 40 in front of it: its zone tells the door.
void FlyHeroIn(NidDoor& door, std::ostream& out) {
    // The hero starts on the side the door faces, and the negative factor turns the door's forward
    // direction into a course back towards it.
    auto* hero = NewHeroStandIn("hero", door.AheadBy(40.0f));
    hero->SetVelocity(door.GetOrientation().forward * -30.0f, NULLVECTOR);
    out << Clock() << "the hero flies at the door\n";
}

} // namespace

// Plays a timetable of steps chosen by level against the game clock. Where the level has a goal
// letter, the loop also waits for the Director to receive it often enough, then answers and adds
// the hero's flight as a last step.
void RunNidDoorScenario(const SimOptions& options, std::ostream& out) {
    RegisterWeaponWorldClasses();
    platform::Srand(options.seed);
    EffectWorld world(options.frameMs, true, options.level);
    RegisterNidDoorWorldClasses();
    auto* director = NewDirectorStandIn();
    const int level = options.level;
    const Position at(0.0f, 20.0f, 100.0f);
    // Level 1 alone passes 2 where the others pass 0. The printed motive is worked out from the
    // same values, so the two expressions must change together.
    auto* door = new NidDoor(at, Orientation(SOUTH), true, level, level == 1 ? 2 : 0, false);
    out << Clock() << "the " << LEVELS[level] << "'s door, motive "
        << NidDoor::MotiveFor(true, level, level == 1 ? 2 : 0) << "\n";
    DoorWatch watch(world, *door, *director, out);
    struct Step {
        float at;
        std::function<void()> run;
    };
    // The loop looks only at the front of this list, so steps have to be added in order of time:
    // one placed behind a later step waits for it.
    std::vector<Step> steps;
    auto mail = [&](std::int32_t code, const char* what) {
        // The code and the text are copied because they are parameters of the outer call, gone by
        // the time the step runs. The door and the stream are taken by reference and last as long
        // as the function.
        return [&, code, what] {
            out << Clock() << "letter " << code << " (" << what << ")\n";
            door->SendMail(nullptr, code, StateArgs(), 0.0f);
        };
    };
    bool answered = false;
    // The goal's letter count that the stand-in Director answers with letter 1.
    std::int32_t goalLetter = -1;
    // How many times the goal letter must arrive before the answer. With goalLetter left at -1, no
    // answer is given.
    int goal = 0;
    switch (level) {
    case 0:
        steps.push_back({1.0f, mail(0, "the garage's goal")});
        steps.push_back({3.0f, [&] { FlyHeroIn(*door, out); }});
        break;
    case 1:
    case 7:
    case 4:
        // Level 1 is sent no letter at all: its door differs from the start through the value 2
        // given to its constructor. All three levels then get the same flight at 4 s.
        if (level != 1) steps.push_back({1.0f, mail(1, "the goal reached")});
        steps.push_back({4.0f, [&] { FlyHeroIn(*door, out); }});
        break;
    case 2:
        // The matches come at 1, 4.5, 8, 11.5 and 15 s. The extra one at 15.5 s follows the fifth
        // by only half a second, where the others are 3.5 s apart.
        for (int i = 0; i < 5; ++i)
            steps.push_back({1.0f + 3.5f * static_cast<float>(i), mail(2, "a match handed in")});
        steps.push_back({15.5f, mail(2, "a sixth match while the fifth's line plays")});
        goalLetter = 11;
        goal = 5;
        break;
    case 3:
        // Eleven tries from 1 to 36 s, one more than the ten letters the goal asks for.
        for (int i = 0; i < 11; ++i)
            steps.push_back({1.0f + 3.5f * static_cast<float>(i), [&] {
                                 // The first grub there is comes loaded into the zone.
                                 auto* g = TransportGrub::Instances().HeadInScene();
                                 // With no grub in the scene the step passes without a letter and
                                 // is not tried again, so fewer than eleven may be delivered.
                                 if (!g) return;
                                 TransportGrub* grub = TransportGrub::Of(g);
                                 // The signal goes up before the letter is sent, so the grub named
                                 // in the letter is already loaded when the door reads it.
                                 grub->States()->RaiseSignal(0, StateArgs());
                                 out << Clock() << "letter 7 (a loaded grub in the zone)\n";
                                 door->SendMail(nullptr, 7, StateArgs(Smart<Thing>(grub)), 0.0f);
                             }});
        goalLetter = 9;
        goal = 10;
        break;
    case 5:
        // Seven cheeses from 1 to 22 s, then the eighth half a second after the last of them.
        for (int i = 0; i < 7; ++i)
            steps.push_back({1.0f + 3.5f * static_cast<float>(i), mail(3, "a cheese handed in")});
        steps.push_back({22.5f, mail(3, "an eighth cheese while the seventh's line plays")});
        goalLetter = 12;
        goal = 7;
        break;
    case 6:
        // Six letters a second apart, the last at 6 s. No goal letter is set and no flight is
        // planned, so the rest of the run only watches the door.
        for (int i = 0; i < 6; ++i)
            steps.push_back(
                {1.0f + 1.0f * static_cast<float>(i), mail(4, "the hero takes a match")});
        break;
    default:
        break;
    }
    std::size_t next = 0;
    const float end = 45.0f;
    while (EffectWorld::Now() < static_cast<int>(end * 1000.0f)) {
        // Runs each step that is due before the frame is played, so two steps falling within one
        // long frame both happen. A step must not add to the list itself: growing the vector could
        // move the function that is still running.
        while (next < steps.size() &&
               EffectWorld::Now() >= static_cast<int>(steps[next].at * 1000.0f))
            steps[next++].run();
        // The count reflects letters that arrived in earlier ticks, and the flag keeps the answer
        // to a single time although the count stays at the goal.
        if (!answered && goalLetter >= 0 && watch.CountOf(goalLetter) >= goal) {
            answered = true;
            out << Clock() << "the Director: goal reached, letter 1\n";
            // Raised ahead of the letter, so that anything reading the Director while handling
            // letter 1 finds the goal reached.
            director->SetSignal(true);
            door->SendMail(director, 1, StateArgs(), 0.0f);
            // Timed from the answer but added at the end of the list. If the living room's goal is
            // met just after its 32.5 s step, the flight is due near 35.5 s and still waits for
            // the step at 36 s.
            steps.push_back({EffectWorld::Now() * 0.001f + 3.0f, [&] { FlyHeroIn(*door, out); }});
        }
        world.Tick();
        watch.Look();
    }
}

// Lets the grubs do the deliveries themselves for 120 s of game time. The level is fixed at 3
// whatever the options say, and the flags below make each intervention happen once.
void RunGrubsScenario(const SimOptions& options, std::ostream& out) {
    RegisterWeaponWorldClasses();
    platform::Srand(options.seed);
    EffectWorld world(options.frameMs, true, 3);
    RegisterNidDoorWorldClasses();
    auto* director = NewDirectorStandIn();
    const Position at = transportGrubParameters.waitSpot + NORTH * 80.0f;
    auto* door = new NidDoor(at, Orientation(SOUTH), true, 3, 0, false);
    out << Clock() << "the living room's door\n";
    DoorWatch watch(world, *door, *director, out);
    bool felled = false, reached = false, cleared = false;
    while (EffectWorld::Now() < 120000) {
        world.Tick();
        watch.Look();
        // Reaches the grubs in the scene at this moment; those made later get no letter from this
        // pass.
        if (!felled && EffectWorld::Now() >= 5000) {
            felled = true;
            out << Clock() << "every grub felled (letter 3)\n";
            for (auto* g = TransportGrub::Instances().HeadInScene(); g;
                 g = TransportGrub::InstanceList::Next(g))
                TransportGrub::Of(g)->SendMail(nullptr, 3, StateArgs(), 0.0f);
        }
        // Three letters are enough here, against ten in the level's own door scenario, which
        // leaves more of the run for watching what follows the goal.
        if (!reached && watch.CountOf(9) >= 3) {
            reached = true;
            out << Clock() << "the Director: goal reached, letter 1\n";
            director->SetSignal(true);
            door->SendMail(director, 1, StateArgs(), 0.0f);
        }
        // Waits for the goal as well as the clock. Felling the grubs at 100 s leaves 20 s in which
        // the watch would print any new ones.
        if (reached && !cleared && EffectWorld::Now() >= 100000) {
            cleared = true;
            out << Clock() << "every grub felled (letter 3)\n";
            for (auto* g = TransportGrub::Instances().HeadInScene(); g;
                 g = TransportGrub::InstanceList::Next(g))
                TransportGrub::Of(g)->SendMail(nullptr, 3, StateArgs(), 0.0f);
        }
    }
    out << "taken " << door->Earwax() << ", grubs left "
        << TransportGrub::Instances().CountInScene() << "\n";
}
