// The display's heavy steps at the game's full size: a 640x480 colour-keyed blit, a stretch
// from 320x240 to 640x480, and presenting a frame (UpdateScreen with the window's present).
// SDL's dummy video driver unless the environment names a real display.
#include "bench/BenchMain.h"
#include "platform/window/MainWindow.h"
#include "render/display/DirectDraw.h"

#include <benchmark/benchmark.h>

namespace {

// Measures three display operations, each on a freshly built Screen that holds the device, the
// window and the DirectDraw object made from both. The benchmarks fill their source surface with
// Pattern before the timed loop, so the loop holds the blit or the present alone. Surfaces come
// from the Screen's DirectDraw object and must not be used after it. The benchmark argument, where
// there is one, is the colour depth in bits.
struct Screen {
    explicit Screen(const ScreenMode& mode) {
        display = std::make_unique<platform::DisplayDevice>();
        platform::RegisterWindowClass("Bench#Class", nullptr);
        window = platform::MainWindow::Create("Bench#Class", "bench", 640, 480);
        dd = std::make_unique<DirectDraw>(display.get(), window.get(), mode);
    }
    ~Screen() {
        // The window must be gone before its class is unregistered, and members are destroyed only
        // after this body, so both are released by hand here.
        dd.reset();
        window.reset();
        platform::UnregisterWindowClass("Bench#Class");
    }
    std::unique_ptr<platform::DisplayDevice> display;
    std::unique_ptr<platform::MainWindow> window;
    std::unique_ptr<DirectDraw> dd;
};

// Lays 8 x 8 blocks in diagonal bands, one block in three holding the key: pixel (0, 0) gets the
// key, pixel (8, 0) gets 8 * 31 + 0 = 248.
void Pattern(platform::PixelSurface& s, std::uint32_t key) {
    for (int y = 0; y < s.Height(); ++y) {
        for (int x = 0; x < s.Width(); ++x) {
            s.SetPixelAt(x, y, ((x / 8 + y / 8) % 3 == 0) ? key : (x * 31 + y) & 0xFFFF);
        }
    }
}

ScreenMode Mode(int bits, ScreenSize render) {
    return ScreenMode(1, bits, 1, 1, render, 0, true, false, 1, false);
}

void KeyedBlit640x480(benchmark::State& state) {
    const int bits = static_cast<int>(state.range(0));
    Screen screen(bits == 8 ? ScreenMode(2, 8, 1, 1, 1, 0, true, false, 1, false) : Mode(16, 1));
    Surface& back = screen.dd->GetSurface(1);
    Surface image(screen.display.get(), SURFACE_PLAIN, bits, MEMORY_SYSTEM, 640, 480);
    image.Fill();
    // The key is dereferenced, so the surface must already have one here; the keyed blocks are
    // what the blit skips.
    Pattern(image.Raw(), *image.Raw().ColorKey());
    const Rect whole(0, 0, 640, 480);
    for (auto _ : state) {
        back.Blit(whole, image, whole, true);
        benchmark::ClobberMemory();
    }
    // Counts pixels, the skipped ones included: 307,200 for each blit.
    state.SetItemsProcessed(state.iterations() * 640 * 480);
}
BENCHMARK(KeyedBlit640x480)->Arg(16)->Arg(8);

void StretchBlit320To640(benchmark::State& state) {
    Screen screen(Mode(16, 3));
    Surface& front = screen.dd->GetSurface(0);
    Surface& back = screen.dd->GetSurface(1);
    Pattern(back.Raw(), 0);
    for (auto _ : state) {
        front.Blit(Rect(0, 0, 640, 480), back, Rect(0, 0, 320, 240), false);
        benchmark::ClobberMemory();
    }
    // Counts destination pixels, four for each source pixel.
    state.SetItemsProcessed(state.iterations() * 640 * 480);
}
BENCHMARK(StretchBlit320To640);

// One frame out: the update method's copies and overlays, then the window's present.
void Present(benchmark::State& state) {
    const int bits = static_cast<int>(state.range(0));
    const ScreenMode mode =
        bits == 8 ? ScreenMode(2, 8, 1, 1, 1, 0, true, false, 1, false) : Mode(16, 1);
    Screen screen(mode);
    Pattern(screen.dd->GetSurface(1).Raw(), 1);
    const Rect full(0, 0, 640, 480);
    for (auto _ : state)
        screen.dd->UpdateScreen(full, full, full);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(Present)->Arg(16)->Arg(8);

} // namespace

Bench ThisBench() {
    return {.dummyVideo = true};
}
