#include "platform/window/MainWindow.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "platform/clock/Clock.h"
#include "platform/fatal/ErrorBox.h"
#include "platform/surfaces/FrameConversion.h"
#include "platform/surfaces/Windows1252.h"

namespace platform {
namespace {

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
    return SDL_WasInit(SDL_INIT_VIDEO) != 0 || SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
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
    SetErrorBoxPresenter([](const std::string& title, const std::string& text) {
        if (!HasRealDisplay()) return false;
        auto& windows = Registry().sdlWindows;
        SDL_Window* owner = windows.empty() ? nullptr : windows.back();
        return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, Windows1252ToUtf8(title).c_str(),
                                        Windows1252ToUtf8(text).c_str(), owner) == 0;
    });
}

std::unique_ptr<MainWindow> MainWindow::Create(const std::string& className,
                                               const std::string& title, int clientWidth,
                                               int clientHeight) {
    if (!IsWindowClassRegistered(className) || !StartVideo()) return nullptr;
    InstallErrorBox();
    SDL_Window* window =
        SDL_CreateWindow(Windows1252ToUtf8(title).c_str(), SDL_WINDOWPOS_UNDEFINED,
                         SDL_WINDOWPOS_UNDEFINED, clientWidth, clientHeight, SDL_WINDOW_SHOWN);
    if (!window) return nullptr;
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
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
      clientHeight(height) {
    Registry().windows.push_back(this);
    Registry().sdlWindows.push_back(window);
    UpdateLogicalSize();
    ClientOrigin(reportedX, reportedY);
    // The box must be seen: leave full screen and bring the pointer back first.
    preparationKey = AddErrorBoxPreparation([window] {
        SDL_SetWindowFullscreen(window, 0);
        SDL_ShowCursor(SDL_ENABLE);
    });
}

MainWindow::~MainWindow() {
    RemoveErrorBoxPreparation(preparationKey);
    std::erase(Registry().windows, this);
    std::erase(Registry().sdlWindows, window);
    if (texture) SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
}

std::string MainWindow::Title() const {
    return SDL_GetWindowTitle(window);
}

void MainWindow::UpdateLogicalSize() {
    const int strip = menuStrip && !fullScreen ? MENU_STRIP_HEIGHT : 0;
    if (!fullScreen) SDL_SetWindowSize(window, clientWidth, clientHeight + strip);
    SDL_RenderSetLogicalSize(renderer, clientWidth, clientHeight + strip);
    shownVersion = ~0ull;
}

void MainWindow::SetClientSize(int width, int height) {
    clientWidth = width;
    clientHeight = height;
    UpdateLogicalSize();
}

void MainWindow::MoveTo(int x, int y) {
    SDL_SetWindowPosition(window, x, y);
    ReportMove();
}

void MainWindow::ReportMove() {
    int x = 0, y = 0;
    ClientOrigin(x, y);
    if (x == reportedX && y == reportedY) return;
    reportedX = x;
    reportedY = y;
    Dispatch(WindowMessage{MessageId::Move, 0, x, y});
}

void MainWindow::ClientOrigin(int& x, int& y) const {
    if (fullScreen) {
        x = y = 0; // the display is the screen
        return;
    }
    SDL_GetWindowPosition(window, &x, &y);
    if (menuStrip && !fullScreen) y += MENU_STRIP_HEIGHT;
}

void MainWindow::SetMenuStrip(bool attached) {
    if (menuStrip == attached) return;
    menuStrip = attached;
    UpdateLogicalSize();
    ReportMove();
}

void MainWindow::SetFullScreen(bool on) {
    if (fullScreen == on) return;
    fullScreen = on;
    SDL_SetWindowFullscreen(window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    UpdateLogicalSize();
    ReportMove();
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

void MainWindow::Translate(const void* raw) {
    const auto& event = *static_cast<const SDL_Event*>(raw);
    const int strip = menuStrip && !fullScreen ? MENU_STRIP_HEIGHT : 0;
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
        } else {
            if (event.window.event == SDL_WINDOWEVENT_EXPOSED) shownVersion = ~0ull;
            return;
        }
        break;
    case SDL_MOUSEMOTION:
        message.id = event.motion.y < strip ? MessageId::NonClientMouseMove : MessageId::MouseMove;
        message.x = event.motion.x;
        message.y = event.motion.y - strip;
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        const bool down = event.type == SDL_MOUSEBUTTONDOWN;
        if (event.button.button == SDL_BUTTON_LEFT) {
            message.id = down ? MessageId::LeftButtonDown : MessageId::LeftButtonUp;
        } else if (event.button.button == SDL_BUTTON_RIGHT) {
            message.id = down ? MessageId::RightButtonDown : MessageId::RightButtonUp;
        } else {
            return;
        }
        message.x = event.button.x;
        message.y = event.button.y - strip;
        break;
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

void MainWindow::SetMessageFilter(MessageFilter newFilter) {
    filter = std::move(newFilter);
}

void MainWindow::SetOverlay(std::function<void()> newOverlay) {
    overlay = std::move(newOverlay);
    shownVersion = ~0ull;
}

bool MainWindow::PumpMessages() {
    // Only what was posted before this turn: a message posted while handling one waits a turn.
    for (std::size_t n = posted.size(); n > 0 && !posted.empty(); --n) {
        const WindowMessage message = posted.front();
        posted.pop_front();
        Dispatch(message);
    }
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        // Another window's events (a message box's) are not ours.
        if ((event.type == SDL_WINDOWEVENT && event.window.windowID != SDL_GetWindowID(window))) {
            continue;
        }
        Translate(&event);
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
    if (screen && screen->Version() != shownVersion) Present();
    return !quit;
}

void MainWindow::SetScreen(const PixelSurface* primary, ScreenPlacement where) {
    screen = primary;
    placement = where;
    shownVersion = ~0ull;
}

namespace {

void Draw(SDL_Renderer* renderer, SDL_Texture* texture, int width, int height, int strip,
          const std::function<void()>& overlay) {
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    if (texture) {
        const SDL_Rect target{0, strip, width, height};
        SDL_RenderCopy(renderer, texture, nullptr, &target);
    }
    if (strip) {
        // The menus are drawn by the user-interface module; until then the strip is blank.
        SDL_SetRenderDrawColor(renderer, 192, 192, 192, 255);
        const SDL_Rect bar{0, 0, width, strip};
        SDL_RenderFillRect(renderer, &bar);
    }
    if (overlay) overlay();
}

} // namespace

void MainWindow::Present() {
    const int strip = menuStrip && !fullScreen ? MENU_STRIP_HEIGHT : 0;
    if (screen) {
        if (!texture || textureWidth != clientWidth || textureHeight != clientHeight) {
            if (texture) SDL_DestroyTexture(texture);
            texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB565,
                                        SDL_TEXTUREACCESS_STREAMING, clientWidth, clientHeight);
            textureWidth = clientWidth;
            textureHeight = clientHeight;
        }
        // What the client area covers of the primary; the rest of the client area is black.
        int ox = 0, oy = 0;
        if (!fullScreen && placement == ScreenPlacement::Desktop) ClientOrigin(ox, oy);
        frame.assign(static_cast<std::size_t>(clientWidth) * clientHeight, 0);
        const PixelRect cover{std::max(ox, 0), std::max(oy, 0),
                              std::min(ox + clientWidth, screen->Width()),
                              std::min(oy + clientHeight, screen->Height())};
        if (cover.right > cover.left && cover.bottom > cover.top) {
            ConvertToRgb565(*screen, cover,
                            frame.data() + static_cast<std::size_t>(cover.top - oy) * clientWidth +
                                (cover.left - ox),
                            clientWidth * 2);
        }
        if (texture) SDL_UpdateTexture(texture, nullptr, frame.data(), clientWidth * 2);
        shownVersion = screen->Version();
    }
    Draw(renderer, screen ? texture : nullptr, clientWidth, clientHeight, strip, overlay);
    SDL_RenderPresent(renderer);
}

bool MainWindow::ReadPresented(std::vector<std::uint16_t>& pixels, int& width, int& height) {
    const int strip = menuStrip && !fullScreen ? MENU_STRIP_HEIGHT : 0;
    Draw(renderer, screen ? texture : nullptr, clientWidth, clientHeight, strip, overlay);
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(renderer, &outW, &outH);
    std::vector<std::uint16_t> output(static_cast<std::size_t>(outW) * outH);
    // Read the whole output: the logical scale does not apply to reading.
    SDL_RenderSetLogicalSize(renderer, 0, 0);
    SDL_RenderSetViewport(renderer, nullptr);
    const bool ok = SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGB565, output.data(),
                                         outW * 2) == 0;
    SDL_RenderSetLogicalSize(renderer, clientWidth, clientHeight + strip);
    SDL_RenderPresent(renderer);
    if (!ok || outW <= 0 || outH <= 0) return false;
    width = clientWidth;
    height = clientHeight;
    pixels.resize(static_cast<std::size_t>(width) * height);
    // Nearest sample of the client area when the window shows it scaled.
    const int total = clientHeight + strip;
    for (int y = 0; y < height; ++y) {
        const int sy = static_cast<int>(static_cast<std::int64_t>(y + strip) * outH / total);
        for (int x = 0; x < width; ++x) {
            const int sx = static_cast<int>(static_cast<std::int64_t>(x) * outW / width);
            pixels[static_cast<std::size_t>(y) * width + x] =
                output[static_cast<std::size_t>(sy) * outW + sx];
        }
    }
    return true;
}

} // namespace platform
