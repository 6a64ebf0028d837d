#pragma once
// The tvek-sound command line: 0 after a run, 2 for a bad command line (with the usage on err),
// 1 for a file it cannot read or write; the game's own checks end the process on its fatal path.
#include <ostream>
#include <string>
#include <vector>

int RunSoundTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
