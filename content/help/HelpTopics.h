#pragma once
// The stand-in help topics: for every help file the game opens (shell/HelpFiles.h), one plain
// French text per context, in the game's plain help format: the topics in context order,
// separated by form feeds, in Windows-1252. The original help texts are not available; these say
// what the game of this project does.
#include <string>
#include <vector>

struct StandInHelpFile {
    std::string name;                // the file's name in the help folder ("garage.hlp")
    std::vector<std::string> topics; // UTF-8, by context
};

std::vector<StandInHelpFile> StandInHelpFiles();

// The file's bytes: the topics in Windows-1252, separated by form feeds.
std::string HelpFileBytes(const StandInHelpFile& file);
