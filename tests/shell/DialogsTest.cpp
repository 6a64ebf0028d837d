/*
 * Drives the shell's dialogs by template id with lists of scripted steps and checks what they
 * leave behind. RunScripted opens a dialog, plays the steps and returns 1 for a dialog that was
 * accepted and 0 for one that was cancelled; a step is a function given the current dialog and the
 * game window, so one script can go on into a nested dialog and back. The effects are then read
 * from the stored settings, the window's requested screen mode, the joystick masks, the music log
 * and the sounds started. Calls into the rest of the game go through Links(), which the fixture
 * points at its own recorders.
 */
#include "ShellFixture.h"

#include "audio/sound/SoundSystem.h"
#include "content/sounds/StandInWave.h"
#include "data/files/GameData.h"
#include "framework/sound/MusicControl.h"

namespace {

// Win32 virtual-key codes, as a KeyDown message carries them.
constexpr std::uint32_t VK_RETURN = 0x0D, VK_ESCAPE = 0x1B, VK_RIGHT = 0x27, VK_HOME = 0x24;

// Adds to the shell fixture a 16-bit display, an open window, recording links and a sound system
// without a device, so that a dialog can store names, restart levels and play its test sound.
class DialogsTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        Display(16);
        Start(true);
        OpenWindow();
        // Dialog 126 asks for the buffer and its size through this link and writes the accepted
        // name there, so a test can read the result from gameName.
        Links().gameNameBuffer = [this](std::size_t& size) {
            size = sizeof gameName;
            return gameName;
        };
        // These two links only note that they were called; the order of the entries in calls is
        // the order of the calls.
        Links().stopMovie = [this] { calls.push_back("stopMovie"); };
        Links().restartCurrentLevel = [this] { calls.push_back("restartCurrentLevel"); };
        // The sound card without a device, and a stand-in for the "test" sound.
        TempTree::Write(*tree / "Data/test_test.wav",
                        WaveFileBytes(std::vector<std::uint8_t>(2205, 200)));
        // The card has to be in place before InitSoundSystem, and TearDown releases it only after
        // the sound system is shut down.
        Globals().directSound = std::make_unique<platform::SoundCard>(
            platform::SoundCardSettings{platform::SoundCardSettings::Output::ON_DEMAND, false});
        InitSoundSystem();
    }
    // Undoes SetUp from the end: sound system, loaded sound data, card, then the base fixture. The
    // card must outlive whatever still holds buffers on it.
    void TearDown() override {
        ShutdownSoundSystem();
        SyncGameData(); // the "test" sound was loaded on demand: nobody needs it now
        Globals().directSound.reset();
        ShellFixture::TearDown();
    }
    // The volumes of the copies of the "test" sound started so far, oldest first; each plays.
    std::vector<int> Sounds() const {
        std::vector<int> volumes;
        for (SoundBuffer* copy = ThePlayingList().Head(); copy; copy = copy->link.next) {
            EXPECT_EQ(copy->status, SoundBuffer::PLAYING);
            // A volume is an attenuation: 0 is full power and a quieter sound has a lower number,
            // so comparing two entries compares their loudness.
            volumes.push_back(copy->Card().Volume(copy->Buffer1()));
        }
        return volumes;
    }
    // Room for 199 characters and the terminating zero.
    char gameName[200] = {};
    std::vector<std::string> calls;
};

// Template ids. Each of the 13 dialogs is closed in five ways, which makes 65 runs; only 126 needs
// special steps.
const int ALL_DIALOGS[] = {111, 112, 113, 114, 115, 116, 117, 118, 123, 125, 126, 128, 129};

TEST_F(DialogsTest, EveryDialogAnswersOkCancelAndFocusLoss) {
    for (int id : ALL_DIALOGS) {
        // One way to close a dialog and the result RunScripted must return for it.
        struct Way {
            const char* name;
            std::vector<DialogStep> steps;
            int result;
        };
        std::vector<DialogStep> ok = {Click(platform::IDOK)};
        // 126 starts with an empty name and OK disabled, so a name has to be typed before OK or
        // Enter can accept it.
        if (id == 126) ok.insert(ok.begin(), Type("Partie 1"));
        const Way ways[] = {
            {"OK", ok, 1},
            {"Enter",
             id == 126 ? std::vector<DialogStep>{Type("x"), Key(VK_RETURN)}
                       : std::vector<DialogStep>{Key(VK_RETURN)},
             1},
            {"Cancel", {Click(platform::IDCANCEL)}, 0},
            {"Escape", {Key(VK_ESCAPE)}, 0},
            {"focus loss", {Deactivate()}, 0},
        };
        for (const Way& way : ways) {
            // Set before each run, so that finding 0 afterwards proves this dialog cleared it and
            // not an earlier one.
            startScreenDialogOpen = 1;
            received.clear();
            EXPECT_EQ(RunScripted(id, way.steps), way.result)
                << "dialog " << id << ", " << way.name;
            EXPECT_EQ(openDialogCount, 0) << "dialog " << id << ", " << way.name;
            EXPECT_EQ(startScreenDialogOpen, 0) << "dialog " << id << ", " << way.name;
        }
    }
}

TEST_F(DialogsTest, FocusLossReachesTheGameWindowTooAndEndsNestedDialogsOnce) {
    // Control 3 of dialog 123 opens 128 on top of it, which raises the count to 2. A single loss
    // of focus must then end both.
    const int result = RunScripted(123, {Click(3), Check([](platform::Dialog& dialog) {
                                             EXPECT_EQ(dialog.TemplateId(), 128);
                                             EXPECT_EQ(openDialogCount, 2);
                                         }),
                                         Deactivate()});
    EXPECT_EQ(result, 0);
    EXPECT_EQ(openDialogCount, 0) << "each dialog lowered the count once";
    // Losing focus counts as cancelling 128, so no restart of the level may have been asked for.
    EXPECT_TRUE(calls.empty());
    // The dialogs must not swallow the message: the game window needs its own ActivateApp as well.
    bool windowHeard = false;
    for (const auto& message : received)
        windowHeard = windowHeard || message.id == platform::MessageId::ActivateApp;
    EXPECT_TRUE(windowHeard);
}

TEST_F(DialogsTest, DialogsAreCentredOnTheirOwner) {
    RunScripted(123, {Click(3), Check([](platform::Dialog& inner) {
                          const platform::ControlRect outer = inner.Owner()->Rect();
                          const platform::ControlRect mine = inner.Rect();
                          // Each half is rounded down by itself. With an owner at x 100 and 300
                          // wide, and an inner dialog 200 wide, x is 100 + 150 - 100 = 150.
                          EXPECT_EQ(mine.x, outer.x + outer.width / 2 - mine.width / 2);
                          EXPECT_EQ(mine.y, outer.y + outer.height / 2 - mine.height / 2);
                      }),
                      Click(platform::IDCANCEL), Check([](platform::Dialog& dialog) {
                          EXPECT_EQ(dialog.TemplateId(), 123) << "cancelling 128 keeps 123 open";
                          // The outer dialog is centred on column 320, so one 200 wide would start
                          // at 220.
                          EXPECT_EQ(dialog.Rect().x, 320 - dialog.Rect().width / 2);
                      }),
                      Click(platform::IDCANCEL)});
}

TEST_F(DialogsTest, RestartingTheLevelTakesTheHandicapOver) {
    ASSERT_TRUE(settings->IsHandicapHard());
    // Control 3 opens 128, and the one OK click answers that inner dialog; 123 then ends with 1
    // too, without a click of its own.
    EXPECT_EQ(RunScripted(123, {Click(1052), Click(3), Click(platform::IDOK)}), 1);
    EXPECT_TRUE(settings->IsChecked(1052));
    EXPECT_EQ(calls, (std::vector<std::string>{"stopMovie", "restartCurrentLevel"}));
    // Dialog 125 shows the handicap just stored but has no control 3, so it offers no restart.
    EXPECT_EQ(RunScripted(125, {Check([](platform::Dialog& dialog) {
                                    EXPECT_TRUE(dialog.IsChecked(1052));
                                    EXPECT_FALSE(dialog.HasControl(3));
                                }),
                                Click(1051), Click(platform::IDCANCEL)}),
              0);
    EXPECT_TRUE(settings->IsChecked(1052)) << "cancel keeps the handicap";
}

TEST_F(DialogsTest, TheGameNameRefusesForbiddenCharactersAndLeadingBlanks) {
    // Besides the state of OK, this checks that the name field 1058 has the focus, since typed
    // characters go to the focused control.
    const auto okEnabled = [](bool enabled) {
        return Check([enabled](platform::Dialog& dialog) {
            EXPECT_EQ(dialog.IsEnabled(platform::IDOK), enabled);
            EXPECT_EQ(dialog.Focus(), 1058);
        });
    };
    std::string said;
    const int result = RunScripted(
        126, {okEnabled(false), Type(" "), Check([](platform::Dialog& dialog) {
                  EXPECT_EQ(dialog.Text(1058, 199), "") << "a single blank is cleared";
                  EXPECT_FALSE(dialog.IsEnabled(platform::IDOK));
              }),
              Type("Mon/jeu"), okEnabled(true),
              [&said](platform::Dialog&, platform::MainWindow& window) {
                  // The key is handled only after this step returns, so the capture opened here is
                  // closed in the next step. That is why said lives outside both.
                  testing::internal::CaptureStderr();
                  window.Post({platform::MessageId::KeyDown, VK_RETURN, 0, 0});
              },
              Check([&said](platform::Dialog& dialog) {
                  said = testing::internal::GetCapturedStderr();
                  EXPECT_FALSE(dialog.HasEnded()) << "the dialog stays open";
                  EXPECT_EQ(dialog.Focus(), 1058);
              }),
              Key(0x08), Key(0x08), Key(0x08), Key(0x08), Type("1"),
              Check([](platform::Dialog& dialog) { EXPECT_EQ(dialog.Text(1058, 199), "Mon1"); }),
              Click(platform::IDOK)});
    EXPECT_EQ(said, "Message from Tolvek Bugs: Invalid character in game name, please use just "
                    "numbers and letters.\n");
    EXPECT_EQ(result, 1);
    // Four backspaces take "/jeu" off "Mon/jeu", and the typed 1 makes "Mon1". The refused attempt
    // has left nothing in the buffer.
    EXPECT_STREQ(gameName, "Mon1");
    for (const char bad : std::string("<>:\"/\\|*?")) {
        testing::internal::CaptureStderr();
        // The leading "a" keeps the name from being empty, so Enter reaches the character check. A
        // refusal leaves the dialog open and Cancel then gives 0; an accepted name would have
        // given 1.
        const int refused = RunScripted(
            126, {Type(std::string("a") + bad), Key(VK_RETURN), Click(platform::IDCANCEL)});
        const std::string message = testing::internal::GetCapturedStderr();
        EXPECT_EQ(refused, 0) << bad;
        EXPECT_NE(message.find("Invalid character in game name"), std::string::npos) << bad;
    }
}

TEST_F(DialogsTest, TheGameNameNeedsAGameRecord) {
    // Without a buffer to write to, accepting a name ends the program with exit code 1.
    // EXPECT_EXIT runs that in a child process, so the test itself goes on.
    Links().gameNameBuffer = nullptr;
    EXPECT_EXIT(RunScripted(126, {Type("x"), Click(platform::IDOK)}), testing::ExitedWithCode(1),
                "SetGameName called before gameName allocated");
}

TEST_F(DialogsTest, TheLowestJoystickButtonNamesTheAction) {
    // Sets the joystick's button bits, where button n is bit n - 1: 2 | 4 holds buttons 2 and 3,
    // and the lower one, button 2, is taken. Holding 0 releases them before the next control is
    // clicked.
    const auto hold = [this](std::uint32_t buttons) {
        return [this, buttons](platform::Dialog&, platform::MainWindow&) {
            joystick.state.buttons = buttons;
        };
    };
    const auto text = [](int id, const char* expected) {
        return Check([id, expected](platform::Dialog& dialog) {
            EXPECT_EQ(dialog.Text(id, 19), expected) << id;
        });
    };
    const int result = RunScripted(
        117, {text(1047, "Button 1"), text(1049, "Button 2"), text(1048, "Button 3"), Click(1047),
              hold(2 | 4), AwaitText(1047, "Button 2"), hold(0), text(1049, "No Button"),
              Click(1049), hold(2), AwaitText(1049, "Button 2"), hold(0), text(1047, "No Button"),
              Click(1048), hold(0x80), AwaitText(1048, "Button 8"), hold(0), text(1049, "Button 2"),
              Click(platform::IDOK)});
    EXPECT_EQ(result, 1);
    // Giving a button to one action takes it from the action that had it. Fire took button 2 from
    // plane, then plane took it back, which leaves fire with 14, no button. Button n is stored as
    // n + 5, so 7 is button 2 and 13 is button 8.
    EXPECT_EQ(settings->GetFireButton(), 14);
    EXPECT_EQ(settings->GetPlaneButton(), 7);
    EXPECT_EQ(settings->GetElevatorButton(), 13);
    // The masks follow from the stored codes: none gives 0, button 2 gives 1 << 1 = 2 and button 8
    // gives 1 << 7 = 128.
    EXPECT_EQ(input->ButtonMask(0), 0u);
    EXPECT_EQ(input->ButtonMask(1), 2u);
    EXPECT_EQ(input->ButtonMask(2), 128u);
}

TEST_F(DialogsTest, RestoringTheDefaultButtonsThenCancellingChangesNothing) {
    // 11 is button 6, which differs from the default the dialog will show. Control 1042 changes
    // only the texts in the dialog; the settings wait for OK.
    settings->SetFireButton(11);
    EXPECT_EQ(RunScripted(117, {Click(1042), Check([](platform::Dialog& dialog) {
                                    EXPECT_EQ(dialog.Text(1047, 19), "Button 1");
                                    EXPECT_EQ(dialog.Text(1049, 19), "Button 2");
                                    EXPECT_EQ(dialog.Text(1048, 19), "Button 3");
                                }),
                                Click(platform::IDCANCEL)}),
              0);
    EXPECT_EQ(settings->GetFireButton(), 11);
}

TEST_F(DialogsTest, TheMusicSliderPlaysTheTestSoundAndSwitchesTheMusic) {
    using Call = MusicRecorder::Call;
    EXPECT_EQ(RunScripted(116, {Check([](platform::Dialog& dialog) {
                                    EXPECT_EQ(dialog.TrackBarPosition(1039), 3);
                                    EXPECT_TRUE(dialog.IsChecked(1056));
                                    EXPECT_EQ(dialog.Focus(), 1039);
                                }),
                                Key(VK_RIGHT), Key(VK_HOME), Check([](platform::Dialog& dialog) {
                                    EXPECT_FALSE(dialog.IsChecked(1056)) << "0 unticks the music";
                                }),
                                Click(platform::IDOK)}),
              1);
    // The Right key sends two scroll messages at the same position, hence two equal volumes. Home
    // then goes to 0, where no sound is played.
    const std::vector<int> heard = Sounds();
    ASSERT_EQ(heard.size(), 2u) << "one per scroll message, none at 0";
    EXPECT_EQ(heard[0], heard[1]);
    // The volume is stored as 15 plus the slider position: 15 is silent, 16 is position 1 and 25
    // is position 10, the right end.
    EXPECT_EQ(settings->GetMusicVolume(), 15);
    EXPECT_EQ(GetMusicVolume(), 0.0f);
    EXPECT_EQ(TheMusicRecorder().Log(), (std::vector<Call>{Call::STOP_MUSIC, Call::RELEASE_TRACKS,
                                                           Call::SET_TIMER_CALLBACK}));
    // The log and the sounds of the first run are dropped, so the checks below see only the second
    // run.
    TheMusicRecorder().ClearLog();
    ClearAllSounds();
    // The slider now starts at the stored 0. Ticking the music moves it to 1, since ticked music
    // at volume 0 would contradict the rule that 0 unticks it. The tracks are requested this time
    // instead of released.
    EXPECT_EQ(RunScripted(116, {Click(1056), Check([](platform::Dialog& dialog) {
                                    EXPECT_EQ(dialog.TrackBarPosition(1039), 1);
                                }),
                                Click(platform::IDOK)}),
              1);
    EXPECT_EQ(settings->GetMusicVolume(), 16);
    EXPECT_EQ(TheMusicRecorder().Log(), (std::vector<Call>{Call::STOP_MUSIC, Call::REQUEST_TRACKS,
                                                           Call::SET_TIMER_CALLBACK}));
}

TEST_F(DialogsTest, DraggingTheSliderScrollsIt) {
    EXPECT_EQ(RunScripted(
                  116, {[](platform::Dialog& dialog, platform::MainWindow& window) {
                            // The positions come from the control's own rectangle. The last two
                            // messages lie one column past its right edge, and the slider stays at
                            // its highest position, stored as 25.
                            const platform::ControlRect r = dialog.ControlRectOf(1039);
                            const int y = r.y + 10;
                            window.Post({platform::MessageId::LeftButtonDown, 0, r.x + 10, y});
                            window.Post({platform::MessageId::MouseMove, 0, r.x + r.width / 2, y});
                            window.Post({platform::MessageId::MouseMove, 0, r.x + r.width, y});
                            window.Post({platform::MessageId::LeftButtonUp, 0, r.x + r.width, y});
                        },
                        Click(platform::IDOK)}),
              1);
    EXPECT_EQ(settings->GetMusicVolume(), 25);
    const std::vector<int> heard = Sounds();
    ASSERT_EQ(heard.size(), 4u) << "half way, at the end, and the thumb's two messages there";
    EXPECT_LT(heard[0], heard[1]) << "half the power is quieter";
    EXPECT_EQ(heard[1], 0) << "full power at the nearest distance";
    EXPECT_EQ(heard[3], 0);
}

// One choice in dialog 111: the modes the display offers, the controls clicked in order, the mode
// then requested and the controls that must be disabled.
struct ScreenCase {
    const char* name;
    std::vector<platform::DisplayModeInfo> modes;
    std::vector<int> clicks;
    ScreenMode requested; // kind 0: nothing requested
    std::vector<int> disabled;
};

TEST_F(DialogsTest, ScreenSettingsStoreTheChoiceAndRequestItsMode) {
    const std::vector<platform::DisplayModeInfo> all =
        platform::DisplaySettings::DefaultDisplayModes();
    // The first argument of ScreenMode is 1 for a window and 2 for full screen, then come the
    // depth and the sizes of screen, picture and rendering. In the sixth case 320 x 240 exists
    // only at 8 bits, so the request stays at 16 bits on screen size 1 and only picture and
    // rendering shrink to 3.
    const ScreenCase cases[] = {
        {"a small window",
         all,
         {1010, 1018},
         ScreenMode(1, 16, 3, 3, 3, 0, true, false, 1, false),
         {}},
        {"a letterbox window",
         all,
         {1010, 1020},
         ScreenMode(1, 16, 4, 4, 4, 0, true, false, 1, false),
         {}},
        {"a low-resolution window",
         all,
         {1010, 1021},
         ScreenMode(1, 16, 1, 1, 3, 0, true, false, 1, false),
         {}},
        {"full screen high resolution",
         all,
         {1009, 1014},
         ScreenMode(2, 16, 1, 1, 1, 0, true, false, 1, false),
         {}},
        {"small 8-bit full screen asks for 320 x 240 where 16 bits has it",
         all,
         {1009, 1011, 1013},
         ScreenMode(2, 8, 3, 3, 3, 0, true, false, 1, false),
         {}},
        {"small full screen without 320 x 240 at 16 bits",
         {{640, 480, 16}, {320, 240, 8}},
         {1009, 1011, 1013},
         ScreenMode(2, 16, 1, 3, 3, 0, true, false, 1, false),
         {}},
        {"no 320 x 240 and no 16 bits: no small full screen",
         {{640, 480, 8}},
         {1009, 1014},
         ScreenMode(2, 8, 1, 1, 1, 0, true, false, 1, false),
         {1013, 1011}},
    };
    for (const ScreenCase& c : cases) {
        // The mode list is global: the previous case's modes must go before this case's device is
        // enumerated.
        FreeDisplayModes();
        platform::DisplaySettings display;
        display.modes = c.modes;
        platform::DisplayDevice device(display);
        EnumerateDisplayModes(&device);
        // Forcing the current mode and changing to it uses up the request of the previous case, so
        // the one found below comes from this dialog.
        window->ForceScreenMode(*window->ScreenSettings());
        window->ChangeScreenMode();
        std::vector<DialogStep> steps;
        for (int id : c.clicks)
            steps.push_back(Click(id));
        // This has to run before the OK click, while the dialog and its controls still exist. It
        // refers to c, which outlives the script.
        steps.push_back(Check([&c](platform::Dialog& dialog) {
            for (int id : c.disabled)
                EXPECT_FALSE(dialog.IsEnabled(id)) << c.name << ": " << id;
        }));
        steps.push_back(Click(platform::IDOK));
        EXPECT_EQ(RunScripted(111, steps), 1) << c.name;
        ASSERT_NE(window->RequestedMode(), nullptr) << c.name;
        EXPECT_EQ(*window->RequestedMode(), c.requested) << c.name;
        // The choice must reach the settings as well as the window's request, so both are compared
        // with the same expected mode.
        std::int32_t kind = 0, depth = 0;
        ScreenSize screen = 0, shown = 0, render = 0;
        settings->GetDisplayMode(kind, depth, screen, shown, render);
        EXPECT_EQ(kind, c.requested.kind) << c.name;
        EXPECT_EQ(shown, c.requested.displaySize) << c.name;
        EXPECT_EQ(render, c.requested.renderSize) << c.name;
    }
}

TEST_F(DialogsTest, AdvancedOptionsChangeOnlyWhatDiffers) {
    // A copy taken before any dialog runs; the expected mode is built from it.
    const ScreenMode current = *window->ScreenSettings();
    EXPECT_EQ(RunScripted(115, {Check([](platform::Dialog& dialog) {
                                    EXPECT_FALSE(dialog.IsEnabled(1035));
                                    EXPECT_FALSE(dialog.IsEnabled(1036));
                                    EXPECT_TRUE(dialog.IsChecked(1030));
                                    EXPECT_TRUE(dialog.IsChecked(1038));
                                    EXPECT_TRUE(dialog.IsChecked(1054));
                                }),
                                Click(platform::IDOK)}),
              1);
    EXPECT_EQ(window->RequestedMode(), nullptr) << "the same mode is ignored";
    EXPECT_EQ(RunScripted(115, {Click(1032), Click(1037), Click(1055), Click(platform::IDOK)}), 1);
    ASSERT_NE(window->RequestedMode(), nullptr);
    // Starting from the old mode and changing three fields makes the comparison also prove that
    // the remaining fields were left alone.
    ScreenMode expected = current;
    expected.textureLevel = 2;
    expected.systemMemory = true;
    expected.shading = false;
    EXPECT_EQ(*window->RequestedMode(), expected);
    EXPECT_TRUE(settings->IsTexturesNone());
    EXPECT_TRUE(settings->IsSystemMemoryOn());
    EXPECT_FALSE(settings->IsShadingHigh());
    EXPECT_TRUE(settings->IsAcceleratorOff());
}

TEST_F(DialogsTest, ButtonTexts) {
    // The codes run from 6, button 1, to 14, no button; each text must lead back to its own code.
    for (int code = 6; code <= 14; ++code)
        EXPECT_EQ(GetButtonIDFromString(GetStringFromButtonID(code)), code);
    EXPECT_EQ(GetStringFromButtonID(6), "Button 1");
    EXPECT_EQ(GetStringFromButtonID(14), "No Button");
    // The text is compared with its case, so a small b is unknown. Unknown texts and codes past 14
    // end the program rather than fall back to a default.
    EXPECT_EXIT(GetButtonIDFromString("button 1"), testing::ExitedWithCode(1),
                "invalid string value in GetButtonIDFromString");
    EXPECT_EXIT(GetStringFromButtonID(15), testing::ExitedWithCode(1),
                "invalide gamesettingitemstate in GetStringFromButtonID");
}

} // namespace
