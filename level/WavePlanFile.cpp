#include "level/WavePlanFile.h"

#include "data/files/ControlFile.h"

WavePlans ReadWavePlanFile(const char* name) {
    ControlFile file(name);
    WavePlans waves;
    const int waveCount = file.ReadInt();
    for (int w = 0; w < waveCount; ++w) {
        std::vector<RoboDoorPlan>& wave = waves.emplace_back();
        const int planCount = file.ReadInt();
        for (int d = 0; d < planCount; ++d) {
            RoboDoorPlan plan;
            plan.delay = file.ReadFloat();
            plan.interval = file.ReadFloat();
            for (std::int32_t& quota : plan.quotas)
                quota = file.ReadInt();
            wave.push_back(plan);
        }
    }
    return waves;
}
