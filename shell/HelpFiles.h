#pragma once
// The help files the game opens in the help viewer, and the topics (contexts) it asks of each:
// the game's own file from the help menu and the title screen, and one file per level from the
// hints menu, chosen by the current scene. The content pipeline writes a stand-in topic for every
// context listed here.
#include <array>

inline constexpr const char* GAME_HELP_FILE = "..\\help\\tvekhelp.hlp";
// Contexts 0 to 5: contents, flying, controls, the screen, the frame rate, the menu bar.
inline constexpr int GAME_HELP_CONTEXTS = 6;

// By scene 0 to 7.
inline constexpr std::array<const char*, 8> LEVEL_HELP_FILES = {
    "..\\help\\garage.hlp",   "..\\help\\dozovosd.hlp", "..\\help\\workshop.hlp",
    "..\\help\\livingro.hlp", "..\\help\\bobbysro.hlp", "..\\help\\kitchen.hlp",
    "..\\help\\stinkula.hlp", "..\\help\\attic.hlp"};
// Context 1 the mission, 2 Dozovo's hints; 0 the file's title page.
inline constexpr int LEVEL_HELP_CONTEXTS = 3;
inline constexpr int HELP_CONTEXT_MISSION = 1;
inline constexpr int HELP_CONTEXT_HINTS = 2;

// The level's help file, or null for a scene outside 0 to 7.
inline const char* LevelHelpFile(int scene) {
    return scene >= 0 && scene < static_cast<int>(LEVEL_HELP_FILES.size()) ? LEVEL_HELP_FILES[scene]
                                                                           : nullptr;
}
