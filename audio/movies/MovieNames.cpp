/*
 * Gathers the separate movie name constants into one list; the strings are literals, so the
 * pointers stay valid.
 */
#include "audio/movies/MovieNames.h"

std::vector<const char*> AllMovieNames() {
    std::vector<const char*> names(std::begin(SCRIPT_MOVIES), std::end(SCRIPT_MOVIES));
    names.insert(names.end(), std::begin(RESTART_MOVIES), std::end(RESTART_MOVIES));
    names.push_back(VUDADE_LOSS_MOVIE);
    names.push_back(VOZIRIZA_LOSS_MOVIE);
    return names;
}
