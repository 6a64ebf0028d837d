#pragma once
// Frame timing and the game clock. Each tick measures the wall time since the previous one, cuts
// it to 0.1 s, keeps a 30-frame average rate, and advances the game clock by the cut frame time
// in whole milliseconds. All game timing runs on this clock, so a slow machine slows the game
// down instead of making it skip. Readers use the variables directly; main thread only.
#include "framework/time/Time.h"

#include <cstdint>

// The frame delta of the current tick, in seconds.
extern float dt;
// Starts at 1, one more per tick: a per-frame stamp of 0 therefore means never.
extern std::uint32_t frameCounter;
// Frames per second over the last 30 frames; 10 until more than 30 ticks have run.
extern float frameRate;
extern Time gameClock;

inline constexpr float MAXIMUM_FRAME_TIME = 0.1f;
inline constexpr int FRAME_RATE_FRAMES = 30;

// Takes the time base from the wall clock and sets the clock, counter, rate and ring back to
// their start. Run once at program start, before the first tick.
void StartFrameTiming();

// Once per tick, after the render pass: measures dt and the frame rate.
void UpdateFrameTiming();

// The last step of every tick: the game clock advances by dt in whole milliseconds.
void AdvanceGameClock();
