// Screenshots of the title screen, a level map, a score screen with its score and the high-score
// table, at 640 x 480 and at 320 x 240, read back from the window: each picture is the install
// tree's own, stretched over the display, and the game's texts are inked in their colours where
// their rows belong. The pictures stay in the build's tests/shell/shots folder for a person.
#include "GameFixture.h"

#include "render/images/WindowImage.h"
#include "platform/surfaces/PngFile.h"

namespace {

struct Shot {
    std::vector<std::uint16_t> pixels;
    int width = 0, height = 0;
    std::uint16_t At(int x, int y) const {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                      static_cast<std::size_t>(x)];
    }
};

std::uint16_t Rgb565(const Color& c) {
    const auto byte = [](float v) { return static_cast<unsigned>(v * 255.0f); };
    return static_cast<std::uint16_t>((byte(c.red) >> 3) << 11 | (byte(c.green) >> 2) << 5 |
                                      byte(c.blue) >> 3);
}

class GameScreenshotTest : public GameFixture, public testing::WithParamInterface<ScreenSize> {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        UseGameData();
        Display(16);
        Start(false);
        OpenWindow(GetParam());
        NewRecord("C:\\jeux\\ma.partie.sav");
        std::filesystem::create_directories(TVEK_SHOTS_DIR);
    }
    int W() const { return GetParam() == 1 ? 640 : 320; }
    int H() const { return GetParam() == 1 ? 480 : 240; }
    // The game's picture; the window (menus and buttons included) goes to the shots folder.
    Shot Take(const std::string& name) {
        Shot shot;
        EXPECT_TRUE(window->Handle()->ReadScreen(shot.pixels, shot.width, shot.height));
        EXPECT_EQ(shot.width, W());
        EXPECT_EQ(shot.height, H());
        std::vector<std::uint16_t> whole;
        int w = 0, h = 0;
        ui->Update();
        EXPECT_TRUE(window->Handle()->ReadWindow(whole, w, h));
        EXPECT_TRUE(platform::WritePng565(std::string(TVEK_SHOTS_DIR) + "/" + name + "_" +
                                    std::to_string(W()) + ".png",
                                whole, w, h));
        return shot;
    }
    // The shot shows the picture stretched over the display (nearest sampling), except in the
    // rectangles the game draws over; most of it must be the picture's own pixels.
    void ExpectPicture(const Shot& shot, WindowImage& image, const std::string& what) {
        image.ForceLoad();
        const platform::PixelSurface& source = image.GetSurface();
        int same = 0, colours = 0;
        std::uint16_t first = 0;
        for (int y = 0; y < H(); ++y)
            for (int x = 0; x < W(); ++x) {
                const auto expected = static_cast<std::uint16_t>(
                    source.PixelAt(x * source.Width() / W(), y * source.Height() / H()));
                if (shot.At(x, y) == expected) ++same;
                if (x == 0 && y == 0) first = expected;
                if (expected != first) ++colours;
            }
        image.ForceFree();
        EXPECT_EQ(same, W() * H()) << what;
        EXPECT_GT(colours, W() * H() / 4) << what << " is not one plain colour";
    }
    // Pixels of the exact colour in the rectangle of display pixels.
    static int Ink(const Shot& shot, int x0, int y0, int x1, int y1, std::uint16_t colour) {
        int count = 0;
        for (int y = std::max(0, y0); y < std::min(y1, shot.height); ++y)
            for (int x = std::max(0, x0); x < std::min(x1, shot.width); ++x)
                if (shot.At(x, y) == colour) ++count;
        return count;
    }
};

TEST_P(GameScreenshotTest, TitleScreen) {
    gGameControl->SetScene(0, 1);
    ASSERT_EQ(gGameControl->GameState(), GAME_START_SCREEN);
    DrawStartScreen(false);
    TheStartScreen().CreateButtons();
    const Shot shot = Take("title");
    ExpectPicture(shot, StartupImage(), "the title picture");
    EXPECT_TRUE(TheStartScreen().HasButton(0));
    EXPECT_FALSE(TheStartScreen().IsRedrawPending());
}

TEST_P(GameScreenshotTest, LevelMap) {
    gGameControl->SetScene(5, 1);
    ASSERT_EQ(gGameControl->GameState(), GAME_LEVEL_MAP);
    gGameControl->ShowLevelMap();
    EXPECT_EQ(gGameControl->GameState(), GAME_PLAY);
    ExpectPicture(Take("map_kitchen"), LevelMapImage(5), "the kitchen's map");
    EXPECT_FALSE(LevelMapImage(5).IsLoaded()) << "the map is freed once drawn";
}

TEST_P(GameScreenshotTest, CashOutWithAScore) {
    GameInfo& info = *currentGameInfo;
    info.timeOfLevelCompletion[0] = 125.7f;
    info.numberOfRobobugsDefeated[0] = 42;
    info.numberOfLivesLost[0] = 1;
    info.numberOfZapsGained[0] = 3;
    info.numberOfZingsGained[0] = 17;
    gGameControl->SetScene(0, 5);
    gGameControl->OpenCashOutScreen(0, *settings);
    gGameControl->OpenCashOut()->Draw();
    const Shot shot = Take("cashout_garage");
    // The garage's colours: A pink, B cyan.
    const std::uint16_t a = Rgb565(COLOR_PINK), b = Rgb565(COLOR_CYAN);
    const auto sx = [this](int x) { return x * W() / 640; };
    const auto sy = [this](int y) { return y * H() / 480; };
    EXPECT_GT(Ink(shot, sx(160), sy(60), sx(640), sy(100), b), 20) << "the title in colour B";
    // Five rows from y 120, 40 apart: label at 130, value at 410, colours alternating.
    for (int row = 0; row < 5; ++row) {
        const int top = sy(120 + 40 * row), bottom = sy(150 + 40 * row);
        const std::uint16_t label = row % 2 ? a : b, value = row % 2 ? b : a;
        EXPECT_GT(Ink(shot, sx(130), top, sx(400), bottom, label), 10) << "row " << row;
        EXPECT_EQ(Ink(shot, sx(130), top, sx(400), bottom, value), 0) << "row " << row;
        EXPECT_GT(Ink(shot, sx(410), top, sx(640), bottom, value), 5) << "row " << row;
    }
    // The button in its released look, where the table puts it.
    const CashOutScreen& screen = *gGameControl->OpenCashOut();
    EXPECT_EQ(screen.ButtonX(), sx(82));
    EXPECT_EQ(screen.ButtonY(), sy(333));
    gGameControl->CloseCashOutScreen();
}

TEST_P(GameScreenshotTest, HighScoreTable) {
    HighScores& table = *gHighScoreBoard->Table(CUMULATIVE_TABLE);
    for (int i = 0; i < 3; ++i) {
        Score* score = CalculateScore(currentGameInfo, i);
        score->completionTime = 60.0f * static_cast<float>(i + 1);
        ASSERT_TRUE(table.IsAHighScore(score));
        table.AddToList(score);
    }
    gGameControl->SetScene(7, 6);
    gGameControl->OpenHighScoreScreen(-1, *settings);
    gGameControl->OpenHighScore()->Draw();
    const Shot shot = Take("highscores_game");
    const int s = 640 / W();
    const int first = 20 / s, entries = first + (30 + 18 + 30) / s;
    EXPECT_GT(Ink(shot, 270 / s, first, W(), first + 30 / s, Rgb565(COLOR_GREEN)), 20)
        << "the title in green";
    // Three entries and the fourth number: the numbers in green at x 2, the names in pink (the
    // newest entry, highlighted, in dark green).
    for (int place = 0; place < 4; ++place) {
        const int top = entries + place * 20 / s, bottom = top + 20 / s;
        EXPECT_GT(Ink(shot, 0, top, 18 / s, bottom, Rgb565(COLOR_GREEN)), 3) << place;
        if (place == 3) {
            EXPECT_EQ(Ink(shot, 20 / s, top, W(), bottom, Rgb565(COLOR_PINK)), 0);
            continue;
        }
        const bool newest = table.EntryOfRank(static_cast<std::uint16_t>(place))->justAdded;
        EXPECT_GT(
            Ink(shot, 20 / s, top, 155 / s, bottom, Rgb565(newest ? COLOR_DARK_GREEN : COLOR_PINK)),
            3)
            << place;
    }
    gGameControl->CloseHighScoreScreen();
    EXPECT_EQ(State(), "3 m_credit");
}

INSTANTIATE_TEST_SUITE_P(BothSizes, GameScreenshotTest, testing::Values(1, 3),
                         [](const testing::TestParamInfo<ScreenSize>& info) {
                             return info.param == 1 ? std::string("At640x480")
                                                    : std::string("At320x240");
                         });

} // namespace
