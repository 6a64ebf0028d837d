#pragma once
// The program's spine: start-up, the one main loop, the one orderly exit, and what they share
// with the window procedure.
//
// WinMain reads the command line, makes the platform interfaces and the global objects in a fixed
// order, loads the base data groups and runs the loop; it never returns. Each turn of the loop
// drains the window's messages and then performs one step of the game state GameControl holds:
// one simulation tick in play, one movie step, the opening of a score screen, a save, and so on.
// ExitGame is the only orderly end: it deletes everything in its order ("hiscore" is written
// before "options") and ends the process with the code. Every other end is a fatal error (code 1).
//
// The loop is paced: a turn that shows no new frame of play waits for the next frame time, so the
// game does not keep a core busy on the title screen or while paused.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/ui/Menu.h"
#include "program/ProgramState.h"

struct CommandLineSwitches {
    bool noMovies = false;
    bool programmerMode = false;
    bool levelCheats = false;  // "TumbleKit!": the cheat menu at position 6
    bool playerCheats = false; // "CobaltOwl!": the cheat menu at position 5
};
// Each switch is a case-sensitive substring anywhere in the command line.
CommandLineSwitches ReadSwitches(std::string_view commandLine);
// The menu bar: the three cheat menus (positions 5, 6 and 7) only with their switches.
std::unique_ptr<platform::Menu> LoadMainMenu(const CommandLineSwitches& switches);

[[noreturn]] void WinMain(const std::string& commandLine);

// One turn of the main loop. previousState is the state the last turn that reached the state
// switch saw (0 before the first).
void GameLoopTurn(std::int32_t& previousState);
