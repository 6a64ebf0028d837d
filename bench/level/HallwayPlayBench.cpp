// The hallway as the game builds it from its layout file, played by its level script
// (tests/fixtures/play/level6.txt) as `tvek-sim play` plays it, pinned to one core, at 33 ms
// frames under SDL's dummy driver: the hero takes a match from the nid's door, lights it at the
// furnace's flame and lights the stinkulator, among the stinkulator's globs, the flame's fire,
// the stat spitter and the robot door.
//
//   on the way   each tick from the start until the Director hears that the stinkulator is lit;
//   lit          each tick after that until the level is won (the fire on top, the puffs).
//
// For each: the median and the worst of the whole tick, of its render pass alone, and of the
// rest (the tick without its render pass), set against the tick's budget of 0.2 ms. The frame's
// sound mixing, which the dummy card does on demand after the tick, is left out.
//
//   level_HallwayPlayBench
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "bench/BenchMain.h"
#include "framework/objects/InitializeClassIDs.h"
#include "hooks/LevelPilot.h"
#include "hooks/LevelScript.h"
#include "level/Director.h"
#include "platform/clock/Clock.h"
#include "platform/sound/SoundCard.h"
#include "program/PlayLevel.h"
#include "render/display/GlobalInterfaces.h"
#include "shell/ShellGlobals.h"
#include "testkit/worlds/LevelWorld.h"
#include "world/tick/TickHooks.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int HALLWAY = 6;
constexpr int FRAME_MS = 33;
constexpr std::size_t SAMPLES_PER_SECOND = 22050;
constexpr double BUDGET_US = 200.0;
constexpr std::int32_t STINKULATOR_LIT_LETTER = 17;

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

double Worst(const std::vector<double>& v) {
    return v.empty() ? 0.0 : *std::max_element(v.begin(), v.end());
}

// The render pass of the tick that runs now: from the start of the render step to the start of
// the sound step.
Clock::time_point renderStart;
double renderUs = 0.0;

void Observe(TickStep step, const Thing*) {
    if (step == TickStep::RENDER) {
        renderStart = Clock::now();
    } else if (step == TickStep::SOUND) {
        renderUs = std::chrono::duration<double, std::micro>(Clock::now() - renderStart).count();
    }
}

struct Phase {
    std::vector<double> tick, render, rest;
    void Add(double tickUs, double renderPassUs) {
        tick.push_back(tickUs);
        render.push_back(renderPassUs);
        rest.push_back(tickUs - renderPassUs);
    }
    void Print(const char* name) const {
        std::printf("  %-11s %5zu ticks  tick median %8.1f us worst %8.1f us   render median %8.1f"
                    " us   rest median %7.1f us worst %8.1f us (%.0f%% of the %.0f us budget)\n",
                    name, tick.size(), Median(tick), Worst(tick), Median(render), Median(rest),
                    Worst(rest), 100.0 * Median(rest) / BUDGET_US, BUDGET_US);
    }
};

bool Lit(const LevelPilot& pilot) {
    for (const LevelPilot::Event& e : pilot.Events())
        if (e.kind == LevelPilot::Event::LETTER && e.number == STINKULATOR_LIT_LETTER) return true;
    return false;
}

// One play of the level; false when the script fails or the level is not won.
bool PlayOnce(const std::filesystem::path& tree, const std::string& script, Phase& way,
              Phase& lit) {
    LevelWorldOptions o;
    o.level = HALLWAY;
    o.frameMs = FRAME_MS;
    LevelWorld world(tree, o);
    world.Build();
    // A win reads the Director and the hero as the game does.
    Links().levelEnd = ReportLevelEnd;
    LevelPilot pilot(ReadLevelScript(script), world.Track());
    const auto before = TheTickHooks().observe;
    TheTickHooks().observe = Observe;
    // The level is won a few seconds after the lighting; a minute and a half is plenty.
    for (int frame = 0; frame < 90000 / FRAME_MS && pilot.Outcome() < 0; ++frame) {
        pilot.Frame();
        if (!pilot.Failure().empty()) break;
        renderUs = 0.0;
        const Clock::time_point start = Clock::now();
        PlayOneFrame();
        const double us = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
        (Lit(pilot) ? lit : way).Add(us, renderUs);
        // The frame's sound, mixed as the play world mixes it, untimed.
        Globals().directSound->Render(static_cast<std::size_t>(FRAME_MS) * SAMPLES_PER_SECOND /
                                      1000);
    }
    TheTickHooks().observe = before;
    Links().levelEnd = nullptr;
    if (!pilot.Failure().empty()) std::fprintf(stderr, "%s\n", pilot.Failure().c_str());
    return pilot.Outcome() == 0;
}

int TimeAndPrint(int, char**) {
    const std::filesystem::path tree(TVEK_GAME_DIR);
    InitializeClassIDs();
    // As tvek-sim plays it by default.
    platform::Srand(1);
    Phase way, lit;
    const bool won = PlayOnce(tree, TVEK_HALLWAY_SCRIPT, way, lit);
    std::printf("the hallway built from its layout and played by its script (%s), 33 ms frames\n",
                won ? "won" : "NOT WON");
    way.Print("on the way");
    lit.Print("lit");
    return won ? 0 : 1;
}

} // namespace

Bench ThisBench() {
    return {.dummyVideo = true,
            .dummyAudio = true,
            .inGameTree = true,
            .oneCore = true,
            .run = TimeAndPrint};
}
