/*
 * Shows full-screen pictures with one continue button: a level's results, the high scores and the
 * about pages. StaticScreen scales the button to the display, draws, and turns window messages
 * into OnContinue, which each kind of screen answers by setting closed and asking GameFlow to
 * close it. The image objects live in tables at file level and outlast the screens, which load
 * them on construction and free them on destruction. The menu items and openStaticScreens follow
 * the same lifetime.
 */
#include "shell/screens/StaticScreen.h"

#include "framework/core/FatalError.h"
#include "render/display/GlobalInterfaces.h"
#include "render/images/WindowImage.h"
#include "render/window/Window.h"
#include "shell/GameFlow.h"
#include "shell/ScreenDrawing.h"
#include "shell/records/GameInfo.h"
#include "shell/records/HighScores.h"
#include "shell/settings/GameSettings.h"

// Raised by the StaticScreen constructor and lowered by its destructor, so it counts the screens
// now alive.
std::int32_t openStaticScreens = 0;

namespace {

constexpr std::uint32_t KEY_ESCAPE = 0x1B;

// A screen's picture and its button's two looks, with the button's place on a 640 by 480 display.
struct ScreenImages {
    WindowImage screen;
    WindowImage released;
    WindowImage pressed;
    int x, y, width, height;
};

// Expands to one ScreenImages initialiser, joining the prefix to three name endings: "abpd" gives
// "abpd_screen", "abpd_contu" (released) and "abpd_contd" (pressed). The arguments put size before
// place, the struct place before size: 168, 63, 241, 408 is a 168 by 63 button at (241, 408).
#define TVEK_SCREEN(group, dir, prefix, w, h, x, y)                                                \
    {                                                                                              \
        {group, dir, prefix "_screen", 640, 480, 8, 0}, {group, dir, prefix "_contu", w, h, 8, 0}, \
            {group, dir, prefix "_contd", w, h, 8, 0}, x, y, w, h                                  \
    }

ScreenImages aboutScreens[4] = {TVEK_SCREEN(50, "about", "abpd", 168, 63, 241, 408),
                                TVEK_SCREEN(50, "about", "abcv", 175, 72, 6, 404),
                                TVEK_SCREEN(50, "about", "abqv", 162, 60, 444, 202),
                                TVEK_SCREEN(50, "about", "aboh", 171, 64, 226, 390)};
ScreenImages highScoreScreen = TVEK_SCREEN(49, "highscore", "hi", 272, 117, 185, 353);
ScreenImages cashOutScreens[8] = {TVEK_SCREEN(41, "cashout", "gr", 275, 130, 82, 333),
                                  TVEK_SCREEN(42, "cashout", "ni", 276, 118, 88, 349),
                                  TVEK_SCREEN(43, "cashout", "wr", 272, 128, 81, 344),
                                  TVEK_SCREEN(44, "cashout", "lr", 282, 129, 66, 340),
                                  TVEK_SCREEN(45, "cashout", "bo", 282, 133, 133, 338),
                                  TVEK_SCREEN(46, "cashout", "kt", 278, 122, 59, 345),
                                  TVEK_SCREEN(47, "cashout", "hl", 285, 129, 47, 339),
                                  TVEK_SCREEN(48, "cashout", "at", 270, 121, 268, 357)};

#undef TVEK_SCREEN

// The score panel's two colours by level.
const Color CASH_OUT_COLORS[8][2] = {
    {{1, 0, 0.75f, 0}, {0, 1, 1, 0}}, {{1, 0, 0.75f, 0}, {1, 1, 0, 0}},
    {{1, 1, 0, 0}, {0, 1, 1, 0}},     {{1, 1, 0, 0}, {0, 1, 1, 0}},
    {{0, 1, 0, 0}, {0, 1, 1, 0}},     {{1, 1, 0, 0}, {0, 1, 0, 0}},
    {{1, 1, 0, 0}, {0, 1, 1, 0}},     {{0, 1, 0, 0}, {1, 0, 0, 0}}};

int Truncated(float value) {
    return static_cast<int>(value);
}

} // namespace

StaticScreen::StaticScreen(GameSettings& settings, int x, int y, int width, int height,
                           WindowImage* screen, WindowImage* released, WindowImage* pressed)
    : settings(settings) {
    if (Window* window = Globals().window) window->ShowCursorSteadily();
    // Picture pixels per display pixel: 2.0 on a display 320 wide, 1.0 on one 640 wide. Dividing
    // by it goes from picture to display, multiplying goes back. It must be set before SetButton,
    // which divides by it.
    scaleX = 640.0f / static_cast<float>(DisplayWidth());
    scaleY = 480.0f / static_cast<float>(DisplayHeight());
    SetButton(x, y, width, height);
    SetImages(screen, released, pressed);
    settings.DisableAll();
    ++openStaticScreens;
}

// Runs after the derived destructor has freed the images. It undoes the constructor's DisableAll
// and count, and blacks out surface 0 so the picture does not linger.
StaticScreen::~StaticScreen() {
    settings.EnableAll();
    if (Window* window = Globals().window) window->Fill(0, COLOR_BLACK);
    if (--openStaticScreens < 0) FatalError("deleted too many static screens");
}

// Takes the place in 640 by 480 picture coordinates and keeps it in display pixels, fractions
// dropped: with a scale of 2, x = 241 becomes 120.
void StaticScreen::SetButton(int x, int y, int width, int height) {
    buttonX = static_cast<std::uint16_t>(Truncated(static_cast<float>(x) / scaleX));
    buttonY = static_cast<std::uint16_t>(Truncated(static_cast<float>(y) / scaleY));
    buttonWidth = static_cast<std::uint16_t>(Truncated(static_cast<float>(width) / scaleX));
    buttonHeight = static_cast<std::uint16_t>(Truncated(static_cast<float>(height) / scaleY));
}

void StaticScreen::SetImages(WindowImage* screen, WindowImage* releasedLook,
                             WindowImage* pressedLook) {
    screenImage = screen;
    releasedImage = releasedLook;
    pressedImage = pressedLook;
}

// For screens that can choose their images only after checking an index: the base is first built
// with nulls and zeros, then this fills in the images and the button and loads them.
void StaticScreen::TakeScreen(WindowImage* screen, WindowImage* releasedLook,
                              WindowImage* pressedLook, int x, int y, int width, int height) {
    SetImages(screen, releasedLook, pressedLook);
    SetButton(x, y, width, height);
    LoadImages();
}

void StaticScreen::LoadImages() {
    for (WindowImage* image : {screenImage, releasedImage, pressedImage})
        if (image) image->ForceLoad();
}

void StaticScreen::FreeImages() {
    for (WindowImage* image : {screenImage, releasedImage, pressedImage})
        if (image) image->ForceFree();
}

// The button goes on after the picture, which would otherwise cover it.
void StaticScreen::Draw() {
    if (closed || !screenImage) return;
    DrawWholeDisplay(*screenImage);
    DrawButton();
}

void StaticScreen::DrawButton() {
    if (closed) return;
    Window* window = Globals().window;
    WindowImage* look = released == 1 ? releasedImage : pressedImage;
    if (!window || !look) return;
    // Back to picture pixels for the source. With a scale of 2, a 168-wide button is 84 on the
    // display and 168 here; a 175-wide one is 87 and then 174, losing a column to truncation.
    const Rect source(0, 0, Truncated(static_cast<float>(buttonWidth) * scaleX),
                      Truncated(static_cast<float>(buttonHeight) * scaleY));
    window->Blit(0, Rect(buttonX, buttonY, buttonX + buttonWidth, buttonY + buttonHeight), *look,
                 source);
}

// Tests display pixels, the unit SetButton stores. The far edges are exclusive: x = 241 with width
// 168 covers 241 to 408. A button of zero size contains no point.
bool StaticScreen::Inside(int x, int y) const {
    return x >= buttonX && x <= buttonX + buttonWidth - 1 && y >= buttonY &&
           y <= buttonY + buttonHeight - 1;
}

// The result tells whether the screen has taken the message. Key presses, characters, commands and
// mouse moves are taken without effect; a paint draws but still returns false.
bool StaticScreen::HandleMessage(const platform::WindowMessage& message, GameFlow& control) {
    using platform::MessageId;
    switch (message.id) {
    case MessageId::Paint:
        Draw();
        return false;
    case MessageId::KeyDown:
    case MessageId::Char:
    case MessageId::Command:
    case MessageId::MouseMove:
        return true;
    case MessageId::KeyUp:
        // This screen is deleted by its continue: nothing of it is touched afterwards.
        if (message.value == 'C' || message.value == KEY_ESCAPE) OnContinue(control);
        return true;
    case MessageId::SysCommand:
        // Takes the requests to open the window's menu by mouse or keyboard; other system
        // commands, such as minimising, are left alone.
        return message.value == platform::SC_MOUSEMENU || message.value == platform::SC_KEYMENU;
    case MessageId::LeftButtonDown:
    case MessageId::RightButtonDown:
    case MessageId::MiddleButtonDown:
        if (Inside(message.x, message.y)) {
            released = 0;
            DrawButton();
        }
        return true;
    case MessageId::LeftButtonUp:
    case MessageId::RightButtonUp:
    case MessageId::MiddleButtonUp:
        // Letting go anywhere restores the released look, but only inside the button does it
        // continue. The redraw must come first, since OnContinue ends this object's life.
        released = 1;
        DrawButton();
        if (Inside(message.x, message.y)) OnContinue(control);
        return true;
    default:
        return false;
    }
}

CashOutScreen::CashOutScreen(std::int32_t level, GameSettings& settings)
    : StaticScreen(settings, 0, 0, 0, 0, nullptr, nullptr, nullptr), level(level) {
    // Checked before the level indexes the eight-row tables below.
    if (level < 0 || level > 7) FatalError("CashOutScreen constructor called with invalid level");
    ScreenImages& images = cashOutScreens[level];
    colorA = CASH_OUT_COLORS[level][0];
    colorB = CASH_OUT_COLORS[level][1];
    TakeScreen(&images.screen, &images.released, &images.pressed, images.x, images.y, images.width,
               images.height);
}

CashOutScreen::~CashOutScreen() {
    FreeImages();
}

void CashOutScreen::Draw() {
    StaticScreen::Draw();
    // Needed although the base checks closed too: its early return ends only its own drawing, not
    // the score panel's.
    if (closed) return;
    if (!currentGameInfo) FatalError("currentGameInfo not initialized on call to Draw");
    currentGameInfo->DrawScore(level, colorA, colorB);
}

void CashOutScreen::OnContinue(GameFlow& control) {
    // Set before the call, because closing deletes this screen and no member may be touched
    // afterwards.
    closed = 1;
    control.CloseCashOutScreen();
}

// There is one picture for all levels, so the base can take it directly. The level is not checked
// here; it matters only when Draw picks a table.
HighScoreScreen::HighScoreScreen(std::int32_t level, GameSettings& settings)
    : StaticScreen(settings, highScoreScreen.x, highScoreScreen.y, highScoreScreen.width,
                   highScoreScreen.height, &highScoreScreen.screen, &highScoreScreen.released,
                   &highScoreScreen.pressed),
      level(level) {
    LoadImages();
}

HighScoreScreen::~HighScoreScreen() {
    FreeImages();
}

void HighScoreScreen::Draw() {
    StaticScreen::Draw();
    if (closed || !gHighScoreBoard) return;
    // -1 stands for whole games and uses table 8. Any other value outside 0 to 7, or a missing
    // board or table, leaves just the picture and the button.
    if (level == -1) {
        if (HighScores* table = gHighScoreBoard->Table(CUMULATIVE_TABLE))
            table->DrawCumulativeHighScores();
    } else if (level >= 0 && level <= 7) {
        if (HighScores* table = gHighScoreBoard->Table(level)) table->DrawLevelHighScores(level);
    }
}

void HighScoreScreen::OnContinue(GameFlow& control) {
    closed = 1;
    control.CloseHighScoreScreen();
}

AboutScreen::AboutScreen(std::int32_t page, GameSettings& settings)
    : StaticScreen(settings, 0, 0, 0, 0, nullptr, nullptr, nullptr), page(page) {
    // The page indexes the four rows of aboutScreens, so it is checked before the lookup.
    if (page < 0 || page > 3) FatalError("AboutScreen constructor called with invalid whichScreen");
    ScreenImages& images = aboutScreens[page];
    TakeScreen(&images.screen, &images.released, &images.pressed, images.x, images.y, images.width,
               images.height);
}

AboutScreen::~AboutScreen() {
    FreeImages();
}

void AboutScreen::OnContinue(GameFlow& control) {
    closed = 1;
    control.CloseAboutScreen();
}
