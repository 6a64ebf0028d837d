#pragma once
// The game-state machine. It holds the current scene (the level 0 to 7), the game state the main
// loop acts on every turn, and for each scene a script: a fixed list of steps, each a state with
// an optional movie. Playing is walking the scripts: a movie, the level map, the level, its score
// screen, its high scores, the next level. A loss jumps back to the start of the level's script
// through one or two loss movies; the menus and the title screen jump to any scene and step.
// It also owns the open static screens and a queue of up to three movies the menus play.
//
// The movie names point to constant texts (the script table, the menu commands); nothing here
// copies or frees them. Every failure is fatal.
#include <array>
#include <cstdint>
#include <memory>

#include "shell/GameFlow.h"

class GameSettings;
class CashOutScreen;
class HighScoreScreen;
class AboutScreen;

// The game states; the main loop's action for each is its own.
enum GameStateId : std::int32_t {
    GAME_UNINITIALIZED = 0,
    GAME_PLAY = 1,
    GAME_PAUSED = 2,
    GAME_MOVIE = 3,
    GAME_RESTART_MOVIE = 4,
    GAME_VUDADE_LOSS_MOVIE = 5,   // "g_alb"
    GAME_VOZIRIZA_LOSS_MOVIE = 6, // "g_gnat"
    GAME_CASH_OUT = 7,
    GAME_LEVEL_HIGH_SCORES = 8,
    GAME_CUMULATIVE_HIGH_SCORES = 9,
    GAME_FINISHED = 10,
    GAME_QUIT = 11,
    GAME_NEXT_LEVEL = 12,
    GAME_MOVIE_QUEUE = 13,
    GAME_START_SCREEN = 14,
    GAME_LEVEL_MAP = 15,
};

inline constexpr int SCENE_COUNT = 8;

// What a Director reports when its level ends.
enum LevelOutcome : std::int32_t {
    LEVEL_WON = 0,
    LEVEL_LOST = 1,
    LEVEL_LOST_TO_VOZIRIZA = 2, // "g_gnat"
    LEVEL_LOST_TO_VUDADE = 3,   // "g_alb"
};

struct ScriptStep {
    std::int32_t state = GAME_UNINITIALIZED;
    const char* movie = nullptr;
};

// A bounded array of steps; an index not below the size is fatal "Array index out of range".
class Script {
public:
    explicit Script(std::uint16_t steps);
    std::uint16_t Size() const { return size; }
    std::uint16_t Capacity() const { return capacity; }
    std::uint16_t GrowthStep() const { return growthStep; }
    const ScriptStep& Get(std::uint16_t index) const;
    void Set(std::uint16_t index, const ScriptStep& step);

private:
    std::uint16_t size;
    std::uint16_t capacity;
    std::uint16_t growthStep;
    std::unique_ptr<ScriptStep[]> steps;
};

// Writes a step; fatal "call AllocateScript before using AddToScript" without a script.
void AddToScript(Script* script, std::uint16_t index, std::int32_t state, const char* movie);

class GameControl final : public GameFlow {
public:
    GameControl();
    ~GameControl();
    GameControl(const GameControl&) = delete;
    GameControl& operator=(const GameControl&) = delete;

    std::int32_t CurrentScene() const override { return currentScene; }
    std::int32_t PreviousScene() const { return previousScene; }
    std::int32_t GameState() const { return gameState; }
    // The current movie (the step's, or the first queued); positions 1 and 2 are the queue's rest.
    const char* MovieName(int position = 0) const { return movieNames[position]; }
    std::uint16_t QueueIndex() const { return queueIndex; }
    std::uint16_t Step() const { return step; }
    bool IsLevelBuilt() const { return levelBuilt != 0; }
    void SetLevelBuilt(bool built) { levelBuilt = built ? 1 : 0; }
    const Script& ScriptOf(int scene) const { return *scripts[scene]; }

    void Pause();
    void Resume();
    void TogglePause();
    void NextStep();
    void ReloadStep();
    // The scene is not checked: callers pass 0 to 7.
    void SetScene(std::int32_t scene, std::uint16_t step) override;
    void CompleteLevel(std::int32_t outcome);
    // A movie has ended or was skipped (at once under "-noMovies").
    void Advance();
    void QueueMovies(const char* first, const char* second, const char* third);
    const char* SceneMovieName() const;
    void ShowLevelMap();
    void SaveGame();

    // Each replaces an open screen of its kind; the caller draws the new one once.
    void OpenCashOutScreen(std::int32_t level, GameSettings& settings);
    void OpenHighScoreScreen(std::int32_t level, GameSettings& settings);
    void OpenAboutScreen(std::int32_t page, GameSettings& settings);
    void CloseCashOutScreen() override;
    void CloseHighScoreScreen() override;
    void CloseAboutScreen() override;
    CashOutScreen* OpenCashOut() const { return cashOutScreen; }
    HighScoreScreen* OpenHighScore() const { return highScoreScreen; }
    AboutScreen* OpenAbout() const { return aboutScreen; }

private:
    void BuildScripts();
    void LoadStep();

    std::int32_t currentScene = 0;
    std::int32_t previousScene = -1;
    std::int32_t gameState = GAME_UNINITIALIZED;
    std::array<const char*, 3> movieNames{};
    std::uint16_t queueIndex = 0;
    std::uint8_t levelBuilt = 0;
    std::uint16_t step = 0;
    std::array<Script*, SCENE_COUNT> scripts{};
    CashOutScreen* cashOutScreen = nullptr;
    HighScoreScreen* highScoreScreen = nullptr;
    AboutScreen* aboutScreen = nullptr;
};

// Made only by the program's start-up, deleted only by its exit.
extern GameControl* gGameControl;

// The level-map image of a scene, 0 to 7.
class WindowImage;
WindowImage& LevelMapImage(int scene);
