/*
 * Draws the shell's pictures and texts through the window, scaling a 640 by 480 layout to the
 * current display. The size is read from the screen mode on each call and not stored, so results
 * follow a mode change. Drawing calls return early without a window, and those for pictures also
 * need its screen settings.
 */
#include "shell/ScreenDrawing.h"

#include "render/display/GlobalInterfaces.h"
#include "render/display/ScreenMode.h"
#include "render/images/WindowImage.h"
#include "render/window/Window.h"

namespace {

// Declared here, among the shell's pictures: the list of every asset holds it after the level maps
// and before the title picture.
WindowImage pauseImage(9, "icons", "ic_pause", 294, 73, 8, 1);

const ScreenMode* Mode() {
    Window* window = Globals().window;
    return window ? window->ScreenSettings() : nullptr;
}

} // namespace

WindowImage& PauseImage() {
    return pauseImage;
}

int DisplayWidth() {
    const ScreenMode* mode = Mode();
    return mode ? CalculateScreenSizeWidth(mode->displaySize) : 640;
}

int DisplayHeight() {
    const ScreenMode* mode = Mode();
    return mode ? CalculateScreenSizeHeight(mode->displaySize) : 480;
}

int ScaleX(int x) {
    // At a display width of 800, x = 101 gives 101 * 1.25 = 126.25, so 126.
    return static_cast<int>(static_cast<float>(x) * (static_cast<float>(DisplayWidth()) / 640.0f));
}

int ScaleY(int y) {
    return static_cast<int>(static_cast<float>(y) * (static_cast<float>(DisplayHeight()) / 480.0f));
}

void DrawWholeDisplay(WindowImage& image) {
    Window* window = Globals().window;
    if (!window || !Mode()) return;
    window->SetPalette(image.GetPalette());
    window->Blit(0, Rect(0, 0, DisplayWidth(), DisplayHeight()), image,
                 Rect(0, 0, image.Width(), image.Height()));
}

void DrawPictureOnce(WindowImage& image) {
    // Tested before loading, so that without a mode the picture is neither loaded nor freed.
    if (!Mode()) return;
    image.ForceLoad();
    DrawWholeDisplay(image);
    image.ForceFree();
}

void RebuildDisplay() {
    Window* window = Globals().window;
    if (!window || !window->ScreenSettings()) return;
    window->ForceScreenMode(*window->ScreenSettings());
    window->ChangeScreenMode();
}

void DrawShadowedText(const char* text, std::uint32_t number, int x, int y, const Color& color,
                      std::int32_t fontHeight, const char* face, std::int32_t weight, bool italic,
                      std::int32_t boxWidth, std::int32_t boxHeight) {
    Window* window = Globals().window;
    if (!window) return;
    // Only a null pointer selects the number; an empty string is still taken as the text.
    const std::string shown = text ? std::string(text) : std::to_string(number);
    // A width of 200 with a height of 0 counts as no box, and both are passed as 0.
    const bool box = boxWidth != 0 && boxHeight != 0;
    const auto print = [&](int at, const Color& colour) {
        window->PrintText(0, shown, ScreenPoint(x + at, y + at), colour, fontHeight, face, weight,
                          italic, box ? boxWidth : 0, box ? boxHeight : 0);
    };
    // The farthest shadow goes first, so nearer ones and then the coloured text lie on top: x =
    // 100 prints at 103, 102, 101, then 100.
    for (int shadow = 3; shadow >= 1; --shadow)
        print(shadow, COLOR_BLACK);
    print(0, color);
}
