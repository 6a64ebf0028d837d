#pragma once
// The movie manager: the one current movie, which the main loop loads in its movie states and
// continues once a turn, and which the window procedure, the menus, the dialogs and the game
// control stop or skip.
//
// While a movie plays the whole menu bar is greyed; stopping, skipping or the end of the movie
// gives it back. With "-noMovies" on the command line nothing is ever loaded.
class Video;

// What the movie manager asks of the game settings: the whole menu bar greyed and given back.
// The game's settings are one.
class MovieSettings {
public:
    virtual void DisableAll() = 0;
    virtual void EnableAll() = 0;

protected:
    ~MovieSettings() = default;
};

// The "-noMovies" switch; the start-up sets it once.
void SetNoMovies(bool on);
bool NoMovies();
// The game control's step past a skipped movie (GameControl::Advance); the game shell sets it.
using MovieAdvance = void (*)();
void SetMovieAdvance(MovieAdvance advance);

// The current movie, or null.
Video* CurrentMovie();
// Loads and starts the movie of this name (the text must outlive it); fatal "movie already
// loaded in LoadAMovie" while one is loaded.
void LoadAMovie(const char* name, MovieSettings& settings);
// True while the movie goes on; false once its last frame was shown (it is stopped then) and
// always with "-noMovies". Fatal "no movie to continue in ContinueMovie" without a movie.
bool ContinueMovie(MovieSettings& settings);
// Stops and frees the movie; false when there is none.
bool StopMovie(MovieSettings& settings);
// Stops the movie and moves the game control on; false (and nothing) when there is none.
bool SkipMovie(MovieSettings& settings);
// The movie of a movie state without a name of its own: "g_alb" for state 5, "g_gnat" for 6,
// else a restart movie drawn at random, never the one drawn the time before.
const char* ChooseMovie(int gameState);
