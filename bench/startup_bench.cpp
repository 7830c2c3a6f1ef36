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
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

std::string fromEnvOr(const char* name, const char* fallback) {
    const char* v = std::getenv(name);
    return (v && *v) ? v : (fallback ? fallback : "");
}

std::string gameExecutable() {
#ifdef RH_BENCH_GAME_EXECUTABLE
    return fromEnvOr("RH_GAME_EXECUTABLE", RH_BENCH_GAME_EXECUTABLE);
#else
    return fromEnvOr("RH_GAME_EXECUTABLE", nullptr);
#endif
}

std::string minimalExecutable() {
#ifdef RH_BENCH_MINIMAL_GL_WINDOW
    return fromEnvOr("RH_MINIMAL_GL_WINDOW", RH_BENCH_MINIMAL_GL_WINDOW);
#else
    return fromEnvOr("RH_MINIMAL_GL_WINDOW", nullptr);
#endif
}

long long monotonicNs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

using Env = std::map<std::string, std::string>;  // overrides; an empty value removes the name

std::vector<std::string> environmentWith(const Env& overrides) {
    std::vector<std::string> out;
    for (char** e = environ; *e; ++e) {
        std::string kv(*e);
        std::string name = kv.substr(0, kv.find('='));
        if (!overrides.count(name)) out.push_back(kv);
    }
    for (auto& [k, v] : overrides)
        if (!v.empty()) out.push_back(k + "=" + v);
    return out;
}

struct Launch {
    bool ok = false;
    double firstFrameMs = 0;
    long peakRssKb = 0;
    std::string error;
};

// Starts the program, waits for its first-frame report, then ends it.
Launch launch(const std::string& exe, const std::vector<std::string>& args, Env env) {
    Launch r;
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        r.error = "pipe failed";
        return r;
    }
    env["RH_FIRST_FRAME_FD"] = "3";
    std::vector<std::string> envStrings = environmentWith(env);
    std::vector<char*> envp, argv;
    for (auto& s : envStrings) envp.push_back(s.data());
    envp.push_back(nullptr);
    std::string exeCopy = exe;
    argv.push_back(exeCopy.data());
    std::vector<std::string> argCopies = args;
    for (auto& a : argCopies) argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    long long start = monotonicNs();
    int rc = posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (rc != 0) {
        close(fds[0]);
        r.error = "cannot start " + exe + ": " + std::strerror(rc);
        return r;
    }

    std::string line;
    pollfd p{fds[0], POLLIN, 0};
    while (line.find('\n') == std::string::npos && poll(&p, 1, 20000) > 0) {
        char buf[64];
        ssize_t n = read(fds[0], buf, sizeof buf);
        if (n <= 0) break;
        line.append(buf, static_cast<std::size_t>(n));
    }
    close(fds[0]);
    kill(pid, SIGKILL);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    r.peakRssKb = usage.ru_maxrss;
    if (line.find('\n') == std::string::npos) {
        r.error = exe + " did not report a presented frame (exit status " +
                  std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1) + ")";
        return r;
    }
    r.firstFrameMs = static_cast<double>(std::stoll(line) - start) / 1e6;
    r.ok = true;
    return r;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

class Xvfb {
  public:
    Xvfb() {
        for (int n = 99; n < 160; ++n) {
            std::string sock = "/tmp/.X11-unix/X" + std::to_string(n);
            std::string lock = "/tmp/.X" + std::to_string(n) + "-lock";
            if (std::filesystem::exists(sock) || std::filesystem::exists(lock)) continue;
            std::string display = ":" + std::to_string(n);
            std::vector<std::string> args = {"Xvfb",        display,     "-screen", "0",
                                             "1280x720x24", "-nolisten", "tcp"};
            std::vector<char*> argv;
            for (auto& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            posix_spawn_file_actions_t actions;
            posix_spawn_file_actions_init(&actions);
            posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
            posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
            int rc = posix_spawnp(&pid_, "Xvfb", &actions, nullptr, argv.data(), environ);
            posix_spawn_file_actions_destroy(&actions);
            if (rc != 0) return;
            for (int i = 0; i < 100 && !std::filesystem::exists(sock); ++i) usleep(50000);
            if (std::filesystem::exists(sock)) display_ = display;
            return;
        }
    }
    ~Xvfb() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    const std::string& display() const { return display_; }

  private:
    pid_t pid_ = 0;
    std::string display_;
};

bool onPath(const char* program) {
    std::stringstream path(fromEnvOr("PATH", ""));
    std::string dir;
    while (std::getline(path, dir, ':'))
        if (!dir.empty() && access((dir + "/" + program).c_str(), X_OK) == 0) return true;
    return false;
}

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
    compareStartup(state, {{"SDL_VIDEODRIVER", "offscreen"}, {"SDL_AUDIODRIVER", "dummy"}});
}
BENCHMARK(BM_StartupOffscreen)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_StartupXvfb(benchmark::State& state) {
    if (!onPath("Xvfb")) {
        state.SkipWithError("Xvfb is not on PATH");
        return;
    }
    Xvfb server;
    if (server.display().empty()) {
        state.SkipWithError("Xvfb did not start");
        return;
    }
    compareStartup(
        state,
        {{"DISPLAY", server.display()}, {"SDL_VIDEODRIVER", "x11"}, {"SDL_AUDIODRIVER", "dummy"}});
}
BENCHMARK(BM_StartupXvfb)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
