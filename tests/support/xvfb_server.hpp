// A private Xvfb server on a free display for the length of a test; display() is empty when
// Xvfb is not installed or did not start.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

// Starts an Xvfb child on the first display number from 120 to 199 that has neither a socket nor a
// lock file, and ends it in the destructor. The constructor tries one spawn, waits for the
// server's socket and publishes the display name once it appears, so callers must check for an
// empty name.
extern char** environ;

class XvfbServer {
  public:
    XvfbServer() {
        for (int n = 120; n < 200; ++n) {
            const std::string sock = "/tmp/.X11-unix/X" + std::to_string(n);
            const std::string lock = "/tmp/.X" + std::to_string(n) + "-lock";
            if (std::filesystem::exists(sock) || std::filesystem::exists(lock)) continue;
            const std::string display = ":" + std::to_string(n);
            std::vector<std::string> args = {"Xvfb",        display,     "-screen", "0",
                                             "1280x720x24", "-nolisten", "tcp"};
            std::vector<char*> argv;
            // The pointers lead into the strings of args, which must stay unchanged until the
            // spawn; the null entry ends the list.
            for (auto& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            posix_spawn_file_actions_t actions;
            posix_spawn_file_actions_init(&actions);
            posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
            posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
            const int rc = posix_spawnp(&pid_, "Xvfb", &actions, nullptr, argv.data(), environ);
            posix_spawn_file_actions_destroy(&actions);
            if (rc != 0) {
                // A failed spawn leaves the pid unspecified, and 0 keeps the destructor from
                // signalling it.
                pid_ = 0;
                return;
            }
            // Up to 100 waits of 50 ms, so about 5 s at most.
            for (int i = 0; i < 100 && !std::filesystem::exists(sock); ++i) usleep(50000);
            if (std::filesystem::exists(sock)) display_ = display;
            return;
        }
    }
    ~XvfbServer() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;
    const std::string& display() const { return display_; }

  private:
    pid_t pid_ = 0;
    std::string display_;
};
