#pragma once
// How fast frames follow each other. Unpaced, a modern machine would run the tick thousands of
// times a second, most frames measuring 0 ms, and keep a core busy; so each frame's present
// waits until its turn comes in a schedule of at most FRAME_RATE_CAP frames a second, the
// equivalent of presenting with vertical sync whatever the display's own rate. A frame that comes
// late is not waited for, and one more than a whole frame late starts a new schedule, so a slow
// frame never makes the next ones short.
//
// Headless runs (tools, tests, benchmarks) use a fixed frame time instead: nothing waits, and the
// millisecond clock the frame timing reads moves on by exactly that time at each present, so
// every frame after the first measures exactly that dt. The clock is process-wide: in this mode
// every reader of platform::Milliseconds sees it, and the one-shot timers (the music's) run on it
// too, each fired at the present that takes the clock past its deadline: so what they do falls at
// the same game time however fast the machine runs the frames. Restart the frame timing after a
// change.
#include <cstdint>

// 60: a frame of 16 or 17 ms, well above the clock's millisecond steps, at the rate of the
// common display, for at most about 2 ms of work a frame.
inline constexpr int FRAME_RATE_CAP = 60;

// The game's pacing (the default): at most framesPerSecond frames a second, 1 to 1000; the real
// clock comes back.
void CapFrameRate(int framesPerSecond = FRAME_RATE_CAP);
// No waiting; each present moves the clock on by frameMs, 0 to 60000.
void UseFixedFrameTime(std::int32_t frameMs);
// Once per frame, just before the present.
void PaceFrame();
