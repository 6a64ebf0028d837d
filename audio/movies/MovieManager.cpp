/*
 * Holds the one Video and takes it from loading through its frames to its release. LoadAMovie,
 * ContinueMovie and StopMovie share the pointer to it, and both the natural end and a skip go
 * through StopMovie. Only SkipMovie then calls the advance function; after a natural end the
 * caller acts on the false it gets.
 */
#include "audio/movies/MovieManager.h"

#include "audio/movies/MovieNames.h"
#include "audio/movies/Video.h"
#include "framework/core/FatalError.h"
#include "framework/random/IntegerEngine.h"
#include "render/display/GlobalInterfaces.h"
#include "render/window/Window.h"

#include <cstdint>
#include <memory>

namespace {

std::unique_ptr<Video> current;
bool noMovies = false;
MovieAdvance advance = nullptr;
// One past the highest pick, 11, so the first draw cannot count as a repeat.
std::uint16_t lastPick = RESTART_MOVIE_COUNT; // none yet

IntegerEngine& Chooser() {
    static auto* chooser = new IntegerEngine(0, RESTART_MOVIE_COUNT - 1, 0.0f, 0);
    return *chooser;
}

void ClearScreen() {
    if (Globals().window) Globals().window->ClearSurface(0);
}

} // namespace

void SetNoMovies(bool on) {
    noMovies = on;
}

bool NoMovies() {
    return noMovies;
}

void SetMovieAdvance(MovieAdvance function) {
    advance = function;
}

Video* CurrentMovie() {
    return current.get();
}

void LoadAMovie(const char* name, MovieSettings& settings) {
    if (noMovies) return;
    if (current) FatalError("movie already loaded in LoadAMovie");
    current = std::make_unique<Video>(name);
    Video::Activate();
    current->Load();
    current->MakeReadyToPlay();
    settings.DisableAll();
    ClearScreen();
}

bool ContinueMovie(MovieSettings& settings) {
    if (noMovies) return false;
    if (!current) FatalError("no movie to continue in ContinueMovie");
    // A frame that is not yet due still counts as the movie going on.
    if (!current->FrameDue()) return true;
    if (current->NextFrame()) return true;
    StopMovie(settings);
    return false;
}

bool StopMovie(MovieSettings& settings) {
    if (!current) return false;
    Video::Deactivate();
    current->Free();
    ClearScreen();
    current.reset();
    settings.EnableAll();
    return true;
}

bool SkipMovie(MovieSettings& settings) {
    if (!StopMovie(settings)) return false;
    // Called once the movie is gone, so the function may load another without the fatal error.
    if (advance) advance();
    return true;
}

const char* ChooseMovie(int gameState) {
    if (gameState == 5) return VUDADE_LOSS_MOVIE;
    if (gameState == 6) return VOZIRIZA_LOSS_MOVIE;
    std::uint16_t pick;
    // After a 3, another 3 is drawn again and a 7 is taken.
    do {
        pick = static_cast<std::uint16_t>(Chooser().Value());
    } while (pick == lastPick);
    lastPick = pick;
    return RESTART_MOVIES[pick];
}
