/*
 * Hands the process arguments and standard streams to RunSoundTool and returns its exit code.
 */
#include "tools/tvek-sound/SoundTool.h"

#include <iostream>

int main(int argc, char** argv) {
    return RunSoundTool(tool::ArgumentsOf(argc, argv), std::cout, std::cerr);
}
