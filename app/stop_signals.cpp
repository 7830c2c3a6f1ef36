#include "app/stop_signals.hpp"

#include <signal.h>

#include <atomic>

namespace {

std::atomic<int> gStopSignal{0};
static_assert(std::atomic<int>::is_always_lock_free, "set from a signal handler");

void noteStop(int signal) {
    gStopSignal.store(signal, std::memory_order_relaxed);
}

}  // namespace

void installStopSignals() {
    struct sigaction action {};
    action.sa_handler = noteStop;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no SA_RESTART: a script read from a pipe that waits gives up
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

int stopSignal() {
    return gStopSignal.load(std::memory_order_relaxed);
}
