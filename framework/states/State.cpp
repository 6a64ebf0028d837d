/*
 * Stores a state's index and duration, refusing a negative duration.
 */
#include "framework/states/State.h"

#include "framework/core/FatalError.h"

State::State(std::uint16_t index, float duration) : index(index), duration(duration) {
    // Zero passes; DURATION_FROM_ANIMATION (-1) does not.
    if (duration < 0.0f) FatalErrorWithValue("bad state duration:", duration);
}
