#pragma once
// What the random engines share: one draw of the C runtime's 15-bit rand scaled to [0, 1] and
// bent towards one end by the sign of the shape (negative: r squared, towards 0; positive: the
// square root, towards 1). With perFrame set the draw is kept for the whole frame, so several
// handlers asking in one frame see the same value.
#include <cstdint>

class RandomEngine {
public:
    RandomEngine(float shape, std::int32_t perFrame) : shape(shape), perFrame(perFrame) {}

    static float Shape(float r, float shape);

protected:
    // The shaped draw of this frame (a new one unless perFrame keeps the last).
    float Draw();

    float shape;
    std::int32_t perFrame;
    std::uint32_t lastFrame = 0;
    float lastValue = 0.0f;
};
