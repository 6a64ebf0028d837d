#pragma once
// A level played by a level script (hooks/LevelScript.h): the level built in a LevelWorld, its
// hero flown through the world's stand-in joystick by a pilot until the level ends, the script
// fails, the script has ended a minute before with the level still running, or the hero never
// takes the stick (60 s). Each letter the Director reads, each wave it starts and the outcome are
// printed with the game time as they come ("12.345 letter 2"), then "level L won at T s" or
// "level L not won at T s".
#include "hooks/LevelScript.h"

#include <ostream>
#include <string>

class LevelWorld;

struct ScriptedRun {
    bool won = false;
    // When not won: the script's failed step, the loss, or what else ended the run.
    std::string reason;
    // The game time at the end, "12.345".
    std::string at;
};

// The world's level must be built.
ScriptedRun PlayScripted(LevelWorld& world, int level, LevelScript script, std::ostream& out);
