#include "app/instance_lock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

InstanceLock::~InstanceLock() {
    if (fd_ >= 0) close(fd_);
}

bool InstanceLock::acquire(const std::filesystem::path& dataDir, std::string* error) {
    const std::filesystem::path file = dataDir / "ridgehaul.lock";
    int fd = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);  // a read-only folder still locks
    if (fd < 0) return true;  // the store cannot be written there either, and says so
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        char holder[32] = {};
        ssize_t n = pread(fd, holder, sizeof holder - 1, 0);
        std::string pid = n > 0 ? std::string(holder, static_cast<std::size_t>(n)) : "";
        close(fd);
        *error = "the game is already running with the data folder '" + dataDir.string() + "'" +
                 (pid.empty() ? "" : " (process " + pid + ")");
        return false;
    }
    // The holder's process id, for the message a second start shows (without it, only the
    // message is shorter).
    const std::string pid = std::to_string(getpid());
    [[maybe_unused]] bool noted =
        ftruncate(fd, 0) == 0 && pwrite(fd, pid.data(), pid.size(), 0) > 0;
    fd_ = fd;
    return true;
}
