#include "tools/tvek-sound/SoundTool.h"

#include <iostream>

int main(int argc, char** argv) {
    return RunSoundTool(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
