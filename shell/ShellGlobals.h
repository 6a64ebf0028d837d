#pragma once
// The game shell's global objects and the calls it makes into the parts of the game above it.
//
// The global objects are made only by the program's start-up and deleted only by its exit; tests
// and tools set them around what they run. openDialogCount counts the dialogs open now (every
// dialog procedure raises it when it starts and lowers it when it ends); startScreenDialogOpen is
// set by the title screen before it opens a dialog and cleared by every dialog that ends.
//
// ShellLinks: each slot is a call into a part above the shell (the level's Director and hero, the
// exit), filled at start-up by the part that owns it, or lets a test or tool stand in for it; an
// empty slot does nothing, except: exitGame ends the process with the code; stopMovie,
// gameNameBuffer and restartCurrentLevel use the movie manager, the current game record and
// GameControl; levelEnd answers that the scene has no Director. playTestSound lets a program
// without the game's data stand in for the music dialog's "test" sound; empty, the dialog plays the
// sound itself.
#include <cstddef>
#include <cstdint>
#include <functional>

namespace platform {
class UserInterface;
}
class UserInput;
class GameSettings;

extern UserInput* gUserInput;
extern GameSettings* gGameSettings;
extern platform::UserInterface* gUserInterface;
extern std::uint16_t openDialogCount;
extern std::uint8_t startScreenDialogOpen;

// What the end of a won level reads from the scene: its newest Director (the level's time in
// seconds and the robot bugs defeated) and its newest hero (this level's lives lost, zings and
// zaps gained, and its present lives, zings and zaps).
struct LevelEndReport {
    bool directorValid = false;
    bool heroValid = false;
    float levelTime = 0.0f;
    std::int32_t robobugsDefeated = 0;
    std::uint16_t livesLost = 0;
    std::uint16_t zingsGained = 0;
    std::uint16_t zapsGained = 0;
    std::int32_t lives = 0;
    std::int32_t zings = 0;
    std::int32_t zaps = 0;
};

struct ShellLinks {
    // StopMovie with the game settings (it also re-enables the menus).
    std::function<void()> stopMovie;
    // GameControl::SetScene with the current scene and step 0, or step 2 in scene 0.
    std::function<void()> restartCurrentLevel;
    // The current game record's name buffer and its size; nullptr without a record.
    std::function<char*(std::size_t& size)> gameNameBuffer;
    // In place of the music dialog's "test" sound, given its power factor.
    std::function<void(float power)> playTestSound;
    // ExitGame with the code.
    std::function<void(int code)> exitGame;
    // The scene's Director and hero when a level is won.
    std::function<LevelEndReport()> levelEnd;
};

ShellLinks& Links();

// The current game record's name buffer and its size, where the game-name dialog writes when
// Links().gameNameBuffer is empty; nullptr while the record has no name (or there is none). The
// game record answers it (records/GameInfo.cpp), so that the dialogs below it need not include it.
char* CurrentGameNameBuffer(std::size_t& size);
