// Attributes for posix_spawn that give a child program a clean start: no blocked signals and
// default SIGPIPE/SIGCHLD handling, whatever the game's threads have set.
#pragma once

#include <spawn.h>

namespace rh {

class ChildSpawnAttributes {
  public:
    ChildSpawnAttributes();
    ~ChildSpawnAttributes();
    ChildSpawnAttributes(const ChildSpawnAttributes&) = delete;
    ChildSpawnAttributes& operator=(const ChildSpawnAttributes&) = delete;

    const posix_spawnattr_t* get() const { return &attr_; }

  private:
    posix_spawnattr_t attr_;
};

}  // namespace rh
