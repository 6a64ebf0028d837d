#pragma once
// The verbs of tvek-shell that show the game's course and records:
//
//     script-walk --scene N (--win | --lose K)   the states and movies a level's script goes
//                                                through: the first play ends with loss K (1
//                                                lost, 2 to Voziriza, 3 to Vudade), a later one
//                                                is won; the score screens are continued
//     sav-dump FILE                              a saved game's fields, or why the game refuses it
//     hiscore-dump FILE                          the nine high-score tables as the game reads them
//     screen NAME --screenshot FILE.png [--size 640x480|320x240] [--sav FILE]
//                                                one of the game's screens drawn from the install
//                                                tree the registry names: title, map0 to map7,
//                                                cashout0 to cashout7 (the score of --sav),
//                                                highscores (the whole game) or highscores0 to
//                                                highscores7, about0 to about3
//
// None of them writes a saved game, "hiscore" or "options".
#include "toolkit/CommandLine.h"

int ScriptWalk(const tool::CommandLine& line, tool::ArgumentReader& args);
int SavDump(const tool::CommandLine& line, tool::ArgumentReader& args);
int HiscoreDump(const tool::CommandLine& line, tool::ArgumentReader& args);
int ScreenShot(const tool::CommandLine& line, tool::ArgumentReader& args);
