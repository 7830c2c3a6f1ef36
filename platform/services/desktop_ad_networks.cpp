/*
 * Simulates three advert networks with different interfaces on top of one shared set of load
 * queue, timers and overlay. A network object asks for a load through startLoad(); update() counts
 * it down, decides the outcome from the settings and calls back, and the object then sets its
 * loaded flag. A show spends that flag and passes through show() to the overlay, whose callbacks
 * bring the reward or result back. Nothing advances unless update() runs, which install() arranges
 * for every frame.
 */
#include "platform/services/desktop_ad_networks.hpp"

#include <array>

#include "engine/app/settings.hpp"
#include "engine/core/json.hpp"
#include "engine/core/log.hpp"
#include "engine/scene/world.hpp"

namespace {

constexpr double kRetrySeconds = 10;  // a preloading network tries again after a failed load
// In the order of NetworkId: index() is used for this table and for failNext_ alike.
constexpr const char* kNames[] = {"first", "second", "third"};

int index(NetworkId id) {
    return static_cast<int>(id);
}

// Unknown text is reported with its key and treated as "player", so a mistyped setting leaves the
// advert waiting for the player.
AdvertEnding endingFrom(const std::string& text, const std::string& key) {
    if (text == "watch") return AdvertEnding::Watch;
    if (text == "skip") return AdvertEnding::Skip;
    if (text != "player")
        rh::Log::warning("setting " + key + ": '" + text + "' is not player, watch or skip");
    return AdvertEnding::Player;
}

}  // namespace

std::string_view networkName(NetworkId id) {
    return kNames[index(id)];
}

std::optional<NetworkId> networkFromName(std::string_view name) {
    for (int i = 0; i < 3; ++i)
        if (name == kNames[i]) return static_cast<NetworkId>(i);
    return std::nullopt;
}

std::string networkSettingsGroup(NetworkId id) {
    return std::string(networkName(id)) + "Network";
}

// Settings that are absent keep the defaults of NetworkBehaviour. Negative times become 0, and
// closeAfter is limited by the duration read just before it: with duration 2 and the default
// closeAfter of 3, the button comes at 2 seconds.
NetworkBehaviour networkBehaviour(const rh::Settings& s, NetworkId id) {
    const std::string g = networkSettingsGroup(id) + ".";
    NetworkBehaviour b;
    b.fill = s.getBool(g + "fill", b.fill);
    b.latency = std::max(0.f, s.getFloat(g + "latency", static_cast<float>(b.latency)));
    b.fail = s.getBool(g + "fail", b.fail);
    b.duration = std::max(0.f, s.getFloat(g + "duration", b.duration));
    b.closeAfter = std::clamp(s.getFloat(g + "closeAfter", b.closeAfter), 0.f, b.duration);
    b.ending = endingFrom(s.getString(g + "ending", "player"), g + "ending");
    return b;
}

// ---------------------------------------------------------------------------- first network

class DesktopAdNetworks::First : public FirstAdNetwork {
  public:
    explicit First(DesktopAdNetworks& net) : net_(net), video_(net) {}

    // The caller owns this object and may destroy it while its load is still pending, so the load
    // callback must not rely on `this` alone.
    class Interstitial : public FirstNetworkInterstitial {
      public:
        Interstitial(DesktopAdNetworks& net, std::string unit)
            : net_(net), unit_(std::move(unit)) {}
        ~Interstitial() override { *alive_ = false; }
        void LoadAd(const AdRequest&) override {
            // A second request during a load is dropped; the one already running raises the event
            // for both.
            if (loading_) return;
            loading_ = true;
            // The callback sits in the network's pending list and can outlive the interstitial. It
            // holds a weak reference to alive_ and returns before touching any member once the
            // interstitial is gone.
            net_.startLoad(NetworkId::First, [this, alive = std::weak_ptr<bool>(alive_)](
                                                 bool ok, const std::string& why) {
                auto a = alive.lock();
                if (!a || !*a) return;
                // Both flags are set before the event is raised, so a handler can call Show() or
                // LoadAd() straight away.
                loading_ = false;
                loaded_ = ok;
                if (ok)
                    OnAdLoaded.raise("interstitial " + unit_);
                else
                    OnAdFailedToLoad.raise(why);
            });
        }
        bool IsLoaded() const override { return loaded_; }
        void Show() override {
            if (!loaded_) {
                rh::Log::warning("first network: an interstitial shown before it loaded");
                return;
            }
            // One load pays for one show. Nothing reloads here: the caller has to call LoadAd()
            // again.
            loaded_ = false;
            net_.show(NetworkId::First, "interstitial", false, {}, {});
        }

      private:
        DesktopAdNetworks& net_;
        std::string unit_;
        std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
        bool loading_ = false, loaded_ = false;
    };

    // Unlike the interstitial this is a member of First and lives as long as the network object
    // that holds the pending loads, so its callbacks capture `this` without a liveness check.
    class Video : public FirstNetworkRewardedVideo {
      public:
        explicit Video(DesktopAdNetworks& net) : net_(net) {}
        void LoadAd(const AdRequest&, const std::string& unitId) override {
            if (loading_) return;
            loading_ = true;
            net_.startLoad(NetworkId::First, [this, unitId](bool ok, const std::string& why) {
                loading_ = false;
                loaded_ = ok;
                if (ok)
                    OnAdLoaded.raise("rewarded video " + unitId);
                else
                    OnAdFailedToLoad.raise(why);
            });
        }
        bool IsLoaded() const override { return loaded_; }
        void Show() override {
            if (!loaded_) return;
            loaded_ = false;
            // The reward is raised when the countdown reaches its end, while the advert is still
            // up, and not when it closes. An advert closed early raises nothing.
            net_.show(NetworkId::First, "rewarded video", true,
                      [this] { OnAdRewarded.raise("reward"); }, {});
        }

      private:
        DesktopAdNetworks& net_;
        bool loading_ = false, loaded_ = false;
    };

    std::unique_ptr<FirstNetworkInterstitial> CreateInterstitial(
        const std::string& unitId) override {
        return std::make_unique<Interstitial>(net_, unitId);
    }
    FirstNetworkRewardedVideo& RewardedVideo() override { return video_; }

  private:
    DesktopAdNetworks& net_;
    Video video_;
};

// --------------------------------------------------------------------------- second network

class DesktopAdNetworks::Second : public SecondAdNetwork {
  public:
    explicit Second(DesktopAdNetworks& net) : net_(net) {}

    bool IsSupported() const override { return true; }
    bool IsInitialized() const override { return initialized_; }
    // Starts a load for each placement. Calling it again starts loads just for those neither
    // loading nor loaded.
    void Initialize(const std::string&) override {
        initialized_ = true;
        for (Placement& p : placements_) load(p);
    }
    bool IsReady(const std::optional<std::string>& placement) const override {
        const Placement* p = find(placement);
        return p && p->loaded;
    }
    void Show(const std::optional<std::string>& placement, const ShowOptions& options) override {
        Placement* p = find(placement);
        auto result = options.resultCallback;
        if (!p || !p->loaded) {
            // The failure goes through a zero-second timer, so the callback runs from update()
            // after Show() has returned, as it does for an advert that was shown.
            net_.later(0, [result] {
                if (result) result(ShowResult::Failed);
            });
            return;
        }
        p->loaded = false;
        const bool rewarded = p->name == "rewardedVideo";
        // The watched callback stays empty because this interface reports one result, given on
        // closing. The result goes out before the reload starts, so during the callback the
        // placement is not ready. The pointer to the placement stays valid because placements_ is
        // a fixed array.
        net_.show(NetworkId::Second, rewarded ? "rewarded video" : "video", rewarded, {},
                  [this, p, result](bool watched) {
                      if (result) result(watched ? ShowResult::Finished : ShowResult::Skipped);
                      load(*p);
                  });
    }

  private:
    struct Placement {
        std::string name;  // "" is the default placement
        bool loading = false, loaded = false;
    };
    // No placement given means the default one, stored under the empty name. An unknown name gives
    // null, which IsReady() reports as not ready and Show() as Failed.
    Placement* find(const std::optional<std::string>& placement) {
        for (Placement& p : placements_)
            if (p.name == placement.value_or("")) return &p;
        return nullptr;
    }
    const Placement* find(const std::optional<std::string>& placement) const {
        return const_cast<Second*>(this)->find(placement);
    }
    // Loads on Initialize, after a show and after a failure all come through here; the guard keeps
    // a placement to one load at a time, also when a retry timer fires after another load has
    // begun.
    void load(Placement& p) {
        if (p.loading || p.loaded) return;
        p.loading = true;
        net_.startLoad(NetworkId::Second, [this, &p](bool ok, const std::string&) {
            p.loading = false;
            p.loaded = ok;
            // Retries go on for as long as loads fail. With the default latency of 0.5 a new
            // attempt starts about every 10.5 seconds.
            if (!ok) net_.later(kRetrySeconds, [this, &p] { load(p); });
        });
    }

    DesktopAdNetworks& net_;
    bool initialized_ = false;
    std::array<Placement, 3> placements_{{{"rewardedVideo"}, {""}, {"video"}}};
};

// ---------------------------------------------------------------------------- third network

class DesktopAdNetworks::Third : public ThirdAdNetwork {
  public:
    explicit Third(DesktopAdNetworks& net) : net_(net) {}

    void Init(const std::string&) override { load(); }
    bool IsAdvertAvailable() const override { return loaded_; }
    void PlayAd(const AdPlayOptions& options) override {
        if (!loaded_) {
            rh::Log::warning("third network: nothing to play");
            return;
        }
        loaded_ = false;
        // An option that is absent counts as false, so the advert is then a plain video.
        auto it = options.find("incentivized");
        const bool rewarded = it != options.end() && it->second;
        net_.show(NetworkId::Third, rewarded ? "rewarded video" : "video", rewarded, {},
                  [this](bool watched) {
                      // Raised for rewarded and plain adverts alike, and before the reload, so a
                      // handler still sees no advert available.
                      OnAdFinished.raise(AdFinishedEventArgs{watched});
                      load();
                  });
    }

  private:
    void load() {
        if (loading_ || loaded_) return;
        loading_ = true;
        net_.startLoad(NetworkId::Third, [this](bool ok, const std::string&) {
            loading_ = false;
            loaded_ = ok;
            if (!ok) net_.later(kRetrySeconds, [this] { load(); });
        });
    }

    DesktopAdNetworks& net_;
    bool loading_ = false, loaded_ = false;
};

// ------------------------------------------------------------------------------- the three

DesktopAdNetworks::DesktopAdNetworks(rh::World& world, const rh::Settings& settings,
                                     CreativeSource creatives)
    : world_(world),
      settings_(settings),
      creatives_(std::move(creatives)),
      overlay_(world),
      first_(std::make_unique<First>(*this)),
      second_(std::make_unique<Second>(*this)),
      third_(std::make_unique<Third>(*this)) {}

// Defined here, where First, Second and Third are complete types, as their unique_ptr members
// need.
DesktopAdNetworks::~DesktopAdNetworks() = default;

// The world receives plain pointers and a callback holding `this`, so this object must outlive
// their use.
void DesktopAdNetworks::install() {
    world_.setService<FirstAdNetwork>(first_.get());
    world_.setService<SecondAdNetwork>(second_.get());
    world_.setService<ThirdAdNetwork>(third_.get());
    world_.addOverlayService([this](float dt) { update(dt); });
}

// A counter, not a flag: two calls fail two loads. It is read when a load completes, so one
// already under way can be the one that fails.
void DesktopAdNetworks::failNextLoad(NetworkId id) {
    ++failNext_[index(id)];
}

// Latency is fixed at this moment, whereas fill and fail are read when the load completes;
// changing them in between still affects it.
void DesktopAdNetworks::startLoad(NetworkId id, LoadDone done) {
    pending_.push_back({id, networkBehaviour(settings_, id).latency, std::move(done)});
}

void DesktopAdNetworks::later(double seconds, std::function<void()> fn) {
    timers_.push_back({seconds, std::move(fn)});
}

// The settings and the creative are taken now, so an advert that has to wait in the overlay's
// queue keeps them even if the settings change meanwhile.
void DesktopAdNetworks::show(NetworkId id, std::string kind, bool rewarded,
                             std::function<void()> onWatched, std::function<void(bool)> onClosed) {
    const NetworkBehaviour b = networkBehaviour(settings_, id);
    AdvertRequest r;
    r.network = std::string(networkName(id));
    r.kind = std::move(kind);
    r.rewarded = rewarded;
    r.duration = b.duration;
    r.closeAfter = b.closeAfter;
    r.ending = b.ending;
    if (creatives_) r.creative = creatives_();
    r.onWatched = std::move(onWatched);
    r.onClosed = std::move(onClosed);
    overlay_.enqueue(std::move(r));
}

void DesktopAdNetworks::update(float dt) {
    // Callbacks may start loads and timers: take the due ones out first.
    std::vector<Pending> due;
    for (auto it = pending_.begin(); it != pending_.end();) {
        it->left -= dt;
        // The small tolerance absorbs rounding: frame steps that add up to the latency could
        // otherwise leave a tiny rest and cost one more frame.
        if (it->left <= 1e-6) {
            due.push_back(std::move(*it));
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
    for (Pending& p : due) {
        const NetworkBehaviour b = networkBehaviour(settings_, p.network);
        int& failNext = failNext_[index(p.network)];
        const bool failed = failNext > 0 || b.fail;
        // Used up before the callback runs, and also when the fail setting alone would have failed
        // the load. With one failure armed and fill on, this load reports "load failed" and the
        // next one fills.
        if (failNext > 0) --failNext;
        const std::string why = failed ? "load failed" : (b.fill ? "" : "no fill");
        p.done(!failed && b.fill, why);
    }
    std::vector<Timer> ready;
    // Runs after the load callbacks, so a timer they start already loses this frame's time: a
    // 10-second retry set above in a 0.016-second frame has 9.984 left. A timer started by a timer
    // waits for the next update.
    for (auto it = timers_.begin(); it != timers_.end();) {
        it->left -= dt;
        if (it->left <= 1e-6) {
            ready.push_back(std::move(*it));
            it = timers_.erase(it);
        } else {
            ++it;
        }
    }
    for (Timer& t : ready) t.fn();
    // Last, so that an advert requested by a callback above is in the overlay before its update
    // for this frame.
    overlay_.update(dt);
}

std::string DesktopAdNetworks::json() const {
    rh::JsonWriter loads, fails;
    for (int i = 0; i < 3; ++i) {
        int n = 0;
        // The comparison adds 1 for each pending load of this network, so "loading" is a count and
        // not a yes or no.
        for (const Pending& p : pending_) n += index(p.network) == i;
        loads.field(kNames[i], n);
        fails.field(kNames[i], failNext_[i]);
    }
    rh::JsonWriter j;
    j.raw("overlay", overlay_.json()).raw("loading", loads.str()).raw("failNext", fails.str());
    return j.str();
}
