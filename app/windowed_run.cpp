#include "app/windowed_run.hpp"

#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <thread>
#include <tuple>

#include "app/game_app.hpp"
#include "engine/app/display_settings.hpp"
#include "engine/core/log.hpp"
#include "engine/simulation/physics_scene.hpp"
#include "engine/ui/widgets.hpp"
#include "platform/gl/gl_renderer.hpp"
#include "platform/gl/layout_probe.hpp"
#include "platform/gl/screenshot_service.hpp"
#include "platform/gl/ui_pass.hpp"
#include "platform/input/sdl_input_router.hpp"
#include "platform/window/sdl_window.hpp"

namespace {

using Clock = std::chrono::steady_clock;

double msBetween(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

// Tells a start-up benchmark when the first frame was on screen.
void reportFirstFrame() {
    const char* fd = std::getenv("RH_FIRST_FRAME_FD");
    if (!fd || !*fd) return;
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    std::string line =
        std::to_string(static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec) + "\n";
    if (write(std::atoi(fd), line.data(), line.size()) < 0)
        rh::Log::warning("cannot report the first frame on fd " + std::string(fd));
}

// The sprites the scene's UI images show.
std::vector<std::string> firstSceneSprites(rh::World& world) {
    std::vector<std::string> names;
    for (const rh::UiImage* image : world.findComponents<rh::UiImage>())
        if (!image->sprite.empty() && !image->picture &&
            std::find(names.begin(), names.end(), image->sprite) == names.end())
            names.push_back(image->sprite);
    return names;
}

bool isPlayerInput(Uint32 type) {
    switch (type) {
        case SDL_KEYDOWN:
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEWHEEL:
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERAXISMOTION:
            return true;
        default:
            return false;
    }
}

class WindowedLoop {
  public:
    WindowedLoop(GameApp& app, const WindowedOptions& o, std::string* startError)
        : app_(app), o_(o), startError_(startError), input_(app.world()) {}

    int run() {
        if (!start()) return 1;
        int code = 0;
        if (o_.driver) {
            app_.setFrameDriver([this] {
                if (frame()) app_.appInfo().quit();  // the window closed: end the script
            });
            code = o_.driver();
            app_.setFrameDriver({});
        } else {
            code = loop();
        }
        app_.world().setRenderer(nullptr);
        app_.world().setService<rh::ScreenshotService>(nullptr);
        app_.world().setService<rh::LayoutProbe>(nullptr);
        app_.world().setService<rh::FrameOverlay>(nullptr);
        return code;
    }

  private:
    bool start() {
        rh::WindowConfig config;
        config.title = app_.appInfo().productName;
        config.vsync = o_.vsync;
        config.fullscreen = o_.fullscreen;
        if (o_.windowSize) std::tie(config.width, config.height) = *o_.windowSize;
        // The game starts while the window and the GL driver open (each takes milliseconds
        // that the other does not need); nothing here touches the app before it is done.
        rh::SdlWindow::nameWindowClass();  // the environment is not written while it starts
        bool started = false;
        std::thread starting([this, &started] {
            started = app_.start(startError_);
            if (!started && startError_->empty()) *startError_ = "the game could not start";
        });
        auto startedApp = [&] {
            if (starting.joinable()) starting.join();
            return started;
        };
        // The first scene's pictures are decoded and its texts set on workers while the GL
        // context starts. Not earlier: they would slow the loading of the driver more than they
        // gain.
        rh::UiWorkAhead ahead;
        auto prepareAhead = [&](const rh::SdlWindow& window) {
            if (!startedApp()) return;
            rh::World& world = app_.world();
            const std::filesystem::path root = world.service<rh::Assets>()->root();
            ahead.texts = std::make_unique<rh::TextRasterAhead>(
                root, rh::shownLabelTexts(world, window.viewport()));
            ahead.sprites =
                std::make_unique<rh::SpriteDecodeAhead>(root / "sprites", firstSceneSprites(world));
        };
        std::string error;
        window_ = rh::SdlWindow::open(config, &error, prepareAhead);
        if (!startedApp()) {
            ahead = {};
            window_.reset();
            return false;
        }
        rh::World& world = app_.world();
        auto* assets = world.service<rh::Assets>();
        if (window_)
            renderer_ = rh::GlRenderer::create(assets->root(), &error,
                                               app_.appInfo().persistentDataPath / "gl-programs",
                                               std::move(ahead));
        if (!renderer_) {
            rh::Log::error(error);
            std::cerr << "ridgehaul: " << error << "\n";
            return false;
        }
        screenshots_.emplace(*renderer_, world);
        layoutProbe_.emplace(*renderer_, world);
        display_ = world.service<rh::DisplaySettings>();
        world.setRenderer(renderer_.get());
        world.setService<rh::ScreenshotService>(&*screenshots_);
        world.setService<rh::LayoutProbe>(&*layoutProbe_);
        world.setService<rh::FrameOverlay>(&renderer_->overlay());
        // Without a display to pace the swaps, pace the loop itself.
        paced_ = o_.vsync && (!window_->vsync() || window_->videoDriver() == "offscreen");
        return true;
    }

    void pumpEvents() {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            // The picture in the window may be gone (uncovered, resized): draw the next frame.
            if (e.type == SDL_WINDOWEVENT) renderer_->invalidate();
            if (window_->handleEvent(e)) continue;
            if (e.type == SDL_WINDOWEVENT) {
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    input_.releaseAll();
                    app_.world().setPauseReason("focus", true);
                } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                    app_.world().setPauseReason("focus", false);
                }
                continue;
            }
            if (isPlayerInput(e.type)) app_.world().noteInput();
            // F3 and F11 change the stored choices, as the settings page does.
            if (e.type == SDL_KEYDOWN && e.key.keysym.scancode == SDL_SCANCODE_F3) {
                if (!e.key.repeat && display_) display_->setFrameTimes(!display_->frameTimes());
                continue;
            }
            if (e.type == SDL_KEYDOWN && e.key.keysym.scancode == SDL_SCANCODE_F11) {
                if (!e.key.repeat && display_) display_->setFullscreen(!window_->fullscreen());
                continue;
            }
            input_.handle(e);
        }
    }

    // The display choices, when one changed since the last frame (the console, the settings
    // page, F3, F11 or the command line made it).
    void applyDisplayChoices() {
        if (!display_ || (displayApplied_ && display_->revision() == displayRevision_)) return;
        displayApplied_ = true;
        displayRevision_ = display_->revision();
        renderer_->setQuality(display_->quality());
        window_->setFullscreen(display_->fullscreen());
        renderer_->overlay().setVisible(display_->frameTimes());
    }

    // Tells the display settings what the renderer does now, when that changed.
    void reportDisplay() {
        if (!display_) return;
        const rh::QualityPlan& plan = renderer_->plan();
        const rh::DisplaySettings::Applied& was = display_->applied();
        const float scale = renderer_->renderScale();
        const std::string_view aa = rh::antiAliasingName(plan.antiAliasing);
        if (was.level == plan.level && was.renderScale == scale && was.antiAliasing == aa) return;
        rh::DisplaySettings::Applied now;
        now.level = plan.level;
        now.renderScale = scale;
        now.antiAliasing = std::string(aa);
        now.renderer = renderer_->rendererName();
        now.software = renderer_->software();
        display_->setApplied(std::move(now));
    }

    void applyScreenSleep() {
        bool neverSleeps = app_.appInfo().screenNeverSleeps;
        if (screenSleepApplied_ && neverSleeps == neverSleeps_) return;
        neverSleeps ? SDL_DisableScreenSaver() : SDL_EnableScreenSaver();
        neverSleeps_ = neverSleeps;
        screenSleepApplied_ = true;
    }

    int loop() {
        for (;;)
            if (std::optional<int> exitCode = frame()) return *exitCode;
    }

    // One frame: events, the world's frame (which renders), a due screenshot, the swap. An exit
    // code once the run is over.
    std::optional<int> frame() {
        Clock::time_point start = Clock::now();
        pumpEvents();
        if (window_->closeRequested() || app_.quitRequested()) return 0;
        applyScreenSleep();
        applyDisplayChoices();
        rh::CanvasViewport viewport = window_->viewport();
        renderer_->setViewport(viewport);
        input_.setViewport(viewport);
        renderer_->setFocus(rh::Ref<rh::SceneObject>(input_.focusOutline()));

        float dt = 1.f / 60.f;  // the first frame has no previous one to measure from
        if (o_.fixedStep)
            dt = *o_.fixedStep;
        else if (frames_ > 0)
            dt = std::clamp(static_cast<float>(msBetween(lastStart_, start) / 1000.0), 0.f, 0.1f);
        const double periodMs = msBetween(lastStart_, start);
        lastStart_ = start;

        rh::World& world = app_.world();
        const bool screenshot =
            o_.screenshot && frames_ + 1 == std::max<std::uint64_t>(1, o_.screenshotAfterFrames);
        if (screenshot || frames_ == 0) renderer_->invalidate();  // it is read back or shown
        window_->beginFrame();
        Clock::time_point worldStart = Clock::now();
        world.frame(dt);
        Clock::time_point worldEnd = Clock::now();
        ++frames_;
        if (screenshot) {
            if (!writeScreenshot(*o_.screenshot)) return 1;
            if (o_.exitAfterScreenshot) return 0;
        }
        // A frame that would look like the one on screen was not drawn: nothing to present, and
        // no swap to wait on, so the loop paces itself.
        const bool drawn = renderer_->stats().drawn;
        if (drawn) window_->swap();
        Clock::time_point presented = Clock::now();
        // Auto's render scale follows the frame's own work. A GPU's swap waits for the display
        // (that is no work of the frame's); a software rasteriser finishes drawing in it.
        if (drawn && frames_ > 1) {
            const bool swapIsWork =
                renderer_->software() || !window_->vsync() || window_->videoDriver() == "offscreen";
            renderer_->noteFrameTime(msBetween(start, swapIsWork ? presented : worldEnd));
        }
        reportDisplay();
        if (frames_ == 1) {
            reportFirstFrame();
            if (o_.exitAfterFirstFrame) return 0;
            // After the first frame: these cost start-up time.
            input_.startGamepads();
            app_.openAudioDevice();
            window_->setIcon(app_.world().service<rh::Assets>()->resolve("sprites/icon.png"));
        }
        if (o_.maxFrames && frames_ >= *o_.maxFrames) return 0;

        const rh::RenderStats& stats = renderer_->stats();
        rh::FrameTimes t;
        t.frameMs = periodMs;
        t.renderMs = stats.cpuMs;
        t.worldMs = std::max(0.0, msBetween(worldStart, worldEnd) - stats.cpuMs);
        t.presentMs = msBetween(worldEnd, presented);
        t.drawCalls = stats.drawCalls;
        t.triangles = stats.triangles;
        if (auto* physics = world.service<rh::PhysicsScene>())
            renderer_->overlay().setPhysicsMs(physics->lastStepMicros() / 1000.0);
        if (frames_ > 1 && drawn) renderer_->overlay().recordFrame(t);
        // A minimised window's swaps may not wait for the display either, and a frame not
        // drawn has no swap to wait on (automation, without vsync, runs flat out).
        if (paced_ || (!drawn && o_.vsync) ||
            (SDL_GetWindowFlags(window_->sdl()) & SDL_WINDOW_MINIMIZED))
            pace(start);
        return std::nullopt;
    }

    bool writeScreenshot(const std::filesystem::path& png) {
        std::string error;
        if (!renderer_->saveScreenshot(png, &error)) {
            rh::Log::error(error);
            std::cerr << "ridgehaul: " << error << "\n";
            return false;
        }
        rh::Log::info("screenshot written to " + png.string());
        return true;
    }

    // Waits out the rest of a 60 Hz period. (SDL's wait for events polls every millisecond on
    // some video drivers, which would cost more than the frame.)
    static void pace(Clock::time_point frameStart) {
        constexpr auto kPeriod = std::chrono::microseconds(16667);
        auto spent = Clock::now() - frameStart;
        if (spent < kPeriod)
            SDL_Delay(static_cast<Uint32>(
                std::chrono::duration_cast<std::chrono::milliseconds>(kPeriod - spent).count()));
    }

    GameApp& app_;
    const WindowedOptions& o_;
    std::string* startError_;
    std::unique_ptr<rh::SdlWindow> window_;
    std::unique_ptr<rh::GlRenderer> renderer_;
    std::optional<rh::ScreenshotService> screenshots_;
    std::optional<rh::LayoutProbe> layoutProbe_;
    rh::DisplaySettings* display_ = nullptr;
    std::uint64_t displayRevision_ = 0;
    bool displayApplied_ = false;
    rh::SdlInputRouter input_;
    bool paced_ = false;
    bool screenSleepApplied_ = false, neverSleeps_ = false;
    std::uint64_t frames_ = 0;
    Clock::time_point lastStart_ = Clock::now();
};

}  // namespace

int runWindowed(GameApp& app, const WindowedOptions& options, std::string* startError) {
    WindowedLoop loop(app, options, startError);
    return loop.run();
}
