/*
 * Runs short resource scripts through ParseResourceScript and checks the menus, accelerators and
 * dialogs that land in a ResourceSet under their ids. One test reads a script that uses each kind
 * of block, another pairs broken scripts with the start of the error they must give. The last
 * takes a parsed menu and edits it step by step, so its checks depend on the edits before them and
 * cannot be reordered freely.
 */
#include "platform/ui/ResourceScript.h"

#include <gtest/gtest.h>

namespace {

using platform::ControlKind;
using platform::ParseResourceScript;
using platform::ResourceSet;

TEST(ResourceScript, ReadsMenusAcceleratorsAndDialogs) {
    // In a raw string the compiler leaves \t, \n and \" alone: the parser receives the backslashes
    // and has to undo them itself.
    const char* script = R"(# a comment line
MENU 7
POPUP "Jeu"
    ITEM 10 "Nouveau jeu...\tF2"
    POPUP "Scores"
        ITEM 11 "Cumulatif"
        SEPARATOR 12
    END
    SEPARATOR
    ITEM 13 "Paramètres"
END
POPUP "Aide"
END
END
ACCELERATORS 9
    KEY F2 40132
    KEY W 5
END
DIALOG 3 "Options avancées " 200 100
    RADIO 1030 "Toutes" 1 2 3 4 GROUP
    TRACKBAR 1039 "" 5 6 7 8 DISABLED GROUP
    TEXT -1 "ligne\nsuivante \"citée\" \\" 0 0 10 10
END
)";
    ResourceSet set;
    std::string error;
    // Asserted, because the at() calls below would throw if the parse had left the set empty.
    ASSERT_TRUE(ParseResourceScript(script, set, error)) << error;
    const platform::Menu& menu = set.menus.at(7);
    ASSERT_EQ(menu.Items().size(), 2u);
    const auto& game = *menu.Items()[0].popup;
    EXPECT_EQ(menu.Items()[0].caption, "Jeu");
    EXPECT_EQ(game.Items()[0].caption, "Nouveau jeu...\tF2");
    // Positions count separators and popups too: in "Jeu", item 0 is the new game, 1 the "Scores"
    // popup, 2 the bare separator and 3 the settings.
    EXPECT_EQ(game.Items()[1].popup->Items()[1].id, 12);
    EXPECT_TRUE(game.Items()[1].popup->Items()[1].separator);
    EXPECT_TRUE(game.Items()[2].separator);
    // A separator written without a number gets id 0, while SEPARATOR 12 above keeps its own.
    EXPECT_EQ(game.Items()[2].id, 0);
    EXPECT_EQ(game.Items()[3].caption, "Param\xE8tres") << "UTF-8 in the script, Windows-1252 out";
    // A popup with nothing in it still has a menu object, just an empty one.
    EXPECT_TRUE(menu.Items()[1].popup->Items().empty());
    ASSERT_EQ(set.accelerators.at(9).size(), 2u);
    // F2 is virtual key 0x71, one after F1 at 0x70; a letter key is its capital's character code.
    EXPECT_EQ(set.accelerators.at(9)[0].virtualKey, 0x71u);
    EXPECT_EQ(set.accelerators.at(9)[0].command, 40132);
    EXPECT_EQ(set.accelerators.at(9)[1].virtualKey, static_cast<std::uint32_t>('W'));
    const platform::DialogTemplate& dialog = set.dialogs.at(3);
    // The literal is split because the compiler would read the e after \xE9 as one more hex digit.
    // The space at the end checks that quoted text is not trimmed.
    EXPECT_EQ(dialog.title, "Options avanc\xE9"
                            "es ");
    EXPECT_EQ(dialog.width, 200);
    ASSERT_EQ(dialog.controls.size(), 3u);
    EXPECT_EQ(dialog.controls[0].kind, ControlKind::Radio);
    EXPECT_TRUE(dialog.controls[0].group);
    EXPECT_FALSE(dialog.controls[0].disabled);
    // The four numbers are x, y, width and height, so 1 2 3 4 gives height 4.
    EXPECT_EQ(dialog.controls[0].height, 4);
    EXPECT_TRUE(dialog.controls[1].disabled && dialog.controls[1].group);
    EXPECT_EQ(dialog.controls[2].caption, "ligne\nsuivante \"cit\xE9"
                                          "e\" \\");
    // Negative control ids are accepted.
    EXPECT_EQ(dialog.controls[2].id, -1);
}

TEST(ResourceScript, RefusesWhatItCannotRead) {
    const std::pair<const char*, const char*> cases[] = {
        {"MENU\nEND\n", "line 1:"},
        {"MENU x\nEND\n", "line 1:"},
        {"WINDOW 3\n", "line 1: unknown resource"},
        {"MENU 1\nITEM 2 \"a\"\n", "line 2: menu without END"},
        {"MENU 1\nITEM 2 a\nEND\n", "line 2: bad menu line"},
        {"MENU 1\nITEM 2 \"a\nEND\n", "line 2: unclosed string"},
        {"MENU 1\nPOPUP \"a\"\nEND\n", "line 3: menu without END"},
        {"ACCELERATORS 1\nKEY F13 2\nEND\n", "line 2: bad accelerator line"},
        {"ACCELERATORS 1\nKEY F1 x\nEND\n", "line 2: bad accelerator line"},
        {"DIALOG 1 \"t\" 0 10\nEND\n", "line 1: bad dialog size"},
        {"DIALOG 1 \"t\" 10 10\nLIST 1 \"a\" 0 0 1 1\nEND\n", "line 2: bad control line"},
        {"DIALOG 1 \"t\" 10 10\nTEXT 1 \"a\" 0 0 0 1\nEND\n", "line 2: bad control line"},
        {"DIALOG 1 \"t\" 10 10\nTEXT 1 \"a\" 0 0 1 1 HIDDEN\nEND\n", "line 2: unknown flag"},
        {"DIALOG 1 \"t\" 10 10\nTEXT 1 \"a\" 0 0 1 1\n", "line 2: dialog without END"},
    };
    for (const auto& [script, message] : cases) {
        ResourceSet set;
        // An entry no script defines, put in beforehand to show whether a failed parse wipes or
        // replaces the set.
        set.dialogs[99] = {};
        std::string error;
        EXPECT_FALSE(ParseResourceScript(script, set, error)) << script;
        // rfind with position 0 can match only at the very start, which makes this a "begins with"
        // test.
        EXPECT_EQ(error.rfind(message, 0), 0u) << script << " gave " << error;
        EXPECT_EQ(set.dialogs.count(99), 1u) << "a failed parse leaves the set as it was";
    }
}

// The bar holds popups A and C. A holds item 1 and popup B, and B holds item 2 and separator 3, so
// commands 2 and 3 are found only by searching two levels down.
TEST(Menu, ChangesByCommandSearchThePopupsAndByPositionTheBar) {
    ResourceSet set;
    std::string error;
    ASSERT_TRUE(ParseResourceScript("MENU 1\nPOPUP \"A\"\nITEM 1 \"un\"\nPOPUP \"B\"\nITEM 2 "
                                    "\"deux\"\nSEPARATOR 3\nEND\nEND\nPOPUP \"C\"\nEND\nEND\n",
                                    set, error))
        << error;
    platform::Menu menu = set.menus.at(1);
    EXPECT_TRUE(menu.CheckByCommand(2, true));
    EXPECT_TRUE(menu.Find(2)->checked);
    EXPECT_FALSE(set.menus.at(1).Find(2)->checked) << "a copy is a menu of its own";
    // A separator with an id can be found and greyed like an item.
    EXPECT_TRUE(menu.EnableByCommand(3, false));
    EXPECT_TRUE(menu.Find(3)->greyed);
    EXPECT_TRUE(menu.RemoveByCommand(2));
    EXPECT_EQ(menu.Find(2), nullptr);
    EXPECT_FALSE(menu.EnableByCommand(2, true)) << "no such item any more";
    EXPECT_FALSE(menu.RemoveByCommand(2));
    // The new item goes in front of the one named first: command 2 is placed before separator 3,
    // inside B, as the position check below confirms.
    EXPECT_TRUE(menu.InsertByCommand(3, 2, "Two"));
    EXPECT_EQ(menu.Find(2)->caption, "Two");
    EXPECT_EQ(menu.Items()[0].popup->Items()[1].popup->Items()[0].id, 2);
    EXPECT_FALSE(menu.InsertByCommand(77, 4, "nowhere"));
    // Position 1 on the bar is C. Position 2 is past the end and refused, and once C is removed
    // position 1 is refused as well.
    EXPECT_TRUE(menu.EnableByPosition(1, false));
    EXPECT_TRUE(menu.Items()[1].greyed);
    EXPECT_FALSE(menu.EnableByPosition(2, false));
    EXPECT_TRUE(menu.RemoveByPosition(1));
    EXPECT_FALSE(menu.RemoveByPosition(1));
    menu.Append(9, "fin");
    EXPECT_EQ(menu.Items().back().id, 9);
    // Popups are listed without an id, and each level is indented by two spaces. Item 2 shows no
    // check mark although command 2 was checked earlier: that item was removed, and "Two" is a new
    // one. Separator 3 is still grey from the earlier step.
    EXPECT_EQ(platform::DescribeMenu(menu), "[ ] \"A\"\n"
                                            "  [ ] 1 \"un\"\n"
                                            "  [ ] \"B\"\n"
                                            "    [ ] 2 \"Two\"\n"
                                            "    ---- 3 (grey)\n"
                                            "[ ] 9 \"fin\"\n");
}

} // namespace
