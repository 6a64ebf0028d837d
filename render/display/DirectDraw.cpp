/*
 * Builds the surfaces of a screen mode and brings each finished frame to the front. The
 * constructor reads the device's abilities, then sets cooperation and display mode, creates the
 * surfaces, and adds z-buffer, icons and palette, in that order, because each step uses the
 * results of earlier ones. BuildSurfaces settles on an update method from the mode, the abilities
 * and the memory the back buffer really got; UpdateScreen follows that number for every frame. The
 * destructor undoes the attachments before it frees the surfaces.
 */
#include "render/display/DirectDraw.h"

#include <algorithm>

#include "framework/core/FatalError.h"
#include "platform/window/MainWindow.h"

DirectDraw::DirectDraw(platform::DisplayDevice* dd, platform::MainWindow* mainWindow,
                       const ScreenMode& mode)
    : directDraw(dd), window(mainWindow) {
    // These checks count on FatalError not returning: the code after them uses the pointers
    // without another test.
    if (!directDraw)
        FatalError("Cannot construct a DirectDraw object without a direct draw interface");
    if (!window) FatalError("Cannot build DirectDraw object without a window handle");
    if (mode.kind == 0)
        FatalError("Cannot build DirectDraw object without knowing the screen mode");
    if (mode.screenSize == 0)
        FatalError("Unsupported screen size passed to DirectDraw constructor");
    CheckCaps();
    Build(mode);
}

DirectDraw::~DirectDraw() {
    // The window was given a pointer to the front surface in Build, so it must let go before that
    // surface is freed.
    window->SetScreen(nullptr);
    if (zBuffer) {
        // The same choice as in Build: the z-buffer hangs on the render surface if there is one,
        // else on the back buffer.
        Surface* target = render ? render.get() : back.get();
        if (target) target->Detach(zBuffer.get());
        zBuffer.reset();
    }
    if (palette) {
        TakePaletteOff();
        palette.reset();
    }
    if (front && back) {
        // flipChain is nonzero only when BuildSurfaces attached the back buffer to the front, so
        // only then is there something to detach.
        if (flipChain) front->Detach(back.get());
        front.reset();
        back.reset();
    } else {
        front.reset();
        back.reset();
    }
    render.reset();
    for (auto& overlay : overlays)
        overlay.reset();
}

Surface& DirectDraw::GetSurface(int n) {
    Surface* surface = nullptr;
    switch (n) {
    case 0:
        surface = front.get();
        break;
    case 1:
        surface = back.get();
        break;
    case 2:
        surface = render.get();
        break;
    case 3:
    case 4:
    case 5:
        surface = overlays[n - 3].get();
        break;
    default:
        break;
    }
    // Reached for a number outside 0 to 5 and for a surface this mode does not have; HasSurface
    // answers false in both cases and can be asked first.
    if (!surface) FatalError("Invalid surface passed to GetSurface()");
    return *surface;
}

bool DirectDraw::HasSurface(int n) const {
    switch (n) {
    case 0:
        return front != nullptr;
    case 1:
        return back != nullptr;
    case 2:
        return render != nullptr;
    case 3:
    case 4:
    case 5:
        return overlays[n - 3] != nullptr;
    default:
        return false;
    }
}

void DirectDraw::GetPixelFormat(platform::PixelFormat& format) const {
    if (!back) FatalError("Can't get pixel format of NULL back buffer");
    back->GetPixelFormat(format);
}

void DirectDraw::CheckCaps() {
    const platform::DisplayCaps& caps = directDraw->Caps();
    bankSwitched = caps.bankSwitched;
    canBlit = caps.canBlit;
    canStretch = caps.canStretch;
    // Fixed rather than read from the caps; it agrees with the 16-bit depth that the driver search
    // insists on.
    zBufferDepth = 16;
}

void DirectDraw::SetCooperativeLevel(std::int32_t screenKind) {
    switch (screenKind) {
    case 1:
        if (directDraw->SetCooperation(platform::Cooperation::Normal) != platform::DrawResult::Ok) {
            FatalError("Can't set windowed cooperative level");
        }
        break;
    case 2:
        if (directDraw->SetCooperation(platform::Cooperation::Exclusive) !=
            platform::DrawResult::Ok) {
            FatalError("Can't set fullscreen cooperative level");
        }
        break;
    default:
        FatalError("set cooperative of direct draw failed because of an unhandled screen mode");
    }
}

int DirectDraw::SetScreenMode(const ScreenMode& mode) {
    // 2 stands for "must be stretched" whatever the real ratio; it is not used as a factor.
    const int scale = mode.renderSize == mode.displaySize ? 1 : 2;
    if (mode.kind == 2) {
        if (directDraw->SetDisplayMode(CalculateScreenSizeWidth(mode.screenSize),
                                       CalculateScreenSizeHeight(mode.screenSize),
                                       mode.bitDepth) != platform::DrawResult::Ok) {
            FatalError("Construct screen couldn't set fullscreen display mode");
        }
        directDraw->SetCooperation(platform::Cooperation::Exclusive);
    } else if (mode.kind != 1) {
        FatalError("Bad call to SetScreenMode");
    }
    return scale;
}

void DirectDraw::Build(const ScreenMode& mode) {
    // Comes before the display mode is set, since DirectDraw wants exclusive cooperation for a
    // mode change.
    SetCooperativeLevel(mode.kind);
    const int scale = SetScreenMode(mode);
    const std::int32_t method = BuildSurfaces(mode, scale);
    kind = mode.kind;
    screenSize = mode.screenSize;
    bitDepth = mode.bitDepth;
    updateMethod = method;

    Surface& target = render ? *render : *back;
    // Video memory only if the mode uses hardware and the drawing target really lies there;
    // otherwise the z-buffer goes to system memory. Its size is copied from the target it is
    // attached to.
    const int zMemory =
        mode.hardware && target.Memory() == MEMORY_VIDEO ? MEMORY_VIDEO : MEMORY_SYSTEM;
    zBuffer = std::make_unique<Surface>(directDraw, SURFACE_Z_BUFFER, zBufferDepth, zMemory,
                                        target.Width(), target.Height());
    target.Attach(*zBuffer);

    BuildScreenIcons(mode);
    BuildPalette(mode);
    window->SetScreen(&front->Raw());
}

std::int32_t DirectDraw::BuildSurfaces(const ScreenMode& mode, int scale) {
    if (front || back) FatalError("Can't build already surfaces, because they already exist.");
    flipChain = 0;
    if (mode.kind != 1 && mode.kind != 2) FatalError("Can't build unknown screen surfaces");

    front =
        std::make_unique<Surface>(directDraw, SURFACE_PRIMARY, mode.bitDepth, MEMORY_VIDEO, 0, 0);

    bool system = bankSwitched || mode.systemMemory;
    // A window is drawn by one blit from the back buffer, so if the device lacks the kind needed,
    // stretched or plain, the back buffer goes to system memory. With a stretched window and no
    // canStretch, the result is system memory and method 3.
    if (mode.kind == 1) system = system || (scale == 2 ? !canStretch : !canBlit);
    const int memory = system ? MEMORY_SYSTEM : MEMORY_VIDEO;

    const int screenWidth = CalculateScreenSizeWidth(mode.screenSize);
    const int screenHeight = CalculateScreenSizeHeight(mode.screenSize);
    const int renderWidth = CalculateScreenSizeWidth(mode.renderSize);
    const int renderHeight = CalculateScreenSizeHeight(mode.renderSize);

    if (mode.kind == 1) {
        back = std::make_unique<Surface>(directDraw, SURFACE_BACK_BUFFER, mode.bitDepth, memory,
                                         renderWidth, renderHeight);
        return scale == 2 ? 3 : 2;
    }
    back = std::make_unique<Surface>(directDraw, SURFACE_BACK_BUFFER, mode.bitDepth, MEMORY_VIDEO,
                                     screenWidth, screenHeight);
    if (scale == 1) {
        // Video memory was asked for, but the surface may lie elsewhere. It is then not attached
        // for flipping, and the frame is copied to the front instead.
        if (back->Memory() != MEMORY_VIDEO) return 2;
        front->Attach(*back);
        flipChain = 2;
        if (memory == MEMORY_VIDEO) return 1;
        // System memory was wanted, yet the flip chain needs its video back buffer, so drawing
        // goes to a separate surface that is copied over before each flip.
        render = std::make_unique<Surface>(directDraw, SURFACE_RENDER, mode.bitDepth, MEMORY_SYSTEM,
                                           screenWidth, screenHeight);
        return 5;
    }
    if (back->Memory() == MEMORY_VIDEO) {
        front->Attach(*back);
        flipChain = 2;
        render = std::make_unique<Surface>(directDraw, SURFACE_RENDER, mode.bitDepth, MEMORY_SYSTEM,
                                           renderWidth, renderHeight);
        return 4;
    }
    // The screen-sized back buffer cannot be flipped, so one of the render size replaces it and is
    // stretched straight to the front. The old one is freed first, so that both never take up
    // memory together.
    back.reset();
    back = std::make_unique<Surface>(directDraw, SURFACE_BACK_BUFFER, mode.bitDepth,
                                     memory == MEMORY_VIDEO && canStretch ? MEMORY_VIDEO
                                                                          : MEMORY_SYSTEM,
                                     renderWidth, renderHeight);
    return 3;
}

void DirectDraw::BuildScreenIcons(const ScreenMode& mode) {
    for (auto& overlay : overlays) {
        // Depth and memory follow the back buffer, so this must run after BuildSurfaces.
        overlay = std::make_unique<Surface>(directDraw, SURFACE_PLAIN, back->BitDepth(),
                                            back->Memory(), SCREEN_ICON_WIDTH, SCREEN_ICON_HEIGHT);
        overlay->Clear(Rect(0, 0, overlay->Width(), overlay->Height()));
        overlay->Fill();
    }
    const int displayWidth = CalculateScreenSizeWidth(mode.displaySize);
    const int displayHeight = CalculateScreenSizeHeight(mode.displaySize);
    const int screenWidth = CalculateScreenSizeWidth(mode.screenSize);
    int x = 0, y = 0;
    if (displayWidth == 320) {
        if (screenWidth == 320) {
            x = 280;
            y = 4;
        } else {
            // The small display centred on the screen: the icons in its top right corner, as on
            // a screen of its own size, so that they stay whole where only the display is shown.
            x = 440;
            // The 280 and 4 of the case above, moved by 160 and 120: the margins of a 320 by 240
            // area centred on 640 by 480.
            y = 124;
        }
    } else if (displayWidth == 640) {
        if (displayHeight != 480) {
            x = 600;
            y = 94;
        } else {
            // The back buffer has the render size when the frame is stretched from it, so the
            // icons need its coordinates, not the display's. In a 320-wide buffer 280 + 36 = 316,
            // leaving 4 pixels at the right.
            x = back->Width() == 640 ? 600 : 280;
            y = 4;
        }
    } else {
        FatalError("Bad buffer width to target the screen icons toward.");
    }
    for (int i = 0; i < 3; ++i) {
        // 63 is the icon height of 57 plus a gap of 6: with y = 4 the tops are 4, 67 and 130.
        const int top = y + 63 * i;
        overlayTargets[i].Set(x, top, x + SCREEN_ICON_WIDTH, top + SCREEN_ICON_HEIGHT);
    }
}

void DirectDraw::BlitScreenIcons(Surface& target) {
    for (int i = 0; i < 3; ++i) {
        Surface& overlay = *overlays[i];
        // The targets are placed for the screen; a smaller back buffer shows what falls on it.
        Rect source(0, 0, overlay.Width(), overlay.Height());
        Rect destination(overlayTargets[i]);
        // An icon wholly outside the target is skipped and the others are still drawn; one that is
        // partly outside is trimmed.
        if (!ClipToBounds(source, destination, target.Width(), target.Height())) continue;
        target.Blit(destination, overlay, source, true);
    }
}

bool ClipToBounds(Rect& source, Rect& destination, std::int32_t width, std::int32_t height) {
    const std::int64_t dw = destination.Width(), dh = destination.Height();
    const std::int64_t sw = source.Width(), sh = source.Height();
    // Empty or inverted rectangles end here, which also keeps dw and dh from being zero divisors
    // below. Whenever the answer is false, both rectangles are unchanged.
    if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0) return false;
    const std::int32_t left = std::max(destination.left, 0);
    const std::int32_t top = std::max(destination.top, 0);
    const std::int32_t right = std::min(destination.right, width);
    const std::int32_t bottom = std::min(destination.bottom, height);
    if (left >= right || top >= bottom) return false;
    // Source edges in proportion: the first kept column rounds down, the end rounds up, so the
    // kept destination pixels still sample the source pixels they sampled before.
    const auto below = [](std::int64_t a, std::int64_t b) {
        return static_cast<std::int32_t>(a / b);
    };
    const auto above = [](std::int64_t a, std::int64_t b) {
        return static_cast<std::int32_t>((a + b - 1) / b);
    };
    // With source 0 to 320, destination -5 to 635 and width 640, 5 * 320 / 640 = 2.5 gives a left
    // source edge of 2, and the right edge stays 320. The offsets are never negative, so plain
    // division rounds down, and the 64-bit sizes keep the products from overflowing.
    const std::int32_t sourceLeft = source.left + below((left - destination.left) * sw, dw);
    const std::int32_t sourceTop = source.top + below((top - destination.top) * sh, dh);
    const std::int32_t sourceRight = source.left + above((right - destination.left) * sw, dw);
    const std::int32_t sourceBottom = source.top + above((bottom - destination.top) * sh, dh);
    source.Set(sourceLeft, sourceTop, sourceRight, sourceBottom);
    destination.Set(left, top, right, bottom);
    return true;
}

bool DirectDraw::ClipToScreen(Rect& source, Rect& destination) const {
    // The desktop's size as the system metrics give it, 16-bit values.
    const auto width = static_cast<std::int16_t>(directDraw->DesktopWidth());
    const auto height = static_cast<std::int16_t>(directDraw->DesktopHeight());
    return ClipToBounds(source, destination, width, height);
}

void DirectDraw::UpdateScreen(const Rect& /*screenRect*/, const Rect& renderRect,
                              const Rect& displayRect) {
    // Only the size of renderRect counts; the frame is taken from the surface's top left corner.
    Rect source(0, 0, renderRect.Width(), renderRect.Height());
    Rect destination(displayRect);
    // A window can hang over the desktop's edge. If none of it is visible, the frame is dropped
    // before icons, blit and Present.
    if (kind == 1 && !ClipToScreen(source, destination)) return;
    switch (updateMethod) {
    case 1:
        // Before the flip, so that frame and icons appear together.
        BlitScreenIcons(*back);
        front->Flip();
        break;
    case 2:
        if (kind == 1) {
            // In a window the front is the whole desktop and the icon positions belong to the back
            // buffer, so the icons go there and travel with the frame. Full screen, they are drawn
            // on the front after the copy, which would otherwise cover them.
            BlitScreenIcons(*back);
            front->FastBlit(destination.left, destination.top, *back, source);
        } else {
            front->FastBlit(destination.left, destination.top, *back, source);
            BlitScreenIcons(*front);
        }
        break;
    case 3:
        // Drawn before the stretch, so the icons grow with the frame.
        BlitScreenIcons(*back);
        front->Blit(destination, *back, source, false);
        break;
    case 4:
    case 5:
        // Stretches for method 4 and copies one to one for method 5, as the rectangle sizes
        // dictate. The icons follow, or the frame would overwrite them, and so keep their own
        // size.
        back->Blit(destination, *render, source, false);
        BlitScreenIcons(*back);
        front->Flip();
        break;
    default:
        FatalError("Unable to determine how to update the screen");
    }
    window->Present();
}
