#pragma once
// A robot-door wave-plan file ("..\Assets\ControlFiles\<name>.txt"): the number of waves W, then
// for each wave the number of door plans D and each plan: delay and interval (floats), then six
// quotas (ints, hardest spitter first). Nothing after the last plan is read. A negative W or D
// reads as 0, as the layouts' counts do; the waves and plans grow as they are read, so a count
// larger than the file ends in the file's error, never in a huge allocation. The file's errors
// are fatal (ControlFile).
#include "level/RoboDoorPlan.h"

#include <cstdint>
#include <vector>

using WavePlans = std::vector<std::vector<RoboDoorPlan>>;

// Where the counts and plans of a wave-plan file begin, for a tool that points at a fault: the
// line of W, of each wave's D, and of each plan's first token.
struct WavePlanLines {
    std::uint32_t waveCount = 0;
    std::vector<std::uint32_t> planCounts;
    std::vector<std::vector<std::uint32_t>> plans;
};

// With lines given, also notes where each count and plan begins; what is read is the same.
WavePlans ReadWavePlanFile(const char* name, WavePlanLines* lines = nullptr);
