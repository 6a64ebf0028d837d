// The program's command line, the menu bar it makes of it, and the help topics it opens.
#include "program/GameMain.h"
#include "platform/files/Files.h"
#include "shell/HelpFiles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The switches need no separator and no order, as the run-together row shows. The last row sets
// nothing: one word has the wrong case, the other lacks its exclamation mark.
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

// Captions of the top level only, in bar order. They are copied, so the result outlives the
// temporary menu the callers pass in.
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
    // Stops the test here on a wrong count, because begin() + 5 and all[n] below need eight
    // entries.
    ASSERT_EQ(all.size(), 8u);
    EXPECT_EQ(std::vector<std::string>(all.begin(), all.begin() + 5), plain);
    for (std::size_t n = 5; n < 8; ++n)
        EXPECT_NE(all[n].find("Triches"), std::string::npos) << all[n];
    // One switch keeps its own menu: the level cheats are the second of the three.
    const std::unique_ptr<platform::Menu> level = LoadMainMenu(ReadSwitches("TumbleKit!"));
    // With the other two cheat menus gone, the level cheats move up to index 5, right after the
    // five plain menus. Both assertions guard the dereference that follows.
    ASSERT_EQ(level->Items().size(), 6u);
    ASSERT_NE(level->Items()[5].popup, nullptr);
    std::vector<int> ids;
    // Separators carry no command, so only the ids a player can choose are compared.
    for (const platform::MenuItem& item : level->Items()[5].popup->Items())
        if (!item.separator) ids.push_back(item.id);
    EXPECT_EQ(ids, (std::vector<int>{40192, 40193}));
}

} // namespace

namespace {

// The topics of a help file as the help viewer splits them.
std::vector<std::string> Topics(const std::string& gamePath) {
    std::string text;
    // Keeps what follows the last backslash. Without one, find_last_of gives npos, and npos + 1
    // wraps to 0, so the whole string is the name.
    const std::string name = gamePath.substr(gamePath.find_last_of('\\') + 1);
    // An unreadable file gives no topics, which the callers' size assertions then report.
    if (!platform::ReadTextFile(std::string(TVEK_GAME_DIR) + "/help/" + name, text)) return {};
    std::vector<std::string> topics;
    std::size_t start = 0;
    // The form feed separates topics rather than ending them: "A\fB" gives "A" from the loop and
    // "B" from the push after it. A trailing form feed therefore adds an empty topic and upsets
    // the count.
    for (std::size_t end; (end = text.find('\f', start)) != std::string::npos; start = end + 1)
        topics.push_back(text.substr(start, end - start));
    topics.push_back(text.substr(start));
    return topics;
}

// Every help file and context the menus and the title screen open has its topic in the tree.
TEST(GameMainTest, EveryHelpTopicTheGameOpensIsInTheTree) {
    const std::vector<std::string> game = Topics(GAME_HELP_FILE);
    ASSERT_EQ(game.size(), static_cast<std::size_t>(GAME_HELP_CONTEXTS));
    // rfind from position 0 can match only at the start, so this is a prefix test. The escape ends
    // at the l, which is no hex digit.
    EXPECT_EQ(game[2].rfind("Contr\xF4les\n", 0), 0u) << game[2]; // Windows-1252, as the menus
    for (int scene = 0; scene < 8; ++scene) {
        const std::vector<std::string> level = Topics(LevelHelpFile(scene));
        ASSERT_EQ(level.size(), static_cast<std::size_t>(LEVEL_HELP_CONTEXTS)) << scene;
        EXPECT_EQ(level[HELP_CONTEXT_MISSION].rfind("Mission - Que faire ?\n", 0), 0u) << scene;
        EXPECT_EQ(level[HELP_CONTEXT_HINTS].rfind("Astuces de Dozovo\n", 0), 0u) << scene;
    }
    // The scenes run from 0 to 7, and the numbers on either side give null. A std::string must not
    // be built from null, so check the result before passing it to Topics.
    EXPECT_EQ(LevelHelpFile(8), nullptr);
    EXPECT_EQ(LevelHelpFile(-1), nullptr);
}

} // namespace
