/*
 * Opens files and folders by path relative to a directory descriptor, and reads or writes whole
 * buffers. Reading goes through openRegularFile, which refuses symbolic links, FIFOs, devices and
 * folders, and then works only on the descriptor it got. Failures come back as an empty descriptor
 * or nullopt with a message in `why`, which is written without a null test, while writeAll reports
 * through errno. FileDescriptor closes what it holds on reset, so early returns leak nothing.
 */
#include "engine/system/safe_open.hpp"

#include <errno.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace rh {
namespace {

const char* kindOf(mode_t mode) {
    if (S_ISLNK(mode)) return "a symbolic link";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    return "not a regular file";
}

std::string quoted(const std::filesystem::path& p) {
    return "'" + p.string() + "'";
}

// Why an open failed: what is in the way when something is, else the system's reason.
std::string openFailure(int dir, const std::filesystem::path& file, int err) {
    struct stat st {};
    // These errors can come from the kind of thing at the path, so it is looked up without
    // following a link. The caller's errno arrives as `err` because fstatat may overwrite it.
    if ((err == ELOOP || err == ENXIO || err == EISDIR || err == ENOTDIR || err == EWOULDBLOCK) &&
        fstatat(dir, file.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISREG(st.st_mode))
        return quoted(file) + " is " + kindOf(st.st_mode);
    return quoted(file) + ": " + std::strerror(err);
}

}  // namespace

FileDescriptor& FileDescriptor::operator=(FileDescriptor&& o) noexcept {
    // Without this test a self-move would close the descriptor and leave the object empty.
    if (this != &o) {
        reset();
        fd_ = o.release();
    }
    return *this;
}

int FileDescriptor::release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
}

void FileDescriptor::reset() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

FileDescriptor openRegularFile(const std::filesystem::path& file, int flags, std::string* why,
                               mode_t mode, int dir) {
    // O_NONBLOCK keeps the open from waiting on a FIFO with no other end. O_NOFOLLOW covers only
    // the last path component; links in earlier folders are still followed.
    FileDescriptor fd(
        ::openat(dir, file.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, mode));
    if (!fd) {
        *why = openFailure(dir, file, errno);
        return {};
    }
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) {
        *why = quoted(file) + ": " + std::strerror(errno);
        return {};
    }
    // The kind is taken from the open descriptor, so replacing the path afterwards cannot change
    // the answer.
    if (!S_ISREG(st.st_mode)) {
        *why = quoted(file) + " is " + kindOf(st.st_mode);
        return {};
    }
    const int status = ::fcntl(fd.get(), F_GETFL);
    if (status >= 0) ::fcntl(fd.get(), F_SETFL, status & ~O_NONBLOCK);
    return fd;
}

FileDescriptor openFolder(const std::filesystem::path& folder, bool followLast, std::string* why,
                          int dir) {
    const int flags =
        O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC | (followLast ? 0 : O_NOFOLLOW);
    FileDescriptor fd(::openat(dir, folder.c_str(), flags));
    if (!fd) *why = openFailure(dir, folder, errno);
    return fd;
}

std::optional<std::vector<std::uint8_t>> readRegularFile(const std::filesystem::path& file,
                                                         std::uint64_t maxBytes, std::string* why,
                                                         int dir) {
    FileDescriptor fd = openRegularFile(file, O_RDONLY, why, 0, dir);
    if (!fd) return std::nullopt;
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) {
        *why = quoted(file) + ": " + std::strerror(errno);
        return std::nullopt;
    }
    const auto tooLarge = [&] {
        *why = quoted(file) + " is larger than " + std::to_string(maxBytes) + " bytes";
        return std::nullopt;
    };
    if (static_cast<std::uint64_t>(st.st_size) > maxBytes) return tooLarge();
    // Read to the end: the file may have grown since its size was taken. One byte past the limit
    // tells a file that is too large.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(st.st_size));
    std::size_t got = 0;
    for (;;) {
        // A full buffer must grow first, since a zero-length read returns 0 and would pass for the
        // end of the file. With maxBytes 100 and a 100-byte file, it grows to 101: a read of 0
        // ends the loop, while one more byte makes `got` 101 and is refused.
        if (got == bytes.size()) {
            if (got > maxBytes) return tooLarge();
            bytes.resize(static_cast<std::size_t>(
                std::min<std::uint64_t>(maxBytes + 1, bytes.size() + 65536)));
        }
        const ssize_t n = ::read(fd.get(), bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            *why = quoted(file) + ": " + std::strerror(errno);
            return std::nullopt;
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    if (got > maxBytes) return tooLarge();
    bytes.resize(got);
    return bytes;
}

bool writeAll(int fd, const void* data, std::size_t size) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd, p, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write of 0 sets no errno, so one is supplied for the caller.
            if (n == 0) errno = EIO;
            return false;
        }
        // A short write continues with the rest: 4 of 10 bytes taken leaves 6.
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace rh
