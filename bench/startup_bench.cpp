// Start-up cost: process start to first presented frame of the game (windowed, first scene
// "Startup") against bench/minimal_gl_window, which only opens an SDL2 + GL window and presents
// one frame (target: game median <= 1.5 x minimal median).
//
// The programs are started as processes, in turn, RH_STARTUP_RUNS times (default 15) after one
// unmeasured warm-up each. `minimal_triangle_ms` is minimal_gl_window --triangle: the same window
// plus one shader and one triangle, the fixed cost of drawing anything on Mesa/llvmpipe (GLSL
// built-ins, JIT), shown so the game's own share can be told apart. Each writes the CLOCK_MONOTONIC
// time of its first presented frame to the file descriptor named by RH_FIRST_FRAME_FD; the time
// from just before posix_spawn to that report is the figure, so process teardown is not counted and
// no exit flag is needed (the game is killed once it has reported). Peak resident memory comes from
// wait4.
//
// Runs under SDL_VIDEODRIVER=offscreen, and under Xvfb on a free display when Xvfb is on PATH.
// Programs: RH_GAME_EXECUTABLE and RH_MINIMAL_GL_WINDOW, else the paths the build defines;
// RH_STARTUP_GAME_ARGS adds space-separated arguments for the game.
#include <benchmark/benchmark.h>

#include "bench/process_launch.hpp"

namespace {

using namespace rh_bench;

void compareStartup(benchmark::State& state, const Env& env) {
    const std::string game = gameExecutable(), minimal = minimalExecutable();
    if (game.empty() || minimal.empty()) {
        state.SkipWithError("set RH_GAME_EXECUTABLE and RH_MINIMAL_GL_WINDOW");
        return;
    }
    auto data =
        std::filesystem::temp_directory_path() / ("ridgehaul-startup-" + std::to_string(getpid()));
    std::vector<std::string> gameArgs = {"--data-dir", data.string()};
    std::stringstream extra(fromEnvOr("RH_STARTUP_GAME_ARGS", ""));
    for (std::string a; extra >> a;) gameArgs.push_back(a);
    const int runs = std::max(1, std::atoi(fromEnvOr("RH_STARTUP_RUNS", "15").c_str()));

    for (auto _ : state) {
        // Warm-up: page cache, shader cache, and the game's first-start preferences.
        Launch w1 = launch(minimal, {}, env), w2 = launch(game, gameArgs, env),
               w3 = launch(minimal, {"--triangle"}, env);
        if (!w1.ok || !w2.ok || !w3.ok) {
            state.SkipWithError((!w1.ok ? w1.error : !w2.ok ? w2.error : w3.error).c_str());
            break;
        }
        std::vector<double> minimalMs, triangleMs, gameMs, minimalRss, gameRss;
        for (int i = 0; i < runs; ++i) {
            Launch m = launch(minimal, {}, env), g = launch(game, gameArgs, env),
                   t = launch(minimal, {"--triangle"}, env);
            if (!m.ok || !g.ok || !t.ok) {
                state.SkipWithError((!m.ok ? m.error : !g.ok ? g.error : t.error).c_str());
                break;
            }
            minimalMs.push_back(m.firstFrameMs);
            triangleMs.push_back(t.firstFrameMs);
            gameMs.push_back(g.firstFrameMs);
            minimalRss.push_back(static_cast<double>(m.peakRssKb) / 1024.0);
            gameRss.push_back(static_cast<double>(g.peakRssKb) / 1024.0);
        }
        if (gameMs.size() != static_cast<std::size_t>(runs)) break;
        state.SetIterationTime(median(gameMs) / 1000.0);
        state.counters["game_ms"] = median(gameMs);
        state.counters["minimal_ms"] = median(minimalMs);
        state.counters["minimal_triangle_ms"] = median(triangleMs);
        state.counters["ratio"] = median(gameMs) / median(minimalMs);
        state.counters["game_rss_MB"] = median(gameRss);
        state.counters["minimal_rss_MB"] = median(minimalRss);
        state.counters["runs"] = runs;
    }
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
}

void BM_StartupOffscreen(benchmark::State& state) {
    compareStartup(state, kOffscreen);
}
BENCHMARK(BM_StartupOffscreen)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_StartupXvfb(benchmark::State& state) {
    underXvfb(state, compareStartup);
}
BENCHMARK(BM_StartupXvfb)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
