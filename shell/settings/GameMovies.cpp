/*
 * Connects the movie manager to the game settings: GameMenus passes DisableAll and EnableAll on to
 * gGameSettings, looked up at each call, so a single static object serves whichever settings
 * exist.
 */
#include "shell/settings/GameMovies.h"

#include "audio/movies/MovieManager.h"
#include "shell/ShellGlobals.h"
#include "shell/settings/GameSettings.h"

namespace {

class GameMenus final : public MovieSettings {
public:
    void DisableAll() override {
        if (gGameSettings) gGameSettings->DisableAll();
    }
    void EnableAll() override {
        if (gGameSettings) gGameSettings->EnableAll();
    }
};

} // namespace

MovieSettings& MovieMenus() {
    static GameMenus menus;
    return menus;
}

void StopGameMovie() {
    if (Links().stopMovie) {
        Links().stopMovie();
    } else {
        StopMovie(MovieMenus());
    }
}
