#pragma once
// The TVEK_SCRIPT step `play FILE` (hooks/TestHooks.h) on the level's side: the level script is
// read when the step runs, and from the next frame of play on a pilot (hooks/LevelPilot.h) flies
// the hero of the level being played through a stand-in joystick, the player's devices set aside,
// until that level ends. A win gives the player's input back; a loss, a step that fails, a level
// left before its end, a script that ends with the level still running (60 s of game time after
// its last step), or a hero still in its intro after 60 s on the wall clock, stops the program
// through the test hooks (exit code 3), naming the level and the game time. The step `lose FILE`
// flies a script that is to lose its level: there the loss gives the input back and the win stops
// the program. The step `cue N` asks how many `cue` lines the script has passed: none while it
// waits for its level, no script at all once the level has ended.

#include "hooks/TestHooks.h"

// The test hooks' calls for the steps `play`, `lose` and `cue` (TheTestHookCalls(), which
// program/Seams.h fills with these).
TestHookCalls ScriptedPlayCalls();
// Each frame of play, around the simulation tick.
void ScriptedPlayBeforeTick();
void ScriptedPlayAfterTick();
