// The real executable as a child process the reliability tests can feed, watch and kill at any
// moment: its console script on standard input, its answers read line by line as they come.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

struct GameLaunch {
    explicit GameLaunch(std::vector<std::string> arguments, bool asUnprivileged = false)
        : args(std::move(arguments)), unprivileged(asUnprivileged) {}
    std::vector<std::string> args;
    std::vector<std::pair<std::string, std::optional<std::string>>> env;  // nullopt unsets
    bool unprivileged = false;            // as uid and gid 65534 when run as root
    std::optional<rlim_t> fileSizeLimit;  // RLIMIT_FSIZE, with SIGXFSZ ignored
    bool errorsToOutput = false;          // standard error joins the output lines
    // The stand-alone services dispatcher: no advert covers the pages these tests play through.
    bool standAloneServices = true;
};

// The uid tests run permission cases as: root passes every permission check, so a case run as
// root tests nothing.
inline constexpr uid_t kUnprivilegedId = 65534;

inline bool runningAsRoot() {
    return geteuid() == 0;
}

inline std::string fileBytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

// Hands a folder and everything in it to the unprivileged user (when running as root).
inline void giveToUnprivileged(const std::filesystem::path& root) {
    if (!runningAsRoot()) return;
    if (lchown(root.c_str(), kUnprivilegedId, kUnprivilegedId) != 0) return;
    if (!std::filesystem::is_directory(root)) return;
    for (const auto& e : std::filesystem::recursive_directory_iterator(root))
        if (lchown(e.path().c_str(), kUnprivilegedId, kUnprivilegedId) != 0) return;
}

class GameProcess {
  public:
    explicit GameProcess(const GameLaunch& launch) { start(launch); }
    ~GameProcess() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            wait();
        }
        closeFd(in_);
        closeFd(out_);
    }
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    pid_t pid() const { return pid_; }

    // Writes to its input, reading its output meanwhile so that neither side waits for ever.
    void send(const std::string& text) {
        for (std::size_t done = 0; in_ >= 0 && done < text.size();) {
            pollfd p[2] = {{in_, POLLOUT, 0}, {out_, POLLIN, 0}};
            if (poll(p, out_ >= 0 ? 2 : 1, 1000) <= 0) continue;
            if (p[0].revents & (POLLERR | POLLHUP)) break;
            if (out_ >= 0 && (p[1].revents & (POLLIN | POLLHUP))) readSome();
            if (p[0].revents & POLLOUT) {
                ssize_t n =
                    write(in_, text.data() + done, std::min<std::size_t>(text.size() - done, 4096));
                if (n <= 0) break;
                done += static_cast<std::size_t>(n);
            }
        }
    }
    void closeInput() { closeFd(in_); }

    // The next complete output line; nullopt when the process has closed its output or the
    // timeout passed.
    std::optional<std::string> readLine(std::chrono::milliseconds timeout) {
        const auto until = std::chrono::steady_clock::now() + timeout;
        for (;;) {
            if (auto nl = buffer_.find('\n'); nl != std::string::npos) {
                std::string line = buffer_.substr(0, nl);
                buffer_.erase(0, nl + 1);
                return line;
            }
            if (out_ < 0) return std::nullopt;
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                until - std::chrono::steady_clock::now());
            const int ms = static_cast<int>(std::max<long long>(0, left.count()));
            pollfd p{out_, POLLIN, 0};
            if (poll(&p, 1, ms) > 0)
                readSome();
            else if (ms == 0)
                return std::nullopt;
        }
    }

    // Every line until the output closes (the process ends).
    std::vector<std::string> readAll(std::chrono::milliseconds timeout) {
        std::vector<std::string> lines;
        while (auto line = readLine(timeout)) lines.push_back(*line);
        return lines;
    }

    void signal(int sig) {
        if (pid_ > 0) kill(pid_, sig);
    }

    // The raw wait status (WIFEXITED / WIFSIGNALED apply).
    int wait() {
        if (pid_ > 0) {
            while (waitpid(pid_, &status_, 0) < 0 && errno == EINTR) {
            }
            pid_ = -1;
        }
        return status_;
    }
    // The exit code, or 128 + the signal that ended it.
    int exitCode() {
        int s = wait();
        return WIFEXITED(s) ? WEXITSTATUS(s) : 128 + WTERMSIG(s);
    }

  private:
    void readSome() {
        char chunk[65536];
        ssize_t n = read(out_, chunk, sizeof chunk);
        if (n <= 0)
            closeFd(out_);
        else
            buffer_.append(chunk, static_cast<std::size_t>(n));
    }
    static void closeFd(int& fd) {
        if (fd >= 0) close(fd);
        fd = -1;
    }

    void start(const GameLaunch& launch) {
        int inPipe[2], outPipe[2];
        if (pipe2(inPipe, O_CLOEXEC) != 0 || pipe2(outPipe, O_CLOEXEC) != 0) return;
        std::vector<std::string> argv;
        if (launch.unprivileged && runningAsRoot()) {
            argv = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
        }
        argv.push_back(RH_GAME_EXECUTABLE);
        if (launch.standAloneServices) argv.push_back("--fallback-services");
        argv.insert(argv.end(), launch.args.begin(), launch.args.end());
        std::vector<char*> cargv;
        for (auto& a : argv) cargv.push_back(a.data());
        cargv.push_back(nullptr);

        pid_ = fork();
        if (pid_ == 0) {
            dup2(inPipe[0], 0);
            dup2(outPipe[1], 1);
            if (launch.errorsToOutput) {
                dup2(outPipe[1], 2);
            } else {
                int null = open("/dev/null", O_WRONLY);
                dup2(null, 2);
            }
            for (const auto& [key, value] : launch.env) {
                if (value)
                    setenv(key.c_str(), value->c_str(), 1);
                else
                    unsetenv(key.c_str());
            }
            if (launch.fileSizeLimit) {
                ::signal(SIGXFSZ, SIG_IGN);  // kept across exec: writes fail with EFBIG
                rlimit limit{*launch.fileSizeLimit, *launch.fileSizeLimit};
                setrlimit(RLIMIT_FSIZE, &limit);
            }
            execvp(cargv[0], cargv.data());
            _exit(127);
        }
        close(inPipe[0]);
        close(outPipe[1]);
        in_ = inPipe[1];
        out_ = outPipe[0];
        ::signal(SIGPIPE, SIG_IGN);  // a killed game must not take the test with it
    }

    pid_t pid_ = -1;
    int in_ = -1;
    int out_ = -1;
    int status_ = 0;
    std::string buffer_;
};

// Runs a whole script file and returns its output lines and exit code.
struct ScriptRun {
    std::vector<std::string> lines;
    int exitCode = -1;
};

inline ScriptRun runScript(GameLaunch launch, const std::filesystem::path& script) {
    launch.args.insert(launch.args.end(), {"--script", script.string()});
    GameProcess game(launch);
    game.closeInput();
    ScriptRun run;
    run.lines = game.readAll(std::chrono::seconds(120));
    run.exitCode = game.exitCode();
    return run;
}
