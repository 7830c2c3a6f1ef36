/*
 * Opens a content folder and reads whole files from it by relative path. open() checks the folder
 * once and keeps its path in root_, which readText() and resolve() join with the caller's path.
 * Both run the same check on the path's text before joining, but only readText() tells why a path
 * was refused. The error string is optional, so failure is signalled by the empty result alone.
 */
#include "engine/assets/assets.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace rh {
namespace fs = std::filesystem;

namespace {

// Text resources are small; anything bigger is a wrong file, not content.
constexpr off_t kMaxTextBytes = off_t{64} << 20;

void setError(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

// Empty when the relative path is acceptable, else why not.
std::string rejection(std::string_view relative) {
    // Each reason is the tail of a sentence that readText begins with the asset path.
    if (relative.empty()) return "is empty";
    if (relative.front() == '/') return "is absolute";
    // The system call stops at the first NUL, so it would open a different name from the one
    // checked here.
    if (relative.find('\0') != std::string_view::npos) return "contains a NUL byte";
    std::size_t start = 0;
    // Goes through the components between slashes. "a/../b" splits into "a", ".." and "b" and is
    // refused, while "a..b" is a single component and passes. With <= a trailing slash yields one
    // last empty component, which is harmless.
    while (start <= relative.size()) {
        std::size_t end = relative.find('/', start);
        if (end == std::string_view::npos) end = relative.size();
        if (relative.substr(start, end - start) == "..") return "leaves the assets folder";
        start = end + 1;
    }
    return {};
}

std::string printable(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    }
    return out;
}

}  // namespace

std::optional<Assets> Assets::open(const fs::path& root, std::string* error) {
    const std::string name = "assets folder '" + root.string() + "'";
    std::error_code ec;
    fs::file_status status = fs::status(root, ec);
    // Tested before ec, because a missing path can set ec as well and would then be reported as
    // not readable.
    if (status.type() == fs::file_type::not_found) {
        setError(error, name + " is missing");
        return std::nullopt;
    }
    if (ec) {
        setError(error, name + " is not readable: " + ec.message());
        return std::nullopt;
    }
    if (status.type() != fs::file_type::directory) {
        setError(error, name + " is not a folder");
        return std::nullopt;
    }
    // A folder needs execute permission for the files in it to be reached; read permission only
    // allows listing it.
    if (::access(root.c_str(), R_OK | X_OK) != 0) {
        setError(error, name + " is not readable: " + std::strerror(errno));
        return std::nullopt;
    }
    // Absolute, so a later change of the working folder does not move the content.
    fs::path absolute = fs::absolute(root, ec);
    return Assets(ec ? root : absolute.lexically_normal());
}

fs::path Assets::resolve(std::string_view relative) const {
    if (!rejection(relative).empty()) return {};
    return root_ / relative;
}

std::optional<std::string> Assets::readText(std::string_view relative, std::string* error) const {
    if (std::string why = rejection(relative); !why.empty()) {
        setError(error, "asset path '" + printable(relative) + "' " + why);
        return std::nullopt;
    }
    const fs::path full = root_ / relative;
    const std::string name = "asset '" + printable(full.string()) + "'";

    // O_CLOEXEC keeps the descriptor from leaking into child programs the game starts.
    int fd = ::open(full.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        setError(error, errno == ENOENT ? name + " is missing"
                                        : name + " cannot be read: " + std::strerror(errno));
        return std::nullopt;
    }
    // Closes the descriptor on every return below, the early ones included.
    struct FdCloser {
        int fd;
        ~FdCloser() { ::close(fd); }
    } closer{fd};

    struct stat info {};
    // Asks about the open descriptor, not the path, so the checks and the read concern the same
    // file even if the path is replaced meanwhile.
    if (::fstat(fd, &info) != 0) {
        setError(error, name + " cannot be read: " + std::strerror(errno));
        return std::nullopt;
    }
    if (!S_ISREG(info.st_mode)) {
        setError(error, name + (S_ISDIR(info.st_mode) ? " is a folder" : " is not a plain file"));
        return std::nullopt;
    }
    // The limit is 67108864 bytes, and a file of exactly that size still passes. Testing here
    // keeps a huge file from causing a huge allocation.
    if (info.st_size > kMaxTextBytes) {
        setError(error, name + " is larger than " + std::to_string(kMaxTextBytes >> 20) + " MiB");
        return std::nullopt;
    }

    std::string text(static_cast<std::size_t>(info.st_size), '\0');
    std::size_t done = 0;
    // read may deliver less than asked for, so done tracks the position until the size seen by
    // fstat is reached. Bytes added to the file after that are not read.
    while (done < text.size()) {
        ssize_t n = ::read(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            setError(error, name + " cannot be read: " + std::strerror(errno));
            return std::nullopt;
        }
        if (n == 0) break;  // shrank while reading
        done += static_cast<std::size_t>(n);
    }
    // Cuts off the zero filling that remains when the file ended early.
    text.resize(done);
    return text;
}

}  // namespace rh
