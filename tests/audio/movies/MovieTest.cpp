// The movie manager and Video: where a frame lands for each screen size and depth, the frame's
// pixels and colours on screen, the end of a movie, the choice of restart movies, and the fatal
// paths, among them damaged and cut files.
#include "audio/movies/MovieManager.h"
#include "audio/movies/MovieNames.h"
#include "audio/movies/Video.h"
#include "content/movies/SmackerWriter.h"
#include "content/movies/StandInMovie.h"
#include "platform/clock/Clock.h"
#include "render/display/GlobalInterfaces.h"
#include "render/window/Window.h"
#include "render/window/WindowProc.h"

#include "TempTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>

namespace {

// Plays small movies, written into a scratch tree, through the movie manager and through Video,
// and reads the result back from the window's surface. Each test starts with the fixture's clock
// and tree, opens a window with Open, writes the files it needs with WriteMovie and then takes
// turns with ContinueMovie. Time stands still unless a test adds to fakeNow, so a test decides
// when the next frame is due. Fatal endings run inside EXPECT_EXIT, in a child process, where the
// message is matched against the prefix below.
const std::string FATAL = "^Fatal error in Tolvek Bugs: ";

// The time in milliseconds that the platform clock reports while a test runs. SetUp puts it back
// to 1000, so no test inherits the time of another.
std::int64_t fakeNow = 0;
std::int64_t FakeClock() {
    return fakeNow;
}

// Stands in for the menus and counts the calls. The tests expect one DisableAll when a movie loads
// and one EnableAll when it ends or is skipped.
struct Menus : MovieSettings {
    void DisableAll() override { ++disabled; }
    void EnableAll() override { ++enabled; }
    int disabled = 0, enabled = 0;
};

// Counts the calls of the function given to SetMovieAdvance, which shows whether skipping a movie
// moved the game on.
int advanced = 0;
void Advance() {
    ++advanced;
}

// Sizes by code: 1 640x480, 2 512x384, 3 320x240, 4 640x300.
class MovieTest : public testing::Test {
protected:
    // The clock source, the no-movies switch and the advance function outlive a single test, so
    // they are set afresh here, and the clock and the advance function are taken back in TearDown.
    void SetUp() override {
        tree = std::make_unique<TempTree>();
        fakeNow = 1000;
        platform::SetClockSource(FakeClock);
        SetNoMovies(false);
        SetMovieAdvance(Advance);
        advanced = 0;
    }
    void TearDown() override {
        // The movie goes first, while the window it draws on still exists. With no movie loaded
        // this only returns false, so tests that have already ended theirs can come through here
        // too.
        StopMovie(menus);
        // The global is a plain pointer to the window that the fixture owns, so it is cleared
        // before the window is destroyed.
        Globals().window = nullptr;
        window.reset();
        Globals().windowHandle = nullptr;
        ReleaseGlobalInterfaces(Globals());
        platform::SetClockSource(nullptr);
        SetMovieAdvance(nullptr);
        tree.reset();
    }
    // A full screen for 8 bits (the desktop has 16), a window for 16.
    void Open(int bits, ScreenSize screen, ScreenSize display = 0) {
        platform::DisplaySettings settings;
        settings.desktopWidth = 1024;
        settings.desktopHeight = 768;
        Globals().directDraw = std::make_unique<platform::DisplayDevice>(settings);
        // A display of 0 means the picture has the size of the screen. Any other code gives a
        // picture of that size on the larger screen, as in Open(8, 2, 3), a 320x240 picture on a
        // 512x384 screen.
        const ScreenMode mode(bits == 8 ? 2 : 1, bits, screen, display ? display : screen,
                              display ? display : screen, 0, true, false, 1, false);
        window = std::make_unique<Window>(mode, 0, false, WindowProc);
        Globals().window = window.get();
    }
    void WriteMovie(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        TempTree::Write(*tree / ("Video/" + name + ".smk"), bytes);
    }
    platform::PixelSurface& Screen() { return window->GetDirectDraw()->GetSurface(0).Raw(); }
    // The point of the screen surface where the frame's pixel (x, y) lands, for the scale given.
    std::uint32_t ScreenPixel(int x, int y) {
        // Follows the offsets and scale that the manager itself worked out. With scale 2 and
        // offsets 0 on a 16-bit screen, frame pixel (160, 120) is read at 320 right of and 240
        // below the display rect's corner.
        const VideoBufferRecord& record = TheVideoBuffer();
        const Rect& display = window->DisplayRect();
        const Rect& screen = window->ScreenRect();
        const bool eight = window->GetDirectDraw()->BitDepth() == 8;
        // 8-bit: the display rect is in the offsets and the window's blit adds the screen rect.
        const int left = eight ? record.xOffset + screen.left : record.xOffset + display.left;
        const int top = eight ? record.yOffset + screen.top : record.yOffset + display.top;
        return Screen().PixelAt(left + x * static_cast<int>(record.xScale),
                                top + y * static_cast<int>(record.yScale));
    }

    std::unique_ptr<TempTree> tree;
    std::unique_ptr<Window> window;
    Menus menus;
};

// Keeps the top five bits of red, six of green and five of blue, the form in which a 16-bit
// surface holds a colour. For 0xFF8000 the parts are 31, 32 and 0, which gives 0xFC00.
std::uint16_t Rgb565(std::uint32_t rgb) {
    return static_cast<std::uint16_t>((rgb >> 19 & 0x1F) << 11 | (rgb >> 10 & 0x3F) << 5 |
                                      (rgb >> 3 & 0x1F));
}

TEST_F(MovieTest, EachScreenSizePlacesAndScalesTheFrame) {
    struct Case {
        int bits;
        ScreenSize screen, display;
        int x, y; // offsets in the record
        float scale;
        int width, height;
    };
    // The offsets centre the frame. A 320 wide picture on a 512 wide screen leaves 192, half of
    // which is the 96 in the 8-bit row. A 400 wide frame in the 640 wide picture leaves 240, hence
    // 120, and a 300 high picture on 480 lines gives 90.
    const Case cases[] = {
        {16, 1, 0, 0, 0, 2.0f, 640, 480},
        {16, 3, 0, 0, 0, 1.0f, 320, 240},
        {16, 4, 0, 120, 0, 1.0f, 400, 300},
        {8, 1, 0, 0, 0, 2.0f, 640, 480},
        {8, 3, 0, 0, 0, 1.0f, 320, 240},
        // A smaller picture in the middle of the screen: the frame fills the picture, where the
        // display rect is (the 16-bit copy adds it, the 8-bit offsets hold it).
        {16, 2, 3, 0, 0, 1.0f, 320, 240},
        {8, 2, 3, 96, 72, 1.0f, 320, 240},
        {16, 1, 3, 0, 0, 1.0f, 320, 240},
        {8, 1, 3, 160, 120, 1.0f, 320, 240},
        {16, 1, 4, 120, 0, 1.0f, 400, 300},
        {8, 1, 4, 120, 90, 1.0f, 400, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.bits) + " bits, screen " + std::to_string(c.screen) +
                     ", display " + std::to_string(c.display));
        Open(c.bits, c.screen, c.display);
        // The display may not offer an 8-bit mode, and the depth actually obtained shows it. The
        // skip leaves the whole test, not just this row, and TearDown then clears up the open
        // window.
        if (c.bits == 8 && window->GetDirectDraw()->BitDepth() != 8) GTEST_SKIP();
        Video::Activate();
        // A reference, not a copy, so the check after Deactivate sees the record as it stands
        // then.
        const VideoBufferRecord& record = TheVideoBuffer();
        EXPECT_EQ(record.xOffset, c.x);
        EXPECT_EQ(record.yOffset, c.y);
        EXPECT_EQ(record.xScale, c.scale);
        EXPECT_EQ(record.yScale, c.scale);
        EXPECT_EQ(record.width, c.width);
        EXPECT_EQ(record.height, c.height);
        // Only the 16-bit rows get a buffer.
        EXPECT_EQ(record.buffer != nullptr, c.bits == 16);
        Video::Deactivate();
        EXPECT_EQ(record.buffer, nullptr);
        // Each row opens its own window, so the old one is taken down here in the same order as in
        // TearDown.
        Globals().window = nullptr;
        window.reset();
        Globals().windowHandle = nullptr;
        ReleaseGlobalInterfaces(Globals());
    }
}

TEST_F(MovieTest, A16BitScreenShowsTheFramesColoursDoubled) {
    WriteMovie("m_dad", MakeStandInMovie("m_dad"));
    const std::vector<SmackerFrame> drawn = DrawStandInMovie("m_dad");
    Open(16, 1);
    LoadAMovie("m_dad", menus);
    EXPECT_EQ(menus.disabled, 1);
    // The first turn shows frame 0, so 21 turns end on frame 20. The clock moves 67 ms after each
    // turn, enough for the next frame to be due; a turn that came too early would return true
    // without drawing and leave an older frame on the screen.
    for (int f = 0; f < 21; ++f) {
        ASSERT_TRUE(ContinueMovie(menus));
        fakeNow += 67;
    }
    // Frame 20 stands on the screen, each pixel two by two, in the movie's own colours.
    const Video& video = *CurrentMovie();
    const auto& colours = video.Movie()->Palette8();
    for (const auto& [x, y] : {std::pair{0, 0}, {160, 120}, {319, 239}, {100, 200}, {200, 40}}) {
        // Pixels lie row by row, 320 to a row, so (160, 120) is at 120 * 320 + 160 = 38560. The
        // value is a palette index, which the movie's palette turns into a colour.
        const std::uint8_t index = drawn[20].pixels[static_cast<std::size_t>(y) * 320 + x];
        const std::uint16_t want = Rgb565(colours[index]);
        EXPECT_EQ(ScreenPixel(x, y), want) << x << "," << y;
        // At scale 2 a frame pixel covers two by two screen pixels. ScreenPixel reads the upper
        // left one and this reads the lower right one. For (319, 239) that is (639, 479), the last
        // point of the picture.
        const int sx = x * 2 + window->DisplayRect().left, sy = y * 2 + window->DisplayRect().top;
        EXPECT_EQ(Screen().PixelAt(sx + 1, sy + 1), want);
    }
}

TEST_F(MovieTest, An8BitScreenTakesTheMoviesColoursAndKeepsTheFixedOnes) {
    WriteMovie("m_mom", MakeStandInMovie("m_mom"));
    const std::vector<SmackerFrame> drawn = DrawStandInMovie("m_mom");
    Open(8, 1);
    if (window->GetDirectDraw()->BitDepth() != 8) GTEST_SKIP() << "no 8-bit display mode";
    LoadAMovie("m_mom", menus);
    // Nine turns from frame 0, so frame 8 is on the screen.
    for (int f = 0; f < 9; ++f) {
        ASSERT_TRUE(ContinueMovie(menus));
        fakeNow += 67;
    }
    // An 8-bit surface holds palette indices, so the drawn pixels are compared directly, with no
    // colour in between.
    for (const auto& [x, y] : {std::pair{0, 0}, {160, 120}, {319, 239}, {100, 200}})
        EXPECT_EQ(ScreenPixel(x, y), drawn[8].pixels[static_cast<std::size_t>(y) * 320 + x]);
    ASSERT_NE(Screen().Palette(), nullptr);
    const auto& entries = Screen().Palette()->colors;
    // Entries 10 to 245 belong to the movie. Their values are multiplied by 4 on the way to the
    // screen's palette, so 63 becomes 252.
    for (int i = 10; i <= 245; ++i) {
        const SmackerColor c = drawn[8].palette[i];
        ASSERT_EQ(entries[i].red, c.red * 4) << i;
        ASSERT_EQ(entries[i].green, c.green * 4) << i;
        ASSERT_EQ(entries[i].blue, c.blue * 4) << i;
    }
    // Entries 1 and 246 lie outside the movie's range and must still hold the game's own colours
    // after nine frames. Packed colours have red in bits 16 to 23 and blue in the lowest eight.
    const std::uint32_t red = COLOR_DARK_RED.ToPackedRGB(), cream = COLOR_CREAM.ToPackedRGB();
    EXPECT_EQ(entries[1].red, red >> 16 & 0xFF);
    EXPECT_EQ(entries[246].red, cream >> 16 & 0xFF);
    EXPECT_EQ(entries[246].blue, cream & 0xFF);
}

TEST_F(MovieTest, TheLastFrameIsShownBeforeTheMovieEnds) {
    // Three frames, each one colour: 20, 21, 22.
    std::vector<SmackerFrame> frames(3);
    // Every frame fills the picture with its own index and carries all three colours, so one pixel
    // is enough to tell which frame is showing.
    for (std::size_t f = 0; f < 3; ++f) {
        frames[f].pixels.assign(320 * 240, static_cast<std::uint8_t>(20 + f));
        for (int i = 20; i < 23; ++i)
            frames[f].palette[i] = {static_cast<std::uint8_t>(i), 0, 0};
    }
    WriteMovie("m_out", WriteSmacker(320, 240, 100, frames));
    Open(16, 3);
    // Video on its own: the third call shows the third frame and says it was the last.
    {
        Video video("m_out");
        Video::Activate();
        video.Load();
        video.MakeReadyToPlay();
        // FrameDue and NextFrame are separate: FrameDue asks the clock, while NextFrame shows a
        // frame whenever it is called. That is why the third frame below can follow the second
        // without the clock moving.
        EXPECT_TRUE(video.FrameDue());
        EXPECT_TRUE(video.NextFrame());
        EXPECT_FALSE(video.FrameDue()) << "the next frame is due 100 ms later";
        fakeNow += 100;
        EXPECT_TRUE(video.NextFrame());
        EXPECT_FALSE(video.NextFrame());
        EXPECT_FALSE(video.IsPlaying());
        // Index 22 belongs to the third frame, so the frame was drawn even though NextFrame
        // returned false. It is read before Free, while the movie and its palette are still there.
        EXPECT_EQ(ScreenPixel(10, 10), Rgb565(video.Movie()->Palette8()[22]));
        video.Free();
        Video::Deactivate();
    }
    // Through the manager: a turn before the frame is due goes on without drawing.
    LoadAMovie("m_out", menus);
    EXPECT_TRUE(ContinueMovie(menus));
    EXPECT_TRUE(ContinueMovie(menus)) << "frame 1 not due yet: nothing shown, still playing";
    // After frame 0 the current frame is 1, the one to show next. It is still 1 after two turns,
    // which proves that the early turn did not use up a frame.
    EXPECT_EQ(CurrentMovie()->Movie()->CurrentFrame(), 1);
    fakeNow += 100;
    EXPECT_TRUE(ContinueMovie(menus));
    fakeNow += 100;
    // The turn that shows the last frame also ends the movie: the manager drops it, enables the
    // menus, frees the buffer and clears the screen. The caller gets false once and must not go on
    // with that movie.
    EXPECT_FALSE(ContinueMovie(menus)) << "the last frame ends the movie";
    EXPECT_EQ(CurrentMovie(), nullptr);
    EXPECT_EQ(menus.enabled, 1);
    EXPECT_EQ(TheVideoBuffer().buffer, nullptr);
    EXPECT_EQ(Screen().PixelAt(window->DisplayRect().left + 10, window->DisplayRect().top + 10), 0u)
        << "the screen is cleared";
    // The turn after, another movie can load.
    LoadAMovie("m_out", menus);
    EXPECT_NE(CurrentMovie(), nullptr);
}

TEST_F(MovieTest, StopSkipAndNoMovies) {
    WriteMovie("m_logo", MakeStandInMovie("m_logo"));
    Open(16, 1);
    // With no movie loaded, stopping and skipping return false and leave the advance function
    // uncalled.
    EXPECT_FALSE(StopMovie(menus));
    EXPECT_FALSE(SkipMovie(menus));
    EXPECT_EQ(advanced, 0);
    LoadAMovie("m_logo", menus);
    EXPECT_TRUE(SkipMovie(menus));
    EXPECT_EQ(advanced, 1);
    EXPECT_EQ(CurrentMovie(), nullptr);
    EXPECT_EQ(menus.enabled, 1);
    SetNoMovies(true);
    LoadAMovie("m_logo", menus);
    EXPECT_EQ(CurrentMovie(), nullptr);
    // With movies switched off, continuing without a movie just returns false. With them switched
    // on the same call is fatal, as ASecondMovieOrAMissingOneIsFatal shows.
    EXPECT_FALSE(ContinueMovie(menus));
    SetNoMovies(false);
}

TEST_F(MovieTest, ChoosingNeverRepeatsTheRestartMovieJustChosen) {
    EXPECT_STREQ(ChooseMovie(5), "g_alb");
    EXPECT_STREQ(ChooseMovie(6), "g_gnat");
    // A fixed seed makes the draws the same on every run, so the check that all the restart movies
    // turn up cannot fail by chance.
    platform::Srand(3);
    std::set<std::string> seen;
    std::string last;
    for (int i = 0; i < 300; ++i) {
        const std::string name = ChooseMovie(4);
        // The name before the first draw is empty, so the first comparison holds for any movie.
        EXPECT_NE(name, last);
        EXPECT_EQ(name.rfind("m_rst", 0), 0u) << name;
        seen.insert(name);
        last = name;
    }
    EXPECT_EQ(seen.size(), 12u);
    EXPECT_EQ(AllMovieNames().size(), 26u);
}

TEST_F(MovieTest, ASecondMovieOrAMissingOneIsFatal) {
    WriteMovie("m_end1", MakeStandInMovie("m_end1"));
    Open(16, 1);
    // The statement runs in a child process, and what it does to the manager is lost with it. The
    // test's own process still has no movie afterwards.
    EXPECT_EXIT(ContinueMovie(menus), testing::ExitedWithCode(1),
                FATAL + "no movie to continue in ContinueMovie");
    EXPECT_EXIT(LoadAMovie("m_none", menus), testing::ExitedWithCode(1),
                FATAL + Literally(VIDEO_FILE_MISSING));
    // Loaded in the test's own process, outside EXPECT_EXIT, so that the child below starts with a
    // movie already there.
    LoadAMovie("m_end1", menus);
    EXPECT_EXIT(LoadAMovie("m_end1", menus), testing::ExitedWithCode(1),
                FATAL + "movie already loaded in LoadAMovie");
}

// A movie's sound track plays on the game's card from its first frame and ends with the movie;
// without a card the movie plays silent.
TEST_F(MovieTest, AMoviesSoundPlaysOnTheCardAndStopsWithTheMovie) {
    std::vector<SmackerFrame> frames(3);
    for (SmackerFrame& frame : frames)
        frame.pixels.assign(320 * 240, 20);
    // One frame lasts 100 ms, which is 2205 samples at 22050 Hz, so three frames need 6615. The
    // square wave swings 100 either way from the silent level of 128.
    std::vector<std::uint8_t> sound(3 * 2205);
    for (std::size_t i = 0; i < sound.size(); ++i)
        sound[i] = static_cast<std::uint8_t>(i % 40 < 20 ? 28 : 228); // a loud square wave
    WriteMovie("m_dad", WriteSmacker(320, 240, 100, frames, sound));
    WriteMovie("m_mom", WriteSmacker(320, 240, 100, frames));
    Open(16, 1);

    LoadAMovie("m_dad", menus);
    EXPECT_EQ(CurrentMovie()->SoundVoice(), 0u) << "no card, no sound";
    // Plays the silent run to its end, since the next LoadAMovie would be fatal with a movie still
    // loaded.
    while (ContinueMovie(menus))
        fakeNow += 100;

    platform::SoundCardSettings onDemand;
    // On demand, the mix is made only when Render is called, so the test hears exactly the samples
    // it asks for.
    onDemand.output = platform::SoundCardSettings::Output::ON_DEMAND;
    Globals().directSound = std::make_unique<platform::SoundCard>(onDemand);
    platform::SoundCard& card = *Globals().directSound;
    const platform::VoiceId primary = card.CreatePrimaryVoice();
    ASSERT_TRUE(card.SetFormat(1, 8, 22050));
    card.Play(primary, true);
    // Renders the next stretch of the mix and returns its highest peak, so each call also moves
    // the sound on. The samples are widened to int first because the absolute value of -32768 does
    // not fit in 16 bits.
    const auto loudness = [&](std::size_t frames) {
        int most = 0;
        for (std::int16_t sample : card.Render(frames))
            most = std::max(most, std::abs(static_cast<int>(sample)));
        return most;
    };

    LoadAMovie("m_dad", menus);
    const platform::VoiceId voice = CurrentMovie()->SoundVoice();
    ASSERT_NE(voice, 0u);
    EXPECT_TRUE(card.IsPlaying(voice)) << "started with the movie";
    // At one byte a sample, the voice holds the whole track of 6615 bytes.
    EXPECT_EQ(card.Size(voice), sound.size());
    EXPECT_GT(loudness(1000), 10000) << "heard";
    StopMovie(menus);
    EXPECT_FALSE(card.IsPlaying(voice));
    EXPECT_EQ(card.Size(voice), 0u) << "the voice is gone with the movie";
    EXPECT_EQ(loudness(1000), 0) << "silence after the movie";

    LoadAMovie("m_mom", menus);
    EXPECT_EQ(CurrentMovie()->SoundVoice(), 0u) << "a silent movie";
    StopMovie(menus);
}

TEST_F(MovieTest, ADamagedOrCutFileEndsInThePlayersMessage) {
    const std::vector<std::uint8_t> good = MakeStandInMovie("m_stink");
    Open(16, 1);
    // Each damage after the good file: it plays to its end.
    WriteMovie("m_stink", good);
    LoadAMovie("m_stink", menus);
    int frames = 0;
    for (; ContinueMovie(menus); fakeNow += 67)
        ++frames;
    // The turn that shows the last frame returns false and is not counted, so the count is one
    // less than the number of frames.
    EXPECT_EQ(frames, STAND_IN_FRAMES - 1);

    // Each damaged file starts from a fresh copy of the good bytes, so the changes do not add up.
    const auto with = [&](auto change) {
        std::vector<std::uint8_t> bytes = good;
        change(bytes);
        return bytes;
    };
    // The file opens with a header of 104 bytes, followed by a four-byte size for each frame and
    // then a type byte for each frame.
    const std::size_t frame3 = 104 + 4 * STAND_IN_FRAMES + 3; // the type byte of frame 3
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
    };
    // Numbers in the file have their low byte first. A width of 320 is 0x140, so clearing byte 5
    // leaves 64. Setting the third byte of frame 10's size to 0x7F makes that frame at least
    // 8323072 bytes long.
    const Case cases[] = {
        {"empty", {}},
        {"cut in the header", with([](auto& b) { b.resize(60); })},
        {"cut in the frames", with([](auto& b) { b.resize(b.size() - 100); })},
        {"not Smacker", with([](auto& b) { b[0] = 'X'; })},
        {"another size", with([](auto& b) { b[5] = 0; })},
        {"no frames", with([](auto& b) { b[12] = b[13] = b[14] = b[15] = 0; })},
        {"a frame size past the end", with([](auto& b) { b[104 + 4 * 10 + 2] = 0x7F; })},
        {"trees destroyed", with([&](auto& b) {
             // The trees follow the sizes and type bytes, five bytes a frame in all.
             const std::size_t trees = 104 + 5 * STAND_IN_FRAMES;
             for (std::size_t i = trees; i < trees + 64; ++i)
                 b[i] = 0xFF;
         })},
        // Frame 3 claims a palette longer than itself: found only when it is reached.
        {"a bad frame in the middle", with([&](auto& b) {
             // Bit 0 of the type byte says that the frame begins with a palette.
             b[frame3] |= 1;
             std::size_t at = 104 + 5 * STAND_IN_FRAMES;
             // Steps over the trees, whose size is the four-byte number at 52 in the header, to
             // the data of frame 0.
             at += b[52] | b[53] << 8 | b[54] << 16 | b[55] << 24;
             // Adds up the sizes of frames 0 to 2 to reach frame 3. The two lowest bits of a
             // stored size are flags and are masked off, so 0x105 counts as 0x104 bytes.
             for (int f = 0; f < 3; ++f) {
                 const std::size_t size = 104 + 4 * static_cast<std::size_t>(f);
                 at += (b[size] | b[size + 1] << 8 | b[size + 2] << 16) & ~3;
             }
             // The first byte of a palette gives its length in units of four bytes, so 0xFF claims
             // 1020.
             b[at] = 0xFF;
         })},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteMovie("m_stink", c.bytes);
        // Loading and playing both happen in the child, since some damage is found only on
        // reaching the frame. If a file plays through, the child leaves with code 0 and the
        // expected code 1 is missed.
        EXPECT_EXIT(
            {
                LoadAMovie("m_stink", menus);
                while (ContinueMovie(menus))
                    fakeNow += 67;
                std::_Exit(0);
            },
            testing::ExitedWithCode(1), FATAL + Literally(VIDEO_FILE_MISSING));
    }
}

} // namespace
