// One movie frame decoded and shown as the game shows it, 320 x 240 stretched to a 640 x 480
// screen: in 16 bits through the video buffer onto the window's surface, in 8 bits through the
// off-screen surface and the screen palette. A stand-in movie (every frame with a moving ball, a
// growing bar and new colours every eight frames) is played round and round; the time per
// iteration is one frame's, the present to SDL's dummy driver included (in full screen it
// scales the picture to the desktop, which dominates). Decode alone is timed beside it.
#include "audio/movies/MovieManager.h"
#include "audio/movies/Video.h"
#include "bench/BenchMain.h"
#include "content/movies/StandInMovie.h"
#include "platform/files/Files.h"
#include "render/display/GlobalInterfaces.h"
#include "render/window/Window.h"
#include "render/window/WindowProc.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

struct NoMenus : MovieSettings {
    void DisableAll() override {}
    void EnableAll() override {}
};

// A scratch tree with the movie in its Video folder; the current directory is its Exe.
struct MovieTree {
    MovieTree() {
        namespace fs = std::filesystem;
        root = fs::temp_directory_path() / ("tvek-movie-bench-" + std::to_string(::getpid()));
        fs::create_directories(root / "Exe");
        fs::create_directories(root / "Video");
        const std::vector<std::uint8_t> bytes = MakeStandInMovie("m_credit");
        platform::WriteFileAtomic((root / "Video" / "m_credit.smk").string(), bytes.data(),
                                  bytes.size());
        before = fs::current_path();
        fs::current_path(root / "Exe");
    }
    ~MovieTree() {
        std::filesystem::current_path(before);
        std::filesystem::remove_all(root);
    }
    std::filesystem::path root, before;
};

void BM_ShowMovieFrame(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    const int bits = static_cast<int>(state.range(0));
    const bool fullScreen = state.range(1) != 0;
    const MovieTree tree;
    platform::DisplaySettings settings;
    settings.desktopWidth = 1024;
    settings.desktopHeight = 768;
    Globals().directDraw = std::make_unique<platform::DisplayDevice>(settings);
    const ScreenMode mode(fullScreen ? 2 : 1, bits, 1, 1, 1, 0, true, false, 1, false);
    auto window = std::make_unique<Window>(mode, 0, false, WindowProc);
    Globals().window = window.get();
    NoMenus menus;
    LoadAMovie("m_credit", menus);
    for (auto _ : state) {
        if (!CurrentMovie()->NextFrame()) {
            state.PauseTiming();
            StopMovie(menus);
            LoadAMovie("m_credit", menus);
            state.ResumeTiming();
        }
    }
    state.SetLabel(
        std::string(bits == 8 ? "8-bit, off-screen surface and palette" : "16-bit, video buffer") +
        (fullScreen ? ", full screen (presented scaled to the 1024 x 768 desktop)" : ", windowed"));
    StopMovie(menus);
    Globals().window = nullptr;
    window.reset();
    Globals().windowHandle = nullptr;
    ReleaseGlobalInterfaces(Globals());
}
// 8-bit screens are full screen only.
BENCHMARK(BM_ShowMovieFrame)
    ->Args({16, 0})
    ->Args({16, 1})
    ->Args({8, 1})
    ->Unit(benchmark::kMicrosecond);

void BM_DecodeMovieFrame(benchmark::State& state) {
    const std::vector<std::uint8_t> bytes = MakeStandInMovie("m_credit");
    auto movie = platform::Movie::Open(bytes);
    for (auto _ : state) {
        if (movie->CurrentFrame() == movie->FrameCount()) {
            state.PauseTiming();
            movie = platform::Movie::Open(bytes);
            state.ResumeTiming();
        }
        movie->DecodeFrame();
        movie->GoToNextFrame();
    }
}
BENCHMARK(BM_DecodeMovieFrame)->Unit(benchmark::kMicrosecond);

} // namespace

Bench ThisBench() {
    return {};
}
