// Whether the game believes it can reach the network. The machine's own answer is "a network
// interface other than loopback is up and has an address"; QA (the --network option, the
// console's `network`) and tests can force it on or off. A world service.
#pragma once

#include <optional>

namespace rh {

// True when an interface that is up, not loopback, has an IPv4 or IPv6 address.
bool machineHasNetwork();

class NetworkStatus {
  public:
    bool available() const { return forced_ ? *forced_ : machineHasNetwork(); }
    // nullopt: the machine's own answer again.
    void force(std::optional<bool> on) { forced_ = on; }
    std::optional<bool> forced() const { return forced_; }

  private:
    std::optional<bool> forced_;
};

}  // namespace rh
