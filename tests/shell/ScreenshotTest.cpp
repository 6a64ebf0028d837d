// Screenshots of the open menu bar and of three dialogs, read back from the window: every
// French caption is inked where it belongs, as wide as its text, in a font that has all of its
// glyphs. The pictures are left in the build's tests/shell/shots folder for a person to look at.
#include "ShellFixture.h"

#include <filesystem>

#include "platform/surfaces/Windows1252.h"
#include "platform/surfaces/PngFile.h"

namespace {

// 16-bit pixels with 5 bits red, 6 green and 5 blue. 0x8410 is 16, 32 and 16 in these fields, half
// of each range.
constexpr std::uint16_t BLACK = 0x0000, GREY = 0x8410, WHITE = 0xFFFF;

// The whole window row by row, menu strip included, so the pixel at x in a row is at row * width +
// x.
struct Shot {
    std::vector<std::uint16_t> pixels;
    int width = 0, height = 0;
};

// The start values lie beyond any picture, so the first pixel found sets both edges. If nothing is
// found, count stays 0 and left stays greater than right.
struct Ink {
    int left = 1 << 30, right = -1, count = 0;
};

// The caption without the blanks that end it (they take room but leave no ink).
std::string Trimmed(std::string text) {
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

class ScreenshotTest : public ShellFixture {
protected:
    // The base fixture has to be set up before the display and the window can be made. Creating
    // the folder does no harm when it is already there from an earlier run.
    void SetUp() override {
        ShellFixture::SetUp();
        Display(16);
        Start(false);
        OpenWindow();
        std::filesystem::create_directories(TVEK_SHOTS_DIR);
    }
    // The picture is written before the texts are checked, so it is there to look at when a check
    // fails. A wrong size is reported but does not stop the test.
    Shot Take(const std::string& name) {
        Shot shot;
        EXPECT_TRUE(window->Handle()->ReadWindow(shot.pixels, shot.width, shot.height));
        EXPECT_EQ(shot.width, 640);
        EXPECT_EQ(shot.height, 480 + platform::MENU_STRIP_HEIGHT);
        EXPECT_TRUE(platform::WritePng565(std::string(TVEK_SHOTS_DIR) + "/" + name + ".png", shot.pixels,
                                shot.width, shot.height));
        return shot;
    }
    // Pixels of the colour in the client rectangle [x0, x1) x [y0, y1).
    static Ink InkIn(const Shot& shot, int x0, int y0, int x1, int y1, std::uint16_t colour) {
        Ink ink;
        for (int y = y0; y < y1; ++y) {
            // The picture begins with the menu strip, so client row 0 is picture row
            // MENU_STRIP_HEIGHT. A negative y therefore reaches into the strip, which is how the
            // menu bar's own captions are found.
            const int row = y + platform::MENU_STRIP_HEIGHT;
            if (row < 0 || row >= shot.height) continue;
            for (int x = std::max(0, x0); x < std::min(x1, shot.width); ++x) {
                // Only exact matches count, so the caller has to know the colour the text is drawn
                // in.
                if (shot.pixels[static_cast<std::size_t>(row) * shot.width + x] != colour) continue;
                ink.left = std::min(ink.left, x);
                ink.right = std::max(ink.right, x);
                ++ink.count;
            }
        }
        return ink;
    }
    // One line of text drawn from x at row y: its glyphs exist, and its ink starts at x and is as
    // wide as the text.
    void ExpectLine(const Shot& shot, const std::string& text, int x, int y, std::uint16_t colour,
                    const std::string& where, bool bold = false) {
        const std::string shown = Trimmed(text);
        EXPECT_TRUE(ui->FontCovers(shown)) << where << ": " << platform::Windows1252ToUtf8(shown);
        const int width = ui->TextWidth(shown, bold);
        // For a text 50 wide at x = 100 the columns 99 to 152 are searched. The ink must begin by
        // 102 and end between 146 and 151; column 152 is searched so that ink running too far is
        // noticed.
        const Ink ink = InkIn(shot, x - 1, y, x + width + 3, y + 15, colour);
        ASSERT_GT(ink.count, 0) << where << ": nothing drawn for "
                                << platform::Windows1252ToUtf8(shown);
        EXPECT_LE(ink.left, x + 2) << where << ": " << platform::Windows1252ToUtf8(shown);
        EXPECT_GE(ink.right, x + width - 4) << where << ": " << platform::Windows1252ToUtf8(shown);
        EXPECT_LE(ink.right, x + width + 1) << where << ": " << platform::Windows1252ToUtf8(shown);
    }
    // Every caption of the dialog as the screenshot shows it.
    void ExpectDialogTexts(const platform::Dialog& dialog, const Shot& shot) {
        // Walks through the dialog's controls and works out where each kind puts its caption. The
        // offsets must match the drawing code: a frame of 3 pixels, a title bar of 18, and 13 for
        // the height of a line.
        const std::string where = "dialog " + std::to_string(dialog.TemplateId());
        const platform::ControlRect frame = dialog.Rect();
        ExpectLine(shot, dialog.Title(), frame.x + 3 + 3, frame.y + 3 + 2, WHITE, where + " title",
                   true);
        std::size_t n = 0;
        for (const platform::ControlTemplate* control : dialog.Controls()) {
            // Controls with id -1 cannot be looked up by id, so their place is worked out from the
            // template. In a frame at 100, 50 a control at 10, 20 lies at 113, 91: past the frame
            // of 3 and the title bar of 18.
            const platform::ControlRect r =
                control->id != -1
                    ? dialog.ControlRectOf(control->id)
                    : platform::ControlRect{frame.x + 3 + control->x, frame.y + 3 + 18 + control->y,
                                            control->width, control->height};
            // Numbered by position, because an id of -1 would not tell which control failed.
            const std::string at = where + " control " + std::to_string(n++);
            const std::uint16_t colour =
                dialog.IsEnabled(control->id) || control->id == -1 ? BLACK : GREY;
            switch (control->kind) {
            case platform::ControlKind::Radio:
            case platform::ControlKind::Check: {
                // The line is centred in the control: in one 21 high it starts 4 pixels down. The
                // caption begins 18 pixels in, to the right of the mark.
                const int lineTop = r.y + (r.height - 13) / 2;
                ExpectLine(shot, control->caption, r.x + 18, lineTop, colour, at);
                break;
            }
            case platform::ControlKind::Button:
            case platform::ControlKind::DefButton: {
                const int width = ui->TextWidth(control->caption);
                ExpectLine(shot, control->caption, r.x + (r.width - width) / 2,
                           r.y + (r.height - 13) / 2, BLACK, at);
                break;
            }
            case platform::ControlKind::GroupBox:
                ExpectLine(shot, control->caption, r.x + 8, r.y, colour, at);
                break;
            case platform::ControlKind::Text:
                // Up to 16 high the text is a single line and its place can be checked exactly. A
                // wrapped text breaks where the width demands, so only its glyphs and a minimum of
                // ink are checked.
                if (ui->TextHeight(control->caption, r.width) <= 16) {
                    ExpectLine(shot, control->caption, r.x, r.y, colour, at);
                } else {
                    EXPECT_TRUE(ui->FontCovers(control->caption)) << at;
                    EXPECT_GT(InkIn(shot, r.x, r.y, r.x + r.width, r.y + r.height, colour).count,
                              20)
                        << at;
                }
                break;
            default:
                break;
            }
        }
    }
    // Opens the dialog, checks its screenshot and cancels it.
    void ShootDialog(int id) {
        bool shot = false;
        platform::UserInterface::SetNestedLoopObserver([&](platform::UserInterface& face) {
            platform::Dialog* dialog = face.OpenDialog();
            // Skips calls made before the dialog is open or while an earlier Escape still waits to
            // be handled.
            if (!dialog || face.Window().HasPostedMessages()) return;
            if (!shot) {
                shot = true;
                ExpectDialogTexts(*dialog, Take("dialog-" + std::to_string(id)));
            }
            face.Window().Post({platform::MessageId::KeyDown, 0x1B, 0, 0});
        });
        RunDialog(id, nullptr, ProcedureOfDialog(id));
        // The observer refers to local variables of this method, so it must be removed before the
        // method returns.
        platform::UserInterface::SetNestedLoopObserver(nullptr);
        // Without this the test would pass even if the dialog had never opened and nothing had
        // been checked.
        EXPECT_TRUE(shot);
    }
};

TEST_F(ScreenshotTest, TheOpenMenuBar) {
    bool shot = false;
    // The first quiet call posts the three keys. The observer returns early while they are
    // pending, so the picture is taken on a later call, when the submenu is open.
    int step = 0;
    platform::UserInterface::SetNestedLoopObserver([&](platform::UserInterface& face) {
        if (face.Window().HasPostedMessages() || !face.IsMenuOpen()) return;
        if (step++ == 0) {
            // Down to "Type de contrôle" and into its submenu.
            face.Window().Post({platform::MessageId::KeyDown, 0x28, 0, 0});
            face.Window().Post({platform::MessageId::KeyDown, 0x28, 0, 0});
            face.Window().Post({platform::MessageId::KeyDown, 0x27, 0, 0});
            return;
        }
        if (!shot) {
            shot = true;
            const Shot picture = Take("menu-options");
            int popupItems = 0;
            for (const platform::MenuEntryView& entry : face.MenuEntries()) {
                if (entry.separator) continue;
                const std::string where = "menu level " + std::to_string(entry.level);
                // White is for a highlighted entry in an opened menu. A highlighted entry of the
                // bar itself, level 0, keeps its black or grey text.
                const std::uint16_t colour = entry.highlighted && entry.level > 0 ? WHITE
                                             : entry.greyed                       ? GREY
                                                                                  : BLACK;
                const int x = entry.rect.x + (entry.level == 0 ? 8 : 20);
                ExpectLine(picture, entry.caption, x, entry.rect.y + 2, colour, where);
                popupItems += entry.level > 0;
            }
            EXPECT_EQ(popupItems, 5 + 4) << "Options and its submenu are open";
        }
        // One Escape for each open level, the submenu and the menu it belongs to, so that the menu
        // loop ends and PumpMessages() returns.
        face.Window().Post({platform::MessageId::KeyDown, 0x1B, 0, 0});
        face.Window().Post({platform::MessageId::KeyDown, 0x1B, 0, 0});
    });
    // The entry is looked up by its caption, so the click follows it if the bar's layout changes.
    // If it is not found, an empty entry is returned.
    const platform::MenuEntryView options = [this] {
        for (const auto& entry : ui->MenuEntries())
            if (entry.caption == "Options") return entry;
        return platform::MenuEntryView{};
    }();
    // The menu bar lies outside the client area, hence the non-client message. The point is 5
    // pixels inside the entry, clear of its edge.
    window->Handle()->Post(
        {platform::MessageId::NonClientLeftButtonDown, 0, options.rect.x + 5, options.rect.y + 5});
    window->Handle()->PumpMessages();
    // Removed here because the observer refers to shot and step, which end with this test.
    platform::UserInterface::SetNestedLoopObserver(nullptr);
    EXPECT_TRUE(shot);
}

TEST_F(ScreenshotTest, TheScreenSettings) {
    ShootDialog(DIALOG_SCREEN_SETTINGS);
}

TEST_F(ScreenshotTest, TheHandicap) {
    ShootDialog(DIALOG_HANDICAP);
}

TEST_F(ScreenshotTest, TheJoystickButtons) {
    ShootDialog(DIALOG_JOYSTICK_BUTTONS);
}

// Every dialog's texts fit their controls, so nothing French is cut off.
TEST_F(ScreenshotTest, EveryCaptionFitsItsControl) {
    for (int id : {111, 112, 113, 114, 115, 116, 117, 118, 123, 125, 126, 128, 129}) {
        // Works from the templates alone, so no dialog has to be opened and no picture is read.
        for (const platform::ControlTemplate& control : GameDialogTemplate(id).controls) {
            const std::string where = std::to_string(id) + "/" + std::to_string(control.id) + " " +
                                      platform::Windows1252ToUtf8(control.caption);
            EXPECT_TRUE(ui->FontCovers(control.caption)) << where;
            switch (control.kind) {
            case platform::ControlKind::Text:
                // The text is wrapped at the control's width, and the height of all its lines
                // together must fit.
                EXPECT_LE(ui->TextHeight(control.caption, control.width), control.height) << where;
                break;
            case platform::ControlKind::Radio:
            case platform::ControlKind::Check:
                // The 18 pixels are the room for the mark, the same offset at which the
                // screenshots expect the caption. A caption 60 wide needs a control of at least
                // 78.
                EXPECT_LE(ui->TextWidth(control.caption) + 18, control.width) << where;
                break;
            case platform::ControlKind::Button:
            case platform::ControlKind::DefButton:
            case platform::ControlKind::GroupBox:
                // Leaves 12 pixels beyond the caption, so one 60 wide needs a control of at least
                // 72.
                EXPECT_LE(ui->TextWidth(control.caption) + 12, control.width) << where;
                break;
            default:
                break;
            }
        }
    }
}

} // namespace
