/*
 * Fills a posix_spawn attribute object in the constructor and frees it in the destructor, so the
 * pointer from get() is good only while this object lives.
 */
#include "engine/system/child_spawn_attributes.hpp"

#include <signal.h>

namespace rh {

ChildSpawnAttributes::ChildSpawnAttributes() {
    posix_spawnattr_init(&attr_);
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    sigaddset(&defaults, SIGCHLD);
    posix_spawnattr_setsigmask(&attr_, &none);
    posix_spawnattr_setsigdefault(&attr_, &defaults);
    // posix_spawn ignores the mask and the default set stored above unless these flags name them.
    posix_spawnattr_setflags(&attr_, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
}

ChildSpawnAttributes::~ChildSpawnAttributes() {
    posix_spawnattr_destroy(&attr_);
}

}  // namespace rh
