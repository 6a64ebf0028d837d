// The program's command line and the menu bar it makes of it.
#include "shell/GameMain.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(GameMainTest, EachSwitchIsACaseSensitiveSubstringAnywhere) {
    struct Case {
        const char* line;
        bool noMovies, programmer, level, player;
    };
    const Case cases[] = {
        {"", false, false, false, false},
        {"-noMovies", true, false, false, false},
        {"x-noMoviesy", true, false, false, false},
        {"-NOMOVIES -nomovies", false, false, false, false},
        {"-hushTheMoth! TumbleKit!", false, true, true, false},
        {"CobaltOwl!TumbleKit!-hushTheMoth!-noMovies", true, true, true, true},
        {"cobaltowl! -hushTheMoth", false, false, false, false},
    };
    for (const Case& c : cases) {
        const CommandLineSwitches s = ReadSwitches(c.line);
        EXPECT_EQ(s.noMovies, c.noMovies) << c.line;
        EXPECT_EQ(s.programmerMode, c.programmer) << c.line;
        EXPECT_EQ(s.levelCheats, c.level) << c.line;
        EXPECT_EQ(s.playerCheats, c.player) << c.line;
    }
}

std::vector<std::string> Popups(const platform::Menu& menu) {
    std::vector<std::string> captions;
    for (const platform::MenuItem& item : menu.Items())
        captions.push_back(item.caption);
    return captions;
}

TEST(GameMainTest, TheCheatMenusStayOnlyWithTheirSwitches) {
    const std::vector<std::string> plain = {"Jeu", "Options", "Retour", "Aide", "Astuces"};
    EXPECT_EQ(Popups(*LoadMainMenu(ReadSwitches(""))), plain);
    const std::vector<std::string> all =
        Popups(*LoadMainMenu(ReadSwitches("CobaltOwl! TumbleKit! -hushTheMoth!")));
    ASSERT_EQ(all.size(), 8u);
    EXPECT_EQ(std::vector<std::string>(all.begin(), all.begin() + 5), plain);
    for (std::size_t n = 5; n < 8; ++n)
        EXPECT_NE(all[n].find("Triches"), std::string::npos) << all[n];
    // One switch keeps its own menu: the level cheats are the second of the three.
    const std::unique_ptr<platform::Menu> level = LoadMainMenu(ReadSwitches("TumbleKit!"));
    ASSERT_EQ(level->Items().size(), 6u);
    ASSERT_NE(level->Items()[5].popup, nullptr);
    std::vector<int> ids;
    for (const platform::MenuItem& item : level->Items()[5].popup->Items())
        if (!item.separator) ids.push_back(item.id);
    EXPECT_EQ(ids, (std::vector<int>{40192, 40193}));
}

} // namespace
