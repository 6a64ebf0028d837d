#pragma once
// Every movie the game names, each a Smacker file "<name>.smk" in the video directory: the movies
// of the level scripts, the twelve restart movies chosen at random after a lost level, and the
// two loss movies.
#include <vector>

// In the order the level scripts first name them.
inline constexpr const char* SCRIPT_MOVIES[] = {"m_logo", "m_prolog", "m_dozovo", "m_end1",
                                                "m_dad",  "m_davur",  "m_mom",    "m_stink",
                                                "m_end2", "m_end3",   "m_credit", "m_out"};
inline constexpr int RESTART_MOVIE_COUNT = 12;
inline constexpr const char* RESTART_MOVIES[RESTART_MOVIE_COUNT] = {
    "m_rst1", "m_rst2", "m_rst3", "m_rst4",  "m_rst5",  "m_rst6",
    "m_rst7", "m_rst8", "m_rst9", "m_rst10", "m_rst11", "m_rst12"};
// Game state 5 (a level lost to Vudade) and game state 6 (lost to Voziriza).
inline constexpr const char* VUDADE_LOSS_MOVIE = "g_alb";
inline constexpr const char* VOZIRIZA_LOSS_MOVIE = "g_gnat";

// All of them, the script movies first, then the restart and the loss movies.
std::vector<const char*> AllMovieNames();
