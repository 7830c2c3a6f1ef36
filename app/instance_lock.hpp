// One game per data folder: two processes on one folder would each keep their own cached values
// and lose each other's updates. The lock is an advisory lock on "ridgehaul.lock" in the folder,
// which the system releases when its holder ends, however it ends.
#pragma once

#include <filesystem>
#include <string>

class InstanceLock {
  public:
    InstanceLock() = default;
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // False with *error set when another process holds the folder. A folder where the lock file
    // can neither be made nor opened is not locked: the store there cannot be written either.
    bool acquire(const std::filesystem::path& dataDir, std::string* error);

  private:
    int fd_ = -1;
};
