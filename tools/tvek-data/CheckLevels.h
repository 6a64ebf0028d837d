#pragma once
// check-levels: whether each level's layout, wave plan and the blocks of its characters make a
// level that can be played and won. Every file is read by the game's own reader, from the
// current directory as the game reads it (an install tree's Exe): the layouts and wave plans
// from "..\Assets\ControlFiles", the blocks from "..\Control", the rooms' collision trees from
// "..\Data" (a room's extent is the box round its tree). A file the game's reader refuses ends
// the run with the game's message naming the file and line.
//
// A level's verdict is one line: "level N NAME: OK", or the first fault found, as
// "level N NAME: FILE:LINE: what is wrong" (a block's fault names the block's file and field).
#include <string>

inline constexpr int CHECKED_LEVELS = 8;

// "garage", "pipes", "workshop", "living room", "Davur's room", "kitchen", "hallway", "attic".
const char* LevelName(int level);

// The first fault of the level, empty when there is none.
std::string CheckLevel(int level);
