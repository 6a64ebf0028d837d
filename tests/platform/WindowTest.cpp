#include "platform/window/MainWindow.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "platform/clock/Clock.h"
#include "platform/fatal/ErrorBox.h"
#include "platform/surfaces/DisplayDevice.h"

namespace {

using platform::MainWindow;
using platform::MessageId;
using platform::WindowMessage;

std::vector<WindowMessage> received;
std::int64_t now = 0;

class MainWindowTest : public testing::Test {
protected:
    void SetUp() override {
        received.clear();
        platform::RegisterWindowClass(
            "Test#Class", [](MainWindow&, const WindowMessage& m) { received.push_back(m); });
        window = MainWindow::Create("Test#Class", "Tolvek Bug", 64, 48);
        ASSERT_NE(window, nullptr);
        window->PumpMessages();
        received.clear();
    }
    void TearDown() override {
        window.reset();
        platform::UnregisterWindowClass("Test#Class");
        platform::SetClockSource(nullptr);
    }
    std::unique_ptr<MainWindow> window;
};

TEST_F(MainWindowTest, NeedsARegisteredClass) {
    EXPECT_EQ(MainWindow::Create("No#Such#Class", "x", 10, 10), nullptr);
    EXPECT_FALSE(platform::RegisterWindowClass("Test#Class", nullptr));
    EXPECT_EQ(window->Title(), "Tolvek Bug");
}

TEST_F(MainWindowTest, MovingAndTheMenuStripReportTheClientCorner) {
    window->MoveTo(30, 40);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].id, MessageId::Move);
    EXPECT_EQ(received[0].x, 30);
    EXPECT_EQ(received[0].y, 40);
    window->SetMenuStrip(true);
    int x = 0, y = 0;
    window->ClientOrigin(x, y);
    EXPECT_EQ(y, 40 + platform::MENU_STRIP_HEIGHT);
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[1].y, 40 + platform::MENU_STRIP_HEIGHT);
    window->MoveTo(30, 40); // no move: no message
    EXPECT_EQ(received.size(), 2u);
}

TEST_F(MainWindowTest, TimersArriveAsMessagesWhenDue) {
    now = 1000;
    platform::SetClockSource([] { return now; });
    window->SetTimer(1, 1000);
    window->SetTimer(7, 300);
    now = 1299;
    window->PumpMessages();
    EXPECT_TRUE(received.empty());
    now = 1300;
    window->PumpMessages();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].id, MessageId::Timer);
    EXPECT_EQ(received[0].value, 7u);
    window->KillTimer(7);
    now = 2000;
    window->PumpMessages();
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[1].value, 1u);
    EXPECT_TRUE(window->HasTimer(1));
    EXPECT_FALSE(window->HasTimer(7));
}

// A desktop-sized primary with a pattern; the window shows the part under its client area.
TEST_F(MainWindowTest, APresentedFrameReadsBackAsTheSurface) {
    struct Case {
        const char* name;
        platform::PixelFormat format;
        int x, y;
    };
    for (const Case& c : {Case{"16-bit", platform::FORMAT_RGB565, 5, 7},
                          Case{"8-bit", platform::FORMAT_INDEXED8, 0, 0}}) {
        platform::PixelSurface primary(platform::SurfaceRole::Primary, platform::Placement::Video,
                                       100, 80, c.format);
        auto palette = std::make_shared<platform::SurfacePalette>();
        for (int i = 0; i < 256; ++i) {
            palette->colors[i] = {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i),
                                  static_cast<std::uint8_t>(i * 7), 0};
        }
        if (c.format.indexed) primary.SetPalette(palette);
        for (int y = 0; y < 80; ++y) {
            for (int x = 0; x < 100; ++x)
                primary.SetPixelAt(x, y, (x * 31 + y * 977) & 0xFF);
        }
        window->MoveTo(c.x, c.y);
        window->SetScreen(&primary);
        window->Present();
        std::vector<std::uint16_t> shown;
        int w = 0, h = 0;
        ASSERT_TRUE(window->ReadPresented(shown, w, h)) << c.name;
        ASSERT_EQ(w, 64);
        ASSERT_EQ(h, 48);
        int wrong = 0;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const std::uint32_t value = primary.PixelAt(c.x + x, c.y + y);
                std::uint16_t expected = static_cast<std::uint16_t>(value);
                if (c.format.indexed) {
                    const auto& e = palette->colors[value];
                    expected = static_cast<std::uint16_t>((e.red >> 3) << 11 | (e.green >> 2) << 5 |
                                                          e.blue >> 3);
                }
                if (shown[static_cast<std::size_t>(y) * w + x] != expected) ++wrong;
            }
        }
        EXPECT_EQ(wrong, 0) << c.name;
        window->SetScreen(nullptr);
    }
}

TEST_F(MainWindowTest, ThePartOffTheDesktopShowsBlack) {
    platform::PixelSurface primary(platform::SurfaceRole::Primary, platform::Placement::Video, 70,
                                   50, platform::FORMAT_RGB565);
    primary.ColorFill(primary.Bounds(), 0xFFFF);
    window->MoveTo(20, 10); // 14 columns and 8 rows lie beyond the desktop's 70 x 50
    window->SetScreen(&primary);
    std::vector<std::uint16_t> shown;
    int w = 0, h = 0;
    window->Present();
    ASSERT_TRUE(window->ReadPresented(shown, w, h));
    EXPECT_EQ(shown[0], 0xFFFF);
    EXPECT_EQ(shown[49], 0xFFFF);
    EXPECT_EQ(shown[50], 0x0000);
    EXPECT_EQ(shown[static_cast<std::size_t>(39) * w], 0xFFFF);
    EXPECT_EQ(shown[static_cast<std::size_t>(40) * w], 0x0000);
    window->SetScreen(nullptr);
}

TEST(ErrorBox, UnderTheDummyDriverTheBoxIsStderrAlone) {
    ASSERT_FALSE(platform::HasRealDisplay());
    EXPECT_EXIT(
        {
            platform::InstallErrorBox();
            platform::ShowErrorBox("Fatal error in Tolvek Bugs", "no box here");
            platform::ExitProcess(1);
        },
        testing::ExitedWithCode(1), "^Fatal error in Tolvek Bugs: no box here\n$");
}

} // namespace
