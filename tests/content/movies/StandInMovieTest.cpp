// The Smacker writer and the stand-in movies, read back through the platform's player: every
// frame and every colour as the generator drew it.
#include "content/movies/StandInMovie.h"
#include "audio/movies/MovieNames.h"
#include "content/movies/SmackerWriter.h"
#include "platform/video/Movie.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>

namespace {

using platform::Movie;

// Decodes every frame and compares it with what was written.
void ExpectDecodesTo(const std::vector<std::uint8_t>& file, const std::vector<SmackerFrame>& frames,
                     double frameMs) {
    auto movie = Movie::Open(file);
    ASSERT_TRUE(movie);
    ASSERT_EQ(movie->FrameCount(), static_cast<int>(frames.size()));
    EXPECT_NEAR(movie->FrameMilliseconds(), frameMs, 1e-9);
    for (std::size_t f = 0; f < frames.size(); ++f) {
        SCOPED_TRACE("frame " + std::to_string(f));
        ASSERT_EQ(movie->CurrentFrame(), static_cast<int>(f));
        ASSERT_TRUE(movie->DecodeFrame());
        const auto& drawn = frames[f].pixels;
        ASSERT_EQ(std::memcmp(movie->Pixels(), drawn.data(), drawn.size()), 0);
        for (int i = 0; i < 256; ++i) {
            const platform::MovieColor c = movie->Palette()[i];
            const SmackerColor want = frames[f].palette[i];
            ASSERT_TRUE(c.red == want.red && c.green == want.green && c.blue == want.blue)
                << "colour " << i;
        }
        EXPECT_EQ(movie->PaletteChanged(), f == 0 || frames[f].palette != frames[f - 1].palette);
        movie->GoToNextFrame();
    }
    EXPECT_FALSE(movie->DecodeFrame()) << "a frame past the last";
}

TEST(StandInMovieTest, EveryMovieTheGameNamesDecodesToWhatWasDrawn) {
    std::set<std::string> firstFrames;
    for (const char* name : AllMovieNames()) {
        SCOPED_TRACE(name);
        const std::vector<SmackerFrame> frames = DrawStandInMovie(name);
        ASSERT_EQ(frames.size(), static_cast<std::size_t>(STAND_IN_FRAMES));
        const std::vector<std::uint8_t> file = MakeStandInMovie(name);
        EXPECT_EQ(file, MakeStandInMovie(name)) << "the same bytes every time";
        ExpectDecodesTo(file, frames, 66.67);
        // Only the movie's own entries are drawn with.
        for (const SmackerFrame& frame : frames) {
            const auto [low, high] = std::minmax_element(frame.pixels.begin(), frame.pixels.end());
            EXPECT_GE(*low, FIRST_MOVIE_COLOR);
            EXPECT_LE(*high, LAST_MOVIE_COLOR);
        }
        // Each movie looks its own, and moves: the ball, the bar and the colours.
        EXPECT_TRUE(
            firstFrames.insert(std::string(frames[0].pixels.begin(), frames[0].pixels.end()))
                .second);
        EXPECT_NE(frames[0].pixels, frames[20].pixels);
        EXPECT_NE(frames[0].palette, frames[20].palette);
    }
    EXPECT_EQ(firstFrames.size(), 26u);
}

// Blocks of every kind the writer makes: one colour, two colours, many colours (noise), and
// unchanged blocks, with every 6-bit component value in the palette.
TEST(StandInMovieTest, TheWriterCodesEveryKindOfBlockExactly) {
    std::vector<SmackerFrame> frames(4);
    std::uint32_t seed = 12345;
    for (std::size_t f = 0; f < frames.size(); ++f) {
        SmackerFrame& frame = frames[f];
        for (int i = 0; i < 256; ++i)
            frame.palette[i] = {static_cast<std::uint8_t>(i % 64),
                                static_cast<std::uint8_t>((i + 21 * f) % 64),
                                static_cast<std::uint8_t>(63 - i % 64)};
        frame.pixels.assign(320 * 240, 7);
        for (int y = 0; y < 240; ++y)
            for (int x = 0; x < 320; ++x) {
                std::uint8_t& p = frame.pixels[static_cast<std::size_t>(y) * 320 + x];
                if (y < 80) {
                    seed = seed * 1664525u + 1013904223u;
                    p = static_cast<std::uint8_t>(seed >> 24); // many colours a block
                } else if (y < 160) {
                    p = (x + y + static_cast<int>(f)) % 5 == 0 ? 200 : 30; // two colours
                } else if (x < 160) {
                    p = static_cast<std::uint8_t>(x / 4 + f); // one colour a block, moving
                }
            }
    }
    frames[2].palette = frames[1].palette; // a frame without a palette of its own
    ExpectDecodesTo(WriteSmacker(320, 240, 50, frames), frames, 50.0);
}

TEST(StandInMovieTest, TheOnlyChangedRectanglesAreWhereTheFrameChanged) {
    std::vector<SmackerFrame> frames(3);
    for (SmackerFrame& frame : frames)
        frame.pixels.assign(320 * 240, 12);
    frames[1].pixels[100 * 320 + 50] = 13;  // one pixel in the band of rows 96..111
    frames[1].pixels[230 * 320 + 317] = 13; // and one in the last band, at the right edge
    frames[2] = frames[1];
    frames[2].palette[12] = {1, 2, 3}; // a palette change redraws everything
    auto movie = Movie::Open(WriteSmacker(320, 240, 50, frames));
    ASSERT_TRUE(movie);
    const auto rects = [&] {
        std::vector<platform::PixelRect> all;
        platform::PixelRect r;
        while (movie->NextDirtyRect(r))
            all.push_back(r);
        movie->GoToNextFrame();
        return all;
    };
    using R = platform::PixelRect;
    ASSERT_TRUE(movie->DecodeFrame());
    EXPECT_EQ(rects(), (std::vector<R>{{0, 0, 320, 240}}));
    ASSERT_TRUE(movie->DecodeFrame());
    EXPECT_EQ(rects(), (std::vector<R>{{48, 96, 52, 112}, {316, 224, 320, 240}}));
    ASSERT_TRUE(movie->DecodeFrame());
    EXPECT_EQ(rects(), (std::vector<R>{{0, 0, 320, 240}}));
}

} // namespace

// A movie's sound track goes in a chunk a frame and comes out of the player whole, sample for
// sample, padded with silence to the last frame; the pictures beside it are untouched.
TEST(StandInMovieTest, ASoundTrackReadsBackSampleForSampleBesideTheFrames) {
    const std::vector<SmackerFrame> frames = DrawStandInMovie("m_rst1");
    const std::size_t length = SmackerFrameSample(STAND_IN_FRAME_RATE, frames.size());
    std::vector<std::uint8_t> sound(length - 1000);
    std::uint32_t noise = 7;
    for (std::uint8_t& sample : sound) {
        noise = noise * 1664525u + 1013904223u;
        sample = static_cast<std::uint8_t>(noise >> 24);
    }
    const std::vector<std::uint8_t> file =
        WriteSmacker(320, 240, STAND_IN_FRAME_RATE, frames, sound);
    ExpectDecodesTo(file, frames, 66.67);
    std::vector<std::uint8_t> heard = sound;
    heard.resize(length, 128);
    EXPECT_EQ(Movie::Open(file)->Sound(), heard);
    // 66.67 ms a frame is 1470.1 samples: frame 3 begins at sample 4410.
    EXPECT_EQ(SmackerFrameSample(STAND_IN_FRAME_RATE, 3), 4410u);
    EXPECT_TRUE(Movie::Open(MakeStandInMovie("m_rst1"))->Sound().empty()) << "a silent movie";
}
