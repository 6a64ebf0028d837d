/*
 * Runs the game as a position, currentScene and step, in a table of scripts. LoadStep turns that
 * position into gameState and movieNames, and the methods that move it call LoadStep afterwards.
 * Pausing, loss movies and the movie queue only overwrite gameState for a while; step still marks
 * where to return. Advance moves on when a movie is over, CompleteLevel when a level is, and the
 * Close methods when a score screen is dismissed.
 */
#include "shell/control/GameControl.h"

#include "framework/core/FatalError.h"
#include "framework/sound/MusicControl.h"
#include "render/images/WindowImage.h"
#include "shell/ScreenDrawing.h"
#include "shell/ShellGlobals.h"
#include "shell/records/GameInfo.h"
#include "shell/screens/StartScreen.h"
#include "shell/screens/StaticScreen.h"
#include "shell/settings/GameMovies.h"

GameControl* gGameControl = nullptr;

// Null until the control exists; callers such as GameInfo::CurrentLives test for that.
GameFlow* TheGameFlow() {
    return gGameControl;
}

namespace {

// The level maps, one per scene, loaded only while they are drawn.
WindowImage mapGarage(51, "icons", "mo_garage", 640, 480, 8, 0);
WindowImage mapPipes(51, "icons", "mo_nidswall", 640, 480, 8, 0);
WindowImage mapWorkshop(51, "icons", "mo_workshop", 640, 480, 8, 0);
WindowImage mapLivingRoom(51, "icons", "mo_livingrm", 640, 480, 8, 0);
WindowImage mapDavurRoom(51, "icons", "mo_bobroom", 640, 480, 8, 0);
WindowImage mapKitchen(51, "icons", "mo_kitchen", 640, 480, 8, 0);
WindowImage mapHallway(51, "icons", "mo_hallway", 640, 480, 8, 0);
WindowImage mapAttic(51, "icons", "mo_attic", 640, 480, 8, 0);

// Every level: its movie, its map, play, its score, its high scores, the next level. The garage
// opens with the logo and the title screen; the attic ends the game.
const ScriptStep GARAGE[] = {{GAME_MOVIE, "m_logo"},
                             {GAME_START_SCREEN, nullptr},
                             {GAME_MOVIE, "m_prolog"},
                             {GAME_LEVEL_MAP, nullptr},
                             {GAME_PLAY, nullptr},
                             {GAME_CASH_OUT, nullptr},
                             {GAME_LEVEL_HIGH_SCORES, nullptr},
                             {GAME_NEXT_LEVEL, nullptr}};
const ScriptStep ATTIC[] = {{GAME_MOVIE, "m_end2"},
                            {GAME_LEVEL_MAP, nullptr},
                            {GAME_PLAY, nullptr},
                            {GAME_MOVIE, "m_end3"},
                            {GAME_CASH_OUT, nullptr},
                            {GAME_LEVEL_HIGH_SCORES, nullptr},
                            {GAME_CUMULATIVE_HIGH_SCORES, nullptr},
                            {GAME_MOVIE, "m_credit"},
                            {GAME_MOVIE, "m_out"},
                            {GAME_FINISHED, nullptr}};
// Scenes 1 to 6 differ only in their opening movie.
const char* const LEVEL_MOVIES[] = {"m_dozovo", "m_end1", "m_dad", "m_davur", "m_mom", "m_stink"};

} // namespace

// The index is not checked, so the caller must pass 0 to 7. The order of MAPS is the order of the
// scenes.
WindowImage& LevelMapImage(int scene) {
    static WindowImage* const MAPS[SCENE_COUNT] = {&mapGarage,     &mapPipes,     &mapWorkshop,
                                                   &mapLivingRoom, &mapDavurRoom, &mapKitchen,
                                                   &mapHallway,    &mapAttic};
    return *MAPS[scene];
}

// Inside the initializers, steps is the parameter, not the array. Every step starts as
// GAME_UNINITIALIZED without a movie. The growth step is a quarter of the size plus one: 8 steps
// give 3, 6 give 2.
Script::Script(std::uint16_t steps)
    : size(steps), capacity(steps), growthStep(static_cast<std::uint16_t>(steps / 4 + 1)),
      steps(std::make_unique<ScriptStep[]>(steps)) {}

const ScriptStep& Script::Get(std::uint16_t index) const {
    if (index >= size) FatalError("Array index out of range");
    return steps[index];
}

void Script::Set(std::uint16_t index, const ScriptStep& step) {
    if (index >= size) FatalError("Array index out of range");
    steps[index] = step;
}

void AddToScript(Script* script, std::uint16_t index, std::int32_t state, const char* movie) {
    if (!script) FatalError("call AllocateScript before using AddToScript");
    script->Set(index, {state, movie});
}

// The scripts must be built first, because LoadStep reads scripts[0]. The game then stands at step
// 0 of the garage, the movie "m_logo".
GameControl::GameControl() {
    BuildScripts();
    LoadStep();
}

GameControl::~GameControl() {
    delete cashOutScreen;
    delete highScoreScreen;
    delete aboutScreen;
    for (Script*& script : scripts) {
        delete script;
        script = nullptr;
    }
}

void GameControl::BuildScripts() {
    // Each script is exactly as long as its table, so every slot gets filled. The old pointer is
    // overwritten without a delete, so a scene may be built only once.
    const auto build = [this](int scene, const ScriptStep* steps, std::size_t count) {
        scripts[scene] = new Script(static_cast<std::uint16_t>(count));
        for (std::size_t i = 0; i < count; ++i)
            AddToScript(scripts[scene], static_cast<std::uint16_t>(i), steps[i].state,
                        steps[i].movie);
    };
    build(0, GARAGE, std::size(GARAGE));
    for (int scene = 1; scene <= 6; ++scene) {
        // This table lives for one turn of the loop; that is enough, because AddToScript copies
        // each step and the movie names are literals. Scene 1 takes LEVEL_MOVIES[0], "m_dozovo".
        const ScriptStep level[] = {{GAME_MOVIE, LEVEL_MOVIES[scene - 1]},
                                    {GAME_LEVEL_MAP, nullptr},
                                    {GAME_PLAY, nullptr},
                                    {GAME_CASH_OUT, nullptr},
                                    {GAME_LEVEL_HIGH_SCORES, nullptr},
                                    {GAME_NEXT_LEVEL, nullptr}};
        build(scene, level, std::size(level));
    }
    build(7, ATTIC, std::size(ATTIC));
}

// Replaces the state and all three movie names, so a pause or a movie queue in progress is
// forgotten.
void GameControl::LoadStep() {
    const ScriptStep& now = scripts[currentScene]->Get(step);
    gameState = now.state;
    movieNames = {now.movie, nullptr, nullptr};
}

// Only play can be paused. In any other state the call does nothing, and the Resume that follows
// then does nothing either.
void GameControl::Pause() {
    if (gameState == GAME_PLAY) gameState = GAME_PAUSED;
}

void GameControl::Resume() {
    if (gameState == GAME_PAUSED) gameState = GAME_PLAY;
}

void GameControl::TogglePause() {
    if (gameState == GAME_PLAY) {
        gameState = GAME_PAUSED;
    } else if (gameState == GAME_PAUSED) {
        gameState = GAME_PLAY;
    }
}

// Stepping past the end is fatal in Script::Get, so the last state of a script must be left by a
// jump such as SetScene.
void GameControl::NextStep() {
    ++step;
    LoadStep();
}

void GameControl::ReloadStep() {
    LoadStep();
}

// Also moves the saved game's currentLevel, which is fatal without a current game; this comes
// first, before anything here has changed. Clearing levelBuilt marks the level as still to be
// built, even when the scene stays the same.
void GameControl::SetScene(std::int32_t scene, std::uint16_t newStep) {
    UpdateGameInfoOnRestart(scene);
    previousScene = currentScene;
    currentScene = scene;
    step = newStep;
    LoadStep();
    levelBuilt = 0;
    // Every jump leaves the title screen, whoever asked for it.
    TheStartScreen().DestroyButtonsIfShown();
    RebuildDisplay();
}

void GameControl::CompleteLevel(std::int32_t outcome) {
    switch (outcome) {
    case LEVEL_WON:
        // The results are recorded before the script moves on to the score screen. This raises the
        // level in the game record, while currentScene stays on the level just won until SetScene
        // is called.
        UpdateGameInfoOnWin();
        NextStep();
        return;
    case LEVEL_LOST:
    case LEVEL_LOST_TO_VOZIRIZA:
    case LEVEL_LOST_TO_VUDADE:
        step = 0;
        LoadStep();
        levelBuilt = 0;
        // Must follow LoadStep, which has just set the state of step 0. A loss to Vudade runs
        // GAME_VUDADE_LOSS_MOVIE, then GAME_RESTART_MOVIE, then the script's own GAME_MOVIE, one
        // Advance apart.
        gameState = outcome == LEVEL_LOST               ? GAME_RESTART_MOVIE
                    : outcome == LEVEL_LOST_TO_VOZIRIZA ? GAME_VOZIRIZA_LOSS_MOVIE
                                                        : GAME_VUDADE_LOSS_MOVIE;
        return;
    default:
        FatalError("incomprehensible level completion");
    }
}

// In states that play no movie the call is harmless and changes nothing.
void GameControl::Advance() {
    switch (gameState) {
    case GAME_MOVIE:
        NextStep();
        return;
    case GAME_RESTART_MOVIE:
        // The garage starts again at its prolog, not at the logo and the title screen.
        step = currentScene == 0 ? 2 : 0;
        LoadStep();
        return;
    case GAME_VUDADE_LOSS_MOVIE:
    case GAME_VOZIRIZA_LOSS_MOVIE:
        gameState = GAME_RESTART_MOVIE;
        StopGameMovie();
        return;
    case GAME_MOVIE_QUEUE:
        ++queueIndex;
        // The bound is tested first, so movieNames[3] is never read. With two movies queued, the
        // first call moves the second to position 0, and the next finds position 2 null and
        // reloads the step that was current when the queue began.
        if (queueIndex >= 3 || !movieNames[queueIndex]) {
            LoadStep();
            TheMusicControl().SetTimerCallback();
            return;
        }
        StopGameMovie();
        movieNames[0] = movieNames[queueIndex];
        movieNames[queueIndex] = nullptr;
        return;
    default:
        return;
    }
}

// A null second movie ends the queue, even if a third is given. The step is left alone so that
// Advance can return to it.
void GameControl::QueueMovies(const char* first, const char* second, const char* third) {
    movieNames = {first, second, third};
    queueIndex = 0;
    gameState = GAME_MOVIE_QUEUE;
}

// The garage's step 2 is "m_prolog", the same step a restart goes back to.
const char* GameControl::SceneMovieName() const {
    return scripts[currentScene]->Get(currentScene == 0 ? 2 : 0).movie;
}

void GameControl::ShowLevelMap() {
    DrawPictureOnce(LevelMapImage(currentScene));
    // The map takes no further turn: the step after it is GAME_PLAY in every script.
    NextStep();
}

void GameControl::SaveGame() {
    if (currentGameInfo) currentGameInfo->SaveGameToFile();
}

void GameControl::OpenCashOutScreen(std::int32_t level, GameSettings& settings) {
    delete cashOutScreen;
    // Null while the new screen is constructed, so nothing called from there can reach the deleted
    // one.
    cashOutScreen = nullptr;
    cashOutScreen = new CashOutScreen(level, settings);
}

void GameControl::OpenHighScoreScreen(std::int32_t level, GameSettings& settings) {
    delete highScoreScreen;
    highScoreScreen = nullptr;
    highScoreScreen = new HighScoreScreen(level, settings);
}

void GameControl::OpenAboutScreen(std::int32_t page, GameSettings& settings) {
    delete aboutScreen;
    aboutScreen = nullptr;
    aboutScreen = new AboutScreen(page, settings);
}

void GameControl::CloseCashOutScreen() {
    delete cashOutScreen;
    cashOutScreen = nullptr;
    // The script moves only if it was waiting for this screen. Opened from a menu over a paused
    // level, the screen leaves the step alone and Resume restores play. After a NextStep the state
    // is not GAME_PAUSED, so Resume has no effect.
    if (gameState == GAME_CASH_OUT) NextStep();
    Resume();
}

void GameControl::CloseHighScoreScreen() {
    delete highScoreScreen;
    highScoreScreen = nullptr;
    // In the attic this runs twice: the level's high scores lead to the cumulative ones, and those
    // to the movie "m_credit".
    if (gameState == GAME_LEVEL_HIGH_SCORES || gameState == GAME_CUMULATIVE_HIGH_SCORES) NextStep();
    Resume();
}

// No script has a step for this screen, so only the pause has to be lifted.
void GameControl::CloseAboutScreen() {
    delete aboutScreen;
    aboutScreen = nullptr;
    Resume();
}
