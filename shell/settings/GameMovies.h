#pragma once
// The movie manager's calls as the game shell makes them: the game settings grey the menu bar
// while a movie plays and give it back.
class MovieSettings;

// The game's settings as the movie manager sees them (nothing while there are none).
MovieSettings& MovieMenus();
// StopMovie with the game's settings; a test or a tool may stand in (Links().stopMovie).
void StopGameMovie();
