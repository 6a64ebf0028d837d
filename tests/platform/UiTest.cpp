#include "platform/ui/UserInterface.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/fatal/ErrorBox.h"
#include "platform/surfaces/PixelSurface.h"

namespace {

using platform::BoxButtons;
using platform::BoxIcon;
using platform::BoxResult;
using platform::ControlRect;
using platform::MainWindow;
using platform::MessageId;
using platform::UserInterface;
using platform::WindowMessage;

constexpr std::uint16_t PICTURE = 0x0410; // a dark green no control uses
constexpr std::uint16_t WHITE = 0xFFFF, BLACK = 0x0000, FACE = 0xC618, SHADOW = 0x8410;
constexpr std::uint16_t NAVY = 0x0010;

std::vector<WindowMessage> received;
std::function<void(const WindowMessage&)> reaction;

WindowMessage Message(MessageId id, int x = 0, int y = 0, std::uint32_t value = 0) {
    return WindowMessage{id, value, x, y};
}

class UiTest : public testing::Test {
protected:
    void SetUp() override {
        received.clear();
        reaction = nullptr;
        platform::RegisterWindowClass("Ui#Test", [](MainWindow&, const WindowMessage& m) {
            received.push_back(m);
            if (reaction) reaction(m);
        });
        window = MainWindow::Create("Ui#Test", "ui", 320, 240);
        ASSERT_NE(window, nullptr);
        picture.ColorFill(picture.Bounds(), PICTURE);
        window->SetScreen(&picture, platform::ScreenPlacement::ClientArea);
        ui = UserInterface::Attach(*window);
        ASSERT_NE(ui, nullptr);
        ui->AddPushButton(7, "Jouer", {20, 150, 80, 34}, 'P');
        ui->AddPushButton(8, "D\xE9sinstaller", {150, 150, 150, 34});
        ui->Update();
        window->PumpMessages();
        received.clear();
    }
    void TearDown() override {
        UserInterface::SetNestedLoopObserver(nullptr);
        reaction = nullptr;
        ui.reset();
        window.reset();
        platform::UnregisterWindowClass("Ui#Test");
    }
    void Post(const std::vector<WindowMessage>& messages) {
        for (const auto& m : messages)
            window->Post(m);
        window->PumpMessages();
    }
    std::vector<std::uint32_t> Commands() const {
        std::vector<std::uint32_t> ids;
        for (const auto& m : received)
            if (m.id == MessageId::Command) ids.push_back(m.value);
        return ids;
    }
    std::vector<MessageId> Others() const {
        std::vector<MessageId> ids;
        for (const auto& m : received)
            if (m.id != MessageId::Command) ids.push_back(m.id);
        return ids;
    }
    std::uint16_t Shown(int x, int y) {
        std::vector<std::uint16_t> pixels;
        int w = 0, h = 0;
        EXPECT_TRUE(window->ReadWindow(pixels, w, h));
        return pixels.empty() ? 0 : pixels[static_cast<std::size_t>(y) * w + x];
    }
    // A box answered by the input `answer` posts once the box shows.
    BoxResult Answer(BoxButtons buttons, BoxIcon icon,
                     std::function<std::vector<WindowMessage>(const platform::BoxView&)> answer) {
        bool answered = false;
        UserInterface::SetNestedLoopObserver([&](UserInterface& u) {
            if (answered) return;
            answered = true;
            for (const auto& m : answer(*u.OpenBox()))
                u.Window().Post(m);
        });
        return ui->MessageBox("Voulez-vous vraiment quitter ?", "Tolvek Bug", buttons, icon);
    }

    std::unique_ptr<MainWindow> window;
    std::unique_ptr<UserInterface> ui;
    platform::PixelSurface picture{platform::SurfaceRole::Plain, platform::Placement::System, 320,
                                   240, platform::FORMAT_RGB565};
};

std::vector<WindowMessage> Click(const ControlRect& r) {
    const int x = r.x + r.width / 2, y = r.y + r.height / 2;
    return {Message(MessageId::LeftButtonDown, x, y), Message(MessageId::LeftButtonUp, x, y)};
}

TEST_F(UiTest, TheFontHasEveryCharacterOfTheCodePage) {
    std::string all;
    for (int c = 0x20; c <= 0xFF; ++c) {
        // Delete and the five bytes the code page leaves undefined are no characters.
        if (c == 0x7F || c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D) continue;
        all.push_back(static_cast<char>(c));
    }
    EXPECT_TRUE(ui->FontCovers(all));
    EXPECT_TRUE(ui->FontCovers("\x9C\x8C\x9F\x80\x92\x85\xAB\xBB")); // œ Œ Ÿ € ’ … « »
    EXPECT_FALSE(ui->FontCovers("\x81"));
}

// Where the mouse messages go, and which sequences click: a click is a press and a release on
// the same shown button, as the system's buttons had it.
TEST_F(UiTest, MouseMessagesGoToTheButtonUnderThemAndAClickSendsItsCommand) {
    struct Case {
        const char* name;
        std::vector<WindowMessage> input;
        std::vector<std::uint32_t> commands;
        std::vector<MessageId> toProcedure;
        bool hideFirst;
    };
    using enum MessageId;
    const Case cases[] = {
        {"click",
         {Message(LeftButtonDown, 30, 160), Message(LeftButtonUp, 90, 180)},
         {7},
         {},
         false},
        {"release elsewhere",
         {Message(LeftButtonDown, 30, 160), Message(MouseMove, 200, 20),
          Message(LeftButtonUp, 200, 20)},
         {},
         {},
         false},
        {"out and back",
         {Message(LeftButtonDown, 30, 160), Message(MouseMove, 200, 20),
          Message(MouseMove, 40, 170), Message(LeftButtonUp, 40, 170)},
         {7},
         {},
         false},
        {"pressed elsewhere", // the release lands on the button, which takes it and ignores it
         {Message(LeftButtonDown, 5, 5), Message(MouseMove, 30, 160),
          Message(LeftButtonUp, 30, 160)},
         {},
         {LeftButtonDown},
         false},
        {"other button",
         {Message(LeftButtonDown, 30, 160), Message(LeftButtonUp, 160, 160)},
         {},
         {},
         false},
        {"right button",
         {Message(RightButtonDown, 30, 160), Message(RightButtonUp, 30, 160)},
         {},
         {},
         false},
        {"hidden",
         {Message(LeftButtonDown, 30, 160), Message(LeftButtonUp, 30, 160)},
         {},
         {LeftButtonDown, LeftButtonUp},
         true},
    };
    for (const Case& c : cases) {
        ui->ShowControl(7, !c.hideFirst);
        ui->Update();
        received.clear();
        Post(c.input); // all in one turn: each message still has its own frame
        EXPECT_EQ(Commands(), c.commands) << c.name;
        auto others = Others();
        std::erase(others, MessageId::MouseMove);
        EXPECT_EQ(others, c.toProcedure) << c.name;
    }
}

// Whatever changes the controls, the next turn shows them without any input: a player at the
// keyboard sees the buttons the program adds and no longer those it hides or removes. Read from
// what the window presented, not drawn again.
TEST_F(UiTest, ControlsThatChangeShowAtTheNextTurnWithoutInput) {
    const auto presented = [this](int x, int y) {
        std::uint16_t pixel = 0;
        const SDL_Rect one{x, y, 1, 1};
        EXPECT_EQ(SDL_RenderReadPixels(window->Renderer(), &one, SDL_PIXELFORMAT_RGB565, &pixel, 2),
                  0);
        return pixel;
    };
    struct Case {
        const char* name;
        std::function<void()> change;
        int x, y;
        std::uint16_t shown;
    };
    const Case cases[] = {
        {"added",
         [this] {
             ui->AddPushButton(9, "Charger", {200, 20, 80, 30});
         },
         240, 23, FACE},
        {"hidden", [this] { ui->ShowControl(7, false); }, 60, 153, PICTURE},
        {"shown again", [this] { ui->ShowControl(7, true); }, 60, 153, FACE},
        {"removed", [this] { ui->RemoveControl(9); }, 240, 23, PICTURE},
    };
    for (const Case& c : cases) {
        c.change();
        window->PumpMessages();
        EXPECT_EQ(presented(c.x, c.y), c.shown) << c.name;
    }
    // With no control left shown there is no overlay to lay over the picture at all.
    EXPECT_TRUE(window->DrewOverlay());
    ui->ShowControl(7, false);
    ui->ShowControl(8, false);
    window->PumpMessages();
    EXPECT_FALSE(window->DrewOverlay());
    EXPECT_EQ(presented(60, 153), PICTURE);
}

// In full screen over a display smaller than 640 x 480 (a part of the screen is the client area),
// a box keeps the size it has over a 640 x 480 picture against the picture, centred on it, and its
// rectangles and the mouse stay in client pixels.
TEST_F(UiTest, OverASmallFullScreenDisplayABoxKeepsItsReadableSize) {
    platform::BoxView wide, small;
    const auto answer = [](platform::BoxView& seen) {
        return [&seen](const platform::BoxView& box) {
            seen = box;
            return Click(box.buttonRects[0]);
        };
    };
    window->SetClientSize(640, 480);
    EXPECT_EQ(Answer(BoxButtons::OkCancel, BoxIcon::None, answer(wide)), BoxResult::Ok);
    window->SetFullScreen(true);
    window->SetFullScreenPart({160, 120, 480, 360});
    ASSERT_EQ(window->ClientWidth(), 320);
    EXPECT_EQ(window->OverlayWidth(), 640);
    EXPECT_EQ(window->OverlayHeight(), 480);
    EXPECT_EQ(Answer(BoxButtons::OkCancel, BoxIcon::None, answer(small)), BoxResult::Ok);
    EXPECT_NEAR(small.frame.width, wide.frame.width / 2.0, 1);
    EXPECT_NEAR(small.frame.height, wide.frame.height / 2.0, 1);
    EXPECT_NEAR(small.frame.x + small.frame.width / 2.0, 160, 1);
    EXPECT_NEAR(small.frame.y + small.frame.height / 2.0, 120, 1);
    // Its second button, clicked in client pixels, is the cancel.
    bool clicked = false;
    UserInterface::SetNestedLoopObserver([&](UserInterface& u) {
        if (clicked) return;
        clicked = true;
        for (const auto& m : Click(u.OpenBox()->buttonRects[1]))
            u.Window().Post(m);
    });
    EXPECT_EQ(ui->MessageBox("Quitter ?", "Tolvek Bug", BoxButtons::OkCancel, BoxIcon::None),
              BoxResult::Cancel);
}

TEST_F(UiTest, AButtonIsDrawnRaisedAndPushedInWhileHeld) {
    const int x = 20, y = 150, w = 80, h = 34;
    struct Pixel {
        int dx, dy;
        std::uint16_t up, down;
    };
    const Pixel pixels[] = {
        {0, 0, WHITE, BLACK},   {w - 1, h - 1, BLACK, BLACK}, {w - 2, h - 2, SHADOW, SHADOW},
        {1, 1, FACE, SHADOW},   {2, 2, FACE, FACE},           {-1, -1, PICTURE, PICTURE},
        {w / 2, 3, FACE, FACE},
    };
    for (const Pixel& p : pixels)
        EXPECT_EQ(Shown(x + p.dx, y + p.dy), p.up) << p.dx << "," << p.dy;
    Post({Message(MessageId::LeftButtonDown, x + 10, y + 10)});
    EXPECT_TRUE(ui->IsControlPushed(7));
    for (const Pixel& p : pixels)
        EXPECT_EQ(Shown(x + p.dx, y + p.dy), p.down) << p.dx << "," << p.dy;
    Post({Message(MessageId::MouseMove, 5, 5)});
    EXPECT_FALSE(ui->IsControlPushed(7));
    EXPECT_EQ(Shown(x, y), WHITE);

    // The caption: black pixels centred on the button, as wide as the text.
    int left = w, right = -1;
    for (int dy = 3; dy < h - 3; ++dy)
        for (int dx = 3; dx < w - 3; ++dx)
            if (Shown(x + dx, y + dy) == BLACK)
                left = std::min(left, dx), right = std::max(right, dx);
    ASSERT_GE(right, 0);
    EXPECT_NEAR(right - left + 1, ui->TextWidth("Jouer"), 2);
    EXPECT_NEAR((left + right) / 2.0, w / 2.0, 2);
}

TEST_F(UiTest, AButtonLetterClicksItWhereItShows) {
    Post({Message(MessageId::KeyDown, 0, 0, 'P'), Message(MessageId::KeyUp, 0, 0, 'P')});
    EXPECT_EQ(Commands(), std::vector<std::uint32_t>{7});
    EXPECT_EQ(Others(), std::vector<MessageId>{MessageId::KeyUp});
    received.clear();
    ui->ShowControl(7, false);
    Post({Message(MessageId::KeyDown, 0, 0, 'P'), Message(MessageId::KeyDown, 0, 0, 'Q')});
    EXPECT_TRUE(Commands().empty());
    EXPECT_EQ(Others(), (std::vector<MessageId>{MessageId::KeyDown, MessageId::KeyDown}));
}

TEST_F(UiTest, ABoxReturnsWhatItsButtonsAndKeysChoose) {
    using enum MessageId;
    struct Case {
        const char* name;
        BoxButtons buttons;
        std::function<std::vector<WindowMessage>(const platform::BoxView&)> input;
        BoxResult result;
    };
    auto key = [](std::uint32_t vk) {
        return [vk](const platform::BoxView&) {
            return std::vector<WindowMessage>{Message(KeyDown, 0, 0, vk)};
        };
    };
    const Case cases[] = {
        {"Enter", BoxButtons::Ok, key(0x0D), BoxResult::Ok},
        {"Escape, OK alone", BoxButtons::Ok, key(0x1B), BoxResult::Ok},
        {"Escape", BoxButtons::OkCancel, key(0x1B), BoxResult::Cancel},
        {"Space", BoxButtons::OkCancel, key(0x20), BoxResult::Ok},
        {"OK", BoxButtons::OkCancel, [](const auto& box) { return Click(box.buttonRects[0]); },
         BoxResult::Ok},
        {"Annuler", BoxButtons::OkCancel, [](const auto& box) { return Click(box.buttonRects[1]); },
         BoxResult::Cancel},
        {"close button", BoxButtons::OkCancel,
         [](const auto& box) { return Click(box.closeButton); }, BoxResult::Cancel},
        {"window closed", BoxButtons::OkCancel,
         [](const auto&) { return std::vector<WindowMessage>{Message(Close)}; }, BoxResult::Cancel},
        {"press OK, release outside, then Escape", BoxButtons::OkCancel,
         [](const auto& box) {
             const auto& r = box.buttonRects[0];
             return std::vector<WindowMessage>{Message(LeftButtonDown, r.x + 5, r.y + 5),
                                               Message(LeftButtonUp, 1, 1),
                                               Message(KeyDown, 0, 0, 0x1B)};
         },
         BoxResult::Cancel},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Answer(c.buttons, BoxIcon::None, c.input), c.result) << c.name;
        EXPECT_EQ(ui->OpenBox(), nullptr) << c.name;
    }
}

// While a box is open the window is disabled: its buttons and letters do nothing, but the
// procedure still gets its timers, and may open a box of its own.
TEST_F(UiTest, ABoxDisablesTheWindowButNotItsTimers) {
    std::vector<std::string> order;
    reaction = [&](const WindowMessage& m) {
        if (m.id != MessageId::Timer) return;
        order.push_back("timer");
        UserInterface::SetNestedLoopObserver([&](UserInterface& u) {
            order.push_back(u.OpenBox()->title);
            u.Window().Post(Message(MessageId::KeyDown, 0, 0, 0x0D));
        });
        ui->MessageBox("Deuxi\xE8me", "second", BoxButtons::Ok, BoxIcon::None);
        order.push_back("second closed");
    };
    int turns = 0;
    UserInterface::SetNestedLoopObserver([&](UserInterface& u) {
        if (++turns > 1) return;
        order.push_back(u.OpenBox()->title);
        for (const auto& m : Click({20, 150, 80, 34}))
            u.Window().Post(m);
        u.Window().Post(Message(MessageId::KeyDown, 0, 0, 'P'));
        u.Window().Post(Message(MessageId::Timer, 0, 0, 5));
    });
    // The second box's observer answers Enter; after it, the first box gets Enter too.
    const BoxResult result =
        ui->MessageBox("Premi\xE8re", "first", BoxButtons::OkCancel, BoxIcon::None);
    EXPECT_EQ(result, BoxResult::Ok);
    EXPECT_TRUE(Commands().empty());
    EXPECT_EQ(order,
              (std::vector<std::string>{"first", "timer", "second", "second closed", "first"}));
    EXPECT_EQ(Others(), std::vector<MessageId>{MessageId::Timer});
}

TEST_F(UiTest, AQuitEndsTheBox) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&quit), 1);
    EXPECT_EQ(ui->MessageBox("x", "y", BoxButtons::OkCancel, BoxIcon::Warning), BoxResult::Cancel);
}

// The box as drawn: centred, a navy title bar, its icon, its text.
TEST_F(UiTest, ABoxIsDrawnCentredWithItsIcon) {
    struct Case {
        BoxIcon icon;
        std::uint16_t iconPixel; // low on the icon's left, clear of its sign
    };
    const Case cases[] = {
        {BoxIcon::Error, 0xF800}, {BoxIcon::Warning, 0xFFE0}, {BoxIcon::Information, WHITE}};
    for (const Case& c : cases) {
        platform::BoxView view;
        std::vector<std::uint16_t> shot;
        int w = 0, h = 0;
        Answer(BoxButtons::Ok, c.icon, [&](const platform::BoxView& box) {
            view = box;
            window->ReadWindow(shot, w, h);
            return std::vector<WindowMessage>{Message(MessageId::KeyDown, 0, 0, 0x0D)};
        });
        ASSERT_EQ(shot.size(), 320u * 240u);
        const auto at = [&](int x, int y) { return shot[static_cast<std::size_t>(y) * w + x]; };
        const ControlRect& f = view.frame;
        EXPECT_NEAR(f.x + f.width / 2.0, 160, 1);
        EXPECT_NEAR(f.y + f.height / 2.0, 120, 1);
        EXPECT_EQ(at(f.x, f.y), FACE); // the frame's outer light line
        EXPECT_EQ(at(f.x + f.width - 1, f.y + f.height - 1), BLACK);
        EXPECT_EQ(at(f.x + 10, f.y + 4), NAVY);   // title bar
        EXPECT_EQ(at(f.x - 1, f.y - 1), PICTURE); // nothing outside the box
        const int iconX = f.x + 3 + 11, iconY = f.y + 3 + 18 + 11;
        EXPECT_EQ(at(iconX + 10, iconY + 26), c.iconPixel);
        int dark = 0;
        for (int y = iconY; y < iconY + 32; ++y)
            for (int x = iconX + 40; x < f.x + f.width - 10; ++x)
                dark += at(x, y) == BLACK;
        EXPECT_GT(dark, 30);                                                // the text
        EXPECT_EQ(at(view.buttonRects[0].x, view.buttonRects[0].y), BLACK); // the default outline
    }
    // After the box, the picture and the buttons come back.
    EXPECT_EQ(Shown(160, 120), PICTURE);
}

TEST_F(UiTest, ALongTextScrollsInsideTheClientArea) {
    std::string text;
    for (int i = 0; i < 80; ++i)
        text += "Ligne " + std::to_string(i) + "\n";
    platform::BoxView view;
    UserInterface::SetNestedLoopObserver([&](UserInterface& u) {
        view = *u.OpenBox();
        u.Window().Post(Message(MessageId::KeyDown, 0, 0, 0x0D));
    });
    ui->MessageBox(text, "Assistance technique", BoxButtons::Ok, BoxIcon::Information);
    EXPECT_GE(view.frame.y, 0);
    EXPECT_LE(view.frame.y + view.frame.height, 240);
    EXPECT_LE(view.buttonRects[0].y + view.buttonRects[0].height, 240);
}

} // namespace

// The fatal box is one of the window's own boxes, with the error icon, on the window's thread;
// from another thread (the music timer's) it never touches the window. Only where a person sees
// it (a real display: the wide-display pass runs this on a virtual X display); without one (the
// dummy driver) the box is standard error alone.
TEST_F(UiTest, TheFatalBoxIsDrawnInTheWindowOnlyFromItsThread) {
    const bool seeable = platform::HasRealDisplay();
    // What the interface does not draw goes down to the presenter beneath it, the window's (a box
    // of the system's own where the display can show one, which would wait for a click): a
    // recorder stands in for it here.
    ui.reset();
    std::vector<std::string> passedDown;
    platform::ErrorBoxPresenter beneath =
        platform::SetErrorBoxPresenter([&](const std::string&, const std::string& text) {
            passedDown.push_back(text);
            return true;
        });
    ui = UserInterface::Attach(*window);
    ASSERT_NE(ui, nullptr);
    std::vector<platform::BoxView> seen;
    UserInterface::SetNestedLoopObserver([&](UserInterface& u) {
        if (!u.OpenBox()) return;
        seen.push_back(*u.OpenBox());
        u.Window().Post(Message(MessageId::KeyDown, 0, 0, 0x0D));
    });
    testing::internal::CaptureStderr();
    platform::ShowErrorBox("Fatal error in Tolvek Bugs", "on the window's thread");
    std::thread([] {
        platform::ShowErrorBox("Fatal error in Tolvek Bugs", "from a timer");
    }).join();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "Fatal error in Tolvek Bugs: on the window's thread\n"
                   "Fatal error in Tolvek Bugs: from a timer\n");
    if (!seeable) {
        EXPECT_TRUE(seen.empty()) << "no box where nobody sees the window";
        EXPECT_EQ(ui->OpenBox(), nullptr);
        EXPECT_EQ(passedDown, (std::vector<std::string>{"on the window's thread", "from a timer"}));
        ui.reset();
        platform::SetErrorBoxPresenter(std::move(beneath));
        return;
    }
    EXPECT_EQ(passedDown, std::vector<std::string>{"from a timer"});
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].title, "Fatal error in Tolvek Bugs");
    EXPECT_EQ(seen[0].text, "on the window's thread");
    EXPECT_EQ(seen[0].icon, BoxIcon::Error);
    EXPECT_EQ(seen[0].buttons, BoxButtons::Ok);
    EXPECT_EQ(ui->OpenBox(), nullptr);
    // Detached, the interface draws no box: standard error and the presenter beneath it.
    UserInterface::SetNestedLoopObserver(nullptr);
    ui.reset();
    testing::internal::CaptureStderr();
    platform::ShowErrorBox("Fatal error in Tolvek Bugs", "no window's box");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Fatal error in Tolvek Bugs: no window's box\n");
    EXPECT_EQ(passedDown, (std::vector<std::string>{"from a timer", "no window's box"}));
    platform::SetErrorBoxPresenter(std::move(beneath));
}
