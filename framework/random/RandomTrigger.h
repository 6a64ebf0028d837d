#pragma once
// Fires count times at random instants spread over each period of game time, at most once per
// frame, then starts the next period with new instants. Drives irregular events at a steady
// average rate. Asked several times in one frame it gives the same answer and does nothing else.
// Periods follow each other back to back: after a long pause the trigger catches up one period
// per frame in which it is asked.
#include "framework/core/Array.h"
#include "framework/time/Duration.h"
#include "framework/time/Time.h"

#include <cstdint>

class RandomTrigger {
public:
    // Fatal for a negative period or count. The first period starts at the current game clock.
    RandomTrigger(float periodSeconds, std::int32_t count, float shape);

    bool IsTriggered();
    // Starts the next period one period after the current one began, with new instants.
    void Reset();

    Time PeriodStart() const { return periodStart; }
    const Array<Time>& Instants() const { return instants; }

private:
    void DrawInstants();

    float shape;
    Time periodStart;
    bool lastResult = false;
    std::uint32_t lastFrame = 0;
    Duration period;
    std::int32_t count;
    Array<Time> instants;
    std::int32_t nextIndex = 0;
};
