// The three advert networks of the desktop build. Loads take the network's latency (on the
// device's own clock, also while an advert is up) and then fill, or fail; shows go to the
// advert overlay. What each network does comes from its settings group (firstNetwork,
// secondNetwork, thirdNetwork), read at every load and show, so the console and `setting`
// change it during a run:
//   fill        true: loads bring an advert; false: no fill
//   latency     seconds a load takes
//   fail        true: every load fails
//   duration    seconds of an advert;  closeAfter  seconds before it can be closed or skipped
//   ending      player: waits for the player; watch: closes itself once watched; skip: is
//               skipped as soon as it can be
// The second network preloads its placements ("rewardedVideo", the default one, "video") and
// loads each again after it was shown; the third loads one advert at a time; a failed load of
// either is tried again after a while.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/ads/ad_networks.hpp"
#include "platform/services/advert_overlay.hpp"

namespace rh {
class Settings;
class World;
}  // namespace rh

enum class NetworkId { First, Second, Third };
std::string_view networkName(NetworkId id);  // "first", "second", "third"
std::optional<NetworkId> networkFromName(std::string_view name);
std::string networkSettingsGroup(NetworkId id);  // "firstNetwork", ...

struct NetworkBehaviour {
    bool fill = true;
    double latency = 0.5;
    bool fail = false;
    float duration = 6;
    float closeAfter = 3;
    AdvertEnding ending = AdvertEnding::Player;
};
NetworkBehaviour networkBehaviour(const rh::Settings& settings, NetworkId id);

class DesktopAdNetworks {
  public:
    using CreativeSource = std::function<AdvertCreative()>;

    DesktopAdNetworks(rh::World& world, const rh::Settings& settings, CreativeSource creatives);
    ~DesktopAdNetworks();

    // Installs the three as world services and runs update() every frame.
    void install();
    void update(float dt);

    // The network's next load fails (the console's "ads fail").
    void failNextLoad(NetworkId id);
    AdvertOverlay& overlay() { return overlay_; }
    std::string json() const;

    // For the networks' objects.
    using LoadDone = std::function<void(bool ok, const std::string& why)>;
    void startLoad(NetworkId id, LoadDone done);
    void show(NetworkId id, std::string kind, bool rewarded, std::function<void()> onWatched,
              std::function<void(bool watched)> onClosed);
    void later(double seconds, std::function<void()> fn);

  private:
    struct Pending {
        NetworkId network;
        double left;
        LoadDone done;
    };
    struct Timer {
        double left;
        std::function<void()> fn;
    };
    class First;
    class Second;
    class Third;

    rh::World& world_;
    const rh::Settings& settings_;
    CreativeSource creatives_;
    AdvertOverlay overlay_;
    std::vector<Pending> pending_;
    std::vector<Timer> timers_;
    int failNext_[3] = {};
    std::unique_ptr<First> first_;
    std::unique_ptr<Second> second_;
    std::unique_ptr<Third> third_;
};
