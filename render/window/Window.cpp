/*
 * Owns the main window and what is drawn through it: the surfaces, the device that renders into
 * one of them and the viewport on that device. InitScreen builds these for a screen mode, and
 * ChangeScreenMode tears them down and builds them again once a mode has been requested. Mode kind
 * 1 is a window on the desktop and kind 2 the full screen. Drawing calls take positions within the
 * window and shift them to where it lies on surface 0, using screenRect, which OnMove keeps up to
 * date. While there are no surfaces they do nothing.
 */
#include "render/window/Window.h"

#include "data/files/GameData.h"
#include "framework/core/FatalError.h"
#include "platform/rm/TextureMap.h"
#include "render/display/D3DDrivers.h"
#include "render/display/GlobalInterfaces.h"
#include "render/images/RenderImage.h"
#include "render/images/WindowImage.h"

Window::Window(const ScreenMode& mode, int iconId, bool hasMenu,
               platform::WindowProcedure windowProcedure)
    : procedure(std::move(windowProcedure)), menu(hasMenu) {
    InitScreen(mode, true, iconId);
    cursorShown = true;
}

Window::~Window() {
    // The order matters: the device was made from directDraw, so it goes first, and the window
    // must be gone before its class can be unregistered.
    ReleaseDevice();
    directDraw.reset();
    screenSettings.reset();
    windowHandle.reset();
    platform::UnregisterWindowClass(WINDOW_CLASS_NAME);
    if (auto* display = Globals().directDraw.get()) display->RestoreDisplayMode();
    cursorTimer = 0; // the timer went with the window
}

void Window::CreateMainWindow(ScreenSize size, int /*iconId*/) {
    if (!platform::RegisterWindowClass(WINDOW_CLASS_NAME, procedure)) {
        FatalError("Unable to register the window class");
    }
    windowHandle = platform::MainWindow::Create(WINDOW_CLASS_NAME, WINDOW_TITLE,
                                                CalculateScreenSizeWidth(size),
                                                CalculateScreenSizeHeight(size));
    if (!windowHandle) FatalError("Unable to create the window");
}

void Window::InitScreen(const ScreenMode& mode, bool first, int iconId) {
    const int screenWidth = CalculateScreenSizeWidth(mode.screenSize);
    const int screenHeight = CalculateScreenSizeHeight(mode.screenSize);
    CalculateScreenSizeWidth(mode.displaySize);
    CalculateScreenSizeHeight(mode.displaySize);
    const int renderWidth = CalculateScreenSizeWidth(mode.renderSize);
    const int renderHeight = CalculateScreenSizeHeight(mode.renderSize);

    if (first) {
        CreateMainWindow(mode.screenSize, iconId);
        Globals().windowHandle = windowHandle.get();
        if (screenSettings) FatalError("screenSettings already initialized");
    } else {
        if (!screenSettings) FatalError("screenSettings not initialized");
        // The old settings are destroyed before mode is copied, so mode must not refer to them;
        // ChangeScreenMode passes the requested mode instead.
        screenSettings.reset();
    }
    // Stored before the surfaces are built because PlaceDisplayRect reads the sizes and the kind
    // from here.
    screenSettings = std::make_unique<ScreenMode>(mode);
    screenRect.Set(0, 0, screenWidth, screenHeight);
    renderRect.Set(0, 0, renderWidth, renderHeight);

    // The desktop is the display the window is on now.
    int desktopWidth = 0, desktopHeight = 0;
    windowHandle->DesktopSize(desktopWidth, desktopHeight);
    if (Globals().directDraw) Globals().directDraw->SetDesktopSize(desktopWidth, desktopHeight);
    directDraw = std::make_unique<DirectDraw>(Globals().directDraw.get(), windowHandle.get(), mode);
    // Needs directDraw, since full screen blackens its surfaces, and moves screenRect to the
    // window's real position. PlaceDisplayRect works from that position and so has to follow.
    ConstructScreen(mode);
    flipChain = directDraw->HasFlipChain();
    PlaceDisplayRect();

    // Every driver here is the software rasteriser: the choice decides nothing about drawing, but
    // it is made as the settings dialogs expect.
    driver = FindD3DDriver(
        {static_cast<std::uint8_t>(mode.hardware), static_cast<std::uint32_t>(mode.colorModel)});
    // The device renders into surface 2 where there is one, otherwise into surface 1. UpdateScreen
    // uses the same number to find the pixels again.
    deviceSurface = directDraw->HasSurface(2) ? 2 : 1;
    device = directDraw->CreateDevice(deviceSurface);
    SetConstructionOptions(mode);
    platform::PixelFormat backFormat;
    directDraw->GetPixelFormat(backFormat);
    RenderImage::SetImageFormat(backFormat);
}

void Window::SetConstructionOptions(const ScreenMode& mode) {
    if (!device->SetTextureQuality(platform::TEXTURE_NEAREST)) {
        FatalError("window, SetConstructionOptions, SetTextureQuality()");
    }
    device->SetDither(false);
    if (!platform::TextureMap::SetDefaultShades(1)) {
        FatalError("window, SetConstructionOptions, SetDefaultTextureShades()");
    }
    // At 8 bits a palette of 256 entries limits the choice: texture level 2 takes 8 shades and 32
    // colours, and 8 times 32 is 256. The other levels take 1 shade and 128 colours. Deeper modes
    // keep 32 and 256.
    int shades = 32, colors = 256;
    if (mode.bitDepth == 8) {
        shades = mode.textureLevel == 2 ? 8 : 1;
        colors = mode.textureLevel == 2 ? 32 : 128;
    }
    if (!device->SetShades(shades)) FatalError("window, SetConstructionOptions, SetShades()");
    if (!platform::TextureMap::SetDefaultColors(colors)) {
        FatalError("window, SetConstructionOptions, SetDefaultTextureColors()");
    }
}

void Window::ReleaseDevice() {
    // The viewport was created on the device, so it is released first.
    viewport.reset();
    device.reset();
}

platform::Viewport* Window::CreateViewport(const platform::Frame* frame) {
    if (viewport) FatalError("CreateViewport: viewport already exists");
    if (!device) FatalError("no device in CreateViewport");
    int left = renderRect.left, top = renderRect.top;
    const int width = renderRect.Width(), height = renderRect.Height();
    const int method = directDraw->UpdateMethod();
    // In full screen with these update methods, a display area of another height than the screen
    // is centred, and the viewport moves with it: a 640 by 400 display on a 640 by 480 screen adds
    // 0 to left and 40 to top.
    if (screenSettings->kind == 2 && (method == 4 || method == 1) &&
        screenRect.Height() != displayRect.Height()) {
        left += (screenRect.Width() - displayRect.Width()) / 2;
        top += (screenRect.Height() - displayRect.Height()) / 2;
    }
    if (device->Width() < width || device->Height() < height) {
        FatalError("render viewport region is not entirely within device");
    }
    viewport = platform::Viewport::Create(device.get(), frame, left, top, width, height);
    if (!viewport) FatalError("error creating viewport");
    // Both surfaces start black, so nothing drawn earlier stays around the render area. The
    // rectangle begins at 0, 0 and is shifted to the window's position unless the window fills the
    // screen.
    Rect whole(0, 0, screenRect.Width(), screenRect.Height());
    if (screenSettings->kind != 2) whole.Offset(screenRect.left, screenRect.top);
    directDraw->Fill(0, COLOR_BLACK, whole);
    directDraw->Fill(1, COLOR_BLACK, whole);
    directDraw->InstallShades(device->Ramps());
    return viewport.get();
}

void Window::ReleaseViewport() {
    viewport.reset();
}

void Window::ClearZBuffer() {
    if (!viewport) FatalError("Window::ClearZBuffer called when there is no viewport");
    viewport->ClearZBuffer();
}

void Window::UpdateScreen() {
    // There is no device between its release and the next InitScreen, for instance after a change
    // to mode kind 0, so there is no frame to show.
    if (!device) return;
    device->Update();
    // The frame's colours, whatever palette was set since the last one.
    directDraw->InstallShades(device->Ramps());
    platform::PixelSurface& drawn = directDraw->GetSurface(deviceSurface).Raw();
    drawn.Touch();
    directDraw->UpdateScreen(screenRect, renderRect, displayRect);
    // A flip exchanges the pixels of the front and back surfaces: follow the back surface.
    device->SetPixels(drawn.Row(0));
}

void Window::PlaceDisplayRect() {
    const int dw = CalculateScreenSizeWidth(screenSettings->displaySize);
    const int dh = CalculateScreenSizeHeight(screenSettings->displaySize);
    // Centres the display area in the screen area: 640 by 480 in 800 by 600 gives left 80 and top
    // 60. For a window whose client area starts at 100, 50 this becomes 180, 110. A display larger
    // than the screen gives negative offsets.
    int left = (screenRect.Width() - dw) / 2;
    int top = (screenRect.Height() - dh) / 2;
    if (screenSettings->kind == 1) {
        left += screenRect.left;
        top += screenRect.top;
    }
    displayRect.Set(left, top, left + dw, top + dh);
}

void Window::ConstructScreen(const ScreenMode& mode) {
    switch (mode.kind) {
    case 1:
        // The menu strip is settled before SetStyle, which sets the client size and reads where
        // the client area begins.
        if (menu && !windowHandle->HasMenuStrip()) windowHandle->SetMenuStrip(true);
        SetStyle(1);
        break;
    case 2: {
        if (windowHandle->HasMenuStrip()) windowHandle->SetMenuStrip(false);
        SetStyle(0);
        const Rect whole(0, 0, screenRect.Width(), screenRect.Height());
        directDraw->Fill(0, COLOR_BLACK, whole);
        directDraw->Fill(1, COLOR_BLACK, whole);
        break;
    }
    default:
        FatalError("Unhandled screen mode in ConstructScreen");
    }
}

void Window::SetStyle(int style) {
    if (style != 0 && style != 1) FatalError("Unknown style passed to Window::SetStyle");
    // The size is taken first and kept; only the position is read back. Borders and title can put
    // the client area away from the window's corner: with an origin of 4, 23, a 640 by 480 area
    // becomes 4, 23 to 644, 503.
    const int width = screenRect.Width(), height = screenRect.Height();
    windowHandle->SetFullScreen(style == 0);
    windowHandle->SetClientSize(width, height);
    windowHandle->MoveTo(0, 0);
    int x = 0, y = 0;
    windowHandle->ClientOrigin(x, y);
    screenRect.SetRect(ScreenPoint(x, y), ScreenPoint(x + width, y + height));
}

void Window::OnMove() {
    // The window is created before the settings are stored, so a move reported during creation
    // ends here.
    if (!screenSettings) return;
    int x = 0, y = 0;
    windowHandle->ClientOrigin(x, y);
    const int width = screenRect.Width(), height = screenRect.Height();
    screenRect.SetRect(ScreenPoint(x, y), ScreenPoint(x + width, y + height));
    PlaceDisplayRect();
    // Moved onto a display of another size: the desktop surface is rebuilt at the next turn.
    int desktopWidth = 0, desktopHeight = 0;
    windowHandle->DesktopSize(desktopWidth, desktopHeight);
    const platform::DisplayDevice* display = Globals().directDraw.get();
    // Only a window on the desktop needs this, and a mode already requested is not overwritten.
    // ForceScreenMode is used because RequestScreenMode would drop a mode equal to the current
    // one.
    if (screenSettings->kind == 1 && !requestedMode && display && desktopWidth > 0 &&
        (desktopWidth != display->DesktopWidth() || desktopHeight != display->DesktopHeight()))
        ForceScreenMode(*screenSettings);
}

void Window::RequestScreenMode(const ScreenMode& mode) {
    if (screenSettings && mode == *screenSettings) return;
    // Only noted here, since the surfaces may be in use; ChangeScreenMode carries it out. A later
    // request replaces an earlier one.
    requestedMode = std::make_unique<ScreenMode>(mode);
}

void Window::ForceScreenMode(const ScreenMode& mode) {
    requestedMode = std::make_unique<ScreenMode>(mode);
}

void Window::ChangeScreenMode() {
    if (!requestedMode) {
        FatalError("No screenmode had been requested for ChangeScreenMode() to change into.");
    }
    ReleaseDevice();
    directDraw.reset();
    flipChain = false;
    // Kind 0 only releases: device and surfaces stay gone, and the drawing calls return at once
    // until another mode is set.
    if (requestedMode->kind != 0) {
        // Done before InitScreen, which reads the desktop size for the new surfaces.
        Globals().directDraw->RestoreDisplayMode();
        InitScreen(*requestedMode, false, 0);
        // Comes after InitScreen, so the data changes over when the new device and image format
        // are already in place.
        ChangeDataScreenMode(
            {requestedMode->bitDepth, requestedMode->textureLevel, requestedMode->shading});
    }
    // Kept until the end because InitScreen works on a reference to it. While it is set, OnMove
    // does not queue a change of its own for the moves made on the way.
    requestedMode.reset();
}

void Window::FlipToGDI() {
    if (!flipChain) return;
    // The front surface is always what the window shows; bring it back with the menu strip.
    windowHandle->Present();
}

void Window::SetPalette(const std::array<RgbQuad, 256>& colors) {
    if (directDraw) directDraw->SetPaletteEntries(colors);
}

void Window::ShowMenu(bool force) {
    // A window made without a menu never gets the strip here, not even by force.
    if (!menu) return;
    if ((screenSettings && screenSettings->kind == 1) || force) {
        if (!windowHandle->HasMenuStrip()) windowHandle->SetMenuStrip(true);
    }
}

void Window::HideMenu(bool force) {
    if ((screenSettings && screenSettings->kind == 2) || force) {
        if (windowHandle->HasMenuStrip()) windowHandle->SetMenuStrip(false);
    }
}

void Window::SetCursorVisible(bool shown) {
    if (shown == cursorShown) return;
    windowHandle->ShowCursor(shown);
    cursorShown = shown;
}

void Window::ShowCursorBriefly() {
    SetCursorVisible(true);
    // The running timer is stopped first, so each call gives the cursor the full time again. A
    // cursorTimer of 0 means that no timer runs.
    if (cursorTimer) windowHandle->KillTimer(cursorTimer);
    windowHandle->SetTimer(CURSOR_TIMER_ID, CURSOR_TIMER_MS);
    cursorTimer = CURSOR_TIMER_ID;
}

void Window::ShowCursorSteadily() {
    SetCursorVisible(true);
    if (cursorTimer) windowHandle->KillTimer(cursorTimer);
    cursorTimer = 0;
}

bool Window::OnCursorTimer(std::uint32_t timerId, bool hideNow) {
    // Returns false for a timer that is not the cursor's, so the caller can tell them apart.
    if (cursorTimer == 0 || timerId != cursorTimer) return false;
    // Without hideNow the cursor stays and the timer keeps running, so the next tick asks again.
    // Once hidden, the timer is stopped.
    if (hideNow) {
        SetCursorVisible(false);
        windowHandle->KillTimer(cursorTimer);
        cursorTimer = 0;
    }
    return true;
}

void Window::Blit(int n, const Rect& destination, platform::PixelSurface& source,
                  const Rect& sourceRect) {
    if (!destination.IsValid() || !sourceRect.IsValid()) {
        FatalError("Blit surface<-ddsurface was passed an undefined rect.");
    }
    if (!directDraw) return;
    Rect to(destination);
    // Surface 0 is addressed in desktop positions, the others from the window's own corner. With
    // the client area at 4, 23, a destination at 10, 10 moves to 14, 33.
    if (n == 0) to.Offset(screenRect.left, screenRect.top);
    directDraw->Blit(n, to, source, sourceRect, false);
}

void Window::Blit(int n, const Rect& destination, WindowImage& image, const Rect& sourceRect) {
    if (!destination.IsValid() || !sourceRect.IsValid()) {
        FatalError("Blit(surface<-WindowImage) was passed an undefined rect.");
    }
    if (!directDraw) return;
    Rect to(destination);
    if (n == 0 && screenSettings->kind != 2) to.Offset(screenRect.left, screenRect.top);
    platform::PixelSurface& source = image.GetSurface();
    // The image itself decides whether its transparent colour is left out; the blit from a plain
    // surface above passes false.
    directDraw->Blit(n, to, source, sourceRect, image.IsTransparent());
}

void Window::BlitVideo(int n, VideoFrame& video, int x, int y) {
    if (!directDraw) return;
    // The position counts from the corner of the display area, not of the window, and is shifted
    // for every surface: 0, 0 with the display area at 80, 60 draws at 80, 60.
    directDraw->BlitVideo(n, video, ScreenPoint(x + displayRect.left, y + displayRect.top));
}

void Window::PrintText(int n, const std::string& text, const ScreenPoint& point, const Color& color,
                       std::int32_t height, const std::string& faceName, std::int32_t weight,
                       bool italic, std::int32_t boxWidth, std::int32_t boxHeight) {
    if (!directDraw) return;
    ScreenPoint at(point);
    if (n == 0) at.Offset(screenRect.left, screenRect.top);
    directDraw->PrintText(n, text, at, color, height, faceName, weight, italic, boxWidth,
                          boxHeight);
}

void Window::Fill(int n, const Color& color) {
    if (!directDraw) return;
    Rect rect(0, 0, screenRect.Width(), screenRect.Height());
    if (n == 0 && screenSettings->kind != 2) rect.Offset(screenRect.left, screenRect.top);
    directDraw->Fill(n, color, rect);
}

void Window::ClearSurface(int n) {
    if (!directDraw) return;
    // On the desktop, surface 0 reaches beyond the window, so only the window's part is cleared.
    // Otherwise the whole surface is.
    if (n == 0 && screenSettings->kind == 1) {
        directDraw->ClearRect(0, screenRect);
    } else {
        directDraw->ClearSurface(n);
    }
}
