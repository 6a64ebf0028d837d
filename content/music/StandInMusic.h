#pragma once
// Stand-in room music: a short tune for each of the 64 tracks, 8-bit mono PCM at 22050 Hz like
// every sound of the game. A room has its own key (its drone, one octave below the tune) and its
// own tempo; a track has its own melody, drawn from the room's scale with a seed of the level and
// the track, and its own length of a few seconds. The same track always gives the same bytes.
#include <cstdint>
#include <vector>

struct TrackTune {
    // The room's key note in Hz; the drone sounds it an octave lower.
    double root;
    double noteSeconds;
    // Semitones above the root, one per note.
    std::vector<int> notes;
    std::uint32_t samples;
};

TrackTune DescribeStandInTrack(int level, int track);
std::vector<std::uint8_t> StandInTrackSamples(const TrackTune& tune);
// The wave file of the track.
std::vector<std::uint8_t> MakeStandInTrack(int level, int track);
