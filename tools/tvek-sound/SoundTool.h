#pragma once
// The tvek-sound command line, with the manners of every tool (toolkit/CommandLine.h): 0
// after a run, 2 for a mistake on the command line, 1 for a file it cannot read or write; the
// game's own checks end the process on the game's fatal path.
#include "toolkit/CommandLine.h"

#include <ostream>

int RunSoundTool(const tool::Arguments& args, std::ostream& out, std::ostream& err);
