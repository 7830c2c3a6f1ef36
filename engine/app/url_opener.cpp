/*
 * Checks links against a fixed list of schemes and passes the accepted ones to xdg-open or, in the
 * recording variant, to a list in memory. Both open() methods go through checkForOpening first,
 * which logs a refusal. The system variant then starts a child process and leaves the waiting to a
 * detached thread, so true means that xdg-open was started, not that a page was shown.
 */
#include "engine/app/url_opener.hpp"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>
#include <thread>

#include "engine/core/log.hpp"
#include "engine/system/child_spawn_attributes.hpp"

// POSIX leaves this declaration to the program. It is passed on so that the child gets this
// process's environment.
extern char** environ;

namespace rh {
namespace {

constexpr std::size_t kMaxUrlLength = 8192;
// appstream: the desktop software centre's link to an application by its id.
constexpr std::string_view kAllowedSchemes[] = {"http", "https", "mailto", "market", "appstream"};

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]);
        unsigned char y = static_cast<unsigned char>(b[i]);
        // Folds A to Z only, by adding 32 ('H' 72 becomes 'h' 104), so the process locale has no
        // say.
        if ((x >= 'A' && x <= 'Z' ? x + 32 : x) != (y >= 'A' && y <= 'Z' ? y + 32 : y)) {
            return false;
        }
    }
    return true;
}

// The rejected URL goes into one log line, so control bytes are shown escaped.
std::string printable(std::string_view url) {
    std::string out;
    // Shows 200 bytes at most. Bytes from 0x80 up pass unchanged, so UTF-8 text stays as it is,
    // though the cut can fall inside a character.
    for (char c : url.substr(0, 200)) {
        auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02x", byte);
            out += buf;
        } else {
            out += c;
        }
    }
    if (url.size() > 200) out += "...";
    return out;
}

bool checkForOpening(std::string_view url) {
    if (isAllowedUrl(url)) return true;
    Log::error("open url: rejected '" + printable(url) + "'");
    return false;
}

}  // namespace

bool isAllowedUrl(std::string_view url) {
    if (url.empty() || url.size() > kMaxUrlLength || url.front() == '-') return false;
    for (char c : url) {
        auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte == 0x7f) return false;
    }
    std::size_t colon = url.find(':');
    // "https:" alone is refused, but what follows the colon is not examined further, so "https:x"
    // passes.
    if (colon == std::string_view::npos || colon + 1 == url.size()) return false;
    std::string_view scheme = url.substr(0, colon);
    for (std::string_view allowed : kAllowedSchemes) {
        if (equalsIgnoringCase(scheme, allowed)) return true;
    }
    return false;
}

bool SystemUrlOpener::open(std::string_view url) {
    if (!checkForOpening(url)) return false;
    // argv needs writable text ending in a NUL, and a string_view promises neither.
    std::string arg(url);
    char program[] = "xdg-open";
    char* argv[] = {program, arg.data(), nullptr};

    pid_t pid = 0;
    const ChildSpawnAttributes attr;
    // The error comes back as the return value and not in errno, hence strerror(rc) below.
    int rc = posix_spawnp(&pid, program, nullptr, attr.get(), argv, environ);
    if (rc != 0) {
        Log::error("open url: cannot start xdg-open for '" + printable(url) +
                   "': " + std::strerror(rc));
        return false;
    }
    // xdg-open may run as long as the browser it starts; wait for it on a thread of its own.
    try {
        // Until it is waited for, a finished child stays behind as a zombie. The pid is captured
        // by value because the thread outlives this call.
        std::thread([pid] {
            int status = 0;
            while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
        }).detach();
    } catch (const std::system_error& e) {
        // The child is already running at this point, so the result stays true.
        Log::warning(std::string("open url: cannot start a thread to reap xdg-open: ") + e.what());
    }
    return true;
}

bool RecordingUrlOpener::open(std::string_view url) {
    if (!checkForOpening(url)) return false;
    opened_.emplace_back(url);
    return true;
}

}  // namespace rh
