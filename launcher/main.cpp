// The CD launcher program: started from the disc's folder, where its pictures lie.
#include <cstdio>

#include "launcher/Launcher.h"

int main() {
    bool refused = false;
    auto launcher = Launcher::Init(refused);
    if (!launcher) {
        if (refused) return 0; // another launcher or the game runs: end at once, silently
        std::fprintf(stderr, "tvek-launcher: the launcher's window cannot be opened\n");
        return 1;
    }
    return launcher->Run();
}
