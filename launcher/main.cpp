// The CD launcher program: started from the disc's folder, where its pictures lie.
#include <cstdio>
#include <string>

#include "launcher/Launcher.h"

int main() {
    std::string refusal;
    auto launcher = Launcher::Init(refusal);
    if (!launcher) {
        if (!refusal.empty()) {
            // Another launcher or the game runs: the launcher ends at once, saying why.
            std::fprintf(stderr, "tvek-launcher: not started: %s\n", refusal.c_str());
            return 0;
        }
        std::fprintf(stderr, "tvek-launcher: the launcher's window cannot be opened\n");
        return 1;
    }
    return launcher->Run();
}
