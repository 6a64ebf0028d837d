// A level played by a level script: the Director's letters, the waves and the outcome printed as
// they come, with the game time.
#include "testkit/worlds/ScriptedRun.h"

#include "characters/Tolvek.h"
#include "framework/objects/Scene.h"
#include "framework/time/FrameTiming.h"
#include "hooks/LevelPilot.h"
#include "level/Director.h"
#include "shell/ShellGlobals.h"
#include "shell/control/GameControl.h"
#include "testkit/worlds/LevelWorld.h"

#include <cstdlib>
#include <iomanip>
#include <sstream>
#include <string>

namespace {

// Past the script's last step, the level has this long to end.
constexpr float GRACE_SECONDS = 60.0f;
// The hero's intro is over well within this.
constexpr float INTRO_SECONDS = 60.0f;
// No level is played longer.
constexpr float MOST_SECONDS = 3600.0f;

// Fixed at three decimals, so every millisecond shows: 12345 gives "12.345" and 500 gives "0.500".
std::string GameTime(std::int64_t ms) {
    std::ostringstream text;
    text << std::fixed << std::setprecision(3) << static_cast<double>(ms) / 1000.0;
    return text.str();
}

const char* OutcomeName(std::int32_t outcome) {
    switch (outcome) {
    case LEVEL_WON:
        return "won";
    case LEVEL_LOST:
        return "lost";
    case LEVEL_LOST_TO_VOZIRIZA:
        return "lost to Voziriza";
    case LEVEL_LOST_TO_VUDADE:
        return "lost to Vudade";
    default:
        return "?";
    }
}

// Without a scene or a hero in it, the line ends after the time and the script's step.
void TraceHero(std::ostream& out, const LevelPilot& pilot) {
    out << GameTime(gameClock.Milliseconds()) << " step " << pilot.StepLine();
    if (Scene::Current()) {
        if (auto* member = Tolvek::Instances().TailIn(CurrentSceneIndex())) {
            const Tolvek& hero = *Tolvek::Of(member);
            const Position& p = hero.GetPosition();
            const Direction h = hero.Heading();
            out << std::fixed << std::setprecision(1) << " hero at (" << p.x << ", " << p.y << ", "
                << p.z << ") heading (" << h.x << ", " << h.z << ") mode " << hero.FlightMode()
                << " intent " << hero.HeroIntent() << " lives " << hero.GetLives() << " zings "
                << hero.GetZings() << " zaps " << hero.GetZaps() << " salt "
                << hero.saltSpits.points << std::defaultfloat;
        }
    }
    out << '\n';
}

} // namespace

// Each turn lets the pilot act, ticks the world, prints the new events and then tests the reasons
// to stop. The loop ends by itself on an outcome; a break leaves its reason in the result.
ScriptedRun PlayScripted(LevelWorld& world, int level, LevelScript script, std::ostream& out) {
    // A win reads the Director and the hero as the game does.
    Links().levelEnd = ReportLevelEnd;
    LevelPilot pilot(std::move(script), world.Track());
    // Index of the first event not yet printed; the pilot's list keeps growing across ticks.
    std::size_t printed = 0;
    ScriptedRun run;
    // Negative until the script has run out, then the game time at which that was first seen.
    float finishedAt = -1.0f;
    // TVEK_TRACE=1: the hero's whereabouts every second, for whoever writes a script.
    const char* trace = std::getenv("TVEK_TRACE");
    // Unset, empty and "0" leave the trace off; any other value turns it on.
    const bool tracing = trace && *trace && std::string(trace) != "0";
    // No second equals -1, so second 0 is traced too.
    std::int32_t tracedSecond = -1;
    while (pilot.Outcome() < 0) {
        pilot.Frame();
        world.Tick();
        // Whole seconds by integer division: 1999 ms is still second 1 and 2000 ms is second 2, so
        // the first tick in a new second prints one line.
        if (tracing && gameClock.Milliseconds() / 1000 != tracedSecond) {
            tracedSecond = gameClock.Milliseconds() / 1000;
            TraceHero(out, pilot);
        }
        // Printed ahead of the stop tests, so events of the last tick come out even when that tick
        // ends the run.
        for (; printed < pilot.Events().size(); ++printed) {
            const LevelPilot::Event& e = pilot.Events()[printed];
            out << GameTime(e.atMs) << ' ';
            if (e.kind == LevelPilot::Event::LETTER)
                out << "letter " << e.number << '\n';
            else if (e.kind == LevelPilot::Event::WAVE)
                out << "wave " << e.number << '\n';
            else
                out << "outcome " << OutcomeName(e.number) << '\n';
        }
        const float now = gameClock.Seconds();
        // Tested before the time limits, so a failed step is the reason given when both fall in
        // one tick.
        if (!pilot.Failure().empty()) {
            run.reason = pilot.Failure();
            break;
        }
        if (!pilot.Begun() && now > INTRO_SECONDS) {
            run.reason = "no hero to fly after 60 s";
            break;
        }
        // Kept from the first sighting only, or the grace period would start afresh each tick.
        // Finished at 100 s, the run stops on the first tick past 160 s.
        if (pilot.Finished() && finishedAt < 0.0f) finishedAt = now;
        if (finishedAt >= 0.0f && now - finishedAt > GRACE_SECONDS) {
            run.reason = "the script ended and the level did not within 60 s";
            break;
        }
        // Bounds a script that goes on waiting, since the grace period starts only once it has
        // finished.
        if (now > MOST_SECONDS) {
            run.reason = "the level lasted an hour";
            break;
        }
    }
    // The breaks and the normal end of the loop all meet here, so the hook does not outlast the
    // run.
    Links().levelEnd = nullptr;
    run.at = GameTime(gameClock.Milliseconds());
    run.won = pilot.Outcome() == LEVEL_WON;
    // Only a loop ended by an outcome gets here without a reason; one set by a break is kept.
    if (!run.won && run.reason.empty()) run.reason = OutcomeName(pilot.Outcome());
    out << "level " << level << (run.won ? " won at " : " not won at ") << run.at << " s\n";
    return run;
}
