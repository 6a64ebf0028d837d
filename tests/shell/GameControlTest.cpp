// The game-state machine: its scripts walked as the main loop walks them, the loss movies, the
// movie queue, the pause and the fatal checks.
#include "GameFixture.h"

namespace {

// Tests the game-state machine by jumping to a scene and step with SetScene and reading the state,
// step and movie that follow. Walk drives a whole scene by giving each state the call that
// finishes it, while the pause, queue and fatal tests make single calls and check their result.
// The tests share the fixture's globals gGameControl and currentGameInfo, so NewRecord has to come
// before a jump: with no record, SetScene ends the program, as FatalChecks shows.
class GameControlTest : public GameFixture {
protected:
    // Walks a scene's script from its movie as the main loop and the player would: movies end,
    // the map shows, the first play ends with `outcome` and a later one is won, the score
    // screens are continued; it stops at the first state that leaves the scene. Loss movies show
    // only their state (the movie is drawn at random).
    std::vector<std::string> Walk(int scene, int outcome) {
        // The garage starts at step 2, past the logo and the title screen; the switch below has no
        // case for the title screen, so a walk from step 0 would end there.
        gGameControl->SetScene(scene, scene == 0 ? 2 : 0);
        std::vector<std::string> trace;
        bool played = false;
        // The longest expected trace has 11 states, so 100 turns are ample, and a script that
        // never leaves its scene becomes a failure instead of a hang.
        for (int turn = 0; turn < 100; ++turn) {
            const int state = gGameControl->GameState();
            trace.push_back(state >= 4 && state <= 6 ? std::to_string(state) : State());
            switch (state) {
            case GAME_MOVIE:
            case GAME_RESTART_MOVIE:
            case GAME_VUDADE_LOSS_MOVIE:
            case GAME_VOZIRIZA_LOSS_MOVIE:
            case GAME_MOVIE_QUEUE:
                gGameControl->Advance();
                break;
            case GAME_LEVEL_MAP:
                gGameControl->ShowLevelMap();
                break;
            case GAME_PLAY:
                gGameControl->SetLevelBuilt(true);
                // A loss leads back to play, so from the second play on the level is won;
                // repeating the loss would send the walk round until the turn limit.
                gGameControl->CompleteLevel(played ? LEVEL_WON : outcome);
                played = true;
                break;
            case GAME_CASH_OUT:
                gGameControl->CloseCashOutScreen();
                break;
            case GAME_LEVEL_HIGH_SCORES:
            case GAME_CUMULATIVE_HIGH_SCORES:
                gGameControl->CloseHighScoreScreen();
                break;
            default:
                // The state that ends the walk is already in the trace, which is why the expected
                // lists close with it: 12 for the earlier scenes, 10 for scene 7.
                return trace;
            }
        }
        ADD_FAILURE() << "the walk did not end";
        return trace;
    }
};

TEST_F(GameControlTest, AFreshGameControlShowsTheLogo) {
    GameControl control;
    EXPECT_EQ(control.GameState(), GAME_MOVIE);
    EXPECT_STREQ(control.MovieName(), "m_logo");
    EXPECT_EQ(control.MovieName(1), nullptr);
    EXPECT_EQ(control.CurrentScene(), 0);
    EXPECT_EQ(control.PreviousScene(), -1);
    EXPECT_EQ(control.Step(), 0);
    EXPECT_FALSE(control.IsLevelBuilt());
    const std::uint16_t sizes[] = {8, 6, 6, 6, 6, 6, 6, 10};
    for (int scene = 0; scene < SCENE_COUNT; ++scene) {
        EXPECT_EQ(control.ScriptOf(scene).Size(), sizes[scene]) << scene;
        // The division drops the remainder: 8 steps give 8 / 4 + 1 = 3, 6 give 2 and 10 give 3.
        EXPECT_EQ(control.ScriptOf(scene).GrowthStep(), sizes[scene] / 4 + 1) << scene;
    }
}

TEST_F(GameControlTest, ScriptWalks) {
    NewRecord();
    // A trace entry is the text of State(): the state's number, then the movie's name if it has
    // one. "3 m_prolog" is a movie state, "15" the level map, "1" play, "7" the cash-out screen.
    struct Case {
        int scene;
        int outcome;
        std::vector<std::string> trace;
    } cases[] = {
        {0, LEVEL_WON, {"3 m_prolog", "15", "1", "7", "8", "12"}},
        // A lost garage starts again at its prolog, never at the logo or the title screen.
        {0, LEVEL_LOST, {"3 m_prolog", "15", "1", "4", "3 m_prolog", "15", "1", "7", "8", "12"}},
        {1,
         LEVEL_LOST_TO_VUDADE,
         {"3 m_dozovo", "15", "1", "5", "4", "3 m_dozovo", "15", "1", "7", "8", "12"}},
        {3, LEVEL_WON, {"3 m_dad", "15", "1", "7", "8", "12"}},
        {5,
         LEVEL_LOST_TO_VOZIRIZA,
         {"3 m_mom", "15", "1", "6", "4", "3 m_mom", "15", "1", "7", "8", "12"}},
        {6, LEVEL_LOST, {"3 m_stink", "15", "1", "4", "3 m_stink", "15", "1", "7", "8", "12"}},
        {7,
         LEVEL_WON,
         {"3 m_end2", "15", "1", "3 m_end3", "7", "8", "9", "3 m_credit", "3 m_out", "10"}},
    };
    for (const Case& c : cases) {
        // The fixture's count runs on through the whole test, so it is cleared for each walk to be
        // judged alone.
        moviesStopped = 0;
        EXPECT_EQ(Walk(c.scene, c.outcome), c.trace)
            << "scene " << c.scene << " outcome " << c.outcome;
        EXPECT_EQ(gGameControl->CurrentScene(), c.scene);
        // Each loss movie is stopped so that a restart movie follows it.
        EXPECT_EQ(moviesStopped, c.outcome >= LEVEL_LOST_TO_VOZIRIZA ? 1 : 0) << c.scene;
    }
}

TEST_F(GameControlTest, ALossForgetsTheBuiltLevelAndAWinKeepsIt) {
    NewRecord();
    gGameControl->SetScene(2, 2);
    gGameControl->SetLevelBuilt(true);
    gGameControl->CompleteLevel(LEVEL_WON);
    EXPECT_TRUE(gGameControl->IsLevelBuilt());
    EXPECT_EQ(State(), "7");
    // A second jump to the same scene and step, so that only the jump itself can have cleared the
    // built mark the win left set.
    gGameControl->SetScene(2, 2);
    EXPECT_FALSE(gGameControl->IsLevelBuilt()) << "every jump marks the level not built";
    gGameControl->SetLevelBuilt(true);
    gGameControl->CompleteLevel(LEVEL_LOST);
    EXPECT_FALSE(gGameControl->IsLevelBuilt());
    EXPECT_EQ(gGameControl->Step(), 0);
    // The last jump went from scene 2 to scene 2, so the previous scene is 2 as well, no longer
    // the 0 of a fresh control.
    EXPECT_EQ(gGameControl->PreviousScene(), 2);
}

TEST_F(GameControlTest, OnlyPlayPausesAndOnlyAPauseResumes) {
    NewRecord();
    // Every state the scripts and the level's end can reach.
    const auto reach = [](int state) {
        switch (state) {
        case GAME_RESTART_MOVIE:
        case GAME_VUDADE_LOSS_MOVIE:
        case GAME_VOZIRIZA_LOSS_MOVIE:
            gGameControl->SetScene(1, 2);
            // The three loss states are looked for in no script: they are entered by ending a
            // level in play, so the jump to step 2, the play step, comes first.
            gGameControl->CompleteLevel(state == GAME_RESTART_MOVIE       ? LEVEL_LOST
                                        : state == GAME_VUDADE_LOSS_MOVIE ? LEVEL_LOST_TO_VUDADE
                                                                          : LEVEL_LOST_TO_VOZIRIZA);
            return;
        case GAME_MOVIE_QUEUE:
            gGameControl->QueueMovies("m_out", nullptr, nullptr);
            return;
        case GAME_PAUSED:
            gGameControl->SetScene(1, 2);
            gGameControl->Pause();
            return;
        }
        // The other states are found by searching the scripts; the first step that has the state
        // will do, whatever its scene.
        for (int scene = 0; scene < SCENE_COUNT; ++scene)
            for (std::uint16_t step = 0; step < gGameControl->ScriptOf(scene).Size(); ++step)
                if (gGameControl->ScriptOf(scene).Get(step).state == state) {
                    gGameControl->SetScene(scene, step);
                    return;
                }
        // FAIL returns from the lambda alone, so the caller goes on and its own state check fails
        // too.
        FAIL() << "no step in state " << state;
    };
    for (int state = 1; state <= 15; ++state) {
        if (state == GAME_QUIT) continue; // the main loop's own
        // The state is reached afresh for each change, since the change before may have left it:
        // after Pause, play has become a pause and Resume would start from the wrong state.
        const auto after = [&](void (GameControl::*change)()) {
            reach(state);
            EXPECT_EQ(gGameControl->GameState(), state);
            (gGameControl->*change)();
            return gGameControl->GameState();
        };
        EXPECT_EQ(after(&GameControl::Pause), state == GAME_PLAY ? GAME_PAUSED : state);
        EXPECT_EQ(after(&GameControl::Resume), state == GAME_PAUSED ? GAME_PLAY : state);
        EXPECT_EQ(after(&GameControl::TogglePause), state == GAME_PLAY     ? GAME_PAUSED
                                                    : state == GAME_PAUSED ? GAME_PLAY
                                                                           : state);
    }
}

TEST_F(GameControlTest, QueuedMoviesPlayInOrderThenTheStepComesBack) {
    NewRecord();
    gGameControl->SetScene(4, 2);
    // The queue starts from a paused level, so the state 1 expected after the first case shows
    // that the step's own state returns, not the pause.
    gGameControl->Pause();
    const char* const menuNames[] = {"m_end3", "m_credit", "m_out"};
    const ScriptStep& step2 = gGameControl->ScriptOf(4).Get(2);
    const ScriptStep& step0 = gGameControl->ScriptOf(4).Get(0);
    struct Case {
        const char* second;
        const char* third;
        std::vector<std::string> movies;
    } cases[] = {{menuNames[1], menuNames[2], {"m_end3", "m_credit", "m_out"}},
                 {nullptr, nullptr, {"m_end3"}}};
    for (const Case& c : cases) {
        TheMusicRecorder().ClearLog();
        moviesStopped = 0;
        gGameControl->QueueMovies(menuNames[0], c.second, c.third);
        std::vector<std::string> played;
        while (gGameControl->GameState() == GAME_MOVIE_QUEUE) {
            played.push_back(gGameControl->MovieName());
            gGameControl->Advance();
        }
        EXPECT_EQ(played, c.movies);
        // Back to the step that was current: its state (play) and its movie (none).
        EXPECT_EQ(State(), "1");
        // A stop happens only between two movies: three queued movies give 2 stops, a single one
        // gives none. The timer callback is set once for the queue, however long it is.
        EXPECT_EQ(moviesStopped, static_cast<int>(c.movies.size()) - 1);
        EXPECT_EQ(TheMusicRecorder().Log(),
                  std::vector<MusicRecorder::Call>{MusicRecorder::Call::SET_TIMER_CALLBACK});
    }
    // No stored name was touched.
    EXPECT_STREQ(menuNames[0], "m_end3");
    EXPECT_STREQ(menuNames[1], "m_credit");
    EXPECT_STREQ(menuNames[2], "m_out");
    EXPECT_EQ(step2.movie, nullptr);
    EXPECT_STREQ(step0.movie, "m_davur");
    EXPECT_STREQ(gGameControl->SceneMovieName(), "m_davur");
    // The scene's movie need not be the one at step 0: for the garage it is the prolog, though its
    // script opens with the logo.
    gGameControl->SetScene(0, 4);
    EXPECT_STREQ(gGameControl->SceneMovieName(), "m_prolog");
}

TEST_F(GameControlTest, AJumpSetsTheRecordsLevel) {
    NewRecord();
    // Two levels get different counters, so reading the wrong level's slot would give 2 instead of
    // 6.
    currentGameInfo->numberOfCurrentLives[4] = 6;
    currentGameInfo->numberOfCurrentLives[2] = 2;
    gGameControl->SetScene(4, 0);
    // The hero of a restarted level starts with the counters stored for it.
    EXPECT_EQ(currentGameInfo->currentLevel, 4);
    EXPECT_EQ(currentGameInfo->CurrentLives(), 6);
    EXPECT_EQ(gGameControl->PreviousScene(), 0);
    EXPECT_EQ(State(), "3 m_davur");
}

TEST_F(GameControlTest, FatalChecks) {
    // EXPECT_EXIT runs the action in a child process, so the test's own state survives each fatal
    // check. An action that returns reaches exit(0), which fails the expected code of 1.
    const auto dies = [this](const std::function<void()>& action, const char* message) {
        EXPECT_EXIT(
            {
                action();
                std::exit(0);
            },
            testing::ExitedWithCode(1), Literally(message))
            << message;
    };
    dies(
        [] {
            // This case has to run before NewRecord, while currentGameInfo is still null.
            GameControl control;
            control.SetScene(1, 0);
        },
        "Fatal error in Tolvek Bugs: UpdateGameInfoOnRestart called before currentGameInfo exists");
    NewRecord();
    dies([] { gGameControl->CompleteLevel(4); }, "incomprehensible level completion");
    dies([] { gGameControl->CompleteLevel(-1); }, "incomprehensible level completion");
    // Scene 1 has 6 steps, 0 to 5, so 6 is the first index out of range; the next case gets there
    // by stepping on from 5.
    dies([] { gGameControl->SetScene(1, 6); }, "Array index out of range");
    dies(
        [] {
            gGameControl->SetScene(1, 5);
            gGameControl->NextStep();
        },
        "Array index out of range");
    dies([] { AddToScript(nullptr, 0, GAME_PLAY, nullptr); },
         "call AllocateScript before using AddToScript");
    // With no link to report the level's end, the win is refused just as if the director were not
    // valid.
    Links().levelEnd = nullptr;
    dies([] { gGameControl->CompleteLevel(LEVEL_WON); }, "director is not valid in UpdateGameInfo");
    // Only the director is marked valid here, so the check gets past it and stops at the hero.
    Links().levelEnd = [] {
        LevelEndReport report;
        report.directorValid = true;
        return report;
    };
    dies([] { gGameControl->CompleteLevel(LEVEL_WON); }, "tolvek is not valid in UpdateGameInfo");
}

} // namespace
