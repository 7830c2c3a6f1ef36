// Peak resident memory while the game plays a level in its window (level 1, truck 1, the autopilot
// driving for 20 s of game time, driven by a console script) against one run of
// bench/minimal_gl_window, which only opens an SDL2 + GL window and presents one frame (target:
// at most 40 MB above it). `minimal_triangle_rss_MB` is minimal_gl_window --triangle, which also
// compiles a shader and draws: what drawing anything costs on Mesa/llvmpipe (the JIT compiler).
//
// Runs under SDL_VIDEODRIVER=offscreen, and under Xvfb on a free display when Xvfb is on PATH;
// RH_MEMORY_RUNS runs of each (default 3), medians reported. Programs as for startup_bench.
#include <benchmark/benchmark.h>

#include <fstream>

#include "bench/process_launch.hpp"

namespace {

using namespace rh_bench;

void compareLevelMemory(benchmark::State& state, const Env& env) {
    const std::string game = gameExecutable(), minimal = minimalExecutable();
    if (game.empty() || minimal.empty()) {
        state.SkipWithError("set RH_GAME_EXECUTABLE and RH_MINIMAL_GL_WINDOW");
        return;
    }
    const auto data =
        std::filesystem::temp_directory_path() / ("ridgehaul-memory-" + std::to_string(getpid()));
    std::filesystem::create_directories(data);
    const auto script = data / "play-level.txt";
    std::ofstream(script) << "set iSelectedLevel 1\nload RidgeTheme\n"
                             "autopilot\nseconds 20\n";
    const std::vector<std::string> gameArgs = {"--data-dir", (data / "save").string(), "--script",
                                               script.string()};
    const int runs = std::max(1, std::atoi(fromEnvOr("RH_MEMORY_RUNS", "3").c_str()));

    for (auto _ : state) {
        std::vector<double> game_, minimal_, triangle_;
        for (int i = 0; i < runs; ++i) {
            Launch g = launch(game, gameArgs, env, true), m = launch(minimal, {}, env, true),
                   t = launch(minimal, {"--triangle"}, env, true);
            if (!g.ok || !m.ok || !t.ok) {
                state.SkipWithError((!g.ok ? g.error : !m.ok ? m.error : t.error).c_str());
                break;
            }
            game_.push_back(static_cast<double>(g.peakRssKb) / 1024.0);
            minimal_.push_back(static_cast<double>(m.peakRssKb) / 1024.0);
            triangle_.push_back(static_cast<double>(t.peakRssKb) / 1024.0);
        }
        if (game_.size() != static_cast<std::size_t>(runs)) break;
        state.counters["game_rss_MB"] = median(game_);
        state.counters["minimal_rss_MB"] = median(minimal_);
        state.counters["minimal_triangle_rss_MB"] = median(triangle_);
        state.counters["above_minimal_MB"] = median(game_) - median(minimal_);
        state.counters["runs"] = runs;
    }
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
}

void BM_LevelMemoryOffscreen(benchmark::State& state) {
    compareLevelMemory(state, kOffscreen);
}
BENCHMARK(BM_LevelMemoryOffscreen)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_LevelMemoryXvfb(benchmark::State& state) {
    underXvfb(state, compareLevelMemory);
}
BENCHMARK(BM_LevelMemoryXvfb)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
