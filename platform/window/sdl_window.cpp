#include "platform/window/sdl_window.hpp"

#include <epoxy/gl.h>

#include <cstdlib>

#include "engine/core/log.hpp"
#include "engine/system/shared_library.hpp"
#include "platform/sdl/image_library.hpp"

namespace rh {

void SdlWindow::nameWindowClass() {
    // The desktop entry's StartupWMClass and the Wayland app id; SDL would use the executable's
    // name. Not replaced when set: writing the environment while it is read is not safe.
    setenv("SDL_VIDEO_X11_WMCLASS", "com.brindle.ridgehaul", 0);
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", "com.brindle.ridgehaul", 0);
}

std::unique_ptr<SdlWindow> SdlWindow::open(
    const WindowConfig& config, std::string* error,
    const std::function<void(const SdlWindow&)>& windowMade) {
    std::unique_ptr<SdlWindow> w(new SdlWindow());
    auto fail = [&](const std::string& what) -> std::unique_ptr<SdlWindow> {
        *error = what + ": " + SDL_GetError();
        return nullptr;
    };
    nameWindowClass();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail("cannot start SDL video");
    w->videoStarted_ = true;
    w->driver_ = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if (w->driver_ == "offscreen" && !(asked && *asked))
        Log::warning(
            "no display found: SDL chose its offscreen video driver, so the game runs "
            "but the window is not visible");

    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (config.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    w->window_ = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                  SDL_WINDOWPOS_CENTERED, config.width, config.height, flags);
    if (!w->window_) return fail("cannot open the window");
    if (windowMade) windowMade(*w);
    SDL_SetWindowMinimumSize(w->window_, 320, 180);
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (!w->context_) return fail("cannot create an OpenGL 3.3 core context");
    if (SDL_GL_MakeCurrent(w->window_, w->context_) != 0) return fail("cannot use the GL context");
    keepLoadedLibrariesResident();  // the GL driver, loaded just now, stays until exit
    // Adaptive vsync where the driver has it, plain vsync otherwise.
    if (config.vsync)
        w->vsync_ = SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;
    else
        SDL_GL_SetSwapInterval(0);

    return w;
}

void SdlWindow::setIcon(const std::filesystem::path& picture) {
    std::string why;
    if (SDL_Surface* icon = loadPicture(picture, &why)) {
        SDL_SetWindowIcon(window_, icon);
        SDL_FreeSurface(icon);
    } else {
        Log::warning("cannot read the window icon '" + picture.string() + "': " + why);
    }
}

SdlWindow::~SdlWindow() {
    // SDL unloads the GL driver with the window; its code may still run later (threads, exit
    // handlers). Done here rather than at start-up, where it would delay the first frame.
    if (context_) keepLoadedLibrariesResident();
    if (previousFrame_) glDeleteSync(previousFrame_);
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool SdlWindow::handleEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
            closeRequested_ = true;
            return true;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) closeRequested_ = true;
            return false;  // focus changes matter to the caller too
        default:
            return false;
    }
}

void SdlWindow::setFullscreen(bool on) {
    if (on != fullscreen())
        SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

bool SdlWindow::fullscreen() const {
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

CanvasViewport SdlWindow::viewport() const {
    CanvasViewport v;
    SDL_GL_GetDrawableSize(window_, &v.drawableWidth, &v.drawableHeight);
    SDL_GetWindowSize(window_, &v.windowWidth, &v.windowHeight);
    return v;
}

void SdlWindow::swap() {
    SDL_GL_SwapWindow(window_);
    // The offscreen driver's swap presents nothing and so flushes nothing: a software rasteriser
    // would then gather the draws of many frames into one scene and hold their memory.
    if (driver_ == "offscreen") glFlush();
    // At most one frame queued behind the one being drawn: a loop that is not paced by the
    // display (automation, no vsync) would otherwise queue frames, and their memory, without end.
    if (previousFrame_) {
        glClientWaitSync(previousFrame_, GL_SYNC_FLUSH_COMMANDS_BIT, kFrameWaitNs);
        glDeleteSync(previousFrame_);
    }
    previousFrame_ = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
}

void SdlWindow::beginFrame() {
    // Not in the swap: the swap is when a frame counts as shown, and the first one's time is
    // reported then.
    if (driver_ != "offscreen" || !previousFrame_) return;
    glClientWaitSync(previousFrame_, GL_SYNC_FLUSH_COMMANDS_BIT, kFrameWaitNs);
    glDeleteSync(previousFrame_);
    previousFrame_ = nullptr;
}

}  // namespace rh
