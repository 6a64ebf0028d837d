#pragma once
// The game's main window and its screen: the DirectDraw object of the current ScreenMode, the
// mode change in two steps (request, then change on a turn of its own), the cursor, the menu
// strip and the drawing calls, which name their target by screen-surface number (0 to 5).
// For surface 0 the coordinates are relative to the game's area and are moved onto the
// desktop here.
//
// The 3D renderer adds the Retained Mode device and viewport: the device is made at the end of
// InitScreen on surface 2 (else 1) and released, with the viewport, before the DirectDraw
// object goes; UpdateScreen, CreateViewport and ClearZBuffer come with it.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/rm/Drivers.h"
#include "platform/rm/Frame.h"
#include "platform/rm/RenderDevice.h"
#include "platform/rm/Viewport.h"
#include "platform/window/MainWindow.h"
#include "render/display/Color.h"
#include "render/display/DirectDraw.h"
#include "render/display/Rect.h"
#include "render/display/ScreenMode.h"
#include "render/display/ScreenPoint.h"

class WindowImage;

inline constexpr const char* WINDOW_CLASS_NAME = "Tolvek#Does#Spiders!";
inline constexpr const char* WINDOW_TITLE = "Tolvek Bug";
inline constexpr std::uint32_t CURSOR_TIMER_ID = 1;
inline constexpr std::uint32_t CURSOR_TIMER_MS = 1000;

class Window {
public:
    // procedure receives every message of the window; the game shell gives its own.
    Window(const ScreenMode& mode, int iconId, bool hasMenu, platform::WindowProcedure procedure);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    void InitScreen(const ScreenMode& mode, bool first, int iconId);
    void RequestScreenMode(const ScreenMode& mode);
    void ForceScreenMode(const ScreenMode& mode);
    // Rebuilds the screen in the requested mode, then lets every loaded asset follow its depth,
    // texture level and shading (ChangeDataScreenMode). Kind 0 only tears the screen down.
    void ChangeScreenMode();

    // The Retained Mode viewport on the camera's frame (one at a time), over the render rect.
    platform::Viewport* CreateViewport(const platform::Frame* frame);
    void ReleaseViewport();
    void ClearZBuffer();
    // Shows the frame just rendered.
    void UpdateScreen();

    void FlipToGDI();
    void SetPalette(const std::array<RgbQuad, 256>& colors);
    void ShowMenu(bool force);
    void HideMenu(bool force);
    void OnMove();

    void SetCursorVisible(bool shown);
    void ShowCursorBriefly();
    void ShowCursorSteadily();
    bool OnCursorTimer(std::uint32_t timerId, bool hideNow);

    // Drawing on screen surface n; nothing is drawn while there is no screen (kind 0).
    void Blit(int n, const Rect& destination, platform::PixelSurface& source,
              const Rect& sourceRect);
    void Blit(int n, const Rect& destination, WindowImage& image, const Rect& sourceRect);
    // The movie player's frame onto surface n at (x, y) within the display rect.
    void BlitVideo(int n, VideoFrame& video, int x, int y);
    void PrintText(int n, const std::string& text, const ScreenPoint& point, const Color& color,
                   std::int32_t height, const std::string& faceName, std::int32_t weight,
                   bool italic, std::int32_t boxWidth, std::int32_t boxHeight);
    void Fill(int n, const Color& color);
    void ClearSurface(int n);

    DirectDraw* GetDirectDraw() { return directDraw.get(); }
    platform::RenderDevice* GetDevice() { return device.get(); }
    // The driver chosen for the mode in force; null for the default driver.
    const platform::DriverId* GetDriver() const { return driver; }
    platform::Viewport* GetViewport() { return viewport.get(); }
    platform::MainWindow* Handle() { return windowHandle.get(); }
    const Rect& ScreenRect() const { return screenRect; }
    const Rect& DisplayRect() const { return displayRect; }
    const Rect& RenderRect() const { return renderRect; }
    const ScreenMode* ScreenSettings() const { return screenSettings.get(); }
    const ScreenMode* RequestedMode() const { return requestedMode.get(); }
    bool HasFlipChain() const { return flipChain; }
    bool IsCursorShown() const { return cursorShown; }
    std::uint32_t CursorTimer() const { return cursorTimer; }

private:
    void CreateMainWindow(ScreenSize size, int iconId);
    void ConstructScreen(const ScreenMode& mode);
    void SetStyle(int style);
    void PlaceDisplayRect();
    void SetConstructionOptions(const ScreenMode& mode);
    void ReleaseDevice();

    std::unique_ptr<DirectDraw> directDraw;
    std::unique_ptr<platform::RenderDevice> device;
    std::unique_ptr<platform::Viewport> viewport;
    int deviceSurface = 1;
    const platform::DriverId* driver = nullptr;
    std::unique_ptr<platform::MainWindow> windowHandle;
    // Tells the launcher, as long as the window exists, that the game runs.
    platform::WindowProcedure procedure;
    Rect screenRect{0, 0, 1, 1};
    Rect displayRect{0, 0, 1, 1};
    Rect renderRect{0, 0, 1, 1};
    std::unique_ptr<ScreenMode> screenSettings;
    std::unique_ptr<ScreenMode> requestedMode;
    bool menu;
    bool flipChain = false;
    bool cursorShown = true;
    std::uint32_t cursorTimer = 0;
};
