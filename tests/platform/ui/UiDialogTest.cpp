/*
 * Opens dialogs, message boxes, the open-file dialog and the help viewer on a window, feeds them
 * posted mouse and key messages, and checks what the procedures heard and what came back.
 * DialogBox returns when its dialog has ended, so a test acts from inside the loop, through the
 * nested-loop observer. Run installs one that plays a list of steps and logs the dialog
 * procedure's messages in heard, while the window's own procedure logs in windowHeard. A test sets
 * react before Run, since react is what ends the dialog.
 */
#include "platform/ui/UserInterface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <vector>

#include "TempFolder.h"
#include "platform/surfaces/PixelSurface.h"

namespace {

using platform::Dialog;
using platform::DialogMessage;
using platform::DialogMessageId;
using platform::MainWindow;
using platform::MessageId;
using platform::UserInterface;
using platform::WindowMessage;

constexpr std::uint32_t VK_BACK = 0x08, VK_TAB = 0x09, VK_RETURN = 0x0D, VK_ESCAPE = 0x1B;
constexpr std::uint32_t VK_SPACE = 0x20, VK_RIGHT = 0x27, VK_DOWN = 0x28, VK_END = 0x23;

// GROUP opens a new group that runs to the next GROUP: 10 and 11 share one, and 12 is alone in the
// next. Tab follows the order of the lines, so adding or moving a control changes how many Tabs
// the keyboard test needs.
const char* SCRIPT = R"(DIALOG 5 "Essai" 300 200
    GROUPBOX -1 "Groupe" 4 4 140 80
    RADIO 10 "Un" 10 20 100 18 GROUP
    RADIO 11 "Deux" 10 40 100 18
    RADIO 12 "Trois" 10 60 100 18 GROUP
    CHECK 20 "Coché" 150 10 100 18 GROUP
    EDIT 30 "" 150 40 100 21 GROUP
    READONLY 31 "fixe" 150 70 100 21
    TRACKBAR 40 "" 10 100 200 32 GROUP
    BUTTON 50 "Rien" 220 100 60 23 DISABLED
    DEFBUTTON 1 "OK" 100 160 80 23 GROUP
    BUTTON 2 "Annuler" 190 160 80 23
END
DIALOG 6 "" 100 50
    DEFBUTTON 1 "OK" 10 10 80 23 GROUP
END
)";

struct Heard {
    int dialog;
    DialogMessageId id;
    int control;
    int code;
};

class UiDialogTest : public testing::Test {
protected:
    // The log is static and outlives each fixture, so it is emptied before the new window can send
    // anything.
    void SetUp() override {
        windowHeard.clear();
        platform::RegisterWindowClass("Dialog#Test", [](MainWindow&, const WindowMessage& m) {
            windowHeard.push_back(m.id);
        });
        window = MainWindow::Create("Dialog#Test", "dialogs", 640, 480);
        ASSERT_NE(window, nullptr);
        picture.ColorFill(picture.Bounds(), 0x0410);
        window->SetScreen(&picture, platform::ScreenPlacement::ClientArea);
        ui = UserInterface::Attach(*window);
        ASSERT_NE(ui, nullptr);
        std::string error;
        ASSERT_TRUE(platform::ParseResourceScript(SCRIPT, resources, error)) << error;
    }
    void TearDown() override {
        // The order matters: the observer goes first because its lambda may refer to locals of the
        // test body, which has ended by now; the interface goes before the window it is attached
        // to, and the class goes last, once no window uses it.
        UserInterface::SetNestedLoopObserver(nullptr);
        ui.reset();
        window.reset();
        platform::UnregisterWindowClass("Dialog#Test");
    }
    // Runs dialog `id`: the procedure records every message and then calls `react`; the steps run
    // one per turn of the newest dialog's loop.
    int Run(int id, std::vector<std::function<void(Dialog&)>> steps, Dialog* owner = nullptr) {
        std::size_t next = 0;
        int turns = 0;
        UserInterface::SetNestedLoopObserver([&](UserInterface& face) {
            // Waiting for an empty queue lets each step see the full effect of the one before:
            // after Click, both the press and the release have been dispatched before the next
            // step checks a tick.
            if (face.Window().HasPostedMessages()) return;
            // A dialog that nothing ends would hang the test. From the 501st idle turn on, each
            // such turn records a failure and posts Close.
            if (++turns > 500) {
                ADD_FAILURE() << "the dialog did not end";
                face.Window().Post({MessageId::Close, 0, 0, 0});
                return;
            }
            if (next < steps.size() && face.OpenDialog()) steps[next++](*face.OpenDialog());
        });
        const int result = ui->DialogBox(
            resources.dialogs.at(id), owner, [this](Dialog& dialog, const DialogMessage& m) {
                heard.push_back({dialog.TemplateId(), m.id, m.control, m.code});
                if (react) react(dialog, m);
                return false;
            });
        // The lambda refers to locals of this call and must not outlive it. A nested Run removes
        // the outer one's observer here and does not put it back, so the outer dialog must have no
        // steps left by then.
        UserInterface::SetNestedLoopObserver(nullptr);
        EXPECT_EQ(next, steps.size());
        return result;
    }
    // The rectangle is read when the step runs, since no dialog exists while the list is being
    // built. It is used without adding the dialog's origin, as ControlRectOf answers in the
    // coordinates of the window's mouse messages.
    std::function<void(Dialog&)> Click(int control) {
        return [this, control](Dialog& dialog) {
            const platform::ControlRect r = dialog.ControlRectOf(control);
            window->Post({MessageId::LeftButtonDown, 0, r.x + 3, r.y + r.height / 2});
            window->Post({MessageId::LeftButtonUp, 0, r.x + 3, r.y + r.height / 2});
        };
    }
    std::function<void(Dialog&)> Key(std::uint32_t key) {
        return [this, key](Dialog&) { window->Post({MessageId::KeyDown, key, 0, 0}); };
    }
    std::function<void(Dialog&)> Type(const std::string& text) {
        return [this, text](Dialog&) {
            for (char c : text)
                window->Post({MessageId::Char, static_cast<unsigned char>(c), 0, 0});
        };
    }
    std::vector<std::pair<int, int>> Commands() const {
        std::vector<std::pair<int, int>> commands;
        for (const Heard& h : heard)
            if (h.id == DialogMessageId::Command) commands.push_back({h.control, h.code});
        return commands;
    }
    // The procedure ends the dialog on OK (1) and Cancel (0), as the game's do.
    void EndOnButtons() {
        // Result 0 stands for Cancel and for ActivateApp alike, so a test has to know which of
        // them it caused. Tests that need more behaviour copy this handler first and call the copy
        // from their own.
        react = [](Dialog& dialog, const DialogMessage& m) {
            if (m.id == DialogMessageId::Command && m.control == platform::IDOK) dialog.End(1);
            if (m.id == DialogMessageId::Command && m.control == platform::IDCANCEL) dialog.End(0);
            if (m.id == DialogMessageId::ActivateApp) dialog.End(0);
        };
    }

    static inline std::vector<MessageId> windowHeard;
    platform::PixelSurface picture{platform::SurfaceRole::Plain, platform::Placement::System, 640,
                                   480, platform::FORMAT_RGB565};
    std::unique_ptr<MainWindow> window;
    std::unique_ptr<UserInterface> ui;
    platform::ResourceSet resources;
    std::vector<Heard> heard;
    std::function<void(Dialog&, const DialogMessage&)> react;
};

TEST_F(UiDialogTest, AutomaticButtonsTickWithinTheirGroup) {
    EndOnButtons();
    const int result = Run(
        5, {Click(10), Click(11),
            [](Dialog& d) {
                EXPECT_FALSE(d.IsChecked(10));
                EXPECT_TRUE(d.IsChecked(11));
            },
            Click(12),
            [](Dialog& d) {
                EXPECT_TRUE(d.IsChecked(11)) << "12 starts a group of its own";
                EXPECT_TRUE(d.IsChecked(12));
            },
            Click(20), Click(50), Click(20),
            [](Dialog& d) { EXPECT_FALSE(d.IsChecked(20)) << "a check box toggles"; }, Click(1)});
    EXPECT_EQ(result, 1);
    EXPECT_EQ(Commands(), (std::vector<std::pair<int, int>>{
                              {10, 0}, {11, 0}, {12, 0}, {20, 0}, {20, 0}, {1, 0}}))
        << "the disabled button sends nothing";
}

TEST_F(UiDialogTest, EditsTakeTypingAndTellEveryChange) {
    EndOnButtons();
    const int result =
        Run(5, {Click(30), Type("ab"), Key(VK_BACK),
                [](Dialog& d) { EXPECT_EQ(d.Text(30, 99), "a"); }, Click(31), Type("zz"),
                [](Dialog& d) {
                    EXPECT_EQ(d.Text(31, 99), "fixe") << "read-only";
                    EXPECT_EQ(d.Focus(), 31);
                    d.SetText(31, "autre");
                    EXPECT_EQ(d.Text(31, 3), "aut");
                },
                Key(VK_ESCAPE)});
    EXPECT_EQ(result, 0);
    std::vector<std::pair<int, int>> edits;
    for (const auto& c : Commands())
        if (c.first == 30 || c.first == 31) edits.push_back(c);
    using P = std::pair<int, int>;
    // The three pairs of update and change for 30 are the letters a and b and the Backspace. The
    // pair for 31 comes from SetText, which works on a read-only edit, while typing "zz" told
    // nothing. Focus leaves 30 before 31 announces it, and the end of the dialog tells no loss of
    // focus.
    EXPECT_EQ(edits, (std::vector<P>{{30, platform::EN_SETFOCUS},
                                     {30, platform::EN_UPDATE},
                                     {30, platform::EN_CHANGE},
                                     {30, platform::EN_UPDATE},
                                     {30, platform::EN_CHANGE},
                                     {30, platform::EN_UPDATE},
                                     {30, platform::EN_CHANGE},
                                     {30, platform::EN_KILLFOCUS},
                                     {31, platform::EN_SETFOCUS},
                                     {31, platform::EN_UPDATE},
                                     {31, platform::EN_CHANGE}}));
}

TEST_F(UiDialogTest, TheKeyboardMovesFocusTicksAndScrolls) {
    EndOnButtons();
    std::vector<std::pair<int, std::uint32_t>> scrolls;
    react = [&scrolls](Dialog& dialog, const DialogMessage& m) {
        if (m.id == DialogMessageId::InitDialog) {
            dialog.SetTrackBarRange(40, 0, 10);
            dialog.SetTrackBarPosition(40, 99);
            dialog.Check(10, true);
            dialog.SetFocus(10);
        }
        if (m.id == DialogMessageId::HScroll)
            scrolls.push_back({m.code, static_cast<std::uint32_t>(dialog.TrackBarPosition(40))});
        if (m.id == DialogMessageId::Command && m.control == platform::IDOK) dialog.End(1);
    };
    // Down moves from 10 to 11 and takes the tick along within the group. Five Tabs then go to 12,
    // 20, 30, 31 and 40, a read-only edit being a stop too. Space on the track bar adds no scroll,
    // while Enter presses the default button although the focus is elsewhere.
    const int result = Run(5, {Key(VK_DOWN),
                               [](Dialog& d) {
                                   EXPECT_TRUE(d.IsChecked(11));
                                   EXPECT_FALSE(d.IsChecked(10));
                                   EXPECT_EQ(d.Focus(), 11);
                               },
                               Key(VK_TAB), Key(VK_TAB), Key(VK_TAB), Key(VK_TAB), Key(VK_TAB),
                               [](Dialog& d) { EXPECT_EQ(d.Focus(), 40); }, Key(VK_RIGHT),
                               Key(VK_END), Key(VK_SPACE), Key(VK_RETURN)});
    EXPECT_EQ(result, 1);
    using P = std::pair<int, std::uint32_t>;
    // Each key gives its own code and then TB_ENDTRACK, although no key release is posted.
    // InitDialog asked for 99 in a range of 0 to 10, so Right already starts from the upper end.
    EXPECT_EQ(scrolls, (std::vector<P>{{platform::TB_LINEDOWN, 10},
                                       {platform::TB_ENDTRACK, 10},
                                       {platform::TB_BOTTOM, 10},
                                       {platform::TB_ENDTRACK, 10}}))
        << "the position was kept within the range";
}

TEST_F(UiDialogTest, AnEndedDialogHearsNothingMore) {
    react = [](Dialog& dialog, const DialogMessage& m) {
        if (m.id == DialogMessageId::Command && m.control == platform::IDCANCEL) dialog.End(7);
    };
    // The four messages are posted in one step, so that the last two are already waiting when the
    // release ends the dialog. Separate steps would not do, as no step runs once the dialog is
    // gone.
    const int result = Run(5, {[this](Dialog& d) {
                               const platform::ControlRect r = d.ControlRectOf(2);
                               window->Post({MessageId::LeftButtonDown, 0, r.x + 3, r.y + 3});
                               window->Post({MessageId::LeftButtonUp, 0, r.x + 3, r.y + 3});
                               window->Post({MessageId::ActivateApp, 0, 0, 0});
                               window->Post({MessageId::KeyDown, VK_ESCAPE, 0, 0});
                           }});
    EXPECT_EQ(result, 7);
    int cancels = 0, activations = 0;
    for (const Heard& h : heard) {
        cancels += h.id == DialogMessageId::Command && h.control == platform::IDCANCEL;
        activations += h.id == DialogMessageId::ActivateApp;
    }
    EXPECT_EQ(cancels, 1) << "Escape came after the end";
    EXPECT_EQ(activations, 0);
    EXPECT_EQ(std::count(windowHeard.begin(), windowHeard.end(), MessageId::ActivateApp), 1)
        << "the window still hears it";
}

TEST_F(UiDialogTest, SwitchingAwayReachesEveryOpenDialogNewestFirst) {
    EndOnButtons();
    auto outer = react;
    react = [&outer, this](Dialog& dialog, const DialogMessage& m) {
        if (m.id == DialogMessageId::Command && m.control == 50) {
            // Runs inside the outer dialog's procedure: dialog 6 gets a loop of its own while the
            // outer Run waits. The single ActivateApp, posted with both open, ends 6 and then 5,
            // each with 0. The outer list must end with Click(50), because this call removes its
            // observer.
            const int inner = Run(6, {[this](Dialog& d) {
                                      EXPECT_EQ(d.Owner()->TemplateId(), 5);
                                      EXPECT_EQ(ui->OpenDialogCount(), 2);
                                      window->Post({MessageId::ActivateApp, 0, 0, 0});
                                  }},
                                  &dialog);
            EXPECT_EQ(inner, 0);
            return;
        }
        outer(dialog, m);
    };
    const int result = Run(5, {[](Dialog& d) { d.Enable(50, true); }, Click(50)});
    EXPECT_EQ(result, 0);
    std::vector<int> activated;
    for (const Heard& h : heard)
        if (h.id == DialogMessageId::ActivateApp) activated.push_back(h.dialog);
    EXPECT_EQ(activated, (std::vector<int>{6, 5}));
    EXPECT_EQ(ui->OpenDialogCount(), 0);
}

TEST_F(UiDialogTest, ABoxOverADialogTakesTheInput) {
    EndOnButtons();
    platform::BoxResult answer = platform::BoxResult::Ok;
    auto outer = react;
    react = [&](Dialog& dialog, const DialogMessage& m) {
        // The box opens inside the dialog's procedure and runs a loop of its own. Run's observer
        // stays in place and goes on handing out steps there, so the second step finds the box
        // open. Had its Escape reached the dialog, the result would be 0 instead of 1.
        if (m.id == DialogMessageId::Command && m.control == 20)
            answer = ui->MessageBox("Non.", "Essai", platform::BoxButtons::OkCancel,
                                    platform::BoxIcon::Information);
        outer(dialog, m);
    };
    const std::size_t before = heard.size();
    UserInterface::SetNestedLoopObserver(nullptr);
    const int result = Run(5, {Click(20),
                               [this](Dialog&) {
                                   ASSERT_NE(ui->OpenBox(), nullptr);
                                   window->Post({MessageId::KeyDown, VK_ESCAPE, 0, 0});
                               },
                               Key(VK_RETURN)});
    EXPECT_EQ(answer, platform::BoxResult::Cancel) << "Escape went to the box";
    EXPECT_EQ(result, 1) << "and Enter, once the box was gone, to the dialog";
    EXPECT_GT(heard.size(), before);
}

// The window is disabled under a dialog and under a box: a command sent to it then, as a menu or
// an accelerator sends it, is never delivered, while its other messages still are.
TEST_F(UiDialogTest, NoCommandReachesTheWindowUnderADialogOrABox) {
    EndOnButtons();
    const auto send = [this] {
        window->Post({MessageId::Command, 11, 0, 0});    // a menu's
        window->Post({MessageId::Command, 40132, 1, 0}); // an accelerator's
        window->Post({MessageId::Timer, 7, 0, 0});
    };
    EXPECT_EQ(Run(6, {[&](Dialog&) { send(); }, Key(VK_RETURN)}), 1);
    int turn = 0;
    UserInterface::SetNestedLoopObserver([&](UserInterface& face) {
        if (face.Window().HasPostedMessages()) return;
        if (++turn == 1) {
            send();
        } else {
            face.Window().Post({MessageId::KeyDown, VK_RETURN, 0, 0});
        }
    });
    ui->MessageBox("Oui ?", "Essai", platform::BoxButtons::OkCancel, platform::BoxIcon::None);
    UserInterface::SetNestedLoopObserver(nullptr);
    const auto count = [](MessageId id) {
        return std::count(windowHeard.begin(), windowHeard.end(), id);
    };
    // The two sends posted four commands and two timer messages. Both timers arriving shows that
    // the queue was dispatched and that the commands were what was held back.
    EXPECT_EQ(count(MessageId::Command), 0);
    EXPECT_EQ(count(MessageId::Timer), 2);
    // Once they are gone, the same command is delivered.
    window->Post({MessageId::Command, 11, 0, 0});
    window->PumpMessages();
    EXPECT_EQ(count(MessageId::Command), 1);
}

TEST_F(UiDialogTest, TheTitleBarsCloseButtonCancels) {
    EndOnButtons();
    const int result = Run(5, {[this](Dialog& d) {
                               const platform::ControlRect f = d.Rect();
                               // The point 12 pixels in from the right edge and 9 below the top
                               // falls on the close button. No ActivateApp is posted here, so the
                               // 0 comes from a Cancel command.
                               const int x = f.x + f.width - 12, y = f.y + 9;
                               window->Post({MessageId::LeftButtonDown, 0, x, y});
                               window->Post({MessageId::LeftButtonUp, 0, x, y});
                           }});
    EXPECT_EQ(result, 0);
}

TEST_F(UiDialogTest, TheOpenFileDialogListsTheSavedGames) {
    TempFolder folder("tvek-open");
    // Names on disk are UTF-8 ("L\303\251a": Léa), or the game's code page from older saves
    // ("No\353l": Noël); the dialog lists and answers them in the game's code page.
    for (const char* name :
         {"b.sav", "a.SAV", "notes.txt", "c.sav.bak", "L\303\251a.sav", "No\353l.sav"})
        std::ofstream(folder.Path() + "/" + name) << "x";
    std::vector<std::string> listed;
    UserInterface::SetNestedLoopObserver([&](UserInterface& face) {
        Dialog* dialog = face.OpenDialog();
        if (!dialog || face.Window().HasPostedMessages() || !listed.empty()) return;
        // Ids from 100 up are the entries of the list, in the order shown, so 101 below is the
        // second name.
        for (int id : dialog->ControlIds())
            if (id >= 100) listed.push_back(dialog->Caption(id));
        const platform::ControlRect r = dialog->ControlRectOf(101);
        window->Post({MessageId::LeftButtonDown, 0, r.x + 3, r.y + 3});
        window->Post({MessageId::LeftButtonUp, 0, r.x + 3, r.y + 3});
        window->Post({MessageId::KeyDown, VK_RETURN, 0, 0});
    });
    std::string chosen;
    EXPECT_TRUE(ui->OpenFileDialog("Charger", folder.Path(), "*.sav", chosen));
    // The pattern ignores case, which lets a.SAV in, and must match up to the end of the name,
    // which keeps c.sav.bak out. The order goes by byte value, capitals first: L (0x4C), N (0x4E),
    // a (0x61), b (0x62). The UTF-8 pair 303 251 has become the single byte 351.
    EXPECT_EQ(listed, (std::vector<std::string>{"L\351a.sav", "No\353l.sav", "a.SAV", "b.sav"}));
    EXPECT_EQ(chosen, "No\353l.sav");
    // This must replace the first observer, which does nothing once listed is filled and would
    // leave the second dialog open for good.
    UserInterface::SetNestedLoopObserver([this](UserInterface& face) {
        if (face.OpenDialog() && !face.Window().HasPostedMessages())
            window->Post({MessageId::KeyDown, VK_ESCAPE, 0, 0});
    });
    chosen.clear();
    EXPECT_FALSE(ui->OpenFileDialog("Charger", folder.Path(), "*.sav", chosen));
    EXPECT_TRUE(chosen.empty());
}

TEST_F(UiDialogTest, TheHelpViewerShowsTheTopic) {
    TempFolder folder("tvek-help");
    const std::string path = folder.Path() + "/aide.hlp";
    // A form feed ends each topic, and topics count from 0: topic 2 is what follows the second
    // form feed, its leading line break included. Topic 3 is therefore one past the last.
    std::ofstream(path) << "Sommaire\f\nComment voler\f\nContr\xF4les";
    std::vector<platform::BoxView> shown;
    UserInterface::SetNestedLoopObserver([&](UserInterface& face) {
        if (face.OpenBox() && !face.Window().HasPostedMessages()) {
            shown.push_back(*face.OpenBox());
            window->Post({MessageId::KeyDown, VK_RETURN, 0, 0});
        }
    });
    ui->ShowHelp(path, 2);
    ui->ShowHelp(path, 3);
    ui->ShowHelp(folder.Path() + "/absente.hlp", 0);
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].text, "\nContr\xF4les");
    EXPECT_EQ(shown[0].title, "Aide - aide.hlp");
    EXPECT_NE(shown[1].text.find("rubrique 3"), std::string::npos);
    EXPECT_NE(shown[2].text.find("absente.hlp"), std::string::npos);
}

TEST(StandaloneBox, AskTheAnswererWithoutAWindow) {
    platform::BoxView asked;
    // The answerer holds a reference to asked, so it has to be removed before the test returns.
    // Its removal also sets up the second half, where the box is written to stderr as title, colon
    // and text.
    platform::SetStandaloneBoxAnswerer([&asked](const platform::BoxView& box) {
        asked = box;
        return platform::BoxResult::Cancel;
    });
    EXPECT_EQ(platform::StandaloneMessageBox("Texte", "WARNING", platform::BoxButtons::OkCancel,
                                             platform::BoxIcon::Warning),
              platform::BoxResult::Cancel);
    EXPECT_EQ(asked.text, "Texte");
    platform::SetStandaloneBoxAnswerer(nullptr);
    testing::internal::CaptureStderr();
    EXPECT_EQ(platform::StandaloneMessageBox("Personne", "WARNING", platform::BoxButtons::OkCancel,
                                             platform::BoxIcon::Warning),
              platform::BoxResult::Ok)
        << "nobody to ask under the dummy driver: the first button";
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "WARNING: Personne\n");
}

} // namespace
