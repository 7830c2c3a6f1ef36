// Launching the game and the minimal GL program as separate processes for the start-up and
// memory benchmarks: environment overrides, the first-frame report, peak memory from wait4, and a
// private Xvfb server.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/xvfb_server.hpp"

extern char** environ;

namespace rh_bench {

inline std::string fromEnvOr(const char* name, const char* fallback) {
    const char* v = std::getenv(name);
    return (v && *v) ? v : (fallback ? fallback : "");
}

inline std::string gameExecutable() {
#ifdef RH_BENCH_GAME_EXECUTABLE
    return fromEnvOr("RH_GAME_EXECUTABLE", RH_BENCH_GAME_EXECUTABLE);
#else
    return fromEnvOr("RH_GAME_EXECUTABLE", nullptr);
#endif
}

inline std::string minimalExecutable() {
#ifdef RH_BENCH_MINIMAL_GL_WINDOW
    return fromEnvOr("RH_MINIMAL_GL_WINDOW", RH_BENCH_MINIMAL_GL_WINDOW);
#else
    return fromEnvOr("RH_MINIMAL_GL_WINDOW", nullptr);
#endif
}

inline long long monotonicNs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

using Env = std::map<std::string, std::string>;  // overrides; an empty value removes the name

inline std::vector<std::string> environmentWith(const Env& overrides) {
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

// Starts `exe args...` with the environment changed by `env`, standard error to /dev/null,
// standard output to `stdoutFd` (or /dev/null when negative) and `reportFd`, when not negative,
// as its descriptor 3. The pid, or -1 with *error set.
inline pid_t spawnProgram(const std::string& exe, const std::vector<std::string>& args,
                          const Env& env, int stdoutFd, int reportFd, std::string* error) {
    std::vector<std::string> envStrings = environmentWith(env);
    std::vector<std::string> argStrings = {exe};
    argStrings.insert(argStrings.end(), args.begin(), args.end());
    std::vector<char*> envp, argv;
    for (auto& e : envStrings) envp.push_back(e.data());
    envp.push_back(nullptr);
    for (auto& a : argStrings) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (reportFd >= 0) posix_spawn_file_actions_adddup2(&actions, reportFd, 3);
    if (stdoutFd >= 0)
        posix_spawn_file_actions_adddup2(&actions, stdoutFd, 1);
    else
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (rc == 0) return pid;
    *error = "cannot start " + exe + ": " + std::strerror(rc);
    return -1;
}

struct Launch {
    bool ok = false;
    double firstFrameMs = 0;
    long peakRssKb = 0;
    std::string error;
};

// Starts the program and waits for its first-frame report, then ends it; with untilExit, waits
// for the program to end by itself instead (its peak memory is the whole run's).
inline Launch launch(const std::string& exe, const std::vector<std::string>& args, Env env,
                     bool untilExit = false) {
    Launch r;
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        r.error = "pipe failed";
        return r;
    }
    env["RH_FIRST_FRAME_FD"] = "3";
    long long start = monotonicNs();
    pid_t pid = spawnProgram(exe, args, env, -1, fds[1], &r.error);
    close(fds[1]);
    if (pid < 0) {
        close(fds[0]);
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
    if (!untilExit) kill(pid, SIGKILL);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    r.peakRssKb = usage.ru_maxrss;
    if (untilExit && !(WIFEXITED(status) && WEXITSTATUS(status) == 0)) {
        r.error = exe + " failed (exit status " +
                  std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1) + ")";
        return r;
    }
    if (line.find('\n') == std::string::npos) {
        r.error = exe + " did not report a presented frame (exit status " +
                  std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1) + ")";
        return r;
    }
    r.firstFrameMs = static_cast<double>(std::stoll(line) - start) / 1e6;
    r.ok = true;
    return r;
}

inline double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

inline bool onPath(const char* program) {
    std::stringstream path(fromEnvOr("PATH", ""));
    std::string dir;
    while (std::getline(path, dir, ':'))
        if (!dir.empty() && access((dir + "/" + program).c_str(), X_OK) == 0) return true;
    return false;
}

// The environments the windowed figures are measured in.
inline const Env kOffscreen = {{"SDL_VIDEODRIVER", "offscreen"}, {"SDL_AUDIODRIVER", "dummy"}};

// Runs compare(state, env) against a private Xvfb server, or skips when Xvfb is missing.
template <class Compare>
void underXvfb(benchmark::State& state, Compare compare) {
    if (!onPath("Xvfb")) {
        state.SkipWithError("Xvfb is not on PATH");
        return;
    }
    XvfbServer server;
    if (server.display().empty()) {
        state.SkipWithError("Xvfb did not start");
        return;
    }
    compare(state, Env{{"DISPLAY", server.display()},
                       {"SDL_VIDEODRIVER", "x11"},
                       {"SDL_AUDIODRIVER", "dummy"}});
}

}  // namespace rh_bench
