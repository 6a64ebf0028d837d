#pragma once
// The room music: eight tracks for each of the eight levels, each a MonoSound of full power in
// the level's music group (52 + level), directory "Music", named after the room's code and the
// track's number: "gr_mus01" is the garage's first track, "at_mus08" the attic's last.
class MonoSound;

inline constexpr int MUSIC_LEVELS = 8;
inline constexpr int TRACKS_PER_LEVEL = 8;
inline constexpr int FIRST_MUSIC_GROUP = 52;

// The room code in lower case: "gr", "wl", "wr", "lr", "bo", "kt", "hl", "at".
const char* MusicRoomCode(int level);
// Fatal "Array index out of range" outside 0..7.
MonoSound& MusicTrack(int level, int track);
