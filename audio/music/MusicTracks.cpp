/*
 * Holds the music tracks of all levels in one table and hands out references to them, so that
 * callers share the same sound objects and their request counts. Levels and tracks both count from
 * 0, and an index out of range is fatal.
 */
#include "audio/music/MusicTracks.h"

#include "audio/sound/MonoSound.h"
#include "framework/core/FatalError.h"

namespace {

// Same codes in the same order as the rows of tracks below; a change to one must be made in the
// other.
constexpr const char* CODES[MUSIC_LEVELS] = {"gr", "wl", "wr", "lr", "bo", "kt", "hl", "at"};

// The code must be a string literal, since it is joined to its neighbour at compile time: "gr"
// "_mus01" becomes "gr_mus01".
#define TVEK_ROOM_TRACKS(code, level)                                                              \
    MonoSound(FIRST_MUSIC_GROUP + (level), "Music", code "_mus01", 1.0f),                          \
        MonoSound(FIRST_MUSIC_GROUP + (level), "Music", code "_mus02", 1.0f),                      \
        MonoSound(FIRST_MUSIC_GROUP + (level), "Music", code "_mus03", 1.0f),                      \
        MonoSound(FIRST_MUSIC_GROUP + (level), "Music", code "_mus04", 1.0f),                      \
        MonoSound(FIRST_MUSIC_GROUP + (level), "Music", code "_mus05", 1.0f),                      \
        MonoSound(FIRST_MUSIC_GROUP + (level), "Music", code "_mus06", 1.0f),                      \
        MonoSound(FIRST_MUSIC_GROUP + (level), "Music", code "_mus07", 1.0f),                      \
        MonoSound(FIRST_MUSIC_GROUP + (level), "Music", code "_mus08", 1.0f)

// The number given to each row must equal its index, because it selects the level's sound group.
MonoSound tracks[MUSIC_LEVELS][TRACKS_PER_LEVEL] = {
    {TVEK_ROOM_TRACKS("gr", 0)}, {TVEK_ROOM_TRACKS("wl", 1)}, {TVEK_ROOM_TRACKS("wr", 2)},
    {TVEK_ROOM_TRACKS("lr", 3)}, {TVEK_ROOM_TRACKS("bo", 4)}, {TVEK_ROOM_TRACKS("kt", 5)},
    {TVEK_ROOM_TRACKS("hl", 6)}, {TVEK_ROOM_TRACKS("at", 7)}};

#undef TVEK_ROOM_TRACKS

void CheckLevel(int level) {
    if (level < 0 || level >= MUSIC_LEVELS) FatalError("Array index out of range");
}

} // namespace

const char* MusicRoomCode(int level) {
    CheckLevel(level);
    return CODES[level];
}

// Level 2 and track 0 give "wr_mus01".
MonoSound& MusicTrack(int level, int track) {
    CheckLevel(level);
    if (track < 0 || track >= TRACKS_PER_LEVEL) FatalError("Array index out of range");
    return tracks[level][track];
}
