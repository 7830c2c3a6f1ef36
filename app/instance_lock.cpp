#include "app/instance_lock.hpp"

#include <errno.h>
#include <sys/file.h>
#include <unistd.h>

#include "engine/core/log.hpp"
#include "engine/system/safe_open.hpp"

namespace {

constexpr const char* kLockFile = "ridgehaul.lock";

std::string runningMessage(const std::filesystem::path& dataDir) {
    std::string why, pid;
    if (auto bytes = rh::readRegularFile(dataDir / kLockFile, 32, &why)) {
        pid.assign(bytes->begin(), bytes->end());
        if (pid.find_first_not_of("0123456789") != std::string::npos) pid.clear();
    }
    return "the game is already running with the data folder '" + dataDir.string() + "'" +
           (pid.empty() ? "" : " (process " + pid + ")");
}

}  // namespace

bool InstanceLock::acquire(const std::filesystem::path& dataDir, std::string* error) {
    std::string why;
    rh::FileDescriptor folder = rh::openFolder(dataDir, true, &why);
    if (!folder) return true;  // the store cannot be written there either, and says so
    if (flock(folder.get(), LOCK_EX | LOCK_NB) == 0) {
        held_ = std::move(folder);
    } else if (errno == EWOULDBLOCK) {
        *error = runningMessage(dataDir);
        return false;
    } else {
        // A file system without locks on folders: the lock file itself, when it is a plain one.
        rh::FileDescriptor file = rh::openRegularFile(dataDir / kLockFile, O_RDWR | O_CREAT, &why);
        if (!file) {
            *error = "cannot lock the data folder '" + dataDir.string() + "': " + why;
            return false;
        }
        if (flock(file.get(), LOCK_EX | LOCK_NB) != 0) {
            *error = runningMessage(dataDir);
            return false;
        }
        held_ = std::move(file);
    }
    // The holder's process id, for the message a second start shows; only ever in a regular file
    // (a link there is not followed, a FIFO not waited on).
    rh::FileDescriptor pidFile = rh::openRegularFile(dataDir / kLockFile, O_RDWR | O_CREAT, &why);
    if (!pidFile) {
        rh::Log::warning("instance lock: " + why + "; left as it is");
        return true;
    }
    const std::string pid = std::to_string(getpid());
    [[maybe_unused]] bool noted =
        ftruncate(pidFile.get(), 0) == 0 && pwrite(pidFile.get(), pid.data(), pid.size(), 0) > 0;
    return true;
}
