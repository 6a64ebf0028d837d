#pragma once
// The shell's world with a game in it: GameControl, a current game record and the high-score
// board, made and cleaned up around each test, the level's end reported by the test, and the
// movie and music calls counted.
#include "ShellFixture.h"

#include <cstring>
#include <filesystem>

#include "framework/sound/MusicControl.h"
#include "shell/control/GameControl.h"
#include "shell/records/GameInfo.h"
#include "shell/records/HighScores.h"
#include "shell/screens/StartScreen.h"
#include "shell/screens/StaticScreen.h"

class GameFixture : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        Links().stopMovie = [this] { ++moviesStopped; };
        Links().levelEnd = [this] { return end; };
        end.directorValid = end.heroValid = true;
    }
    void TearDown() override {
        EndGame();
        ShellFixture::TearDown();
    }
    void EndGame() {
        delete gGameControl;
        gGameControl = nullptr;
        delete currentGameInfo;
        currentGameInfo = nullptr;
        delete gHighScoreBoard; // writes "hiscore" into the scratch tree
        TheStartScreen() = StartScreen{};
        openStaticScreens = 0;
    }
    // A game control and a named record, as after a new game.
    void NewRecord(const char* name = "test.sav") {
        gGameControl = new GameControl;
        currentGameInfo = new GameInfo;
        std::strcpy(currentGameInfo->NameBuffer(), name);
    }
    // The install tree's data files in place of the scratch tree's (read only).
    void UseGameData() {
        std::filesystem::remove_all(*tree / "Data");
        std::filesystem::create_directory_symlink(std::string(TVEK_GAME_DIR) + "/Data",
                                                  *tree / "Data");
    }
    std::string State() const {
        std::string text = std::to_string(gGameControl->GameState());
        if (const char* movie = gGameControl->MovieName()) text += std::string(" ") + movie;
        return text;
    }

    LevelEndReport end;
    int moviesStopped = 0;
};
