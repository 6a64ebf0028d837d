// The storyboard movies: scenes timed by their narration, captions that must fit, and every
// movie of the build's install tree decoded with its sound through the platform's player.
#include "content/movies/Storyboard.h"
#include "audio/movies/MovieNames.h"
#include "platform/video/Movie.h"

#include "SpeechAnalysis.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <stdexcept>

namespace {

TEST(StoryboardTest, EachSceneLastsItsNarrationWithABreathAroundIt) {
    const SpeakerVoice& narrator = Speaker("narrator");
    const std::string words = "Le petit Tolvek part sauver le nid.";
    const std::vector<std::uint8_t> spoken = Speak(narrator, words);
    const Storyboard board = DrawStoryboard({{"tolvek", words}, {"fallen", "Aïe !"}}, narrator);
    const double seconds = STORY_LEAD + static_cast<double>(spoken.size()) / 22050 + STORY_TAIL;
    ASSERT_EQ(board.sceneFrames.size(), 2u);
    EXPECT_NEAR(board.sceneFrames[1], std::ceil(seconds * 10), 1.0);
    EXPECT_EQ(board.frames.size(), static_cast<std::size_t>(board.sceneFrames[1] + 20))
        << "a short line still gets two seconds";
    EXPECT_EQ(board.sound.size(), board.frames.size() * 2205);
    const std::size_t lead = static_cast<std::size_t>(STORY_LEAD * 22050);
    const auto firstSound =
        std::find_if(board.sound.begin(), board.sound.end(), [](auto s) { return s != 128; });
    EXPECT_EQ(firstSound - board.sound.begin(), static_cast<long>(lead))
        << "the narration starts after the lead";

    EXPECT_THROW(DrawStoryboard({{"nowhere", "x"}}, narrator), std::runtime_error);
    EXPECT_THROW(DrawStoryboard({}, narrator), std::runtime_error);
    const std::string tooLong(60, 'x');
    EXPECT_THROW(
        DrawStoryboard({{"house", tooLong + " " + tooLong + " " + tooLong + " " + tooLong}},
                       narrator),
        std::runtime_error)
        << "four lines do not fit the band";
}

// Each movie of the tree: its frames decode, it lasts a little while (the prolog under 30 s, the
// others under 15 s), its sound track runs its whole length and holds speech, and its caption
// band holds text.
TEST(StoryboardTest, EveryMovieOfTheTreeDecodesWithItsNarrationWithinItsLength) {
    std::set<std::vector<std::uint8_t>> pictures;
    for (const char* name : AllMovieNames()) {
        SCOPED_TRACE(name);
        auto movie =
            platform::Movie::OpenFile(std::string(TVEK_GAME_DIR) + "/Video/" + name + ".smk");
        ASSERT_TRUE(movie);
        const double seconds = movie->FrameCount() * movie->FrameMilliseconds() / 1000.0;
        EXPECT_GE(seconds, STORY_LEAST);
        EXPECT_LT(seconds, std::string(name) == "m_prolog" ? 30.0 : 15.0);
        EXPECT_EQ(movie->Sound().size(), static_cast<std::size_t>(movie->FrameCount()) * 2205);
        const SpeechMeasure m = MeasureSpeech(movie->Sound());
        EXPECT_TRUE(IsSpeechLike(m))
            << m.loudStretches << " loud stretches, pitch " << m.lowPitch << " to " << m.highPitch;
        for (int f = 0; f < movie->FrameCount(); ++f) {
            ASSERT_TRUE(movie->DecodeFrame()) << "frame " << f;
            if (f == 15) {
                const std::uint8_t* band = movie->Pixels() + STORY_CAPTION_TOP * 320;
                const std::set<std::uint8_t> colours(band, band + (240 - STORY_CAPTION_TOP) * 320);
                EXPECT_GE(colours.size(), 2u) << "a caption on its band";
                pictures.emplace(movie->Pixels(), movie->Pixels() + 320 * STORY_CAPTION_TOP);
            }
            movie->GoToNextFrame();
        }
    }
    EXPECT_GE(pictures.size(), 20u) << "the movies show different pictures";
}

} // namespace
