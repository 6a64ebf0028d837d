// The goal props' scenarios: the hallway's stinkulator before and after the hero lights it.
#include "tools/tvek-sim/PropScenarios.h"

#include "characters/Tolvek.h"
#include "effects/Fire.h"
#include "effects/Glob.h"
#include "effects/NuclearExplosion.h"
#include "framework/objects/HandlerFlags.h"
#include "framework/states/BumpInfo.h"
#include "framework/states/CharacterStates.h"
#include "framework/states/IntentState.h"
#include "framework/states/MailInfo.h"
#include "framework/states/MotiveState.h"
#include "framework/time/FrameTiming.h"
#include "level/LevelClasses.h"
#include "level/Stinkulator.h"
#include "platform/clock/Clock.h"
#include "testkit/standins/HeroStandIns.h"
#include "testkit/worlds/HeroWorld.h"

#include <algorithm>
#include <bit>
#include <filesystem>
#include <iomanip>
#include <ostream>

namespace {

// Anything outside the three known actions, the starting value included, reads as "none".
const char* ActionName(std::int32_t action) {
    switch (action) {
    case Stinkulator::IDLE:
        return "idle";
    case Stinkulator::CHARGE:
        return "charge";
    case Stinkulator::FLICKER:
        return "flicker";
    default:
        return "none";
    }
}

} // namespace

// Watches the stinkulator unlit for 30 s, then has a hero with a lit match touch it from outside
// the light radius, from inside it and at the nozzle. The level is fixed at 3; only the seed and
// the frame time come from the options.
void RunPropsStinkulatorScenario(const SimOptions& options, std::ostream& out) {
    RegisterHeroStandInClasses();
    platform::Srand(options.seed);
    HeroWorldOptions o;
    o.frameMs = options.frameMs;
    o.level = 3;
    HeroWorld world(std::filesystem::current_path().parent_path(), o);
    LoadGoalPropParameters();
    // The Director says what it gets, with the value.
    NewDirectorStandIn()->tell = [&out](const StandInLetter& letter) {
        out << "at " << letter.atMs << " ms the Director gets letter " << letter.code << " value "
            << letter.Value() << '\n';
    };
    Tolvek& hero = world.AddHero(Position(0.0f, 100.0f, 0.0f), Orientation());
    auto* stink = new Stinkulator(Position(0.0f, 100.0f, 60.0f), Orientation(SOUTH));
    out << std::fixed << std::setprecision(3) << "chargePeriod "
        << stinkulatorParameters.chargePeriod << " lightRadius " << stinkulatorParameters.lightRadius
        << " maxGlobs " << stinkulatorParameters.maxGlobs << " goalDelay "
        << stinkulatorParameters.goalDelay << '\n';
    // Starting values meant to match no real intent or action, so the first tick prints both.
    std::int32_t action = -2, intent = -2;
    SoundHandle line;
    int globs = 0, puffs = 0, most = 0;
    bool burning = false;
    // Plays at least the given time in whole frames and prints what changed. The remembered values
    // live outside it, so a later call carries on from the earlier one and repeats nothing.
    const auto run = [&](int ms) {
        const int until = gameClock.Milliseconds() + ms;
        while (gameClock.Milliseconds() < until) {
            world.Tick();
            const int now = gameClock.Milliseconds();
            const CharacterStates& s = *stink->States();
            if (s.GetIntent().type != intent) {
                intent = s.GetIntent().type;
                out << "at " << now << " ms intent " << (intent == Stinkulator::LIT ? "lit" : "unlit")
                    << '\n';
            }
            if (s.GetAction().type != action) {
                // Remembered for a flicker too, though none is printed. Going from idle to flicker
                // and back therefore prints idle again.
                action = s.GetAction().type;
                // The flickers come every 0.4 s: only the others are told.
                if (action != Stinkulator::FLICKER)
                    out << "at " << now << " ms action " << ActionName(action) << '\n';
            }
            if (!(stink->HeldSound() == line)) {
                line = stink->HeldSound();
                out << "at " << now << " ms a line\n";
            }
            // Told whether the count rises or falls, but the maximum needs checking only here,
            // where it has changed.
            const int g = Glob::Instances().CountInScene();
            if (g != globs) {
                out << "at " << now << " ms globs " << g << '\n';
                globs = g;
                most = std::max(most, g);
            }
            const int p = NuclearExplosion::Instances().CountInScene();
            // Only a rise is told. The count is stored after a fall as well, so the next puff
            // shows against the lower number.
            if (p > puffs) out << "at " << now << " ms a puff\n";
            puffs = p;
            if (stink->GetFire().IsValid() != burning) {
                burning = stink->GetFire().IsValid();
                out << "at " << now << " ms the fire " << (burning ? "burns" : "is out") << '\n';
            }
        }
    };
    // Moves the hero and queues the bump by hand, with no need for a real collision. Nothing is
    // handled here: a run has to follow for the stinkulator to answer.
    const auto touch = [&](const Position& from, const char* what) {
        hero.Place(from, hero.GetOrientation());
        // The distance is measured from the requested place, the same point the hero was just put
        // at.
        out << "at " << gameClock.Milliseconds() << " ms the hero touches it " << what << " at "
            << (from - stink->Nozzle()).Length() << " from the nozzle\n";
        BumpInfo bump;
        bump.other = Smart<Thing>(&hero);
        bump.otherClass = TOLVEK_CLASS_ID;
        stink->QueueBump(bump);
    };
    run(30000);
    // The hero takes a lit match, as the furnace's flame gives one.
    static const IntentState LIT_MATCH(Tolvek::CARRYING_LIT_MATCH, 0.0f);
    // The intent is changed from outside any handler, so the mail handler's context is set around
    // the change and cleared straight after, before the next tick.
    hero.States()->SetHandlerContext(MAIL_HANDLER_FLAG);
    hero.States()->ZapIntent(LIT_MATCH);
    hero.States()->SetHandlerContext(0);
    run(100);
    // Half a unit beyond the radius, then half a unit within it on the next touch. With a radius
    // of 5 these would be 5.5 and 4.5, so the pair brackets the limit and follows the parameter if
    // it changes.
    touch(stink->Nozzle() + NORTH * (stinkulatorParameters.lightRadius + 0.5f),
          "with a lit match");
    run(500);
    touch(stink->Nozzle() + NORTH * (stinkulatorParameters.lightRadius - 0.5f), "with a lit match");
    run(500);
    // At distance 0, to show what another touch does after the one inside the radius.
    touch(stink->Nozzle(), "with a lit match again");
    // Much longer than the half seconds before it, so slower changes after the last touch are
    // printed too.
    run(15000);
    // The highest number of globs seen at the end of any tick, to hold against the maxGlobs
    // printed at the start.
    out << "most globs " << most << '\n';
}
