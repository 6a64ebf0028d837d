#pragma once
// Times the render pass of the simulation ticks that run while it lives, through the tick's
// observer (which it takes over and gives back empty): the wall time from the start of the
// render step to the start of the sound step.
#include "world/tick/TickHooks.h"

#include <chrono>

class RenderPassTimer {
public:
    RenderPassTimer() {
        seconds = 0.0;
        ticks = 0;
        TheTickHooks().observe = Observe;
    }
    ~RenderPassTimer() { TheTickHooks().observe = nullptr; }
    RenderPassTimer(const RenderPassTimer&) = delete;
    RenderPassTimer& operator=(const RenderPassTimer&) = delete;

    long Ticks() const { return ticks; }
    // 0 before the first tick.
    double MicrosecondsPerTick() const {
        return ticks > 0 ? seconds * 1e6 / static_cast<double>(ticks) : 0.0;
    }

private:
    using Clock = std::chrono::steady_clock;

    static void Observe(TickStep step, const Thing*) {
        if (step == TickStep::RENDER) {
            start = Clock::now();
            ++ticks;
        } else if (step == TickStep::SOUND) {
            seconds += std::chrono::duration<double>(Clock::now() - start).count();
        }
    }

    static inline Clock::time_point start;
    static inline double seconds = 0.0;
    static inline long ticks = 0;
};
