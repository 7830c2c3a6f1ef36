/*
 * Runs the web view program as a child and trades text lines with it over one non-blocking socket.
 * load() starts the child if there is no socket yet; load(), show() and hide() queue commands in
 * outgoing_, and flush() writes as much as the socket accepts. poll() has to be called regularly:
 * it sends the remainder, reads reports and passes complete lines to handleReport(), which updates
 * the flags or yields an answer. A failed start, a broken socket or an "error" report ends in
 * fail(), which is final, since nothing resets failed_.
 */
#include "platform/services/webview_client.hpp"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "engine/app/url_opener.hpp"
#include "engine/core/log.hpp"
#include "engine/net/url_text.hpp"
#include "engine/system/child_spawn_attributes.hpp"
#include "platform/services/exit_page_answers.hpp"

extern char** environ;

namespace {

constexpr std::size_t kMaxLine = 16384;            // a longer report is dropped
constexpr std::size_t kMaxReadPerPoll = 64 << 10;  // a flooding child waits for the next frame
constexpr std::size_t kMaxHeldBack = 64 << 10;     // commands a stuck child has not taken

// Any answer but these two counts as a store link, "rateit" included, so a new kind of answer
// falls under the spacing rule unless it is added here.
bool isStoreLink(const std::string& answer) {
    return answer != "close" && answer != "no";
}

}  // namespace

WebViewClient::~WebViewClient() {
    if (fd_ >= 0) close(fd_);  // the child ends at the end of its input
    endChild();
}

void WebViewClient::endChild() {
    // Also protects kill(), for which 0 and -1 mean whole sets of processes rather than one child.
    if (pid_ <= 0) return;
    // A stopped child takes its SIGTERM once it runs again; one that ignores it gets SIGKILL.
    kill(pid_, SIGTERM);
    kill(pid_, SIGCONT);
    // The caller is blocked while this runs, for about kEndGrace (2 s) at worst before SIGKILL.
    const auto until = std::chrono::steady_clock::now() +
                       std::chrono::milliseconds(static_cast<int>(kEndGrace * 1000));
    int status = 0;
    for (;;) {
        const pid_t r = waitpid(pid_, &status, WNOHANG);
        // An error other than EINTR, such as ECHILD, means there is no child left to wait for.
        if (r == pid_ || (r < 0 && errno != EINTR)) break;
        if (std::chrono::steady_clock::now() >= until) {
            kill(pid_, SIGKILL);
            while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
            }
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Once reaped, the number may be given to another process, so it must not be signalled again.
    pid_ = -1;
}

void WebViewClient::fail(const std::string& why) {
    if (!failed_) rh::Log::warning("exit page: " + why + "; the back key asks whether to quit");
    failed_ = true;
    if (fd_ >= 0) close(fd_);
    // The loops in flush() and poll() test fd_ and stop on this.
    fd_ = -1;
    outgoing_.clear();
    endChild();
}

bool WebViewClient::start() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((!x11 || !*x11) && (!wayland || !*wayland)) {
        fail("no display for the web view");
        return false;
    }
    std::error_code ec;
    // With the error code argument, exists() returns false on a file system error instead of
    // throwing.
    if (program_.empty() || !std::filesystem::exists(program_, ec)) {
        fail("no web view program" + (program_.empty() ? "" : " at " + program_.string()));
        return false;
    }
    int fds[2];
    // Close-on-exec keeps the game's end out of the child, which would otherwise hold its own
    // input open and never see it end. The dup2 copies at 0 and 1 do not carry the flag and
    // survive.
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0) {
        fail(std::string("cannot talk to the web view: ") + std::strerror(errno));
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 0);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    const rh::ChildSpawnAttributes attr;
    std::string path = program_.string();
    char* argv[] = {path.data(), nullptr};
    const int rc = posix_spawn(&pid_, path.c_str(), &actions, attr.get(), argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    // While the game held this end too, the child's death would not show as end of file on fd_.
    close(fds[1]);
    if (rc != 0) {
        close(fds[0]);
        // A failed spawn leaves the pid unspecified, and endChild(), called by fail(), would
        // signal it.
        pid_ = -1;
        fail("cannot start " + path + ": " + std::strerror(rc));
        return false;
    }
    fd_ = fds[0];
    // Affects only the game's end; the child's standard input and output stay blocking.
    fcntl(fd_, F_SETFL, fcntl(fd_, F_GETFL) | O_NONBLOCK);
    return true;
}

void WebViewClient::send(const std::string& line) {
    if (fd_ < 0) return;
    // A command is queued whole or dropped whole, so the child never gets half a line; the 1 is
    // for the line end.
    if (outgoing_.size() + line.size() + 1 > kMaxHeldBack) {
        if (!heldBackSaid_)
            rh::Log::warning("exit page: the web view takes no commands; some are dropped");
        heldBackSaid_ = true;
        return;
    }
    outgoing_ += line;
    outgoing_ += '\n';
    flush();
}

void WebViewClient::flush() {
    while (fd_ >= 0 && !outgoing_.empty()) {
        // MSG_NOSIGNAL turns a write to a dead child into an EPIPE error; SIGPIPE would by default
        // end the game.
        const ssize_t n = ::send(fd_, outgoing_.data(), outgoing_.size(), MSG_NOSIGNAL);
        if (n > 0) {
            outgoing_.erase(0, static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;  // the rest waits
        fail("the web view stopped");
    }
}

bool WebViewClient::load(const std::string& url) {
    if (failed_) return false;
    // Only a web address reaches the view, and in one line.
    const bool web = url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
    if (!web || !rh::isAllowedUrl(url)) {
        rh::Log::warning("exit page: '" + rh::printable(url) + "' is not a web address");
        return false;
    }
    if (fd_ < 0 && !start()) return false;
    loadedOnce_ = true;
    pageLoaded_ = false;
    send("load " + url);
    // send() may have hit a dead socket and called fail(), so the flag is read again here.
    return !failed_;
}

void WebViewClient::show() {
    wantShown_ = true;
    send("show");
}

void WebViewClient::hide() {
    // Cleared at once, without waiting for "hidden", so navigations still on their way from the
    // child are already ignored.
    wantShown_ = false;
    send("hide");
}

std::optional<std::string> WebViewClient::handleReport(const std::string& line, double now) {
    if (line == "loaded") {
        pageLoaded_ = true;
    } else if (line == "shown") {
        reportedShown_ = true;
    } else if (line == "hidden") {
        reportedShown_ = false;
    } else if (line == "closed") {
        // The player closed the window: it is hidden, and the game hears "no".
        reportedShown_ = wantShown_ = false;
        return std::string("no");
    } else if (line.rfind("navigate ", 0) == 0) {
        const std::string uri = line.substr(9);
        if (!onScreen()) {
            if (!hiddenAnswerSaid_)
                rh::Log::info("exit page: the page went to '" + rh::printable(uri) +
                              "' while not on screen; a hidden page's answers are ignored");
            hiddenAnswerSaid_ = true;
            return std::nullopt;
        }
        std::optional<std::string> answer = exitPageAnswer(uri);
        if (!answer) {
            rh::Log::info("exit page: ignored the page's link '" + rh::printable(uri) + "'");
            return std::nullopt;
        }
        if (isStoreLink(*answer)) {
            // Only an accepted link sets lastStoreLink_: after one at 7 s, a link at 10 s is
            // dropped and one at 12 s passes, as the dropped one does not restart the wait.
            if (lastStoreLink_ && now - *lastStoreLink_ < kStoreLinkSpacing) {
                if (!spacingSaid_)
                    rh::Log::info("exit page: the page's store links come faster than one per " +
                                  std::to_string(static_cast<int>(kStoreLinkSpacing)) +
                                  " s; the others are ignored");
                spacingSaid_ = true;
                return std::nullopt;
            }
            lastStoreLink_ = now;
        }
        return answer;
    } else if (line.rfind("error ", 0) == 0) {
        fail(line.substr(6));
    }
    // Other lines, such as the child's "ready", change nothing.
    return std::nullopt;
}

std::vector<std::string> WebViewClient::poll(double now) {
    flush();
    std::vector<std::string> answers;
    bool ended = false;
    std::size_t read = 0;
    // Checked between reads, so one poll can take up to 4095 bytes more than the limit.
    while (fd_ >= 0 && read < kMaxReadPerPoll) {
        char chunk[4096];
        const ssize_t n = ::read(fd_, chunk, sizeof chunk);
        if (n > 0) {
            buffer_.append(chunk, static_cast<std::size_t>(n));
            read += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        // A read of 0 is the end of the stream; that and any error but "nothing to read now" count
        // as the child's end.
        ended = !(n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK));
        break;
    }
    std::size_t start = 0, newline;
    while ((newline = buffer_.find('\n', start)) != std::string::npos) {
        if (newline - start <= kMaxLine)
            if (auto a = handleReport(buffer_.substr(start, newline - start), now))
                answers.push_back(*a);
        start = newline + 1;
    }
    buffer_.erase(0, start);
    if (buffer_.size() > kMaxLine) buffer_.clear();
    // If one of them was an "error" line, failed_ is already set and no second warning is logged.
    if (ended) fail("the web view stopped");  // after its last reports, which may say why
    return answers;
}
