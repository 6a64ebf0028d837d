#pragma once
// A Smacker movie, the stand-in for the Smacker video library, read through FFmpeg's Smacker
// demuxer and video decoder. Only this file's implementation includes FFmpeg.
//
// A movie is opened from a whole file in memory and must be a 320 x 240 Smacker file whose
// frames all lie inside it; anything else does not open. Frames are decoded one at a time, in
// order: DecodeFrame makes the current frame (8-bit indices into its palette), GoToNextFrame moves
// on. Frame numbers count from 0. The palette is the movie's own: 256 colours of 6-bit components
// (0..63) as the file stores them, and the same at 8 bits as the decoder expands them.
//
// Dirty rectangles are the parts of the frame that differ from the frame before: the whole frame
// for the first frame and whenever the palette changed, else one rectangle per band of 16 rows
// that holds a change, cut to the columns that changed (in steps of 4 pixels).
//
// Timing: Start sets the schedule on the platform clock; frame n is due n frame times after it.
// A frame shown late is not skipped: the following ones are due at once until the movie is back
// on its schedule.
//
// Sound: the movie's first sound track, decoded whole when the movie opens, as 8-bit unsigned mono
// samples at the sound card's 22050 Hz (128 is silence), from the movie's start: channels are
// mixed down and another rate is stepped to 22050. Empty for a silent movie. A track that stops
// decoding keeps what it had; at most MOVIE_SOUND_LIMIT samples are kept.
//
// Errors: a frame the decoder cannot read makes DecodeFrame answer false; the movie is damaged.
#include "platform/surfaces/PixelFormat.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

inline constexpr int MOVIE_WIDTH = 320;
inline constexpr int MOVIE_HEIGHT = 240;
inline constexpr int MOVIE_SOUND_RATE = 22050;
inline constexpr std::size_t MOVIE_SOUND_LIMIT = std::size_t{MOVIE_SOUND_RATE} * 60 * 10;

struct MovieColor {
    std::uint8_t red = 0, green = 0, blue = 0; // 0..63
};

class Movie {
public:
    // Null when the bytes are not a movie this player can show; `why`, when given, then says
    // what is wrong with them.
    static std::unique_ptr<Movie> Open(std::vector<std::uint8_t> bytes, std::string* why = nullptr);
    // The file found as the system finds files (case-insensitively); null when it cannot be read.
    static std::unique_ptr<Movie> OpenFile(std::string_view path);
    ~Movie();
    Movie(const Movie&) = delete;
    Movie& operator=(const Movie&) = delete;

    int Width() const { return MOVIE_WIDTH; }
    int Height() const { return MOVIE_HEIGHT; }
    int FrameCount() const { return frameCount; }
    int CurrentFrame() const { return current; }
    double FrameMilliseconds() const { return frameMs; }
    const std::vector<std::uint8_t>& Sound() const { return sound; }

    void Start();
    bool FrameDue() const;

    bool DecodeFrame();
    void GoToNextFrame() { ++current; }
    // Of the frame decoded last.
    bool PaletteChanged() const { return paletteChanged; }
    const std::array<MovieColor, 256>& Palette() const { return palette; }
    // 0x00RRGGBB.
    const std::array<std::uint32_t, 256>& Palette8() const { return palette8; }
    const std::uint8_t* Pixels() const { return pixels.data(); }
    int Pitch() const { return MOVIE_WIDTH; }
    // Copies the frame decoded last into rows of `pitch` bytes.
    void CopyFrame(std::uint8_t* destination, int pitch) const;
    // The next dirty rectangle of the frame decoded last; false when there is none left.
    bool NextDirtyRect(PixelRect& rect);

private:
    struct Decoder;
    explicit Movie(std::unique_ptr<Decoder> decoder, int frames, double frameMs);
    void CopyRows(const std::uint8_t* source, int pitch);
    void FindDirtyRects(bool whole);

    std::unique_ptr<Decoder> decoder;
    std::vector<std::uint8_t> sound;
    int frameCount;
    double frameMs;
    int current = 0;
    std::int64_t started = 0;
    bool decodedOnce = false;
    bool paletteChanged = false;
    std::array<MovieColor, 256> palette{};
    std::array<std::uint32_t, 256> palette8{};
    std::vector<std::uint8_t> pixels;
    std::vector<std::uint8_t> previous;
    std::vector<PixelRect> dirty;
    std::size_t nextDirty = 0;
};

} // namespace platform
