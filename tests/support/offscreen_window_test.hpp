// A test with a real GL 3.3 window on SDL's offscreen driver (EGL on Mesa's llvmpipe); skips
// when none can be made on this machine.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/window/sdl_window.hpp"

class OffscreenWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        std::string error;
        window = rh::SdlWindow::open({}, &error);
        if (!window) GTEST_SKIP() << "no GL 3.3 context here: " << error;
    }
    std::unique_ptr<rh::SdlWindow> window;
};
