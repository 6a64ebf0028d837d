#include "platform/window/MainWindow.h"

#include <SDL.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <numeric>
#include <thread>

#include "platform/clock/Clock.h"
#include "platform/fatal/ErrorBox.h"
#include "platform/surfaces/FrameConversion.h"
#include "platform/surfaces/Windows1252.h"
#include "platform/trace/Trace.h"
#include "platform/window/WindowManager.h"

namespace platform {
namespace {

bool straightDrawing = true;

// A window surface SDL has just made is fresh memory, each page of which the system makes at the
// first write to it, one fault each: 2,025 of them for 1920x1080. Made in one call before the
// first picture fills the surface, they cost a fraction of that. A system without the call
// faults as before.
void MakePagesNow(void* bytes, std::size_t size) {
    const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const auto begin = reinterpret_cast<std::uintptr_t>(bytes) / page * page;
    const auto end = (reinterpret_cast<std::uintptr_t>(bytes) + size + page - 1) / page * page;
    ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE);
}

struct WindowRegistry {
    std::map<std::string, WindowProcedure> classes;
    std::vector<MainWindow*> windows;
    std::vector<SDL_Window*> sdlWindows;
    bool errorBoxInstalled = false;
};

// Built on first use and never destroyed: the fatal box may need it during exit.
WindowRegistry& Registry() {
    static auto* registry = new WindowRegistry;
    return *registry;
}

bool StartVideo() {
    if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
    // The windows catch SIGINT and SIGTERM themselves (below), whatever the shell left.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // Without WAYLAND_DISPLAY and XDG_RUNTIME_DIR no Wayland server can be reached, and trying
    // only prints libwayland's complaint: leave that driver out unless one was chosen.
    if (!SDL_getenv("SDL_VIDEODRIVER") && !SDL_getenv("WAYLAND_DISPLAY") &&
        !SDL_getenv("XDG_RUNTIME_DIR")) {
        std::string drivers;
        for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
            const std::string name = SDL_GetVideoDriver(i);
            if (name != "wayland") drivers += (drivers.empty() ? "" : ",") + name;
        }
        SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
    }
    return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}

// SIGINT and SIGTERM while a window exists: the first asks to close, a second ends at once.
volatile std::sig_atomic_t quitSignal = 0;
struct sigaction previousInterrupt, previousTerminate;

extern "C" void OnQuitSignal(int number) {
    if (quitSignal) {
        std::signal(number, SIG_DFL);
        std::raise(number);
        return;
    }
    quitSignal = 1;
}

bool catchingQuitSignals = false;

// Once caught, a signal waits for the first window's pump: caught again, nothing is lost.
void CatchQuitSignals(bool on) {
    if (on == catchingQuitSignals) return;
    catchingQuitSignals = on;
    if (on) {
        quitSignal = 0;
        struct sigaction action {};
        action.sa_handler = OnQuitSignal;
        sigemptyset(&action.sa_mask);
        sigaction(SIGINT, &action, &previousInterrupt);
        sigaction(SIGTERM, &action, &previousTerminate);
    } else {
        sigaction(SIGINT, &previousInterrupt, nullptr);
        sigaction(SIGTERM, &previousTerminate, nullptr);
    }
}

// Whether SDL_VIDEODRIVER names the driver: only then is a headless driver wanted.
bool DriverChosen(const char* driver) {
    const char* chosen = SDL_getenv("SDL_VIDEODRIVER");
    if (!chosen) return false;
    const std::size_t length = std::strlen(driver);
    for (const char* at = chosen; (at = std::strstr(at, driver)) != nullptr; at += length) {
        const bool starts = at == chosen || at[-1] == ',';
        const bool ends = at[length] == '\0' || at[length] == ',';
        if (starts && ends) return true;
    }
    return false;
}

std::uint32_t VirtualKey(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z) return static_cast<std::uint32_t>('A' + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9) return static_cast<std::uint32_t>('0' + (key - SDLK_0));
    if (key >= SDLK_F1 && key <= SDLK_F12) return 0x70u + static_cast<std::uint32_t>(key - SDLK_F1);
    switch (key) {
    case SDLK_BACKSPACE:
        return 0x08;
    case SDLK_TAB:
        return 0x09;
    case SDLK_RETURN:
        return 0x0D;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
        return 0x10;
    case SDLK_LCTRL:
    case SDLK_RCTRL:
        return 0x11;
    case SDLK_LALT:
    case SDLK_RALT:
        return 0x12;
    case SDLK_PAUSE:
        return 0x13;
    case SDLK_ESCAPE:
        return 0x1B;
    case SDLK_SPACE:
        return 0x20;
    case SDLK_LEFT:
        return 0x25;
    case SDLK_UP:
        return 0x26;
    case SDLK_RIGHT:
        return 0x27;
    case SDLK_DOWN:
        return 0x28;
    case SDLK_PAGEUP:
        return 0x21;
    case SDLK_PAGEDOWN:
        return 0x22;
    case SDLK_END:
        return 0x23;
    case SDLK_HOME:
        return 0x24;
    case SDLK_INSERT:
        return 0x2D;
    case SDLK_DELETE:
        return 0x2E;
    case SDLK_CLEAR:
        return 0x0C;
    default:
        return 0;
    }
}

} // namespace

bool RegisterWindowClass(const std::string& name, WindowProcedure procedure) {
    return Registry().classes.emplace(name, std::move(procedure)).second;
}

void UnregisterWindowClass(const std::string& name) {
    Registry().classes.erase(name);
}

bool IsWindowClassRegistered(const std::string& name) {
    return Registry().classes.count(name) != 0;
}

bool HasRealDisplay() {
    const char* driver =
        SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GetCurrentVideoDriver() : SDL_getenv("SDL_VIDEODRIVER");
    if (!driver) return SDL_getenv("DISPLAY") || SDL_getenv("WAYLAND_DISPLAY");
    return std::strcmp(driver, "dummy") != 0 && std::strcmp(driver, "offscreen") != 0;
}

std::string NoDisplayReason() {
    if (!StartVideo())
        return std::string("no display: SDL could not start video: ") + SDL_GetError();
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver) return "no display: SDL has no video driver";
    if ((std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) &&
        !DriverChosen(driver)) {
        const char* x = SDL_getenv("DISPLAY");
        const char* wayland = SDL_getenv("WAYLAND_DISPLAY");
        if ((x && *x) || (wayland && *wayland)) {
            return std::string("no display: could not open ") +
                   (x && *x ? std::string("DISPLAY=") + x
                            : std::string("WAYLAND_DISPLAY=") + wayland);
        }
        return "no display: neither DISPLAY nor WAYLAND_DISPLAY is set";
    }
    return "";
}

PixelRect FitPicture(int pictureWidth, int pictureHeight, int areaWidth, int areaHeight) {
    if (pictureWidth <= 0 || pictureHeight <= 0 || areaWidth <= 0 || areaHeight <= 0) return {};
    const std::int64_t pw = pictureWidth, ph = pictureHeight, aw = areaWidth, ah = areaHeight;
    int width = areaWidth, height = areaHeight;
    // Rounded to the nearest pixel along the side that does not fill the area.
    if (aw * ph <= ah * pw)
        height = static_cast<int>((aw * ph * 2 + pw) / (pw * 2));
    else
        width = static_cast<int>((ah * pw * 2 + ph) / (ph * 2));
    const int left = (areaWidth - width) / 2, top = (areaHeight - height) / 2;
    return {left, top, left + width, top + height};
}

std::string GraphicsDevice(const std::string& devices) {
    namespace fs = std::filesystem;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(fs::path(devices) / "dri", error))
        if (entry.path().filename().string().rfind("renderD", 0) == 0) return entry.path().string();
    const fs::path nvidia = fs::path(devices) / "nvidiactl";
    if (fs::exists(nvidia, error)) return nvidia.string();
    return "";
}

void DesktopSize(int& width, int& height) {
    width = height = 0;
    SDL_DisplayMode mode;
    if (StartVideo() && SDL_GetDesktopDisplayMode(0, &mode) == 0) {
        width = mode.w;
        height = mode.h;
    }
}

void InstallErrorBox() {
    auto& registry = Registry();
    if (registry.errorBoxInstalled) return;
    registry.errorBoxInstalled = true;
    SetErrorBoxPresenter(
        [thread = std::this_thread::get_id()](const std::string& title, const std::string& text) {
            if (!HasRealDisplay()) return false;
            // Only the windows' own thread may hand one to the box as its owner.
            auto& windows = Registry().sdlWindows;
            SDL_Window* owner =
                windows.empty() || std::this_thread::get_id() != thread ? nullptr : windows.back();
            return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, Windows1252ToUtf8(title).c_str(),
                                            Windows1252ToUtf8(text).c_str(), owner) == 0;
        });
}

void CatchQuitSignalsBeforeTheWindow() {
    CatchQuitSignals(true);
}

void KeepRunningWhenLastWindowCloses() {
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
}

namespace {

// What draws OpenGL for the renderer, when it is one ("" otherwise).
std::string OpenGlRenderer(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0)
        return {};
    using GetString = const unsigned char* (*)(unsigned);
    const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = getString ? getString(0x1F01 /* GL_RENDERER */) : nullptr;
    return name ? reinterpret_cast<const char*>(name) : "";
}

// The present path that suits the machine: a renderer the graphics hardware draws for, where one
// exists; else SDL's software renderer drawing into the window's own framebuffer (with SDL's
// framebuffer acceleration the software surface would go through an OpenGL texture, drawn by
// the processor again: the slowest way). Without a display the picture stays in memory. Without
// a graphics device OpenGL is not even tried: loading it (and the compiler its software
// rasteriser brings) costs hundreds of milliseconds and tens of megabytes that stay mapped. The
// choice and its reason go to the trace.
SDL_Renderer* ChooseRenderer(SDL_Window* window) {
    std::string why;
    SDL_Renderer* renderer = nullptr;
    if (!HasRealDisplay()) {
        why = std::string("no display to draw for (") + SDL_GetCurrentVideoDriver() + ")";
    } else if (GraphicsDevice().empty()) {
        why = "no graphics device for a hardware renderer (no DRM render node, no NVIDIA device)";
    } else if ((renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED))) {
        const std::string gl = OpenGlRenderer(renderer);
        const bool processor =
            gl.find("llvmpipe") != std::string::npos || gl.find("softpipe") != std::string::npos ||
            gl.find("swrast") != std::string::npos || gl.find("Software") != std::string::npos;
        SDL_RendererInfo info{};
        SDL_GetRendererInfo(renderer, &info);
        if (processor) {
            why = "OpenGL is drawn by the processor (" + gl + ")";
            SDL_DestroyRenderer(renderer);
            renderer = nullptr;
        } else {
            Trace(std::string("present: hardware renderer ") + info.name +
                  (gl.empty() ? "" : " (" + gl + ")"));
            return renderer;
        }
    } else {
        why = "no hardware-accelerated renderer";
    }
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (renderer) Trace("present: software renderer into the window's framebuffer: " + why);
    return renderer;
}

} // namespace

std::unique_ptr<MainWindow> MainWindow::Create(const std::string& className,
                                               const std::string& title, int clientWidth,
                                               int clientHeight) {
    if (!IsWindowClassRegistered(className) || !NoDisplayReason().empty()) return nullptr;
    InstallErrorBox();
    SDL_Window* window = SDL_CreateWindow(Windows1252ToUtf8(title).c_str(), SDL_WINDOWPOS_UNDEFINED,
                                          SDL_WINDOWPOS_UNDEFINED, clientWidth, clientHeight,
                                          SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE);
    if (!window) return nullptr;
    SDL_Renderer* renderer = ChooseRenderer(window);
    if (!renderer) {
        SDL_DestroyWindow(window);
        return nullptr;
    }
    return std::unique_ptr<MainWindow>(
        new MainWindow(className, window, renderer, clientWidth, clientHeight));
}

MainWindow::MainWindow(std::string className, SDL_Window* window, SDL_Renderer* renderer, int width,
                       int height)
    : className(std::move(className)), window(window), renderer(renderer), clientWidth(width),
      clientHeight(height), setWidth(width), setHeight(height) {
    if (Registry().windows.empty()) CatchQuitSignals(true);
    Registry().windows.push_back(this);
    Registry().sdlWindows.push_back(window);
    UpdateWindowSize();
    ClientOrigin(reportedX, reportedY);
    ChoosePictureFormat();
    // The box must be seen: leave full screen and bring the pointer back first.
    preparationKey = AddErrorBoxPreparation([window, thread = std::this_thread::get_id()] {
        // Another thread (the music timer's) must not touch the window: its box comes on top.
        if (std::this_thread::get_id() != thread) return;
        SDL_SetWindowFullscreen(window, 0);
        SDL_ShowCursor(SDL_ENABLE);
    });
}

void MainWindow::ChoosePictureFormat() {
    // The software renderer blits the picture into the window's surface, converting it there
    // when the formats differ. Widened by us in the same pass that copies it, with SDL's own
    // values, the picture is the same and the blit a plain copy.
    pictureFormat = SDL_PIXELFORMAT_RGB565;
    straight = false;
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !(info.flags & SDL_RENDERER_SOFTWARE)) return;
    // The window's own format (its surface's, asked without making one: the renderer owns it).
    const std::uint32_t format = SDL_GetWindowPixelFormat(window);
    if (SDL_BYTESPERPIXEL(format) != 4) return;
    static std::uint32_t knownFormat = SDL_PIXELFORMAT_UNKNOWN;
    static bool known = false;
    static Rgb565Widening knownWidening;
    if (format != knownFormat) {
        std::vector<std::uint16_t> every(65536);
        for (std::size_t p = 0; p < every.size(); ++p)
            every[p] = static_cast<std::uint16_t>(p);
        std::vector<std::uint32_t> wide(65536);
        known = SDL_ConvertPixels(65536, 1, SDL_PIXELFORMAT_RGB565, every.data(), 65536 * 2, format,
                                  wide.data(), 65536 * 4) == 0 &&
                Rgb565Widening::Match(wide.data(), knownWidening);
        knownFormat = format;
    }
    if (!known) return;
    pictureFormat = format;
    widening = knownWidening;
    straight = true;
}

MainWindow::~MainWindow() {
    RemoveErrorBoxPreparation(preparationKey);
    std::erase(Registry().windows, this);
    std::erase(Registry().sdlWindows, window);
    if (Registry().windows.empty()) CatchQuitSignals(false);
    for (const Texture* made : {&picture, &overlayPicture})
        if (made->handle) SDL_DestroyTexture(made->handle);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
}

std::string MainWindow::Title() const {
    return SDL_GetWindowTitle(window);
}

bool MainWindow::UsableArea(int& x, int& y, int& width, int& height) const {
    SDL_Rect area{0, 0, 0, 0};
    const int display = SDL_GetWindowDisplayIndex(window);
    if (SDL_GetDisplayUsableBounds(display < 0 ? 0 : display, &area) != 0) return false;
    // The frame the window manager adds around the window lies inside the area too.
    int top = 0, left = 0, bottom = 0, right = 0;
    if (SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) == 0) {
        area.x += left;
        area.y += top;
        area.w -= left + right;
        area.h -= top + bottom;
    }
    x = area.x;
    y = area.y;
    width = area.w;
    height = area.h;
    return width > 0 && height > 0;
}

void MainWindow::KeepInUsableArea() {
    int ax = 0, ay = 0, aw = 0, ah = 0;
    if (fullScreen || !UsableArea(ax, ay, aw, ah)) return;
    int x = 0, y = 0, width = 0, height = 0;
    SDL_GetWindowPosition(window, &x, &y);
    SDL_GetWindowSize(window, &width, &height);
    const int keptX = std::max(ax, std::min(x, ax + aw - width));
    const int keptY = std::max(ay, std::min(y, ay + ah - height));
    if (keptX != x || keptY != y) SDL_SetWindowPosition(window, keptX, keptY);
}

void MainWindow::UpdateWindowSize() {
    barsKept = false;
    if (!fullScreen) {
        int width = setWidth, height = setHeight + StripHeight();
        int ax = 0, ay = 0, aw = 0, ah = 0;
        if (UsableArea(ax, ay, aw, ah) && (width > aw || height > ah)) {
            // Never larger than the desktop leaves room for: scaled down, its shape kept, as the
            // full screen is scaled to the desktop.
            const PixelRect fitted = FitPicture(width, height, aw, ah);
            width = std::max(1, fitted.Width());
            height = std::max(1, fitted.Height());
        }
        SDL_SetWindowSize(window, width, height);
        KeepInUsableArea();
    }
    shownVersion = ~0ull;
}

void MainWindow::SetClientSize(int width, int height) {
    setWidth = width;
    setHeight = height;
    UpdateClient();
    UpdateWindowSize();
}

void MainWindow::UpdateClient() {
    const bool partShown = fullScreen && part.Width() > 0 && part.Height() > 0;
    clientWidth = partShown ? part.Width() : setWidth;
    clientHeight = partShown ? part.Height() : setHeight;
}

void MainWindow::SetFullScreenPart(const PixelRect& newPart) {
    if (newPart == part) return;
    part = newPart;
    UpdateClient();
    shownVersion = ~0ull;
    ReportMove();
}

int MainWindow::OverlayWidth() const {
    if (!fullScreen || clientWidth <= 0 || clientHeight <= 0) return clientWidth;
    if (clientWidth >= OVERLAY_MIN_WIDTH && clientHeight >= OVERLAY_MIN_HEIGHT) return clientWidth;
    // The smallest enlargement that reaches both minimums, the shape kept.
    const std::int64_t byHeight =
        (static_cast<std::int64_t>(clientWidth) * OVERLAY_MIN_HEIGHT + clientHeight - 1) /
        clientHeight;
    return static_cast<int>(std::max<std::int64_t>(OVERLAY_MIN_WIDTH, byHeight));
}

int MainWindow::OverlayHeight() const {
    const int width = OverlayWidth();
    if (width == clientWidth || clientWidth <= 0) return clientHeight + StripHeight();
    return static_cast<int>((static_cast<std::int64_t>(clientHeight) * width + clientWidth / 2) /
                            clientWidth);
}

void MainWindow::DesktopBounds(int& x, int& y, int& width, int& height) const {
    SDL_Rect bounds{0, 0, 0, 0};
    const int display = SDL_GetWindowDisplayIndex(window);
    if (display < 0 || SDL_GetDisplayBounds(display, &bounds) != 0) bounds = {0, 0, 0, 0};
    x = bounds.x;
    y = bounds.y;
    width = bounds.w;
    height = bounds.h;
}

void MainWindow::DesktopSize(int& width, int& height) const {
    int x = 0, y = 0;
    DesktopBounds(x, y, width, height);
}

void MainWindow::MoveTo(int x, int y) {
    int left = 0, top = 0, width = 0, height = 0;
    DesktopBounds(left, top, width, height);
    SDL_SetWindowPosition(window, left + x, top + y);
    KeepInUsableArea();
    ReportMove();
}

void MainWindow::ReportMove() {
    int x = 0, y = 0;
    ClientOrigin(x, y);
    if (x == reportedX && y == reportedY) return;
    reportedX = x;
    reportedY = y;
    // Windowed over the desktop's picture the client area now shows another part of it: it must
    // be drawn again there, as the system asks a moved window to paint.
    if (!fullScreen && placement == ScreenPlacement::Desktop) paintPending = true;
    Dispatch(WindowMessage{MessageId::Move, 0, x, y});
}

void MainWindow::ClientOrigin(int& x, int& y) const {
    if (fullScreen) {
        // The display is the screen; the client area its part.
        const bool partShown = part.Width() > 0 && part.Height() > 0;
        x = partShown ? part.left : 0;
        y = partShown ? part.top : 0;
        return;
    }
    SDL_GetWindowPosition(window, &x, &y);
    int left = 0, top = 0, width = 0, height = 0;
    DesktopBounds(left, top, width, height);
    x -= left;
    y -= top;
    if (menuStrip && !fullScreen) y += MENU_STRIP_HEIGHT;
}

void MainWindow::SetMenuStrip(bool attached) {
    if (menuStrip == attached) return;
    menuStrip = attached;
    UpdateWindowSize();
    ReportMove();
}

void MainWindow::SetFullScreen(bool on) {
    if (fullScreen == on) return;
    fullScreen = on;
    if (on) {
        // Without a window manager nobody acts on the full-screen request: cover the display
        // ourselves first, without a frame.
        SDL_Rect bounds;
        const int display = SDL_GetWindowDisplayIndex(window);
        if (SDL_GetDisplayBounds(display < 0 ? 0 : display, &bounds) == 0) {
            SDL_SetWindowBordered(window, SDL_FALSE);
            SDL_SetWindowPosition(window, bounds.x, bounds.y);
            SDL_SetWindowSize(window, bounds.w, bounds.h);
        }
        // Asked with nobody to answer, SDL waits a tenth of a second for the window to change,
        // the request is for a window manager.
        if (WindowManagerRuns(window))
            SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    } else {
        SDL_SetWindowFullscreen(window, 0);
        SDL_SetWindowBordered(window, SDL_TRUE);
    }
    UpdateClient();
    UpdateWindowSize();
    ReportMove();
}

void MainWindow::Minimize() {
    SDL_MinimizeWindow(window);
    // Drivers without a desktop (dummy, offscreen) never report it.
    minimized = true;
}

void MainWindow::SetTimer(std::uint32_t id, std::uint32_t intervalMs) {
    timers[id] = Timer{intervalMs, Milliseconds() + intervalMs};
}

void MainWindow::KillTimer(std::uint32_t id) {
    timers.erase(id);
}

void MainWindow::ShowCursor(bool shown) {
    SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE);
}

void MainWindow::Dispatch(const WindowMessage& message) {
    if (filter && filter(message)) return;
    auto& classes = Registry().classes;
    auto found = classes.find(className);
    if (found != classes.end() && found->second) found->second(*this, message);
}

void MainWindow::WindowToClient(int& x, int& y) const {
    const int strip = StripHeight();
    int width = 0, height = 0;
    SDL_GetWindowSize(window, &width, &height);
    const PixelRect shown = FitPicture(clientWidth, clientHeight + strip, width, height);
    if (shown.Width() <= 0 || shown.Height() <= 0) return;
    const auto scale = [](int at, int from, int to) {
        const std::int64_t scaled = static_cast<std::int64_t>(at) * to;
        return static_cast<int>(scaled >= 0 ? scaled / from : (scaled - from + 1) / from);
    };
    x = scale(x - shown.left, shown.Width(), clientWidth);
    y = scale(y - shown.top, shown.Height(), clientHeight + strip) - strip;
}

void MainWindow::Translate(const void* raw) {
    const auto& event = *static_cast<const SDL_Event*>(raw);
    WindowMessage message;
    switch (event.type) {
    case SDL_QUIT:
        quit = true;
        message.id = MessageId::Close;
        break;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_MOVED) {
            ReportMove();
            return;
        } else if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
            message.id = MessageId::Close;
        } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ||
                   event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            message.id = MessageId::ActivateApp;
            message.value = event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED;
        } else if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                   event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            shownVersion = ~0ull;
            barsKept = false;
            message.id = MessageId::Paint;
        } else {
            if (event.window.event == SDL_WINDOWEVENT_MINIMIZED) minimized = true;
            if (event.window.event == SDL_WINDOWEVENT_RESTORED ||
                event.window.event == SDL_WINDOWEVENT_MAXIMIZED ||
                event.window.event == SDL_WINDOWEVENT_SHOWN) {
                minimized = false;
            }
            return;
        }
        break;
    case SDL_MOUSEMOTION:
        message.x = event.motion.x;
        message.y = event.motion.y;
        WindowToClient(message.x, message.y);
        message.id =
            message.y < 0 && StripHeight() ? MessageId::NonClientMouseMove : MessageId::MouseMove;
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        const bool down = event.type == SDL_MOUSEBUTTONDOWN;
        if (event.button.button == SDL_BUTTON_LEFT) {
            message.id = down ? MessageId::LeftButtonDown : MessageId::LeftButtonUp;
        } else if (event.button.button == SDL_BUTTON_RIGHT) {
            message.id = down ? MessageId::RightButtonDown : MessageId::RightButtonUp;
        } else if (event.button.button == SDL_BUTTON_MIDDLE) {
            message.id = down ? MessageId::MiddleButtonDown : MessageId::MiddleButtonUp;
        } else {
            return;
        }
        message.x = event.button.x;
        message.y = event.button.y;
        WindowToClient(message.x, message.y);
        if (message.y < 0 && StripHeight()) {
            // The menu bar is not the client area: only a press reaches the procedure there.
            if (message.id != MessageId::LeftButtonDown) return;
            message.id = MessageId::NonClientLeftButtonDown;
        }
        break;
    }
    case SDL_TEXTINPUT: {
        const std::string typed = Utf8ToWindows1252(event.text.text);
        for (char c : typed) {
            const auto byte = static_cast<unsigned char>(c);
            if (byte >= 0x20) Dispatch(WindowMessage{MessageId::Char, byte, 0, 0});
        }
        return;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        message.id = event.type == SDL_KEYDOWN ? MessageId::KeyDown : MessageId::KeyUp;
        message.value = VirtualKey(event.key.keysym.sym);
        if (message.value == 0) return;
        break;
    default:
        return;
    }
    Dispatch(message);
}

void MainWindow::Post(const WindowMessage& message) {
    posted.push_back(message);
}

void MainWindow::DiscardTypedCharacters() {
    std::erase_if(posted, [](const WindowMessage& m) { return m.id == MessageId::Char; });
    SDL_PumpEvents();
    SDL_FlushEvent(SDL_TEXTINPUT);
}

void MainWindow::SetMessageFilter(MessageFilter newFilter) {
    filter = std::move(newFilter);
}

void MainWindow::DefaultProcedure(const WindowMessage& message) {
    if (defaultHandler) defaultHandler(message);
}

void MainWindow::SetDefaultHandler(std::function<void(const WindowMessage&)> handler) {
    defaultHandler = std::move(handler);
}

void MainWindow::SetOverlay(std::function<void()> draw, std::function<bool()> refresh,
                            std::function<PixelRect()> covered) {
    overlay = std::move(draw);
    overlayRefresh = std::move(refresh);
    overlayCovered = std::move(covered);
    shownVersion = ~0ull;
}

bool MainWindow::PumpMessages() {
    // Only what was posted before this turn: a message posted while handling one waits a turn.
    for (std::size_t n = posted.size(); n > 0 && !posted.empty(); --n) {
        const WindowMessage message = posted.front();
        posted.pop_front();
        Dispatch(message);
    }
    if (quitSignal) {
        quitSignal = 0;
        quit = true;
        Dispatch(WindowMessage{MessageId::Close, 0, 0, 0});
    }
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        // Another window's events (a message box's) are not ours.
        if ((event.type == SDL_WINDOWEVENT && event.window.windowID != SDL_GetWindowID(window))) {
            continue;
        }
        Translate(&event);
    }
    // After the queue and the input, as the system sends Paint once they are empty.
    if (paintPending) {
        paintPending = false;
        shownVersion = ~0ull;
        Dispatch(WindowMessage{MessageId::Paint, 0, 0, 0});
    }
    const std::int64_t now = Milliseconds();
    std::vector<std::uint32_t> due;
    for (auto& [id, timer] : timers) {
        if (timer.due <= now) due.push_back(id);
    }
    for (std::uint32_t id : due) {
        auto found = timers.find(id);
        if (found == timers.end()) continue; // killed by an earlier one
        found->second.due = now + found->second.interval;
        Dispatch(WindowMessage{MessageId::Timer, id, 0, 0});
    }
    const bool overlayChanged = overlayRefresh && overlayRefresh();
    if (overlayChanged || (screen && screen->Version() != shownVersion)) Present();
    return !quit;
}

void MainWindow::SetScreen(const PixelSurface* primary, ScreenPlacement where) {
    screen = primary;
    placement = where;
    shownVersion = ~0ull;
}

void MainWindow::CopyScreen(std::uint8_t* bytes, int pitch, bool wide) const {
    // What the client area covers of the primary; the rest of the client area is black.
    int ox = 0, oy = 0;
    if (placement == ScreenPlacement::Desktop) ClientOrigin(ox, oy);
    const PixelRect cover{std::max(ox, 0), std::max(oy, 0),
                          std::min(ox + clientWidth, screen->Width()),
                          std::min(oy + clientHeight, screen->Height())};
    const bool whole = cover.left == ox && cover.top == oy && cover.right == ox + clientWidth &&
                       cover.bottom == oy + clientHeight;
    if (!whole) {
        std::memset(bytes, 0, static_cast<std::size_t>(pitch) * clientHeight);
        if (wide) {
            const std::uint32_t black = widening.Widen(0);
            for (int y = 0; y < clientHeight; ++y) {
                auto* row =
                    reinterpret_cast<std::uint32_t*>(bytes + static_cast<std::size_t>(y) * pitch);
                std::fill(row, row + clientWidth, black);
            }
        }
    }
    if (cover.right > cover.left && cover.bottom > cover.top) {
        std::uint8_t* at = bytes + static_cast<std::size_t>(cover.top - oy) * pitch +
                           static_cast<std::size_t>(cover.left - ox) * (wide ? 4 : 2);
        if (wide)
            ConvertToWide(*screen, cover, widening, reinterpret_cast<std::uint32_t*>(at), pitch);
        else
            ConvertToRgb565(*screen, cover, reinterpret_cast<std::uint16_t*>(at), pitch);
    }
}

void MainWindow::Draw() {
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(renderer, &width, &height);
    SDL_RenderSetViewport(renderer, nullptr);
    const int strip = StripHeight();
    const PixelRect shown = FitPicture(clientWidth, clientHeight + strip, width, height);
    const int stripShown = static_cast<int>(static_cast<std::int64_t>(strip) * shown.Height() /
                                            (clientHeight + strip));
    const PixelRect place{shown.left, shown.top + stripShown, shown.right, shown.bottom};
    // The bars around a picture that does not fill the output are black; a picture (opaque)
    // that fills it needs no clearing first.
    const bool fills = shown == PixelRect{0, 0, width, height};
    bool drawn = false;
    if (screen) drawn = DrawStraight(place, width, height);
    drewStraight = drawn;
    SDL_Texture* texture = screen && !drawn ? FillPicture() : nullptr;
    if (texture) {
        if (!fills) {
            SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
            SDL_RenderClear(renderer);
        }
        const SDL_Rect target{place.left, place.top, place.Width(), place.Height()};
        SDL_RenderCopy(renderer, texture, nullptr, &target);
    } else if (!drawn) {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
    }
    if (strip) {
        // The menus are drawn by the user-interface module; until then the strip is blank.
        SDL_SetRenderDrawColor(renderer, 192, 192, 192, 255);
        const SDL_Rect bar{shown.left, shown.top, shown.Width(), stripShown};
        SDL_RenderFillRect(renderer, &bar);
    }
    if (overlay) DrawOverlay(shown);
}

void MainWindow::UseStraightDrawing(bool use) {
    straightDrawing = use;
}

SDL_Texture* MainWindow::FillPicture() {
    const bool made =
        !picture.handle || picture.width != clientWidth || picture.height != clientHeight;
    SDL_Texture* texture =
        Fit(picture, pictureFormat, SDL_TEXTUREACCESS_STREAMING, clientWidth, clientHeight);
    if (!texture || (!textureStale && !made)) return texture;
    // Converted straight into the texture: one pass over the picture.
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0) return texture;
    CopyScreen(static_cast<std::uint8_t*>(pixels), pitch, pictureFormat != SDL_PIXELFORMAT_RGB565);
    SDL_UnlockTexture(texture);
    textureStale = false;
    return texture;
}

bool MainWindow::DrawStraight(const PixelRect& target, int width, int height) {
    // Under the software renderer the texture's copy into the window's surface is SDL's own pass
    // (a plain copy unscaled, a nearest stretch scaled): the picture is widened, and scaled with
    // the same sampling, straight into that surface instead, which saves the texture and SDL's
    // pass over it; only the bars around it are cleared. Only with nothing queued before it (its
    // drawing would land on top) and on the surface the renderer itself draws into, at the
    // output's size.
    if (!straight || !straightDrawing || target.Width() <= 0 || target.Height() <= 0) return false;
    if (SDL_RenderFlush(renderer) != 0) return false;
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (!surface || surface->w != width || surface->h != height || SDL_MUSTLOCK(surface) ||
        surface->format->format != pictureFormat || target.left < 0 || target.top < 0 ||
        target.right > width || target.bottom > height)
        return false;
    auto* pixels = static_cast<std::uint8_t*>(surface->pixels);
    const std::size_t pitch = static_cast<std::size_t>(surface->pitch);
    const auto row = [&](int y) { return reinterpret_cast<std::uint32_t*>(pixels + y * pitch); };
    // The bars: black, as the renderer clears them; nothing else draws there, so once black they
    // stay black while the surface and the picture's place stay the same.
    const std::uint32_t black = widening.Widen(0);
    const Bars bars{surface, surface->pixels, width, height, target};
    if (bars.surface != keptBars.surface || bars.pixels != keptBars.pixels)
        MakePagesNow(surface->pixels, pitch * static_cast<std::size_t>(height));
    for (int y = 0; y < height && !(barsKept && bars == keptBars); ++y) {
        std::uint32_t* line = row(y);
        if (y < target.top || y >= target.bottom) {
            std::fill(line, line + width, black);
        } else {
            std::fill(line, line + target.left, black);
            std::fill(line + target.right, line + width, black);
        }
    }
    keptBars = bars;
    barsKept = true;
    if (target.Width() == clientWidth && target.Height() == clientHeight) {
        CopyScreen(reinterpret_cast<std::uint8_t*>(row(target.top) + target.left), surface->pitch,
                   true);
        return true;
    }
    // Scaled: the client's picture widened once (again only when the screen changed), then each
    // window pixel takes the picture's pixel SDL's nearest stretch would give it: steps of
    // source/target in 16.16 fixed point, starting half a step in.
    const std::size_t size = static_cast<std::size_t>(clientWidth) * clientHeight;
    if (wideStale || widePicture.size() != size) {
        widePicture.resize(size);
        CopyScreen(reinterpret_cast<std::uint8_t*>(widePicture.data()), clientWidth * 4, true);
        wideStale = false;
    }
    const std::uint32_t stepX = (static_cast<std::uint32_t>(clientWidth) << 16) / target.Width();
    const std::uint32_t stepY = (static_cast<std::uint32_t>(clientHeight) << 16) / target.Height();
    columns.resize(static_cast<std::size_t>(target.Width()));
    std::uint32_t at = stepX / 2;
    for (int& column : columns) {
        column = static_cast<int>(at >> 16);
        at += stepX;
    }
    int previous = -1;
    std::uint32_t atY = stepY / 2;
    for (int y = target.top; y < target.bottom; ++y, atY += stepY) {
        const int source = static_cast<int>(atY >> 16);
        std::uint32_t* out = row(y) + target.left;
        if (source == previous) {
            std::memcpy(out, row(y - 1) + target.left, columns.size() * 4);
            continue;
        }
        const std::uint32_t* in =
            widePicture.data() + static_cast<std::size_t>(source) * clientWidth;
        for (std::size_t x = 0; x < columns.size(); ++x)
            out[x] = in[columns[x]];
        previous = source;
    }
    return true;
}

void MainWindow::DrawOverlay(const PixelRect& shown) {
    // The overlay draws at its own size into a transparent texture, which is then scaled onto the
    // picture the same way the picture is: its controls stay where they belong. Only the part it
    // covers is cleared and laid over, widened to whole steps of the scale so that the part lands
    // exactly where the whole would; nothing when it covers nothing.
    drewOverlay = false;
    const int ow = OverlayWidth(), oh = OverlayHeight();
    if (ow <= 0 || oh <= 0 || shown.Width() <= 0 || shown.Height() <= 0) return;
    PixelRect area{0, 0, ow, oh};
    if (overlayCovered) {
        const PixelRect covered = overlayCovered();
        area = {std::max(0, covered.left), std::max(0, covered.top), std::min(ow, covered.right),
                std::min(oh, covered.bottom)};
        if (area.Width() <= 0 || area.Height() <= 0) return;
        const auto align = [](int& low, int& high, int size, int shownSize) {
            const int step = size / std::gcd(size, shownSize);
            if (step > 64) {
                low = 0, high = size;
                return;
            }
            low = low / step * step;
            high = std::min(size, (high + step - 1) / step * step);
        };
        align(area.left, area.right, ow, shown.Width());
        align(area.top, area.bottom, oh, shown.Height());
    }
    SDL_Texture* texture =
        Fit(overlayPicture, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, ow, oh);
    if (!texture || SDL_SetRenderTarget(renderer, texture) != 0) {
        // No render targets: right only while the window shows the picture unscaled.
        overlay();
        drewOverlay = true;
        return;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    const SDL_Rect from{area.left, area.top, area.Width(), area.Height()};
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
    SDL_RenderFillRect(renderer, &from);
    overlay();
    SDL_SetRenderTarget(renderer, nullptr);
    const auto scale = [](int at, int size, int shownSize) {
        return static_cast<int>(static_cast<std::int64_t>(at) * shownSize / size);
    };
    const int x0 = shown.left + scale(area.left, ow, shown.Width());
    const int x1 = shown.left + scale(area.right, ow, shown.Width());
    const int y0 = shown.top + scale(area.top, oh, shown.Height());
    const int y1 = shown.top + scale(area.bottom, oh, shown.Height());
    const SDL_Rect to{x0, y0, x1 - x0, y1 - y0};
    SDL_RenderCopy(renderer, texture, &from, &to);
    drewOverlay = true;
}

SDL_Texture* MainWindow::Fit(Texture& texture, std::uint32_t format, int access, int width,
                             int height) {
    if (texture.handle && texture.width == width && texture.height == height) return texture.handle;
    if (texture.handle) SDL_DestroyTexture(texture.handle);
    texture = {SDL_CreateTexture(renderer, format, access, width, height), width, height};
    return texture.handle;
}

namespace {

// The calling thread's processor time so far, in milliseconds.
double ThreadProcessorMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
}

} // namespace

void MainWindow::Present() {
    const double start = ThreadProcessorMs();
    if (screen) {
        shownVersion = screen->Version();
        textureStale = true;
        wideStale = true;
    }
    Draw();
    SDL_RenderPresent(renderer);
    presentMs += ThreadProcessorMs() - start;
}

bool MainWindow::ReadScreen(std::vector<std::uint16_t>& pixels, int& width, int& height) {
    if (!screen) return false;
    pixels.assign(static_cast<std::size_t>(clientWidth) * clientHeight, 0);
    CopyScreen(reinterpret_cast<std::uint8_t*>(pixels.data()), clientWidth * 2, false);
    width = clientWidth;
    height = clientHeight;
    return true;
}

bool MainWindow::ReadWindow(std::vector<std::uint16_t>& pixels, int& width, int& height) {
    if (screen && screen->Version() != shownVersion) Present();
    // What was presented may be gone from the back buffer: draw it again, read, show.
    Draw();
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(renderer, &outW, &outH);
    if (outW <= 0 || outH <= 0) return false;
    std::vector<std::uint16_t> output(static_cast<std::size_t>(outW) * outH);
    const bool ok = SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGB565, output.data(),
                                         outW * 2) == 0;
    SDL_RenderPresent(renderer);
    if (!ok) return false;
    width = outW;
    height = outH;
    pixels = std::move(output);
    return true;
}

} // namespace platform
