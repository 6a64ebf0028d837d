#pragma once
// The static screens: a full-display picture with one "continue" button drawn into it. The
// level's score (CashOutScreen), the high scores of a level or of the whole game
// (HighScoreScreen) and four about pages (AboutScreen). GameControl opens and holds them; the
// window procedure gives them every message first, and while one is open every menu item is
// greyed and keys, menus and menu commands never reach the game.
//
// The player continues with the button (only where the mouse is released counts: a press may
// start anywhere), or by releasing C or Esc; the screen then asks GameControl to close it, which
// deletes it. A screen loads its three pictures when made and frees them when deleted; deleting
// it fills the display with black and gives the menu items back.
//
// The button's rectangle is given on a 640 by 480 display and divided by the scales 640 / W and
// 480 / H of the window's screen mode, truncated; a point is inside when x <= px <= x + w - 1 and
// y <= py <= y + h - 1.
#include <cstdint>

#include "platform/window/WindowMessage.h"
#include "render/display/Color.h"

class GameFlow;
class GameSettings;
class WindowImage;

// The number of static screens alive, kept by the screens themselves (raised as one is made,
// lowered as it is deleted); GameControl owns the screens.
extern std::int32_t openStaticScreens;

class StaticScreen {
public:
    StaticScreen(GameSettings& settings, int x, int y, int width, int height, WindowImage* screen,
                 WindowImage* released, WindowImage* pressed);
    virtual ~StaticScreen();
    StaticScreen(const StaticScreen&) = delete;
    StaticScreen& operator=(const StaticScreen&) = delete;

    virtual void Draw();
    virtual void OnContinue(GameFlow&) {}
    void DrawButton();
    // True when the message is consumed.
    bool HandleMessage(const platform::WindowMessage& message, GameFlow& control);

    bool IsReleased() const { return released != 0; }
    bool IsClosed() const { return closed != 0; }
    std::uint16_t ButtonX() const { return buttonX; }
    std::uint16_t ButtonY() const { return buttonY; }
    std::uint16_t ButtonWidth() const { return buttonWidth; }
    std::uint16_t ButtonHeight() const { return buttonHeight; }

protected:
    void SetButton(int x, int y, int width, int height);
    void SetImages(WindowImage* screen, WindowImage* releasedImage, WindowImage* pressedImage);
    // The pictures and the button a subclass chose after the base was made, loaded now.
    void TakeScreen(WindowImage* screen, WindowImage* releasedImage, WindowImage* pressedImage,
                    int x, int y, int width, int height);
    void LoadImages();
    void FreeImages();
    bool Inside(int x, int y) const;

    std::uint8_t released = 1;
    WindowImage* screenImage = nullptr;
    WindowImage* releasedImage = nullptr;
    WindowImage* pressedImage = nullptr;
    std::uint16_t buttonX = 0;
    std::uint16_t buttonY = 0;
    std::uint16_t buttonWidth = 0;
    std::uint16_t buttonHeight = 0;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    GameSettings& settings;
    std::uint8_t closed = 0;
};

class CashOutScreen : public StaticScreen {
public:
    CashOutScreen(std::int32_t level, GameSettings& settings);
    ~CashOutScreen() override;
    void Draw() override;
    void OnContinue(GameFlow& control) override;
    std::int32_t Level() const { return level; }
    const Color& ColorA() const { return colorA; }
    const Color& ColorB() const { return colorB; }

private:
    std::int32_t level;
    Color colorA = COLOR_WHITE;
    Color colorB = COLOR_WHITE;
};

class HighScoreScreen : public StaticScreen {
public:
    // Level -1 shows the whole game's table.
    HighScoreScreen(std::int32_t level, GameSettings& settings);
    ~HighScoreScreen() override;
    void Draw() override;
    void OnContinue(GameFlow& control) override;
    std::int32_t Level() const { return level; }

private:
    std::int32_t level;
};

class AboutScreen : public StaticScreen {
public:
    AboutScreen(std::int32_t page, GameSettings& settings);
    ~AboutScreen() override;
    void OnContinue(GameFlow& control) override;
    std::int32_t Page() const { return page; }

private:
    std::int32_t page;
};
