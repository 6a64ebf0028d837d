/*
 * Opens, walks and closes the window's menus through posted messages and checks what the window
 * procedure received. That procedure logs each message in received, calls react if set, and passes
 * the message to DefaultProcedure while passOn is true; a menu opens from that default handling.
 * PumpMessages then stays inside the menu's loop until the menu is shut, so Drive plays its steps
 * from the nested-loop observer. The log and both switches are globals shared by the tests, which
 * is why SetUp and TearDown put them back.
 */
#include "platform/ui/UserInterface.h"

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <vector>

#include "platform/surfaces/PixelSurface.h"

namespace {

using platform::MainWindow;
using platform::MenuEntryView;
using platform::MessageId;
using platform::UserInterface;
using platform::WindowMessage;

constexpr std::uint32_t VK_RETURN = 0x0D, VK_ESCAPE = 0x1B, VK_DOWN = 0x28, VK_RIGHT = 0x27;
constexpr std::uint32_t VK_MENU = 0x12, VK_F2 = 0x71, VK_F10 = 0x79;

// In a raw string the \t stays a backslash and a t, left for the script parser to read. The tests
// look the item up as "Nouveau jeu...", without the key's name. Positions count from 0: "Options"
// is 1 on the bar, and the scores popup is 2 inside "Jeu".
const char* SCRIPT = R"(MENU 1
POPUP "Jeu"
    ITEM 10 "Nouveau jeu...\tF2"
    ITEM 11 "Charger jeu..."
    POPUP "Afficher les meilleurs scores"
        ITEM 20 "Cumulatif"
        ITEM 21 "Le grenier"
    END
    ITEM 12 "Quitter"
END
POPUP "Options"
    ITEM 30 "Handicap..."
END
END
)";

std::vector<WindowMessage> received;
// Whether the procedure passes the menu's messages on to the default procedure.
bool passOn = true;
// What the procedure does besides, when set.
std::function<void(const WindowMessage&)> react;

class UiMenuTest : public testing::Test {
protected:
    void SetUp() override {
        received.clear();
        passOn = true;
        platform::RegisterWindowClass("Menu#Test", [](MainWindow& window, const WindowMessage& m) {
            received.push_back(m);
            if (react) react(m);
            if (passOn) window.DefaultProcedure(m);
        });
        window = MainWindow::Create("Menu#Test", "menus", 320, 240);
        ASSERT_NE(window, nullptr);
        picture.ColorFill(picture.Bounds(), 0x0410);
        window->SetScreen(&picture, platform::ScreenPlacement::ClientArea);
        window->SetMenuStrip(true);
        ui = UserInterface::Attach(*window);
        ASSERT_NE(ui, nullptr);
        platform::ResourceSet set;
        std::string error;
        ASSERT_TRUE(platform::ParseResourceScript(SCRIPT, set, error)) << error;
        menu = set.menus.at(1);
        // The interface is given the address of the fixture's menu, so a test that greys an item
        // in menu changes what is on screen. TearDown therefore has to drop ui while menu still
        // exists.
        ui->SetMenu(&menu);
        ui->SetAccelerators({{VK_F2, 40132}});
        ui->Update();
        window->PumpMessages();
        received.clear();
    }
    void TearDown() override {
        // A test's react may refer to locals that are gone by now, so it is cleared before the
        // interface and the window are destroyed and could send a last message.
        react = nullptr;
        UserInterface::SetNestedLoopObserver(nullptr);
        ui.reset();
        window.reset();
        platform::UnregisterWindowClass("Menu#Test");
    }
    // Posts the messages, then runs the steps one per turn of the menu's loop.
    void Drive(const std::vector<WindowMessage>& start,
               std::vector<std::function<void()>> steps = {}) {
        std::size_t next = 0;
        int turns = 0;
        UserInterface::SetNestedLoopObserver([&](UserInterface& face) {
            if (face.Window().HasPostedMessages()) return;
            if (++turns > 500) {
                ADD_FAILURE() << "the menu did not close";
                face.Window().Post({MessageId::KeyDown, VK_ESCAPE, 0, 0});
                face.Window().Post({MessageId::KeyDown, VK_ESCAPE, 0, 0});
                return;
            }
            // Steps run on idle turns of a nested loop. If the menu did not open, none of them
            // would run, and the count checked below would fail instead of the expectations being
            // skipped in silence. The last step has to shut the menu.
            if (next < steps.size()) steps[next++]();
        });
        for (const auto& m : start)
            window->Post(m);
        window->PumpMessages();
        UserInterface::SetNestedLoopObserver(nullptr);
        EXPECT_EQ(next, steps.size());
        EXPECT_FALSE(ui->IsMenuOpen());
    }
    MenuEntryView Entry(int level, const std::string& caption) const {
        for (const auto& e : ui->MenuEntries())
            if (e.level == level && e.caption == caption) return e;
        ADD_FAILURE() << "no entry \"" << caption << "\" at level " << level;
        return {};
    }
    // The entry is looked up when the step runs, because a popup's entries have no rectangle until
    // it is open. The pointer is moved there before the press, as a real mouse would be.
    std::function<void()> ClickEntry(int level, const std::string& caption) {
        return [this, level, caption] {
            const MenuEntryView e = Entry(level, caption);
            const int x = e.rect.x + e.rect.width / 2, y = e.rect.y + e.rect.height / 2;
            window->Post({MessageId::MouseMove, 0, x, y});
            window->Post({MessageId::LeftButtonDown, 0, x, y});
            window->Post({MessageId::LeftButtonUp, 0, x, y});
        };
    }
    std::function<void()> Key(std::uint32_t key) {
        return [this, key] { window->Post({MessageId::KeyDown, key, 0, 0}); };
    }
    // Commands carry their origin in x, 0 from a menu and 1 from an accelerator, which is folded
    // into the number: menu command 11 stays 11, accelerator command 40132 becomes 140132. An id
    // left out defaults to Move, so a Move received meanwhile would be listed too.
    std::vector<std::pair<MessageId, std::uint32_t>>
    Seen(MessageId a, MessageId b = MessageId::Move, MessageId c = MessageId::Move) const {
        std::vector<std::pair<MessageId, std::uint32_t>> seen;
        for (const auto& m : received)
            if (m.id == a || m.id == b || m.id == c)
                seen.push_back(
                    {m.id, m.id == MessageId::Command ? m.value + 100000u * m.x : m.value});
        return seen;
    }
    WindowMessage BarPress(const std::string& caption) const {
        const MenuEntryView e = Entry(0, caption);
        return {MessageId::LeftButtonDown, 0, e.rect.x + 4, e.rect.y + 4};
    }

    platform::PixelSurface picture{platform::SurfaceRole::Plain, platform::Placement::System, 320,
                                   240, platform::FORMAT_RGB565};
    std::unique_ptr<MainWindow> window;
    std::unique_ptr<UserInterface> ui;
    platform::Menu menu;
};

TEST_F(UiMenuTest, APressOnTheBarOpensTheMenuThroughTheDefaultProcedure) {
    const MenuEntryView jeu = Entry(0, "Jeu");
    EXPECT_LT(jeu.rect.y, 0) << "windowed, the bar lies in the strip above the client area";
    // The press lands at a negative y, in the strip, and reaches the procedure as
    // NonClientLeftButtonDown. Passing it on opens the menu, with InitMenu sent before any choice.
    // The first item starts 3 pixels below the bar entry.
    Drive({BarPress("Jeu")}, {[this, jeu] {
                                  EXPECT_TRUE(ui->IsMenuOpen());
                                  EXPECT_TRUE(Entry(0, "Jeu").highlighted);
                                  EXPECT_EQ(Entry(1, "Nouveau jeu...").rect.y,
                                            jeu.rect.y + jeu.rect.height + 3);
                              },
                              ClickEntry(1, "Charger jeu...")});
    EXPECT_EQ(
        Seen(MessageId::NonClientLeftButtonDown, MessageId::InitMenu, MessageId::Command),
        (std::vector<std::pair<MessageId, std::uint32_t>>{{MessageId::NonClientLeftButtonDown, 0},
                                                          {MessageId::InitMenu, 0},
                                                          {MessageId::Command, 11}}));
}

TEST_F(UiMenuTest, AProcedureThatKeepsThePressLeavesTheMenuShut) {
    passOn = false;
    Drive({BarPress("Options")});
    EXPECT_EQ(Seen(MessageId::InitMenu), (std::vector<std::pair<MessageId, std::uint32_t>>{}));
    passOn = true;
    // Posted again later, as the game does once it has paused, it opens the menu.
    Drive({{MessageId::NonClientLeftButtonDown, 0, Entry(0, "Options").rect.x + 4, -10}},
          {ClickEntry(1, "Handicap...")});
    EXPECT_EQ(Seen(MessageId::Command),
              (std::vector<std::pair<MessageId, std::uint32_t>>{{MessageId::Command, 30}}));
}

TEST_F(UiMenuTest, GreyedItemsAndMenusCannotBeChosen) {
    menu.EnableByCommand(11, false);
    menu.EnableByPosition(1, false);
    // Each action and its check are separate steps, so that the posted messages are handled in
    // between. Moving onto the greyed "Options" shuts the popup of "Jeu" without opening another,
    // which leaves no entry at level 1. The point 300, 200 then lies off the bar, and the press
    // there closes the menu.
    Drive({BarPress("Jeu")}, {ClickEntry(1, "Charger jeu..."),
                              [this] {
                                  EXPECT_TRUE(ui->IsMenuOpen()) << "still open";
                                  EXPECT_TRUE(Entry(1, "Charger jeu...").greyed);
                              },
                              [this] {
                                  const MenuEntryView options = Entry(0, "Options");
                                  window->Post({MessageId::NonClientMouseMove, 0,
                                                options.rect.x + 4, options.rect.y + 4});
                              },
                              [this] {
                                  for (const auto& e : ui->MenuEntries())
                                      EXPECT_NE(e.level, 1) << "a greyed menu does not open";
                              },
                              [this] {
                                  window->Post({MessageId::LeftButtonDown, 0, 300, 200});
                              }});
    EXPECT_TRUE(Seen(MessageId::Command).empty()) << "a click outside closes without a choice";
}

// The close box while a menu is open: the menu ends, and the box the procedure opens to ask
// (inside the menu's loop) takes the keys, so that the answer reaches it.
TEST_F(UiMenuTest, ABoxOpenedFromAnOpenMenuTakesTheKeys) {
    platform::BoxResult answer = platform::BoxResult::Cancel;
    bool asked = false;
    react = [&](const WindowMessage& m) {
        if (m.id != MessageId::Close || asked) return;
        asked = true;
        answer = ui->MessageBox("Quitter ?", "Essai", platform::BoxButtons::OkCancel,
                                platform::BoxIcon::None);
    };
    int turns = 0;
    UserInterface::SetNestedLoopObserver([&](UserInterface& face) {
        if (face.Window().HasPostedMessages()) return;
        ++turns;
        // The first idle turn belongs to the menu's loop and posts Close; later ones find the box
        // open and answer with Enter. The answer starts as Cancel, so Ok shows that the key got
        // there. At turn 100 the test gives up rather than hang.
        if (turns == 1) {
            EXPECT_TRUE(face.IsMenuOpen());
            face.Window().Post({MessageId::Close, 0, 0, 0});
        } else if (face.OpenBox() && turns < 100) {
            face.Window().Post({MessageId::KeyDown, VK_RETURN, 0, 0});
        } else if (turns == 100) {
            ADD_FAILURE() << "the box did not take the key";
            std::raise(SIGTERM); // the window's quit ends every loop
        }
    });
    window->Post(BarPress("Jeu"));
    window->PumpMessages();
    UserInterface::SetNestedLoopObserver(nullptr);
    EXPECT_TRUE(asked);
    EXPECT_EQ(answer, platform::BoxResult::Ok);
    EXPECT_FALSE(ui->IsMenuOpen());
}

TEST_F(UiMenuTest, SubmenusOpenOnTheWay) {
    Drive({BarPress("Jeu")},
          {ClickEntry(1, "Afficher les meilleurs scores"),
           [this] { EXPECT_EQ(Entry(2, "Le grenier").level, 2); }, ClickEntry(2, "Le grenier")});
    EXPECT_EQ(Seen(MessageId::Command),
              (std::vector<std::pair<MessageId, std::uint32_t>>{{MessageId::Command, 21}}));
}

TEST_F(UiMenuTest, TheKeyboardOpensAndWalksTheMenus) {
    // F10 arrives as SysCommand and opens "Jeu" with its first item highlighted. Two Downs go from
    // 10 to 11 to the scores popup, Right enters it at 20, and Enter chooses that. KeyDown is in
    // the filter to show that none of these keys reached the procedure.
    Drive({{MessageId::KeyDown, VK_F10, 0, 0}},
          {[this] { EXPECT_TRUE(Entry(1, "Nouveau jeu...").highlighted); }, Key(VK_DOWN),
           Key(VK_DOWN), Key(VK_RIGHT), Key(VK_RETURN)});
    EXPECT_EQ(Seen(MessageId::SysCommand, MessageId::Command, MessageId::KeyDown),
              (std::vector<std::pair<MessageId, std::uint32_t>>{
                  {MessageId::SysCommand, platform::SC_KEYMENU}, {MessageId::Command, 20}}));
    received.clear();
    Drive(
        {{MessageId::KeyDown, VK_MENU, 0, 0}, {MessageId::KeyUp, VK_MENU, 0, 0}},
        {Key(VK_RIGHT), [this] { EXPECT_TRUE(Entry(0, "Options").highlighted); }, Key(VK_ESCAPE)});
    EXPECT_TRUE(Seen(MessageId::Command).empty());
    EXPECT_EQ(Seen(MessageId::SysCommand).size(), 1u) << "Alt pressed and released alone";
}

// An accelerator sends its command in place of its key; one whose item is greyed, or lies in a
// greyed menu, does nothing, and its key is spent all the same.
TEST_F(UiMenuTest, AcceleratorsSendTheirCommandInPlaceOfTheKey) {
    constexpr std::uint32_t VK_F3 = 0x72, VK_F4 = 0x73, VK_F5 = 0x74;
    ui->SetAccelerators({{VK_F2, 40132}, {VK_F3, 11}, {VK_F4, 21}, {VK_F5, 30}});
    struct Case {
        const char* name;
        std::function<void(platform::Menu&)> change;
        std::vector<std::uint32_t> commands; // of F2, F3, F4, F5, in that order
    };
    // F4's item 21 lies in the scores popup, so greying that popup silences it although 21 itself
    // is not greyed. In the last case the whole of "Jeu" is greyed, which stops 11 and 21; 40132
    // belongs to no item, so nothing can grey it.
    const Case cases[] = {
        {"nothing greyed", [](platform::Menu&) {}, {40132, 11, 21, 30}},
        {"the item greyed",
         [](platform::Menu& m) { m.EnableByCommand(11, false); },
         {40132, 21, 30}},
        {"its popup greyed",
         [](platform::Menu& m) { m.Items()[0].popup->Items()[2].greyed = true; },
         {40132, 11, 30}},
        {"its bar entry greyed",
         [](platform::Menu& m) { m.EnableByPosition(1, false); },
         {40132, 11, 21}},
        {"a command no item has",
         [](platform::Menu& m) { m.EnableByPosition(0, false); },
         {40132, 30}},
    };
    // Restored before each case, so that greying does not carry over: the fourth case expects 21
    // again after the third has greyed its popup. Assigning to menu is enough, as the interface
    // already points to it.
    const platform::Menu fresh = menu;
    for (const Case& c : cases) {
        menu = fresh;
        c.change(menu);
        received.clear();
        Drive({{MessageId::KeyDown, VK_F2, 0, 0},
               {MessageId::KeyDown, VK_F3, 0, 0},
               {MessageId::KeyDown, VK_F4, 0, 0},
               {MessageId::KeyDown, VK_F5, 0, 0},
               {MessageId::KeyDown, 'A', 0, 0}});
        std::vector<std::pair<MessageId, std::uint32_t>> expected;
        for (std::uint32_t command : c.commands)
            expected.push_back({MessageId::Command, command + 100000});
        // The letter has no accelerator and is the one KeyDown expected, so a greyed accelerator
        // whose key got through would fail here.
        expected.push_back({MessageId::KeyDown, 'A'});
        EXPECT_EQ(Seen(MessageId::Command, MessageId::KeyDown), expected) << c.name;
    }
}

TEST_F(UiMenuTest, InFullScreenTheBarLiesOverThePicture) {
    window->SetFullScreen(true);
    ui->Update();
    const MenuEntryView jeu = Entry(0, "Jeu");
    EXPECT_GE(jeu.rect.y, 0);
    // The press is posted as a plain LeftButtonDown at a y inside the picture. Lying on the bar,
    // it is delivered as NonClientLeftButtonDown instead, and the click on "Quitter" is taken by
    // the menu's loop.
    Drive({{MessageId::LeftButtonDown, 0, jeu.rect.x + 4, jeu.rect.y + 4}},
          {ClickEntry(1, "Quitter")});
    EXPECT_EQ(
        Seen(MessageId::NonClientLeftButtonDown, MessageId::LeftButtonDown, MessageId::Command),
        (std::vector<std::pair<MessageId, std::uint32_t>>{{MessageId::NonClientLeftButtonDown, 0},
                                                          {MessageId::Command, 12}}));
    window->SetMenuStrip(false);
    ui->Update();
    EXPECT_TRUE(ui->MenuEntries().empty()) << "hidden during play";
    received.clear();
    // The rectangle saved earlier is used because Entry would find nothing with the bar hidden.
    // The same point now belongs to the picture, and the press arrives as an ordinary
    // LeftButtonDown.
    Drive({{MessageId::LeftButtonDown, 0, jeu.rect.x + 4, jeu.rect.y + 4}});
    EXPECT_EQ(Seen(MessageId::LeftButtonDown, MessageId::NonClientLeftButtonDown).size(), 1u);
    EXPECT_EQ(Seen(MessageId::LeftButtonDown)[0].first, MessageId::LeftButtonDown);
}

} // namespace
