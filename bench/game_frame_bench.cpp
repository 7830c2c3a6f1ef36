// Frame cost of the game's own scenes under Mesa's software renderer (SDL's offscreen driver),
// side by side with bench/minimal_gl_window in one run:
//   BM_GameFrame/scene/height/threads  wall and CPU time per presented frame (medians), for the
//       scenes minimal (minimal_gl_window clearing and presenting), menu (the main menu after
//       its entry animation, every frame drawn), level1 and level15 (the autopilot driving), at
//       1280 x 720 and 1920 x 1080, with LP_NUM_THREADS = 1, 2 or unset (threads 0: the
//       driver's default, one per core), at the game's default quality (Auto; the render scale
//       it settled on is the counter `scale`, its level `level`: 0 Low, 1 Medium, 2 High).
//   BM_GameQuality/quality/height/threads  level 15 at each quality level (0 Low, 1 Medium,
//       2 High, 3 Auto) at 1280 x 720, 1920 x 1080 and 2560 x 1440, next to minimal (quality 4).
//       Targets under Auto: <= 16.6 ms wall at 1080p and 1440p with two threads, <= 13.3 ms at
//       720p with one.
//   BM_IdleMenu  the share of a core the game uses while its main menu sits idle in the real
//       frame loop (no input, nothing animating, no advert); target <= 0.1.
// Each case runs in a child process, because the driver reads LP_NUM_THREADS once: this program
// runs itself with --worker SCENE WIDTHxHEIGHT FRAMES QUALITY, which prints one line of figures.
// RH_GAME_FRAMES sets the measured frames (default 300); RH_GAME_EXECUTABLE and
// RH_MINIMAL_GL_WINDOW the programs, else the paths the build defines.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <time.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>

#include "app/console/console.hpp"
#include "app/game_app.hpp"
#include "bench/process_launch.hpp"
#include "engine/app/display_settings.hpp"
#include "engine/scene/world.hpp"
#include "platform/gl/gl_renderer.hpp"
#include "platform/window/sdl_window.hpp"
#include "tests/support/temp_dir.hpp"

namespace {

using namespace rh_bench;
using Clock = std::chrono::steady_clock;

const char* const kScenes[] = {"minimal", "menu", "level1", "level15"};

double processCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// Console lines that bring a fresh game to the scene to measure.
std::vector<std::string> setupScript(const std::string& scene) {
    if (scene == "menu")
        return {"wait-state Menu 20", "seconds 3.5", "press DailyBonusClose", "seconds 1.5"};
    const bool last = scene == "level15";
    return {last ? "set iSelectedLevel 15" : "set iSelectedLevel 1",
            last ? "pref-set GRVL_SelectedVehicles int 5" : "pref-set GRVL_SelectedVehicles int 1",
            "load RidgeTheme",
            "frames 5",
            "autopilot",
            "seconds 8"};
}

// The child's side: plays the scene in a window of the given size at a quality level and prints
// "wall_ms=... cpu_ms=... draws=... triangles=... scale=... level=...". Every frame's time goes
// to the renderer, as the windowed loop gives it; under Auto the measured frames start once the
// render scale has stayed put for a while.
int worker(const std::string& scene, int width, int height, int frames, rh::QualityLevel quality) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    rh::WindowConfig config;
    config.width = width;
    config.height = height;
    config.vsync = false;
    std::string error;
    auto window = rh::SdlWindow::open(config, &error);
    auto renderer = window ? rh::GlRenderer::create(RH_BENCH_ASSETS_DIR, &error) : nullptr;
    if (!renderer) {
        std::cerr << "game_frame_bench: " << error << "\n";
        return 1;
    }
    TempDir data;
    Options o;
    o.headless = true;
    o.dataDir = data.path();
    o.assetsDir = RH_BENCH_ASSETS_DIR;
    o.scene = "MenuScene";
    o.fallbackServices = true;  // no advert over what is measured
    GameApp app(o);
    if (!app.start(&error)) {
        std::cerr << "game_frame_bench: " << error << "\n";
        return 1;
    }
    std::ostringstream consoleOut;
    ScriptConsole console(app, consoleOut);
    for (const std::string& line : setupScript(scene)) console.execute(line);

    rh::World& world = app.world();
    renderer->setViewport(window->viewport());
    renderer->setQuality(quality);
    world.setRenderer(renderer.get());
    for (int i = 0; i < 30; ++i) world.frame(app.step());  // uploads, programs, text
    glFinish();
    auto frame = [&] {
        auto t0 = Clock::now();
        renderer->invalidate();  // a still menu would not be drawn again: measure drawing it
        world.frame(app.step());
        glFinish();
        window->swap();
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        renderer->noteFrameTime(ms);
        return ms;
    };
    if (quality == rh::QualityLevel::Auto) {
        float scale = renderer->renderScale();
        for (int i = 0, still = 0; i < 1200 && still < 150; ++i, ++still) {
            frame();
            if (renderer->renderScale() != scale) still = 0;
            scale = renderer->renderScale();
        }
    }
    const float startScale = renderer->renderScale();
    std::vector<double> wall, cpu;
    for (int i = 0; i < frames; ++i) {
        double c0 = processCpuMs();
        wall.push_back(frame());
        cpu.push_back(processCpuMs() - c0);
    }
    world.setRenderer(nullptr);
    const rh::RenderStats& s = renderer->stats();
    std::printf(
        "wall_ms=%.3f cpu_ms=%.3f draws=%d triangles=%llu scale=%.2f end_scale=%.2f level=%d\n",
        median(wall), median(cpu), s.drawCalls, static_cast<unsigned long long>(s.triangles),
        startScale, renderer->renderScale(), static_cast<int>(renderer->plan().level));
    return 0;
}

struct Figures {
    bool ok = false;
    std::string error;
    std::map<std::string, double> values;
};

// Runs a program to its end and reads the "name=value ..." line it prints.
Figures runForFigures(const std::string& exe, std::vector<std::string> args, const Env& env) {
    Figures f;
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0) {
        f.error = "pipe failed";
        return f;
    }
    pid_t pid = spawnProgram(exe, args, env, out[1], -1, &f.error);
    close(out[1]);
    if (pid < 0) {
        close(out[0]);
        return f;
    }
    std::string text;
    char buf[256];
    for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;)
        text.append(buf, static_cast<std::size_t>(n));
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    std::stringstream words(text);
    for (std::string w; words >> w;)
        if (auto eq = w.find('='); eq != std::string::npos)
            f.values[w.substr(0, eq)] = std::atof(w.c_str() + eq + 1);
    f.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0 && f.values.count("wall_ms");
    if (!f.ok) f.error = exe + " gave no figures (exit status " + std::to_string(status) + ")";
    return f;
}

Env threadsEnv(int threads) {
    Env env = kOffscreen;
    env["LP_NUM_THREADS"] = threads > 0 ? std::to_string(threads) : "";
    return env;
}

void BM_GameFrame(benchmark::State& state) {
    const std::string scene = kScenes[state.range(0)];
    const int height = static_cast<int>(state.range(1)), width = height * 16 / 9;
    const int threads = static_cast<int>(state.range(2));
    const std::string frames = fromEnvOr("RH_GAME_FRAMES", "300");
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    for (auto _ : state) {
        Figures f = scene == "minimal"
                        ? runForFigures(minimalExecutable(), {"--frames", frames, "--size", size},
                                        threadsEnv(threads))
                        : runForFigures("/proc/self/exe", {"--worker", scene, size, frames, "Auto"},
                                        threadsEnv(threads));
        if (!f.ok) {
            state.SkipWithError(f.error.c_str());
            break;
        }
        state.SetIterationTime(f.values["wall_ms"] / 1000.0);
        for (auto& [name, value] : f.values) state.counters[name] = value;
    }
    state.SetLabel(scene + " " + size +
                   " LP_NUM_THREADS=" + (threads > 0 ? std::to_string(threads) : "all"));
}
BENCHMARK(BM_GameFrame)
    ->ArgNames({"scene", "height", "threads"})
    ->ArgsProduct({{0, 1, 2, 3}, {720, 1080}, {1, 2, 0}})
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

void BM_GameQuality(benchmark::State& state) {
    const int quality = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1)), width = height * 16 / 9;
    const int threads = static_cast<int>(state.range(2));
    const std::string frames = fromEnvOr("RH_GAME_FRAMES", "300");
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    const bool minimal = quality > 3;
    const std::string name =
        minimal ? "minimal" : std::string(rh::qualityName(static_cast<rh::QualityLevel>(quality)));
    for (auto _ : state) {
        Figures f =
            minimal ? runForFigures(minimalExecutable(), {"--frames", frames, "--size", size},
                                    threadsEnv(threads))
                    : runForFigures("/proc/self/exe", {"--worker", "level15", size, frames, name},
                                    threadsEnv(threads));
        if (!f.ok) {
            state.SkipWithError(f.error.c_str());
            break;
        }
        state.SetIterationTime(f.values["wall_ms"] / 1000.0);
        for (auto& [key, value] : f.values) state.counters[key] = value;
    }
    state.SetLabel((minimal ? name : "level15 " + name) + " " + size +
                   " LP_NUM_THREADS=" + (threads > 0 ? std::to_string(threads) : "all"));
}
BENCHMARK(BM_GameQuality)
    ->ArgNames({"quality", "height", "threads"})
    ->Args({4, 720, 1})
    ->Args({3, 720, 1})
    ->Args({4, 1080, 2})
    ->Args({3, 1080, 2})
    ->Args({2, 1080, 2})
    ->Args({1, 1080, 2})
    ->Args({0, 1080, 2})
    ->Args({4, 1440, 2})
    ->Args({3, 1440, 2})
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// utime + stime of a process in ms, from /proc/<pid>/stat; negative when unreadable.
double processCpuMsOf(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    auto close = text.rfind(')');
    if (close == std::string::npos) return -1;
    std::stringstream fields(text.substr(close + 2));
    std::string field;
    double utime = 0, stime = 0;
    for (int i = 3; fields >> field; ++i) {
        if (i == 14) utime = std::atof(field.c_str());
        if (i == 15) {
            stime = std::atof(field.c_str());
            break;
        }
    }
    return (utime + stime) * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

void BM_IdleMenu(benchmark::State& state) {
    const std::string game = gameExecutable();
    const int threads = static_cast<int>(state.range(0));
    const double settle = std::atof(fromEnvOr("RH_IDLE_SETTLE_S", "12").c_str());
    const double window = std::atof(fromEnvOr("RH_IDLE_MEASURE_S", "5").c_str());
    TempDir data;
    for (auto _ : state) {
        // The stand-alone services: no advert covers the menu.
        std::string error;
        const pid_t pid =
            spawnProgram(game, {"--fallback-services", "--data-dir", data.path().string()},
                         threadsEnv(threads), -1, -1, &error);
        if (pid < 0) {
            state.SkipWithError(error.c_str());
            break;
        }
        usleep(static_cast<useconds_t>(settle * 1e6));
        double c0 = processCpuMsOf(pid);
        auto t0 = Clock::now();
        usleep(static_cast<useconds_t>(window * 1e6));
        double c1 = processCpuMsOf(pid);
        double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        if (c0 < 0 || c1 < 0) {
            state.SkipWithError("the game ended before it was measured");
            break;
        }
        state.SetIterationTime(ms / 1000.0);
        state.counters["cores"] = (c1 - c0) / ms;
    }
    state.SetLabel(std::string("LP_NUM_THREADS=") +
                   (threads > 0 ? std::to_string(threads) : "all"));
}
BENCHMARK(BM_IdleMenu)
    ->ArgName("threads")
    ->Args({1})
    ->Args({0})
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (argc == 6 && std::string(argv[1]) == "--worker") {
        int width = 0, height = 0;
        std::optional<rh::QualityLevel> quality = rh::qualityFromName(argv[5]);
        if (std::sscanf(argv[3], "%dx%d", &width, &height) != 2 || !quality) return 2;
        return worker(argv[2], width, height, std::max(1, std::atoi(argv[4])), *quality);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
