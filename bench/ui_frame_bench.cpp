// Cost of a presented menu frame under SDL's offscreen driver (EGL on llvmpipe), where the UI is
// the whole frame: wall time per frame (median) and CPU time per frame (the whole process, so
// the rasteriser's threads count; set LP_NUM_THREADS to choose how many it starts). Each figure
// is given as the median frame and the fastest tenth (wall_p10_ms, cpu_p10_ms).
//   BM_MenuFrame/W/H       the main menu at rest (every entry animation over)
//   BM_LevelPageFrame/W/H  the level page with its carousel
// A frame is World::frame (which renders) + glFinish + swap.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "app/game_app.hpp"
#include "engine/scene/world.hpp"
#include "engine/ui/ui_pointer.hpp"
#include "game/state/static_variables.hpp"
#include "platform/gl/gl_renderer.hpp"
#include "platform/window/sdl_window.hpp"
#include "tests/support/temp_dir.hpp"

namespace {

using Clock = std::chrono::steady_clock;

double processCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

void measureMenu(benchmark::State& state, bool levelPage) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    rh::WindowConfig config;
    config.vsync = false;
    config.width = static_cast<int>(state.range(0));
    config.height = static_cast<int>(state.range(1));
    std::string error;
    auto window = rh::SdlWindow::open(config, &error);
    auto renderer = window ? rh::GlRenderer::create(RH_BENCH_ASSETS_DIR, &error) : nullptr;
    if (!renderer) {
        state.SkipWithError(error.c_str());
        return;
    }
    TempDir data;
    Options o;
    o.headless = true;
    o.dataDir = data.path();
    o.assetsDir = RH_BENCH_ASSETS_DIR;
    o.scene = "MenuScene";
    o.fallbackServices = true;  // no advert over the menu
    GameApp app(o);
    if (!app.start(&error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    rh::World& world = app.world();
    renderer->setViewport(window->viewport());
    // The way to the page is not drawn: only the measured frames are.
    auto settle = [&](eGAMESTATE s) {
        for (int i = 0; i < 900 && StaticVariables::mGameState != s; ++i) world.frame(app.step());
        for (int i = 0; i < 120; ++i) world.frame(app.step());  // pop-ins and glides end
    };
    settle(eGAMESTATE::Menu);
    // A new player gets the daily bonus over the menu: take it and close it.
    for (int i = 0; i < 300; ++i) world.frame(app.step());
    if (rh::pressButtonByName(world, "DailyBonusClaim").pressed) {
        for (int i = 0; i < 120; ++i) world.frame(app.step());
        rh::pressButtonByName(world, "DailyBonusClose");
        settle(eGAMESTATE::Menu);
    }
    if (levelPage) {
        if (!rh::pressButtonByName(world, "Play").pressed) {
            state.SkipWithError(rh::pressButtonByName(world, "Play").message.c_str());
            return;
        }
        settle(eGAMESTATE::LevelSelection);
    }
    world.setRenderer(renderer.get());
    for (int i = 0; i < 10; ++i) world.frame(app.step());  // uploads of pictures and text
    glFinish();
    std::vector<double> wall, cpu;
    for (auto _ : state) {
        auto t0 = Clock::now();
        double c0 = processCpuMs();
        world.frame(app.step());
        glFinish();
        window->swap();
        cpu.push_back(processCpuMs() - c0);
        wall.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }
    world.setRenderer(nullptr);
    // Medians, and the fastest tenth of the frames: on a busy machine the other programs only
    // ever add time, so the low figure is the steadier one to compare builds by.
    auto at = [](std::vector<double>& v, double q) {
        std::sort(v.begin(), v.end());
        return v.empty() ? 0 : v[static_cast<std::size_t>(q * static_cast<double>(v.size() - 1))];
    };
    state.counters["wall_ms"] = at(wall, 0.5);
    state.counters["wall_p10_ms"] = at(wall, 0.1);
    state.counters["cpu_ms"] = at(cpu, 0.5);
    state.counters["cpu_p10_ms"] = at(cpu, 0.1);
    state.counters["render_ms"] = renderer->stats().cpuMs;
    state.counters["draws"] = renderer->stats().drawCalls;
}

void BM_MenuFrame(benchmark::State& state) {
    measureMenu(state, false);
}
BENCHMARK(BM_MenuFrame)
    ->Args({1280, 720})
    ->Args({1920, 1080})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1)
    ->UseRealTime();

void BM_LevelPageFrame(benchmark::State& state) {
    measureMenu(state, true);
}
BENCHMARK(BM_LevelPageFrame)
    ->Args({1280, 720})
    ->Args({1920, 1080})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1)
    ->UseRealTime();

}  // namespace
