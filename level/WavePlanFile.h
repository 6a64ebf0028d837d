#pragma once
// A robot-door wave-plan file ("..\Assets\ControlFiles\<name>.txt"): the number of waves W, then
// for each wave the number of door plans D and each plan: delay and interval (floats), then six
// quotas (ints, hardest spitter first). Nothing after the last plan is read. A negative W or D
// reads as 0, as the layouts' counts do; the waves and plans grow as they are read, so a count
// larger than the file ends in the file's error, never in a huge allocation. The file's errors
// are fatal (ControlFile).
#include "level/RoboDoorPlan.h"

#include <vector>

using WavePlans = std::vector<std::vector<RoboDoorPlan>>;

WavePlans ReadWavePlanFile(const char* name);
