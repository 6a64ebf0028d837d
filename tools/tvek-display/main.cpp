// tvek-display: opens the game's window in a screen mode and shows the test picture.
//
//   tvek-display [--mode WxHxBITS] [--render WxH] [--display WxH] [--windowed | --fullscreen]
//                [--system-memory] [--scene test|3d] [--frames N] [--screenshot FILE.png]
//                [--model NAME [--animation NAME STEPS]]
//
// --model shows the model NAME_NAME.ful (or .sim) of the data directory, playing the keyframe
// animation NAME_ANIMATION.anm of a full model when one is named.
//
// Sizes are the game's: 640x480, 512x384, 320x240, 640x300. Without --frames it runs until the
// window is closed or Escape is pressed. With --screenshot it writes what the window shows after
// the last frame.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "ModelView.h"
#include "PngFile.h"
#include "Scene3D.h"
#include "TestPicture.h"
#include "platform/clock/Clock.h"
#include "render/display/DisplayMode.h"
#include "render/display/GlobalInterfaces.h"
#include "render/window/Window.h"
#include "render/window/WindowProc.h"

namespace {

bool quitting = false;

int Usage(const char* message) {
    std::fprintf(stderr, "tvek-display: %s\n", message);
    std::fprintf(stderr,
                 "usage: tvek-display [--mode WxHxBITS] [--render WxH] [--display WxH]\n"
                 "                    [--windowed | --fullscreen] [--system-memory]\n"
                 "                    [--scene test|3d] [--frames N] [--screenshot FILE.png]\n"
                 "                    [--model NAME [--animation NAME STEPS]]\n");
    return 2;
}

// The size code of "WxH" (any trailing "xBITS" goes to bits), 0 when it is not a game size.
ScreenSize ParseSize(const std::string& text, int* bits) {
    int width = 0, height = 0, depth = 0;
    const int read = std::sscanf(text.c_str(), "%dx%dx%d", &width, &height, &depth);
    if (read < 2) return 0;
    if (bits && read == 3) *bits = depth;
    return DisplayMode(width, height, 16).screenSize;
}

void Procedure(platform::MainWindow& window, const platform::WindowMessage& message) {
    WindowProc(window, message);
    if (message.id == platform::MessageId::Close ||
        (message.id == platform::MessageId::KeyDown && message.value == 0x1B)) {
        quitting = true;
    }
}

} // namespace

int main(int argc, char** argv) {
    ScreenSize screen = 1, display = 0, render = 0;
    int bits = 16, frames = -1, kind = 0;
    bool systemMemory = false;
    bool scene3d = false;
    std::string modelName, animationName;
    unsigned animationSteps = 0;
    std::string screenshot;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--mode" && hasValue) {
            screen = ParseSize(argv[++i], &bits);
            if (!screen) return Usage("unknown screen size");
        } else if (arg == "--render" && hasValue) {
            render = ParseSize(argv[++i], nullptr);
            if (!render) return Usage("unknown render size");
        } else if (arg == "--display" && hasValue) {
            display = ParseSize(argv[++i], nullptr);
            if (!display) return Usage("unknown display size");
        } else if (arg == "--frames" && hasValue) {
            frames = std::atoi(argv[++i]);
        } else if (arg == "--screenshot" && hasValue) {
            screenshot = argv[++i];
        } else if (arg == "--scene" && hasValue) {
            const std::string scene = argv[++i];
            if (scene != "test" && scene != "3d") return Usage("the scene must be test or 3d");
            scene3d = scene == "3d";
        } else if (arg == "--model" && hasValue) {
            modelName = argv[++i];
        } else if (arg == "--animation" && i + 2 < argc) {
            animationName = argv[++i];
            animationSteps = static_cast<unsigned>(std::atoi(argv[++i]));
            if (animationSteps == 0) return Usage("an animation has at least one step");
        } else if (arg == "--windowed") {
            kind = 1;
        } else if (arg == "--fullscreen") {
            kind = 2;
        } else if (arg == "--system-memory") {
            systemMemory = true;
        } else {
            return Usage(("unknown argument " + arg).c_str());
        }
    }
    if (bits != 8 && bits != 16) return Usage("the depth must be 8 or 16");
    // The desktop has 16 bits: an 8-bit screen needs full screen.
    if (kind == 0) kind = bits == 8 ? 2 : 1;
    if (kind == 1 && bits == 8) return Usage("8-bit screens need --fullscreen");
    if (!display) display = screen;
    if (!render) render = display;

    CreateGlobalInterfaces(Globals());
    EnumerateDisplayModes(Globals().directDraw.get());
    if (kind == 2 && !IsScreenModeAvailable(screen, bits)) {
        return Usage("the display does not offer that mode");
    }
    const ScreenMode mode(kind, bits, screen, display, render, 0, true, false, 1, systemMemory);
    auto window = std::make_unique<Window>(mode, 0, false, Procedure);
    Globals().window = window.get();
    std::unique_ptr<Scene3D> scene;
    std::unique_ptr<ModelView> view;
    if (!modelName.empty())
        view = std::make_unique<ModelView>(*window, modelName, animationName, animationSteps);
    else if (scene3d)
        scene = std::make_unique<Scene3D>(*window);
    else
        PrepareTestPicture(*window);

    DirectDraw& dd = *window->GetDirectDraw();
    std::printf("tvek-display: %dx%d, %d bits, %s, update method %d\n",
                CalculateScreenSizeWidth(screen), CalculateScreenSizeHeight(screen), bits,
                kind == 1 ? "windowed" : "full screen", dd.UpdateMethod());
    for (int frame = 0; (frames < 0 || frame < frames) && !quitting; ++frame) {
        const std::int64_t start = platform::Milliseconds();
        if (view) {
            view->Draw(frame);
        } else if (scene) {
            scene->Draw(frame);
        } else {
            DrawTestPicture(*window, frame);
            dd.UpdateScreen(window->ScreenRect(), window->RenderRect(), window->DisplayRect());
        }
        if (!window->Handle()->PumpMessages()) quitting = true;
        // About 30 frames a second when a person watches.
        if (frames < 0) {
            while (platform::Milliseconds() - start < 33)
                window->Handle()->PumpMessages();
        }
    }
    int status = 0;
    if (!screenshot.empty()) {
        std::vector<std::uint16_t> pixels;
        int width = 0, height = 0;
        if (!window->Handle()->ReadPresented(pixels, width, height) ||
            !WritePng565(screenshot, pixels, width, height)) {
            std::fprintf(stderr, "tvek-display: could not write %s\n", screenshot.c_str());
            status = 1;
        } else {
            std::printf("tvek-display: wrote %s (%dx%d)\n", screenshot.c_str(), width, height);
        }
    }
    view.reset();
    scene.reset();
    Globals().window = nullptr;
    window.reset();
    Globals().windowHandle = nullptr;
    FreeDisplayModes();
    ReleaseGlobalInterfaces(Globals());
    return status;
}
