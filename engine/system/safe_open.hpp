// Files of the data folder opened the way nothing placed there can abuse: the last step of the
// path is never followed through a symbolic link (so a link cannot send a write or a truncation to
// another file), a FIFO or a device never blocks the open (O_NONBLOCK, then a check that a
// regular file was opened), and only a regular file is ever handed back. The folders leading to
// the file are followed: the data folder itself may be reached through a link of the player's.
#pragma once

#include <fcntl.h>
#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace rh {

// An open file descriptor, closed with the object.
class FileDescriptor {
  public:
    FileDescriptor() = default;
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() { reset(); }
    FileDescriptor(FileDescriptor&& o) noexcept : fd_(o.release()) {}
    FileDescriptor& operator=(FileDescriptor&& o) noexcept;
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int get() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }
    int release();
    void reset();

  private:
    int fd_ = -1;
};

// Opens a regular file with `flags` (O_RDONLY, O_WRONLY | O_APPEND | O_CREAT, ...; O_NOFOLLOW,
// O_NONBLOCK and O_CLOEXEC are added, O_NONBLOCK taken off again once the file is known to be a
// regular one). `dir` is a folder descriptor for a name relative to it, or AT_FDCWD. Empty with
// *why set ("'x' is a symbolic link", "... is a FIFO", "... is a folder", or the system's reason).
FileDescriptor openRegularFile(const std::filesystem::path& file, int flags, std::string* why,
                               mode_t mode = 0644, int dir = AT_FDCWD);

// Opens a folder for openat() and flock(); with `followLast` false a link in its place is
// refused. Empty with *why set.
FileDescriptor openFolder(const std::filesystem::path& folder, bool followLast, std::string* why,
                          int dir = AT_FDCWD);

// The whole of a regular file of at most maxBytes; nullopt with *why set.
std::optional<std::vector<std::uint8_t>> readRegularFile(const std::filesystem::path& file,
                                                         std::uint64_t maxBytes, std::string* why,
                                                         int dir = AT_FDCWD);

// Writes all of `size` bytes (retrying short writes); false with errno set.
bool writeAll(int fd, const void* data, std::size_t size);

}  // namespace rh
