#pragma once
// The game's main window on SDL2.
//
// A window class is a name and the procedure that receives every message of the windows made
// with it; CreateMainWindow fails (nullptr) for an unknown class or when SDL cannot make a
// window. The window has no frame of its own: its client area is the game's screen, with the
// menu strip (MENU_STRIP_HEIGHT pixels, attached or not) above it. The desktop is the display
// the window is on: desktop coordinates start at that display's top-left corner (on a second
// monitor too). ClientOrigin() is where the client area's top-left corner lies on the desktop,
// (0, 0) in full screen, where the display is the game's screen.
//
// PumpMessages turns the pending SDL events into WindowMessages and hands them to the procedure,
// then delivers the timers that are due (SetTimer: every interval milliseconds on the platform
// clock, while messages are pumped) and shows the screen again when its pixels or the overlay
// changed. It returns false once the user has asked to quit.
//
// The screen: SetScreen names the primary surface. Present() shows its part that the client
// area covers (windowed: the client rect in desktop coordinates; full screen: all of it) through
// a texture (5-6-5, or the window's own 32-bit format under SDL's software renderer, which then
// takes the picture widened straight into the window's surface whenever it is shown unscaled
// and fills the window). The picture (with the menu strip above it) is scaled to whatever the
// window holds with its aspect kept and centred, black bars on the sides left over: in full screen
// the window is the whole desktop, whatever its size. Mouse messages come in client coordinates
// whatever the scale. ReadScreen gives back the game's picture as the client area shows it,
// taken from the primary surface; ReadWindow what the window shows, at its own size, overlay
// included. A surface placed on the ClientArea is the client area's own picture (a program that
// paints its window, not the desktop) and is shown from its top-left corner wherever the window
// is.
//
// The user-interface module hooks in here. The overlay draws in the picture's own pixels: the
// client area plus the menu strip above it, (0, 0) at the strip's top-left corner. It is drawn
// after the picture and the strip by every Present and ReadWindow, scaled and placed exactly as
// they are. The filter sees every message before the procedure and keeps it from the procedure
// by returning true. The default handler is what the procedure passes a message on to
// (DefaultProcedure, the system's default window procedure): the menus open there. Post queues a
// message (in client coordinates) that the next PumpMessages hands out before anything else; only
// those posted before that turn (tests inject input this way).
//
// How the picture reaches the screen: through a renderer the graphics hardware draws for, where
// one exists; else through SDL's software renderer straight into the window's framebuffer. Where
// the machine has no graphics device a hardware renderer could use (GraphicsDevice), the software
// path is taken at once, without loading OpenGL; elsewhere OpenGL is tried, and when it turns out
// to be drawn by the processor, the software path is taken all the same (SDL keeps the libraries
// it loaded for the try: on X it never unloads them). The trace says which path, and why.
//
// A window is made only where a person can see it: on a real display, or under the offscreen or
// dummy driver when SDL_VIDEODRIVER names it. SDL falls back to its offscreen driver when there is
// no display at all; NoDisplayReason then says why, and Create fails.
//
// While a window exists, SIGINT (Ctrl+C) and SIGTERM close it the way the close box does: the
// next PumpMessages sends Close and returns false. That holds even when the shell started the
// program with SIGINT ignored. A second signal before that pump ends the process at once. A
// program that shows it runs before its window exists (the launcher's mark) catches them from
// then on (CatchQuitSignalsBeforeTheWindow): a signal that comes first is kept for the first
// window's first PumpMessages.
//
// Creating the first window installs the fatal box (InstallErrorBox; a program may install it
// earlier, so that a failure before its window exists reaches a person too): an SDL message box
// over the window when a real display exists; under the dummy or offscreen drivers stderr alone.
// A window also registers a preparation for the box that leaves full screen and shows the cursor.
// Both touch the windows only from the thread that made them: from another thread (the music
// timer's) the box has no owner and comes on top as it is.
//
// Windowed, the window is never larger than the desktop's usable area (panels and task bars left
// out): a client area with its strip that would not fit is scaled down, its shape kept, and the
// window is kept inside that area. The person can resize the window: the picture is scaled to it
// as above. Minimize and the system's own minimising both make IsMinimized true until the window
// is shown again. Paint comes when the system shows the window's pixels again (exposed, resized).
//
// Moving the window, and attaching or detaching the menu strip, sends Move when the client
// area's corner changes, whether or not the video driver reports the move itself; windowed over
// the desktop's picture (ScreenPlacement::Desktop) the next PumpMessages then sends Paint too, once
// the rest is handled, since the client area shows another part of that picture.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/surfaces/FrameConversion.h"
#include "platform/surfaces/PixelSurface.h"
#include "platform/window/WindowMessage.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace platform {

class MainWindow;

using WindowProcedure = std::function<void(MainWindow& window, const WindowMessage& message)>;
using MessageFilter = std::function<bool(const WindowMessage& message)>;

enum class ScreenPlacement { Desktop, ClientArea };

inline constexpr int MENU_STRIP_HEIGHT = 20;
inline constexpr int OVERLAY_MIN_WIDTH = 640;
inline constexpr int OVERLAY_MIN_HEIGHT = 480;

// False when the class exists already.
bool RegisterWindowClass(const std::string& name, WindowProcedure procedure);
void UnregisterWindowClass(const std::string& name);
bool IsWindowClassRegistered(const std::string& name);

// Whether message boxes and windows reach a person (not the dummy or offscreen driver).
bool HasRealDisplay();
// Empty when windows can be made (starts SDL's video if needed); else what is missing, in a
// sentence for a person ("no display: ...").
std::string NoDisplayReason();
// Where a picture lands in an area when scaled to it with its aspect kept, centred.
PixelRect FitPicture(int pictureWidth, int pictureHeight, int areaWidth, int areaHeight);
// A device under devices ("/dev" on a running system) that a hardware renderer could draw with:
// a DRM render node (dri/renderD*) or NVIDIA's own device (nvidiactl); its path, or empty when
// there is none, and OpenGL could then only be drawn by the processor.
std::string GraphicsDevice(const std::string& devices = "/dev");
// The desktop's size in pixels (starts SDL's video if needed); 0 x 0 when there is none.
void DesktopSize(int& width, int& height);
void InstallErrorBox();
// The close box of the last window then only sends Close, and leaves the program running, so
// that the procedure can ask the person first; call before the first window is made.
void KeepRunningWhenLastWindowCloses();
// SIGINT and SIGTERM caught from now on, as while a window exists (see above).
void CatchQuitSignalsBeforeTheWindow();

class MainWindow {
public:
    static std::unique_ptr<MainWindow> Create(const std::string& className,
                                              const std::string& title, int clientWidth,
                                              int clientHeight);
    ~MainWindow();
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    const std::string& ClassName() const { return className; }
    std::string Title() const;

    void SetClientSize(int width, int height);
    // In full screen the client area may be a part of the screen (the game's display, centred in a
    // larger display mode): that part fills the desktop, and mouse messages, ClientOrigin,
    // ClientWidth and ClientHeight are its own. An empty part is the whole screen. Windowed it
    // changes nothing.
    void SetFullScreenPart(const PixelRect& part);
    int ClientWidth() const { return clientWidth; }
    int ClientHeight() const { return clientHeight; }
    // The overlay's own pixels: the client area with the strip above it, windowed; in full screen
    // the client area enlarged, its shape kept, to at least OVERLAY_MIN_WIDTH x
    // OVERLAY_MIN_HEIGHT, so that dialogs and menus over a small display keep a readable size.
    // The overlay is scaled over the picture either way.
    int OverlayWidth() const;
    int OverlayHeight() const;
    // Moves the window's top-left corner (the menu strip's, when one is attached).
    void MoveTo(int x, int y);
    // The size of the display the window is on; 0 x 0 when SDL cannot tell.
    void DesktopSize(int& width, int& height) const;
    void ClientOrigin(int& x, int& y) const;
    void SetMenuStrip(bool attached);
    bool HasMenuStrip() const { return menuStrip; }
    void SetFullScreen(bool fullScreen);
    bool IsFullScreen() const { return fullScreen; }
    void Minimize();
    bool IsMinimized() const { return minimized; }

    void SetTimer(std::uint32_t id, std::uint32_t intervalMs);
    void KillTimer(std::uint32_t id);
    bool HasTimer(std::uint32_t id) const { return timers.count(id) != 0; }
    void ShowCursor(bool shown);

    bool PumpMessages();
    void Dispatch(const WindowMessage& message);
    void Post(const WindowMessage& message);
    bool HasPostedMessages() const { return !posted.empty(); }
    // Drops the characters typed but not yet handled (posted or waiting in the system's queue):
    // a dialog opened by a key must not receive that key's character.
    void DiscardTypedCharacters();
    void SetMessageFilter(MessageFilter filter);
    // What the system does with a message the procedure leaves to it; nothing without a handler.
    void DefaultProcedure(const WindowMessage& message);
    void SetDefaultHandler(std::function<void(const WindowMessage&)> handler);
    // draw paints the overlay (see above); refresh, once a turn of PumpMessages, brings the
    // overlay up to date and answers whether its picture changed: the window is then shown again,
    // whatever the input. covered tells what draw would cover, in the overlay's pixels: only that
    // part is cleared, drawn and laid over the picture, and nothing at all when it is empty.
    // Without it the whole overlay is.
    void SetOverlay(std::function<void()> draw, std::function<bool()> refresh = {},
                    std::function<PixelRect()> covered = {});
    // Whether the last drawing laid an overlay over the picture.
    bool DrewOverlay() const { return drewOverlay; }
    SDL_Renderer* Renderer() const { return renderer; }

    void SetScreen(const PixelSurface* primary,
                   ScreenPlacement placement = ScreenPlacement::Desktop);
    void Present();
    // The game's picture the client area shows, client-sized, row by row in 5-6-5 pixels; false
    // without a screen.
    bool ReadScreen(std::vector<std::uint16_t>& pixels, int& width, int& height);
    // What the window shows, bars and menu strip included, at its size in pixels.
    bool ReadWindow(std::vector<std::uint16_t>& pixels, int& width, int& height);
    // A point of the window (SDL's window coordinates) in client coordinates.
    void WindowToClient(int& x, int& y) const;
    // Whether the last drawing widened (and scaled) the picture straight into the window's
    // surface. Off, every picture goes through its texture: the reference the straight drawing
    // must match pixel for pixel.
    bool DrewStraight() const { return drewStraight; }
    static void UseStraightDrawing(bool use);
    // The processor time the presents have taken so far (their thread's), in milliseconds: what
    // benchmarks weigh a turn's present by.
    double PresentMs() const { return presentMs; }

private:
    MainWindow(std::string className, SDL_Window* window, SDL_Renderer* renderer, int width,
               int height);
    void UpdateWindowSize();
    // The desktop's usable area (panels and task bars left out) for the window's client part:
    // less the frame a window manager adds; false when SDL cannot tell.
    bool UsableArea(int& x, int& y, int& width, int& height) const;
    // Windowed, moves the window back inside the usable area where it sticks out.
    void KeepInUsableArea();
    // The client's size from the size set, the full-screen state and the part.
    void UpdateClient();
    void DesktopBounds(int& x, int& y, int& width, int& height) const;
    int StripHeight() const { return menuStrip && !fullScreen ? MENU_STRIP_HEIGHT : 0; }
    // The client's part of the primary, converted to rows `pitch` bytes apart: 5-6-5, or wide,
    // the picture's 32-bit format.
    void CopyScreen(std::uint8_t* bytes, int pitch, bool wide) const;
    // The picture's format: the window surface's when the software renderer draws and the
    // widening to it is known, else 5-6-5.
    void ChoosePictureFormat();
    // Clears the output and draws the picture, the strip and the overlay, scaled; not yet
    // presented.
    void Draw();
    // The picture's texture, filled from the screen when a Present has come since it was last
    // filled or when it is made anew; none when it cannot be made.
    SDL_Texture* FillPicture();
    // Widens the picture straight into the window's surface at target (the output is width x
    // height); false when it cannot, and the texture must carry it.
    bool DrawStraight(const PixelRect& target, int width, int height);
    void DrawOverlay(const PixelRect& shown);
    void Translate(const void* event);
    // Tells the procedure when the client area's corner has moved on the desktop.
    void ReportMove();
    struct Texture {
        SDL_Texture* handle = nullptr;
        int width = 0;
        int height = 0;
    };
    // The texture at this size, made anew when its size changed; no handle when none can be made.
    SDL_Texture* Fit(Texture& texture, std::uint32_t format, int access, int width, int height);

    std::string className;
    SDL_Window* window;
    SDL_Renderer* renderer;
    Texture picture;
    std::uint32_t pictureFormat = 0; // an SDL_PIXELFORMAT_...
    Rgb565Widening widening;
    // The software renderer draws into the window's surface, which has pictureFormat.
    bool straight = false;
    bool textureStale = false;              // a Present came since the picture's texture was filled
    bool wideStale = true;                  // and since widePicture was
    std::vector<std::uint32_t> widePicture; // the client's picture widened, for scaling straight
    std::vector<int> columns;               // the picture's column of each target column
    // Where the straight drawing last left black bars around the picture.
    struct Bars {
        const void* surface = nullptr;
        const void* pixels = nullptr;
        int width = 0, height = 0;
        PixelRect target{};
        bool operator==(const Bars&) const = default;
    };
    Bars keptBars;
    bool barsKept = false;
    bool drewStraight = false;
    int clientWidth; // the client area as shown
    int clientHeight;
    int setWidth; // as SetClientSize gave it
    int setHeight;
    PixelRect part{};
    bool menuStrip = false;
    bool fullScreen = false;
    bool minimized = false;
    bool quit = false;
    bool paintPending = false; // a moved client area is to be painted at the next pump
    const PixelSurface* screen = nullptr;
    ScreenPlacement placement = ScreenPlacement::Desktop;
    std::deque<WindowMessage> posted;
    MessageFilter filter;
    std::function<void(const WindowMessage&)> defaultHandler;
    std::function<void()> overlay;
    std::function<bool()> overlayRefresh;
    std::function<PixelRect()> overlayCovered;
    bool drewOverlay = false;
    double presentMs = 0.0;
    Texture overlayPicture; // the overlay's drawing, transparent where it draws nothing
    std::uint64_t shownVersion = ~0ull;
    struct Timer {
        std::uint32_t interval;
        std::int64_t due;
    };
    std::map<std::uint32_t, Timer> timers;
    int preparationKey = 0;
    int reportedX = 0;
    int reportedY = 0;
};

} // namespace platform
