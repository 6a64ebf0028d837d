// Level scripts: the file read as `tvek-sim play` and the game's `play` step read it, from the
// Exe folder. A refused script is a LevelScriptError naming the file and a line of it.
#include "fuzz/FuzzSupport.h"
#include "hooks/LevelScript.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::WriteInput("..\\Data\\level.txt", data, size);
    fuzz::Survive([size] {
        try {
            const LevelScript script = ReadLevelScript("../Data/level.txt");
            // A step is a word of a line at the least.
            fuzz::Expect(script.steps.size() * 4 <= size + 1, "more steps than the file holds");
            const int count = static_cast<int>(script.steps.size());
            for (int i = 0; i < count; ++i) {
                const LevelStep& step = script.steps[static_cast<std::size_t>(i)];
                fuzz::Expect(step.line >= 1 && !step.text.empty() && step.radius >= 1.0f &&
                                 step.seconds >= 0.0f && step.seconds <= 3600.0f,
                             "a step out of its ranges");
                // A loop's ends know each other: a while's end lies after it, and leads back.
                const bool loop = step.kind == LevelStep::WHILE || step.kind == LevelStep::END;
                fuzz::Expect(loop == (step.jump >= 0), "a jump outside a loop, or a loop without");
                if (!loop) continue;
                fuzz::Expect(step.jump < count &&
                                 (step.kind == LevelStep::WHILE) == (step.jump > i) &&
                                 script.steps[static_cast<std::size_t>(step.jump)].jump == i,
                             "a while and its end that do not match");
            }
        } catch (const LevelScriptError& e) {
            fuzz::Expect(std::string(e.what()).rfind("../Data/level.txt:", 0) == 0,
                         "a fault that does not name the file");
        }
    });
    return 0;
}
