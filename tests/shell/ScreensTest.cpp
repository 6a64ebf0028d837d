// The static screens (their continue button, keys and messages, what closing them does) and the
// title screen (its two layouts, keys and commands), with the install tree's pictures.
#include "GameFixture.h"

namespace {

using platform::MessageId;
using platform::WindowMessage;

constexpr std::uint32_t VK_RETURN = 0x0D, VK_ESCAPE = 0x1B;

// Open() builds a whole game around one window and Close() takes it down, which lets a test go
// through several window sizes in one run. The helpers reach the screens through gGameControl,
// which owns them, and ask for the open one each time because a message may have closed it.
class ScreensTest : public GameFixture {
protected:
    // The desktop width is derived as 4:3, so a height of 768 gives 1024 and 480 gives 640. With
    // displaySize left at 0 the display follows the window's size; another value makes the two
    // differ.
    void Open(ScreenSize size = 1, int desktopHeight = 768, ScreenSize displaySize = 0) {
        UseGameData();
        Display(16);
        Start(false);
        OpenWindow(size, displaySize);
        // The window takes the desktop's size from the system: a small desktop stands in here.
        Globals().directDraw->SetDesktopSize(desktopHeight * 4 / 3, desktopHeight);
        NewRecord();
    }
    // Sends the message to the open cash-out screen; true when it was consumed.
    bool ToCashOut(MessageId id, std::uint32_t value = 0, int x = 0, int y = 0) {
        // The pointer is fetched anew for each message, since an earlier one may have closed the
        // screen. If none is open the result is false and the test is marked as failed, but it
        // goes on.
        StaticScreen* screen = gGameControl->OpenCashOut();
        if (!screen) ADD_FAILURE() << "no cash-out screen";
        return screen && screen->HandleMessage(WindowMessage{id, value, x, y}, *gGameControl);
    }
    // Jumps to the scene that shows the score, so that closing the screen has a script step to
    // move on to. The ASSERT leaves only this helper, not the test that called it.
    void OpenGarageScore() {
        gGameControl->SetScene(0, 5);
        ASSERT_EQ(gGameControl->GameState(), GAME_CASH_OUT);
        gGameControl->OpenCashOutScreen(0, *settings);
        gGameControl->OpenCashOut()->Draw();
    }
    // Everything Open made, gone again.
    void Close() {
        // The game goes first, because its screens use the window and the settings. The globals
        // are cleared along with their owners, so the next Open() does not meet pointers to
        // destroyed objects.
        EndGame();
        CloseWindow();
        settings.reset();
        gGameSettings = nullptr;
        input.reset();
        gUserInput = nullptr;
        FreeDisplayModes();
        ReleaseGlobalInterfaces(Globals());
    }
    // False as soon as one item is not disabled, so it does not tell whether the others are. An
    // empty item list gives true.
    bool MenusGreyed() const {
        for (const auto& item : settings->Items())
            if (!item->menusDisabled) return false;
        return true;
    }
};

TEST_F(ScreensTest, TheContinueButtonReactsToItsWholeRectangleAtBothSizes) {
    struct Case {
        int x, y;
        bool continues;
    };
    // The points sit on the first and last pixel of the button and one step outside. At size 1 it
    // starts at 82, 333 and is 275 by 130, so x runs from 82 to 356 and y from 333 to 462. At size
    // 3 it is 137 by 65 from 41, 166, ending at 177 and 230.
    const struct {
        ScreenSize size;
        std::vector<Case> cases;
    } sizes[] = {
        {1,
         {{82, 333, true},
          {356, 462, true},
          {81, 400, false},
          {357, 400, false},
          {200, 332, false},
          {200, 463, false}}},
        // 82, 333, 275 and 130 halved and truncated.
        {3,
         {{41, 166, true},
          {177, 230, true},
          {40, 200, false},
          {178, 200, false},
          {100, 165, false},
          {100, 231, false}}},
    };
    for (const auto& size : sizes) {
        Open(size.size);
        for (const Case& c : size.cases) {
            OpenGarageScore();
            // Kept for the checks after the press. Once a release has continued, the screen is
            // gone, so the pointer is used again only in the branch where the screen stayed open.
            const CashOutScreen* screen = gGameControl->OpenCashOut();
            EXPECT_TRUE(ToCashOut(MessageId::LeftButtonDown, 0, c.x, c.y));
            EXPECT_EQ(screen->IsReleased(), !c.continues) << c.x << "," << c.y;
            EXPECT_TRUE(ToCashOut(MessageId::LeftButtonUp, 0, c.x, c.y));
            // A release outside the button is consumed too, but it leaves the screen open and the
            // game state unchanged.
            EXPECT_EQ(gGameControl->OpenCashOut() == nullptr, c.continues)
                << "size " << size.size << " at " << c.x << "," << c.y;
            EXPECT_EQ(gGameControl->GameState(),
                      c.continues ? GAME_LEVEL_HIGH_SCORES : GAME_CASH_OUT);
            if (!c.continues) {
                EXPECT_TRUE(screen->IsReleased());
                gGameControl->CloseCashOutScreen();
            }
        }
        Close();
    }
}

// The left mouse button is covered by the test above; here the right and the middle one must
// behave the same. Both halves use one screen, because the first release leaves it open.
TEST_F(ScreensTest, OnlyTheReleaseDecides) {
    Open();
    OpenGarageScore();
    // Pressed on the button, released beside it: still open, the button up again.
    ToCashOut(MessageId::RightButtonDown, 0, 100, 400);
    EXPECT_FALSE(gGameControl->OpenCashOut()->IsReleased());
    ToCashOut(MessageId::MouseMove, 0, 30, 30);
    ToCashOut(MessageId::RightButtonUp, 0, 30, 30);
    ASSERT_NE(gGameControl->OpenCashOut(), nullptr);
    EXPECT_TRUE(gGameControl->OpenCashOut()->IsReleased());
    // Pressed beside it, released on it: continue.
    ToCashOut(MessageId::MiddleButtonDown, 0, 30, 30);
    EXPECT_TRUE(gGameControl->OpenCashOut()->IsReleased());
    ToCashOut(MessageId::MiddleButtonUp, 0, 100, 400);
    EXPECT_EQ(gGameControl->OpenCashOut(), nullptr);
}

TEST_F(ScreensTest, KeysMenusAndCommandsStopAtTheScreen) {
    Open();
    // The cast gives both list elements the same type, without which the loop's list could not be
    // deduced.
    for (std::uint32_t key : {std::uint32_t('C'), VK_ESCAPE}) {
        OpenGarageScore();
        EXPECT_TRUE(MenusGreyed());
        EXPECT_EQ(openStaticScreens, 1);
        // Pressing the key is consumed but closes nothing; the matching release further down does
        // that.
        EXPECT_TRUE(ToCashOut(MessageId::KeyDown, key));
        EXPECT_TRUE(ToCashOut(MessageId::Char, 'c'));
        EXPECT_TRUE(ToCashOut(MessageId::Command, 40132, 1)) << "F2 is swallowed";
        EXPECT_TRUE(ToCashOut(MessageId::SysCommand, platform::SC_KEYMENU));
        EXPECT_TRUE(ToCashOut(MessageId::SysCommand, platform::SC_MOUSEMENU));
        // Only the two system commands that open menus are held back. Another one, the timer and
        // the paint message are reported as not consumed.
        EXPECT_FALSE(ToCashOut(MessageId::SysCommand, 0xF060));
        EXPECT_FALSE(ToCashOut(MessageId::Timer, 1));
        EXPECT_FALSE(ToCashOut(MessageId::Paint));
        EXPECT_TRUE(ToCashOut(MessageId::KeyUp, 'X'));
        ASSERT_NE(gGameControl->OpenCashOut(), nullptr) << "only the release of C or Esc";
        EXPECT_TRUE(ToCashOut(MessageId::KeyUp, key));
        EXPECT_EQ(gGameControl->OpenCashOut(), nullptr);
        EXPECT_EQ(openStaticScreens, 0);
        // Closing the last static screen gives the menus back, so the next key starts from the
        // same state as the first.
        EXPECT_FALSE(MenusGreyed());
    }
    // Closing fills the display with black.
    std::vector<std::uint16_t> pixels;
    int width = 0, height = 0;
    ASSERT_TRUE(window->Handle()->ReadScreen(pixels, width, height));
    // Black is 0 in a 16-bit pixel, so every pixel read back must be 0.
    EXPECT_EQ(std::count(pixels.begin(), pixels.end(), 0), width * height);
}

TEST_F(ScreensTest, ClosingAScreenAdvancesTheScriptOrResumes) {
    Open();
    // Opened from the menu during play: closing only resumes.
    gGameControl->SetScene(3, 2);
    // The pause makes the resuming visible: without it the state would be the same before and
    // after the close.
    gGameControl->Pause();
    gGameControl->OpenHighScoreScreen(-1, *settings);
    gGameControl->OpenAboutScreen(2, *settings);
    // The two screens are of different kinds, so they are open side by side and both are counted.
    EXPECT_EQ(openStaticScreens, 2);
    gGameControl->CloseHighScoreScreen();
    EXPECT_EQ(State(), "1");
    // Closing the first screen has already resumed the game although the second is still open, so
    // it is paused again before that one is closed.
    gGameControl->Pause();
    gGameControl->CloseAboutScreen();
    EXPECT_EQ(State(), "1");
    // Opened by the script: closing moves on.
    gGameControl->SetScene(3, 4);
    gGameControl->OpenHighScoreScreen(3, *settings);
    gGameControl->CloseHighScoreScreen();
    // The same close call that only resumed above now goes to the next state, because the scene
    // set before it belongs to the script and not to play.
    EXPECT_EQ(State(), "12");
    gGameControl->SetScene(7, 6);
    gGameControl->OpenHighScoreScreen(-1, *settings);
    gGameControl->CloseHighScoreScreen();
    EXPECT_EQ(State(), "3 m_credit");
    // Opening a screen of a kind that is open replaces it.
    gGameControl->OpenAboutScreen(0, *settings);
    gGameControl->OpenAboutScreen(3, *settings);
    EXPECT_EQ(openStaticScreens, 1);
    EXPECT_EQ(gGameControl->OpenAbout()->Page(), 3);
    EXPECT_EQ(gGameControl->OpenAbout()->ButtonX(), 226);
    // The global is cleared right after the delete, so that nothing later follows it to the
    // destroyed object.
    delete gGameControl;
    gGameControl = nullptr;
    EXPECT_EQ(openStaticScreens, 0) << "game control deletes its screens";
}

TEST_F(ScreensTest, TheHighScoreTableIsLaidOutInTheDisplaySize) {
    // A 640 by 480 screen showing a 320 by 240 display: the table follows the display, as the
    // picture and the button do.
    Open(1, 768, 3);
    gGameControl->OpenHighScoreScreen(-1, *settings);
    gGameControl->OpenHighScore()->Draw();
    EXPECT_EQ(gGameControl->OpenHighScore()->ButtonX(), 92);
    std::vector<std::uint16_t> pixels;
    int width = 0, height = 0;
    ASSERT_TRUE(window->Handle()->ReadScreen(pixels, width, height));
    ASSERT_EQ(width, 640);
    int inside = 0, outside = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (pixels[static_cast<std::size_t>(y) * width + x] == 0x07E0) // pure green
                ++(x < 320 && y < 240 ? inside : outside);
    // The text's exact pixels depend on the font, so a lower bound is used; the check that matters
    // is that no green lies outside the small display.
    EXPECT_GT(inside, 50) << "the title and the column heads";
    EXPECT_EQ(outside, 0);
}

// Each statement runs in the child process of a death test. Deleting currentGameInfo there leaves
// the test's own copy in place for the tear-down.
TEST_F(ScreensTest, ScreenFatalChecks) {
    Open();
    EXPECT_EXIT(CashOutScreen(8, *settings), testing::ExitedWithCode(1),
                "CashOutScreen constructor called with invalid level");
    EXPECT_EXIT(AboutScreen(-1, *settings), testing::ExitedWithCode(1),
                "AboutScreen constructor called with invalid whichScreen");
    EXPECT_EXIT(
        {
            delete currentGameInfo;
            currentGameInfo = nullptr;
            CashOutScreen(1, *settings).Draw();
        },
        testing::ExitedWithCode(1), "currentGameInfo not initialized on call to Draw");
}

TEST_F(ScreensTest, TheTitleButtonsStandAboveTheDesktopsTaskBar) {
    for (int desktop : {480, 768}) {
        Open(1, desktop);
        TheStartScreen().CreateButtons();
        platform::ControlRect rect;
        for (int command = 0; command < 3; ++command) {
            ASSERT_TRUE(ui->ControlRectOf(command, rect));
            // The window is 480 high. On a desktop of that same height the buttons move up by 40,
            // so they end at 438; on the taller one they end at 478, just inside the window.
            EXPECT_EQ(rect.y, desktop == 480 ? 400 : 440) << desktop;
            EXPECT_EQ(rect.width, 100);
            EXPECT_EQ(rect.height, 38);
        }
        EXPECT_FALSE(ui->ControlRectOf(3, rect)) << "the second layout waits for a name";
        EXPECT_TRUE(MenusGreyed());
        Close();
    }
}

TEST_F(ScreensTest, BackNewGameAndPlayOnASmallDisplay) {
    Open(3);
    TempTree::Write(*tree / "Exe/abc.sav", std::string("x"));
    // With a name set, CreateButtons() builds the second layout, the one that has the Back button,
    // command 3.
    std::strcpy(currentGameInfo->NameBuffer(), "abc.sav");
    TheStartScreen().CreateButtons();
    // Back deletes the named game's file and shows the first layout again.
    TheStartScreen().DoCommand(3);
    EXPECT_FALSE(std::filesystem::exists(*tree / "Exe/abc.sav"));
    // A command only notes which layout is to come. The buttons themselves change at the next
    // CreateButtons() call.
    EXPECT_EQ(TheStartScreen().PendingLayout(), 1);
    EXPECT_TRUE(TheStartScreen().IsRedrawPending());
    TheStartScreen().CreateButtons();
    EXPECT_TRUE(TheStartScreen().HasButton(0));
    // Enter on the first layout starts a new game: the name dialog answered "z".
    platform::UserInterface::SetNestedLoopObserver([](platform::UserInterface& face) {
        platform::Dialog* dialog = face.OpenDialog();
        // The observer runs again and again while the dialog waits. Returning while messages are
        // pending keeps it from posting a second "z" before the first has reached the text field.
        if (!dialog || face.Window().HasPostedMessages()) return;
        if (dialog->Text(1058, 255).empty()) {
            face.Window().Post({MessageId::Char, 'z', 0, 0});
        } else {
            face.Window().Post({MessageId::KeyDown, VK_RETURN, 0, 0});
        }
    });
    // The key call returns only after the dialog has closed, so the name and the file can be
    // checked straight away.
    EXPECT_TRUE(TheStartScreen().OnKey(VK_RETURN));
    EXPECT_STREQ(currentGameInfo->Name(), "z.sav");
    EXPECT_TRUE(std::filesystem::exists(*tree / "Exe/z.sav"));
    EXPECT_EQ(TheStartScreen().PendingLayout(), 2);
    // The first layout's buttons are already gone here, before the second layout's are created.
    EXPECT_FALSE(TheStartScreen().HasButton(0));
    TheStartScreen().CreateButtons();
    // 320 x 240: the long labels are short, every button 100 by 19.
    const struct {
        int command;
        const char* label;
        platform::ControlRect rect;
    } expected[] = {{3, "Retour", {3, 197, 100, 19}},  {4, "Handicap", {3, 220, 100, 19}},
                    {5, "Ecran", {110, 220, 100, 19}}, {6, "Options", {216, 220, 100, 19}},
                    {7, "Jouer", {216, 197, 100, 19}}, {8, "Aide", {110, 197, 100, 19}}};
    for (const auto& e : expected) {
        platform::ControlRect rect;
        ASSERT_TRUE(ui->ControlRectOf(e.command, rect)) << e.command;
        EXPECT_EQ(rect, e.rect) << e.label;
        EXPECT_EQ(ui->ControlCaption(e.command), e.label);
    }
    // Enter on the second layout plays: the prolog, the buttons gone, the menus back.
    EXPECT_TRUE(TheStartScreen().OnKey(VK_RETURN));
    // State() gives the state's number, followed here by the movie that plays.
    EXPECT_EQ(State(), "3 m_prolog");
    EXPECT_EQ(moviesStopped, 1);
    platform::ControlRect rect;
    EXPECT_FALSE(ui->ControlRectOf(7, rect));
    EXPECT_FALSE(MenusGreyed());
}

TEST_F(ScreensTest, TheTitleScreenAnswersNothingWhileItsDialogIsUp) {
    Open();
    TheStartScreen().CreateButtons();
    // The flag is set by hand in place of opening a dialog, which would wait for an answer.
    startScreenDialogOpen = 1;
    for (std::uint32_t key : {std::uint32_t('N'), std::uint32_t('Q'), VK_RETURN})
        EXPECT_FALSE(TheStartScreen().OnKey(key));
    EXPECT_FALSE(TheStartScreen().DoCommand(7));
    EXPECT_EQ(State(), "3 m_logo") << "nothing was played";
    // With the flag cleared, the refusals below come from the layout: a key without a button on it
    // is not consumed.
    startScreenDialogOpen = 0;
    EXPECT_FALSE(TheStartScreen().OnKey('J')) << "no Jouer button on the first layout";
    EXPECT_FALSE(TheStartScreen().OnKey('Z'));
}

TEST_F(ScreensTest, EveryWayOutOfTheTitleScreenTakesItsButtons) {
    Open();
    gGameControl->SetScene(0, 1);
    TheStartScreen().CreateButtons();
    EXPECT_TRUE(TheStartScreen().HasButton(0));
    // The new-game accelerator ends in a jump to the prolog, as play does.
    gGameControl->SetScene(0, 2);
    platform::ControlRect rect;
    // Goes through the commands of both layouts and asks the screen as well as the user interface,
    // so a control left in the window would be noticed even if the screen had forgotten it.
    for (int command = 0; command < START_BUTTONS; ++command) {
        EXPECT_FALSE(TheStartScreen().HasButton(command));
        EXPECT_FALSE(ui->ControlRectOf(command, rect));
    }
    EXPECT_FALSE(MenusGreyed());
}

} // namespace
