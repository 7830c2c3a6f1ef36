// Advert networks whose answers a test scripts: each records what the handlers asked of it, and
// the test decides when loads end, whether they succeed and how shows end. Nothing happens on
// its own. Declare them before the world that uses them (the handlers unsubscribe on destroy).
#pragma once

#include <deque>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "game/ads/ad_networks.hpp"

class ScriptedFirstNetwork : public FirstAdNetwork {
  public:
    class Interstitial : public FirstNetworkInterstitial {
      public:
        Interstitial(ScriptedFirstNetwork& net, std::string unit)
            : net_(net), unitId(std::move(unit)) {}
        ~Interstitial() override {
            if (net_.current == this) net_.current = nullptr;
        }
        void LoadAd(const AdRequest&) override { ++loads; }
        bool IsLoaded() const override { return loaded; }
        void Show() override {
            ++net_.interstitialShows;
            loaded = false;
        }
        // Ends the load in progress.
        void finishLoad(bool ok) {
            loaded = ok;
            ok ? OnAdLoaded.raise("interstitial") : OnAdFailedToLoad.raise("no fill");
        }
        ScriptedFirstNetwork& net_;
        std::string unitId;
        int loads = 0;
        bool loaded = false;
    };

    class Video : public FirstNetworkRewardedVideo {
      public:
        void LoadAd(const AdRequest&, const std::string& unitId) override {
            loadUnits.push_back(unitId);
        }
        bool IsLoaded() const override { return loaded; }
        void Show() override {
            ++shows;
            loaded = false;
        }
        void finishLoad(bool ok) {
            loaded = ok;
            ok ? OnAdLoaded.raise("video") : OnAdFailedToLoad.raise("no fill");
        }
        void reward() { OnAdRewarded.raise("reward"); }
        std::vector<std::string> loadUnits;
        int shows = 0;
        bool loaded = false;
    };

    std::unique_ptr<FirstNetworkInterstitial> CreateInterstitial(
        const std::string& unitId) override {
        auto i = std::make_unique<Interstitial>(*this, unitId);
        current = i.get();
        ++interstitialsCreated;
        return i;
    }
    FirstNetworkRewardedVideo& RewardedVideo() override { return video; }

    Interstitial* current = nullptr;  // the latest interstitial, while it exists
    int interstitialsCreated = 0;
    int interstitialShows = 0;
    Video video;
};

class ScriptedSecondNetwork : public SecondAdNetwork {
  public:
    bool IsSupported() const override { return supported; }
    bool IsInitialized() const override { return !gameId.empty(); }
    void Initialize(const std::string& id) override { gameId = id.empty() ? "(none)" : id; }
    bool IsReady(const std::optional<std::string>& placement) const override {
        return ready.count(placement.value_or("")) != 0;
    }
    void Show(const std::optional<std::string>& placement, const ShowOptions& options) override {
        shows.push_back(placement.value_or(""));
        pending.push_back(options.resultCallback);
    }
    // Ends the oldest show still on screen.
    void finish(ShowResult result) {
        if (pending.empty()) return;
        auto done = pending.front();
        pending.pop_front();
        if (done) done(result);
    }

    bool supported = true;
    std::string gameId;
    std::set<std::string> ready;     // placements ready; "" is the default one
    std::vector<std::string> shows;  // placements shown, "" for the default one
    std::deque<std::function<void(ShowResult)>> pending;
};

class ScriptedThirdNetwork : public ThirdAdNetwork {
  public:
    void Init(const std::string& id) override { appId = id; }
    bool IsAdvertAvailable() const override { return available; }
    void PlayAd(const AdPlayOptions& options) override { plays.push_back(options); }
    void finish(bool completed) { OnAdFinished.raise(AdFinishedEventArgs{completed}); }

    std::string appId;
    bool available = false;
    std::vector<AdPlayOptions> plays;
};
