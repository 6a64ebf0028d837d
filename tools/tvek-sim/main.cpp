/*
 * Passes the arguments after the program name to RunSim and returns its result as the exit code.
 */
#include "tools/tvek-sim/Scenario.h"

#include <iostream>

int main(int argc, char** argv) {
    std::vector<std::string_view> args(argv + 1, argv + argc);
    return RunSim(args, std::cout, std::cerr);
}
