/*
 * Checks how the game settings are read from the options file, written back to it, and chosen when
 * the file is absent or unusable. A test describes the desktop with Display(), may place a file
 * with Write(), and then calls Start() to build the settings, whose argument says whether a
 * joystick is there. Destroying the settings object is what writes the file, so Saved() destroys
 * it first and then reads the bytes. For the same reason a test must place its own file after
 * earlier settings are gone, or their save would overwrite it.
 */
#include "ShellFixture.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "framework/sound/MusicControl.h"
#include "platform/files/Files.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// The file a 16-bit desktop without a joystick gives: textures all, keyboard only, buttons 3, 1
// and 2 for elevator, fire and plane, rendering in video memory, no accelerator, high shading,
// music 18, 16-bit full screen small (the two size bytes say "not large"), no extras, hard.
const Bytes DEFAULT_16_BIT = {1, 0,  0, 0, 1, 0, 8, 0, 6, 0, 7, 0, 0, 1, 0, 1, 1,
                              0, 18, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0};

class OptionsTest : public ShellFixture {
protected:
    // Ends the current settings, so a test that still needs them must call Start() again
    // afterwards. The global pointer is cleared as well, because it would otherwise point at the
    // destroyed object.
    Bytes Saved() {
        settings.reset();
        gGameSettings = nullptr;
        Bytes bytes;
        EXPECT_TRUE(platform::ReadFile(OPTIONS_FILE, bytes));
        return bytes;
    }
    // Replaces the whole file, since opening an output stream truncates what was there. The
    // temporary stream closes at the end of the statement, so the bytes are on disk before the
    // next Start().
    void Write(const Bytes& bytes) {
        std::ofstream(OPTIONS_FILE, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }
    // In these tests kind 2 goes with full screen and kind 1 with a window. The sizes are codes,
    // not pixels: 1 is the large size and 3 the small one.
    void ExpectDisplay(std::int32_t kind, std::int32_t depth, ScreenSize screen, ScreenSize display,
                       ScreenSize render) {
        std::int32_t k = 0, d = 0;
        ScreenSize s = 0, di = 0, r = 0;
        settings->GetDisplayMode(k, d, s, di, r);
        EXPECT_EQ(k, kind);
        EXPECT_EQ(d, depth);
        EXPECT_EQ(s, screen);
        EXPECT_EQ(di, display);
        EXPECT_EQ(r, render);
    }
};

TEST_F(OptionsTest, WithoutAFileA16BitDesktopStartsSmallInFullScreen) {
    Display(16);
    Start(false);
    ExpectDisplay(2, 16, 1, 3, 3);
    std::int32_t textures = -1;
    bool hardware = true, systemMemory = true, shading = false;
    settings->GetRenderOptions(textures, hardware, systemMemory, shading);
    EXPECT_EQ(textures, 0);
    EXPECT_FALSE(hardware);
    EXPECT_FALSE(systemMemory);
    EXPECT_TRUE(shading);
    // The stored volume runs from 15 to 25 and is mapped to 0 to 1, so the default 18 gives (18 -
    // 15) / 10 = 0.3.
    EXPECT_NEAR(GetMusicVolume(), 0.3f, 1e-6f);
    // Codes in the file are the button number plus 5, and the mask has the bit of that button:
    // fire is code 6, button 1, mask 1; plane is 7, mask 2; elevator is 8, mask 4.
    EXPECT_EQ(input->ButtonMask(0), 1u);
    EXPECT_EQ(input->ButtonMask(1), 2u);
    EXPECT_EQ(input->ButtonMask(2), 4u);
    EXPECT_FALSE(input->joystickInUse);
    EXPECT_EQ(Saved(), DEFAULT_16_BIT);
}

TEST_F(OptionsTest, WithoutAFileAn8BitDesktopStartsLargeAndLowResolution) {
    Display(8);
    Start(true);
    // The screen and the display are both large, and only the rendering is small.
    ExpectDisplay(2, 8, 1, 1, 3);
    EXPECT_TRUE(settings->IsFullScreenForced());
    EXPECT_TRUE(input->joystickInUse && input->keyboardInUse);
}

// Sets values that differ from the defaults, so a load that fell back to them would show up. The
// last line saves the loaded settings again and compares whole files, which also covers bytes that
// have no check of their own.
TEST_F(OptionsTest, SaveThenLoadGivesBackEveryState) {
    Display(16);
    Start(true);
    settings->SetTexturesSome();
    settings->SetControlJoystick();
    settings->SetFireButton(9);
    settings->SetPlaneButton(14);
    settings->SetSystemMemoryOn();
    settings->SetShadingLow();
    settings->SetMusicVolume(25);
    settings->SetFullScreen(false);
    settings->SetWindowSmall(false);
    settings->SetWindowLetterbox(true);
    settings->SetWindowHighRes(false);
    settings->SetLevelsAvailable(8);
    settings->SetHandicapMedium();
    const Bytes first = Saved();
    EXPECT_EQ(first[22], 1) << "the large window is stored as 1";
    EXPECT_EQ(first[30], 1) << "extras present";
    Start(true);
    EXPECT_TRUE(settings->IsTexturesSome());
    EXPECT_TRUE(settings->IsChecked(40157));
    EXPECT_EQ(settings->GetFireButton(), 9);
    // Fire was set to code 9, which is button 4, so bit 3 is set and the mask is 8.
    EXPECT_EQ(input->ButtonMask(0), 8u);
    // Code 14 is accepted and stored, but it yields an empty mask.
    EXPECT_EQ(input->ButtonMask(1), 0u);
    EXPECT_TRUE(settings->IsSystemMemoryOn());
    EXPECT_FALSE(settings->IsShadingHigh());
    EXPECT_NEAR(GetMusicVolume(), 1.0f, 1e-6f);
    EXPECT_TRUE(settings->IsHandicapMedium());
    EXPECT_NE(menu->Find(40111), nullptr) << "extras read back";
    EXPECT_FALSE(input->keyboardInUse);
    // Size 4 comes from the letterbox choice, and here it applies to the screen, the display and
    // the rendering alike.
    ExpectDisplay(1, 16, 4, 4, 4);
    EXPECT_EQ(Saved(), first);
}

TEST_F(OptionsTest, KeyboardOnlyInTheFileGreysTheButtonsChoice) {
    Bytes bytes = DEFAULT_16_BIT;
    Display(16);
    Start(true);
    EXPECT_FALSE(menu->Find(40171)->greyed);
    // Destroying the first settings saves them, so the reset has to come before Write() or the
    // prepared file would be lost.
    settings.reset();
    Write(bytes);
    Start(true);
    EXPECT_TRUE(menu->Find(40156)->checked);
    EXPECT_TRUE(menu->Find(40171)->greyed);
    EXPECT_FALSE(menu->Find(40157)->greyed) << "with a joystick the other choices stay";
}

TEST_F(OptionsTest, WithoutAJoystickTheFilesControlTypeGivesWayToTheKeyboard) {
    Bytes bytes = DEFAULT_16_BIT;
    bytes[3] = 1; // keyboard and joystick
    bytes[4] = 0;
    Write(bytes);
    Display(16);
    Start(false);
    EXPECT_TRUE(menu->Find(40156)->checked);
    EXPECT_TRUE(menu->Find(40158)->greyed);
    EXPECT_FALSE(input->joystickInUse);
}

// Each damage changes one thing in a file that was just shown to be accepted, so the refusal can
// only come from that change. A refused file is dropped as a whole: even its undamaged values give
// way to the defaults.
TEST_F(OptionsTest, ADamagedFileGivesTheDefaults) {
    struct Damage {
        const char* what;
        std::function<void(Bytes&)> apply;
    };
    // Button codes take two bytes, low byte first. Setting byte 7 to 1 therefore turns the
    // elevator code 8 into 264, while 5 and 15 lie just outside the accepted range of 6 to 14.
    const Damage damages[] = {
        {"short", [](Bytes& b) { b.pop_back(); }},
        {"long", [](Bytes& b) { b.push_back(0); }},
        {"empty", [](Bytes& b) { b.clear(); }},
        {"a flag of 2", [](Bytes& b) { b[20] = 2; }},
        {"extras of 255", [](Bytes& b) { b[30] = 255; }},
        {"no texture level", [](Bytes& b) { b[2] = 0; }},
        {"two texture levels", [](Bytes& b) { b[1] = 1; }},
        {"two control types", [](Bytes& b) { b[3] = 1; }},
        {"no shading", [](Bytes& b) { b[16] = 0; }},
        {"two handicaps", [](Bytes& b) { b[33] = 1; }},
        {"two window sizes", [](Bytes& b) { b[24] = b[26] = 1; }},
        {"a button code of 5", [](Bytes& b) { b[8] = 5; }},
        {"a button code of 15", [](Bytes& b) { b[10] = 15; }},
        {"a button code above a byte", [](Bytes& b) { b[7] = 1; }},
        {"music below 15", [](Bytes& b) { b[18] = 14; }},
        {"music above 25", [](Bytes& b) { b[18] = 26; }},
    };
    Display(16);
    // The good file must differ from the defaults, or a refused file would look like an accepted
    // one: its music is 20 where the defaults have 18, and it has no textures where they have all.
    Bytes good = DEFAULT_16_BIT;
    good[24] = 1; // a large high-resolution window
    good[22] = 1;
    good[21] = 0;
    good[2] = 1; // no textures
    good[0] = 0;
    good[18] = 20;
    Write(good);
    Start(false);
    EXPECT_TRUE(settings->IsTexturesNone()) << "the good file is taken";
    ExpectDisplay(1, 16, 1, 1, 1);
    settings.reset();
    for (const Damage& damage : damages) {
        Bytes bytes = good;
        damage.apply(bytes);
        EXPECT_FALSE(GameSettings::AreOptionsValid(bytes)) << damage.what;
        Write(bytes);
        Start(false);
        EXPECT_TRUE(settings->IsTexturesAll()) << damage.what;
        EXPECT_EQ(settings->GetMusicVolume(), 18) << damage.what;
        ExpectDisplay(2, 16, 1, 3, 3);
        // Saved() also removes the settings, so the next round's Write() is not overwritten by a
        // late save.
        EXPECT_EQ(Saved(), DEFAULT_16_BIT) << damage.what << ": written whole with the defaults";
    }
}

// A pipe in the file's place is not read (the start would wait for a writer): the defaults, and
// the save puts a file in its place.
TEST_F(OptionsTest, APipeInTheFilesPlaceGivesTheDefaults) {
    Display(16);
    ASSERT_EQ(::mkfifo(OPTIONS_FILE, 0600), 0);
    ::alarm(20); // ends the test's process if the start waits on the pipe
    Start(false);
    ::alarm(0);
    EXPECT_TRUE(settings->IsTexturesAll());
    ExpectDisplay(2, 16, 1, 3, 3);
    // The read succeeds only because the save has put an ordinary file where the pipe was.
    EXPECT_EQ(Saved(), DEFAULT_16_BIT);
}

TEST_F(OptionsTest, AFailedSaveIsSaidAndReplacesNothing) {
    // A folder where the file should be: nothing can be written over it, not even by root.
    ASSERT_TRUE(std::filesystem::create_directory(OPTIONS_FILE));
    Display(16);
    Start(false);
    EXPECT_TRUE(settings->IsTexturesAll()) << "a folder is no options file";
    // The save runs in the destructor, so the capture has to start before the reset. Saved() will
    // not do here, because it expects a file it can read.
    testing::internal::CaptureStderr();
    settings.reset();
    gGameSettings = nullptr;
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("Message from Tolvek Bugs: CreateFile failed for game menu file "
                        "SaveOptions"),
              std::string::npos)
        << said;
    EXPECT_TRUE(std::filesystem::is_directory(OPTIONS_FILE));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."),
                            std::filesystem::directory_iterator()),
              1)
        << "no half-written file is left beside it";
}

TEST_F(OptionsTest, TheDesktopDepthDecidesTheDisplay) {
    Display(32);
    platform::BoxView asked;
    // The answerer keeps a reference to the local variable asked. It is replaced further down by
    // one that captures nothing, before that variable goes out of scope.
    platform::SetStandaloneBoxAnswerer([&asked](const platform::BoxView& box) {
        asked = box;
        return platform::BoxResult::Ok;
    });
    Start(false);
    EXPECT_EQ(asked.title, "WARNING");
    EXPECT_EQ(asked.buttons, platform::BoxButtons::OkCancel);
    EXPECT_EQ(asked.icon, platform::BoxIcon::Warning);
    // A result of 0 from rfind with start 0 means the text begins with this string. The literal is
    // split after \xE9 because a hex escape takes every hex digit that follows, and the c of
    // "cute" is one.
    EXPECT_EQ(asked.text.rfind("Tolvek Bug requiert que votre syst\xE8me s'ex\xE9"
                               "cute en mode "
                               "couleurs 16 bits.  Cliquez sur OK",
                               0),
              0u);
    EXPECT_TRUE(settings->IsFullScreenForced());
    ExpectDisplay(2, 16, 1, 3, 3);
    settings.reset();
    platform::SetStandaloneBoxAnswerer(
        [](const platform::BoxView&) { return platform::BoxResult::Cancel; });
    // Cancelling the warning ends the program with code 0, a normal exit and not an error. The
    // exit happens in the child process of the death test, so the test itself goes on.
    EXPECT_EXIT(Start(false), testing::ExitedWithCode(0), "");
}

TEST_F(OptionsTest, A16BitFullScreenWithoutItsModeFallsBackToALargeWindow) {
    Display(16, {{640, 480, 8}});
    Start(false);
    // The only mode offered has 8 bits, so a 16-bit full screen is impossible. Kind changes from 2
    // to 1 and the display from small to large, while the rendering stays small.
    ExpectDisplay(1, 16, 1, 1, 3);
    EXPECT_FALSE(settings->IsFullScreenForced());
}

TEST_F(OptionsTest, An8BitDesktopWithoutModesCannotRun) {
    Display(8, {{640, 480, 8}});
    Start(false);
    ExpectDisplay(2, 8, 1, 1, 3);
    settings.reset();
    // The first desktop is taken down after the settings and before the second Display() call, so
    // that the new mode list starts from nothing.
    FreeDisplayModes();
    ReleaseGlobalInterfaces(Globals());
    Display(8, {{1024, 768, 32}});
    EXPECT_EXIT(Start(false), testing::ExitedWithCode(1),
                "Could not find a mode to run in.  If your system is capable of high color, try "
                "switching to that mode and running again.");
}

TEST_F(OptionsTest, WithoutUserInputTheSettingsCannotStart) {
    Display(16);
    // Start() is not used, because it would create the user input too. The menu is loaded by hand,
    // which leaves the input as the one thing that is lacking.
    menu = LoadGameMenu(MAIN_MENU);
    EXPECT_EXIT(GameSettings{menu.get()}, testing::ExitedWithCode(1),
                "The user input class must be initialized before the game settings class");
}

} // namespace
