/*
 * Reads nested counts and plans straight through in file order, noting line numbers along the way
 * if asked.
 */
#include "level/WavePlanFile.h"

#include "data/files/ControlFile.h"

namespace {

// The line of the next token (its blanks and comments skipped, which the read would skip too).
std::uint32_t NextLine(ControlFile& file) {
    // Called only to move past blanks and comments; without it Line could still give the line of
    // the token before.
    file.MoreToRead();
    return file.Line();
}

} // namespace

WavePlans ReadWavePlanFile(const char* name, WavePlanLines* lines) {
    ControlFile file(name);
    WavePlans waves;
    if (lines) lines->waveCount = NextLine(file);
    const int waveCount = file.ReadInt();
    for (int w = 0; w < waveCount; ++w) {
        // The reference holds only until the next emplace_back, which may move the waves, so each
        // turn takes a new one.
        std::vector<RoboDoorPlan>& wave = waves.emplace_back();
        if (lines) {
            lines->planCounts.push_back(NextLine(file));
            lines->plans.emplace_back();
        }
        const int planCount = file.ReadInt();
        for (int d = 0; d < planCount; ++d) {
            if (lines) lines->plans.back().push_back(NextLine(file));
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
