// One game per data folder: two processes on one folder would each keep their own cached values
// and lose each other's updates. The lock is an advisory lock on the folder itself, which the
// system releases when its holder ends, however it ends; nothing placed in the folder can take
// it away or make the game write elsewhere. "ridgehaul.lock" holds the holder's process id for
// the message a second start shows, written only when it is a regular file.
#pragma once

#include <filesystem>
#include <string>

#include "engine/system/safe_open.hpp"

class InstanceLock {
  public:
    InstanceLock() = default;
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // False with *error set when another process holds the folder (or, on a file system that
    // cannot lock folders, when the lock file is no regular file). A folder that cannot be
    // opened is not locked: the store there cannot be written either.
    bool acquire(const std::filesystem::path& dataDir, std::string* error);

  private:
    rh::FileDescriptor held_;
};
