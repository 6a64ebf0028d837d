#pragma once
// One robot door's share of a wave: when it first decides (delay, seconds after it is given the
// plan), how often it decides after that (interval, seconds), and how many live robot bugs of
// each kind it keeps in the scene. The quotas are listed hardest spitter first, as the wave-plan
// files write them. A new plan is all zero: a door given it releases nothing.
#include <array>
#include <cstdint>

struct RoboDoorPlan {
    // Indices of quotas.
    static constexpr int HARD_ATTACK_SPITTER = 0;
    static constexpr int INTERMEDIATE_ATTACK_SPITTER = 1;
    static constexpr int EASY_ATTACK_SPITTER = 2;
    static constexpr int HARD_BUCKY_BUG = 3;
    static constexpr int INTERMEDIATE_BUCKY_BUG = 4;
    static constexpr int EASY_BUCKY_BUG = 5;

    float delay = 0.0f;
    float interval = 0.0f;
    std::array<std::int32_t, 6> quotas{};
};
