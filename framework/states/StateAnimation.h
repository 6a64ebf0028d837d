#pragma once
// What a state definition needs from the animation it plays: the length of one pass in seconds
// and its number of steps (the poses a phase selects from). The animations of the renderer
// provide it; a state keeps only a pointer and never owns the animation.
#include <cstdint>

class StateAnimation {
public:
    virtual ~StateAnimation() = default;

    // Seconds of one pass, above 0.
    virtual float Length() const = 0;
    virtual std::uint32_t Steps() const = 0;
};
