// The game window: SDL2 with an OpenGL 3.3 core context, resizable, desktop fullscreen on
// request. Owns SDL's video subsystem for as long as it lives.
#pragma once

#include <SDL.h>
#include <epoxy/gl.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/window/canvas_viewport.hpp"

namespace rh {

struct WindowConfig {
    std::string title = "Ridge Haul";
    int width = 1280, height = 720;
    bool vsync = true;
    bool fullscreen = false;
};

class SdlWindow {
  public:
    // Null with *error when SDL video or a GL 3.3 core context is not available. `windowMade`
    // runs once the window exists and the GL driver is loaded, before the context is made: work
    // it starts on other threads overlaps the context's start.
    // The window class that desktops match with the desktop entry, put in the environment for
    // SDL to read (a value the user set still wins). open() does it too; a caller with other
    // threads reading the environment does it first.
    static void nameWindowClass();
    static std::unique_ptr<SdlWindow> open(
        const WindowConfig& config, std::string* error,
        const std::function<void(const SdlWindow&)>& windowMade = {});
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // Acts on the window's own events: close requests. True when the event was only the window's
    // business.
    bool handleEvent(const SDL_Event& e);
    bool closeRequested() const { return closeRequested_; }
    void requestClose() { closeRequested_ = true; }

    // A picture SDL2_image reads; an unreadable one logs a warning and leaves the icon as it is.
    void setIcon(const std::filesystem::path& picture);
    void setFullscreen(bool on);
    bool fullscreen() const;
    // Drawable (GL pixel) and window (event coordinate) sizes as they are now.
    CanvasViewport viewport() const;
    // Call before a frame is drawn. Without a display to present to (the offscreen driver), it
    // waits for the last frame swapped to be finished, as a window's swap does for a software
    // rasteriser: the driver then holds one frame's geometry, not two.
    void beginFrame();
    void swap();
    // The swap interval the driver accepted; false means frames are not paced by the display.
    bool vsync() const { return vsync_; }
    const std::string& videoDriver() const { return driver_; }
    SDL_Window* sdl() const { return window_; }

  private:
    SdlWindow() = default;
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    bool videoStarted_ = false;
    bool vsync_ = false;
    bool closeRequested_ = false;
    std::string driver_;
    GLsync previousFrame_ = nullptr;  // fence after the last swap
    static constexpr GLuint64 kFrameWaitNs = 1'000'000'000;
};

}  // namespace rh
