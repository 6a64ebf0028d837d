#pragma once
// A window on a 1024 x 768 desktop, made by the test and torn down after it with the global
// interfaces.
#include "render/display/GlobalInterfaces.h"
#include "render/window/Window.h"
#include "render/window/WindowProc.h"

#include <gtest/gtest.h>

#include <memory>

class WindowFixture : public testing::Test {
protected:
    void Open(const ScreenMode& mode) {
        platform::DisplaySettings settings;
        settings.desktopWidth = 1024;
        settings.desktopHeight = 768;
        Globals().directDraw = std::make_unique<platform::DisplayDevice>(settings);
        window = std::make_unique<Window>(mode, 0, false, WindowProc);
        Globals().window = window.get();
    }
    void TearDown() override {
        Globals().window = nullptr;
        window.reset();
        Globals().windowHandle = nullptr;
        ReleaseGlobalInterfaces(Globals());
    }
    std::unique_ptr<Window> window;
};
