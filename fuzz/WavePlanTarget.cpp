// Robot-door wave plans: the file read as the Director reads it at a level's start, every wave
// and plan kept; then as check-levels reads it, with the lines of its counts and plans, which
// must read the same and place every count and plan in the file's order.
#include "fuzz/FuzzSupport.h"
#include "level/WavePlanFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::WriteInput("..\\Assets\\ControlFiles\\dr_garage.txt", data, size);
    fuzz::Survive([size] {
        const WavePlans waves = ReadWavePlanFile("dr_garage");
        std::size_t plans = 0;
        for (const auto& wave : waves)
            plans += wave.size();
        // A plan is eight numbers and seven blanks at the least; a wave a count and a blank.
        fuzz::Expect(plans * 15 <= size && waves.size() * 2 <= size + 1,
                     "more waves or plans than the file holds");
        WavePlanLines lines;
        const WavePlans again = ReadWavePlanFile("dr_garage", &lines);
        fuzz::Expect(again.size() == waves.size() && lines.planCounts.size() == waves.size() &&
                         lines.plans.size() == waves.size(),
                     "a wave without its line");
        std::uint32_t last = lines.waveCount;
        for (std::size_t w = 0; w < waves.size(); ++w) {
            fuzz::Expect(again[w].size() == waves[w].size() &&
                             lines.plans[w].size() == waves[w].size() &&
                             lines.planCounts[w] >= last,
                         "a wave read otherwise, or its line out of order");
            last = lines.planCounts[w];
            for (std::uint32_t line : lines.plans[w]) {
                fuzz::Expect(line >= last, "a plan's line out of order");
                last = line;
            }
        }
    });
    return 0;
}
