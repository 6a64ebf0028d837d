/*
 * Drives the game's settings object and checks what reaches the menu, the input flags and the
 * music volume. A test first calls Start, whose argument says whether a joystick is present, then
 * changes settings and reads the result back through menu item ids or the settings' own getters.
 * Input and music are checked after the matching Apply call, which carries the chosen values over.
 * Bad codes and unknown identifiers end the process, so those checks run as death tests.
 */
#include "ShellFixture.h"

#include "framework/sound/MusicControl.h"
#include "platform/ui/Menu.h"

namespace {

class GameSettingsTest : public ShellFixture {
protected:
    // Where the item stands in the menu: its menu's items, or nullptr when it is not there.
    const platform::MenuItem* Item(int id) const { return menu->Find(id); }
    // The ids of the menu that holds `id`, in order.
    std::vector<int> Siblings(int id) const {
        std::vector<int> ids;
        // A std::function, because the lambda has to call itself for popups at any depth.
        std::function<bool(const platform::Menu&)> search = [&](const platform::Menu& m) {
            for (const auto& item : m.Items()) {
                if (item.id == id) {
                    // The whole menu is copied once the id is found in it, so the result includes
                    // the id itself and keeps menu order.
                    for (const auto& sibling : m.Items())
                        ids.push_back(sibling.id);
                    return true;
                }
                if (item.popup && search(*item.popup)) return true;
            }
            return false;
        };
        // An id found nowhere leaves the list empty, so callers of back() need an item that is
        // present.
        search(*menu);
        return ids;
    }
};

TEST_F(GameSettingsTest, AFreshStartShowsTheGarageAloneAndNoAttic) {
    Start(true);
    EXPECT_TRUE(Item(40158)->checked) << "keyboard and joystick with a joystick";
    EXPECT_FALSE(Item(40156)->checked);
    for (int id : {40102, 40103, 40104, 40106, 40107, 40108})
        EXPECT_TRUE(Item(id)->greyed) << id;
    EXPECT_FALSE(Item(40101)->greyed);
    EXPECT_FALSE(Item(40198)->greyed);
    // Unlike the greyed items above, these are taken out of the menu altogether, so Find yields
    // nullptr.
    for (int id : {40109, 40170, 40111, 40150})
        EXPECT_EQ(Item(id), nullptr) << id << " is not in the menu";
    EXPECT_EQ(settings->Items().size(), 80u);
}

struct LevelCase {
    int n;
    std::vector<int> enabled, greyed, absent;
};

TEST_F(GameSettingsTest, LevelAvailabilityDecidesTheMenus) {
    // The cases share one settings object, so their order matters: 8 inserts the last two items
    // and 9 must take all four optional ones out again. Both 9 and -1 give the same menu as 0.
    const LevelCase cases[] = {
        {0, {40101}, {40102, 40103, 40104, 40106, 40107, 40108}, {40109, 40150, 40170, 40111}},
        {7, {40101, 40102, 40103, 40104, 40106, 40107, 40108, 40109, 40150}, {}, {40170, 40111}},
        {8, {40101, 40102, 40103, 40104, 40106, 40107, 40108, 40109, 40150, 40170, 40111}, {}, {}},
        {9, {40101}, {40102, 40103, 40104, 40106, 40107, 40108}, {40109, 40150, 40170, 40111}},
        {-1, {40101}, {40102, 40103, 40104, 40106, 40107, 40108}, {40109, 40150, 40170, 40111}},
        {3, {40101, 40102, 40103, 40104}, {40106, 40107, 40108}, {40109, 40150, 40170, 40111}},
    };
    Start(false);
    for (const LevelCase& c : cases) {
        settings->SetLevelsAvailable(c.n);
        for (int id : c.enabled) {
            // An ASSERT, since the next line dereferences the item.
            ASSERT_NE(Item(id), nullptr) << "n " << c.n << ": " << id;
            EXPECT_FALSE(Item(id)->greyed) << "n " << c.n << ": " << id;
        }
        for (int id : c.greyed) {
            ASSERT_NE(Item(id), nullptr) << "n " << c.n << ": " << id;
            EXPECT_TRUE(Item(id)->greyed) << "n " << c.n << ": " << id;
        }
        for (int id : c.absent)
            EXPECT_EQ(Item(id), nullptr) << "n " << c.n << ": " << id;
    }
}

TEST_F(GameSettingsTest, ReinsertedItemsFindTheirPlaceWithTheirEnglishLabels) {
    Start(false);
    // Going straight from none to 8 inserts all four missing items in one call, which is the hard
    // case for finding positions.
    settings->SetLevelsAvailable(8);
    EXPECT_EQ(Siblings(40111), (std::vector<int>{40198, 40101, 40102, 40103, 40104, 40106, 40107,
                                                 40108, 40109, 40196, 40170, 40111, 40127}))
        << "Extras goes in before End Movie, so each finds its successor";
    EXPECT_EQ(Item(40109)->caption, "The Attic");
    EXPECT_EQ(Item(40170)->caption, "End Movie");
    EXPECT_EQ(Item(40111)->caption, "Outtakes");
    EXPECT_EQ(Siblings(40150).back(), 40161) << "the attic's high scores before the separator";
    EXPECT_EQ(Siblings(40150)[Siblings(40150).size() - 2], 40150);
    // Dropping to 0 removes the items and 7 brings back 40109 and 40150 but not 40111, so the
    // caption is checked on a second insertion.
    settings->SetLevelsAvailable(0);
    settings->SetLevelsAvailable(7);
    EXPECT_EQ(Item(40111), nullptr);
    EXPECT_EQ(Item(40150)->caption, "The Attic");
}

TEST_F(GameSettingsTest, SettingTheSameStateCallsTheMenuOnlyWhenForced) {
    Start(false);
    GameSettingItem* item = settings->FindGameSettingItem(40093);
    // The version grows when the menu is touched, which makes a skipped call visible.
    const unsigned before = menu->Version();
    item->SetState(0, false);
    EXPECT_EQ(menu->Version(), before);
    item->SetState(0, true);
    EXPECT_GT(menu->Version(), before);
}

TEST_F(GameSettingsTest, DisabledMenusStayGreyUntilEnabledAgain) {
    Start(false);
    settings->DisableAll();
    for (int position = 0; position < 5; ++position)
        EXPECT_TRUE(menu->Items()[position].greyed) << position;
    // Neither an unforced nor a forced SetState may lift the grey while the menus are disabled.
    settings->FindGameSettingItem(40093)->SetState(0, false);
    settings->FindGameSettingItem(40092)->SetState(0, true);
    EXPECT_TRUE(Item(40093)->greyed);
    EXPECT_TRUE(Item(40092)->greyed);
    settings->DisableAll();
    settings->EnableAll();
    EXPECT_FALSE(Item(40093)->greyed) << "one EnableAll ends any number of DisableAll";
    EXPECT_FALSE(menu->Items()[0].greyed);
    // No levels are available after Start, so 40102 was grey before DisableAll and EnableAll must
    // not change that.
    EXPECT_TRUE(Item(40102)->greyed) << "its own state stays";
}

TEST_F(GameSettingsTest, GroupsTickOneChoice) {
    Start(false);
    settings->SetTexturesNone();
    EXPECT_TRUE(settings->IsTexturesNone());
    EXPECT_FALSE(settings->IsTexturesAll() || settings->IsTexturesSome());
    settings->SetHandicapEasy();
    EXPECT_FALSE(settings->IsHandicapHard() || settings->IsHandicapMedium());
    EXPECT_TRUE(settings->IsChecked(1052));
    // The flag picks between two choices: true is small, false is large.
    settings->SetWindowSmall(true);
    EXPECT_FALSE(settings->IsWindowLarge());
    settings->SetWindowSmall(false);
    EXPECT_TRUE(settings->IsWindowLarge());
    settings->SetFullScreenSmall(true);
    EXPECT_FALSE(settings->IsFullScreenLarge());
    settings->SetFullScreenSmall(false);
    EXPECT_TRUE(settings->IsFullScreenLarge());
}

TEST_F(GameSettingsTest, ControlTypeDependsOnTheJoystick) {
    Start(false);
    settings->SetControlKeyboard();
    EXPECT_TRUE(Item(40157)->greyed);
    EXPECT_TRUE(Item(40158)->greyed);
    EXPECT_TRUE(Item(40171)->greyed);
    // The first settings object is destroyed before Start runs again, now with a joystick.
    settings.reset();
    Start(true);
    settings->SetControlKeyboard();
    EXPECT_FALSE(Item(40157)->greyed);
    EXPECT_FALSE(Item(40158)->greyed);
    // The joystick is present but not chosen, so 40171 stays grey until SetControlJoystick below.
    EXPECT_TRUE(Item(40171)->greyed);
    settings->ApplyControlType();
    EXPECT_TRUE(input->keyboardInUse);
    EXPECT_FALSE(input->joystickInUse);
    settings->SetControlJoystick();
    settings->ApplyControlType();
    EXPECT_FALSE(input->keyboardInUse);
    EXPECT_TRUE(input->joystickInUse);
    EXPECT_FALSE(Item(40171)->greyed);
    settings->SetControlBoth();
    settings->ApplyControlType();
    EXPECT_TRUE(input->keyboardInUse && input->joystickInUse);
}

TEST_F(GameSettingsTest, ButtonCodesBecomeMasks) {
    Start(true);
    // Codes 6 to 13 stand for joystick buttons 0 to 7, and the mask is 1 shifted by code minus 6:
    // 13 gives 1 << 7 = 128 and 6 gives 1. Code 14 means no button and gives 0; 15 is out of range
    // and fatal.
    settings->SetFireButton(14);
    settings->SetPlaneButton(13);
    settings->SetElevatorButton(6);
    settings->ApplyJoystickButtons();
    EXPECT_EQ(input->ButtonMask(0), 0u) << "no button for fire";
    EXPECT_EQ(input->ButtonMask(1), 128u);
    EXPECT_EQ(input->ButtonMask(2), 1u);
    EXPECT_EQ(GameSettings::TranslateJoyStickIntoGameSetting(0), 6);
    EXPECT_EQ(GameSettings::TranslateJoyStickIntoGameSetting(1), 7);
    EXPECT_EQ(GameSettings::TranslateJoyStickIntoGameSetting(2), 8);
    settings->SetFireButton(15);
    // The statement runs in a child process, so its exit does not end this test.
    EXPECT_EXIT(settings->ApplyJoystickButtons(), testing::ExitedWithCode(1),
                "TranslateGameSettingIntoJoyStick has a bad gameSetting");
}

TEST_F(GameSettingsTest, MusicVolumeReachesTheMusicBox) {
    Start(false);
    // The volume is (value - 15) / 10, so 18 gives 0.3 and the range 15 to 25 covers 0 to 1. The
    // 14 below would give -0.1, which is fatal.
    for (const auto& [value, volume] : {std::pair{15, 0.0f}, {18, 0.3f}, {25, 1.0f}}) {
        settings->SetMusicVolume(value);
        settings->ApplyMusicVolume();
        EXPECT_NEAR(GetMusicVolume(), volume, 1e-6f) << value;
    }
    settings->SetMusicVolume(14);
    EXPECT_EXIT(settings->ApplyMusicVolume(), testing::ExitedWithCode(1),
                "currentVolume is less than 0.0f");
}

TEST_F(GameSettingsTest, AnUnknownIdentifierIsFatal) {
    Start(false);
    EXPECT_EXIT(settings->IsChecked(1234), testing::ExitedWithCode(1),
                "Fatal error in Tolvek Bugs: FindGameSettingItem identifier not in menu");
}

} // namespace
