#pragma once
// The help topics: for every help file the game opens (shell/HelpFiles.h), one French text per
// context, in the game's plain help format: the topics in context order, separated by form feeds,
// in Windows-1252. The words are those of "help.txt" (content/words): the game's topics
// "game.contents" to "game.menus", and for each level its title page "LEVEL.title", then the
// heading "heading.mission" over "LEVEL.mission" and "heading.hints" over "LEVEL.hints".
#include "content/words/Words.h"

#include <string>
#include <vector>

struct StandInHelpFile {
    std::string name;                // the file's name in the help folder ("garage.hlp")
    std::vector<std::string> topics; // UTF-8, by context
};

// Throws WordsError for a missing block or a character the code page lacks.
std::vector<StandInHelpFile> StandInHelpFiles(const Words& help);

// The file's bytes: the topics in Windows-1252, separated by form feeds.
std::string HelpFileBytes(const StandInHelpFile& file);
