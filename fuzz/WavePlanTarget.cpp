// Robot-door wave plans: the file read as the Director reads it at a level's start, every wave
// and plan kept.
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
    });
    return 0;
}
