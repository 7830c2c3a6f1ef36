// The three advert networks as the network handlers see them: exactly the operations the
// handlers use, nothing more. Each network is a world service. The desktop build supplies
// networks of ours that draw full-screen adverts in the game's own UI (platform/services/);
// tests use the scripted twins (scripted_ad_networks.hpp). Every event is raised on the main
// thread.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/event.hpp"

// A load request without targeting.
struct AdRequest {};

// --- first network: interstitials and one rewarded-video object --------------------------------

class FirstNetworkInterstitial {
  public:
    virtual ~FirstNetworkInterstitial() = default;
    virtual void LoadAd(const AdRequest& request) = 0;
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;

    rh::Event<const std::string&> OnAdLoaded;        // argument: a description of the load
    rh::Event<const std::string&> OnAdFailedToLoad;  // argument: why
};

class FirstNetworkRewardedVideo {
  public:
    virtual ~FirstNetworkRewardedVideo() = default;
    virtual void LoadAd(const AdRequest& request, const std::string& unitId) = 0;
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;

    rh::Event<const std::string&> OnAdLoaded;
    rh::Event<const std::string&> OnAdRewarded;  // watched to the end, before the advert closes
    rh::Event<const std::string&> OnAdFailedToLoad;
};

class FirstAdNetwork {
  public:
    virtual ~FirstAdNetwork() = default;
    // A new interstitial for the unit; the caller owns it (one per request).
    virtual std::unique_ptr<FirstNetworkInterstitial> CreateInterstitial(
        const std::string& unitId) = 0;
    // The network's single rewarded-video object.
    virtual FirstNetworkRewardedVideo& RewardedVideo() = 0;
};

// --- second network: videos with named placements ----------------------------------------------

enum class ShowResult { Failed, Skipped, Finished };

struct ShowOptions {
    std::function<void(ShowResult)> resultCallback;  // called once, when the advert has closed
};

class SecondAdNetwork {
  public:
    virtual ~SecondAdNetwork() = default;
    virtual bool IsSupported() const = 0;
    virtual bool IsInitialized() const = 0;
    virtual void Initialize(const std::string& gameId) = 0;
    // No placement: the default one.
    virtual bool IsReady(const std::optional<std::string>& placement) const = 0;
    // Shows the placement (none: the default one); a show asked for while an advert of this
    // network is on screen waits for it to close.
    virtual void Show(const std::optional<std::string>& placement, const ShowOptions& options) = 0;
};

// --- third network: rewarded videos ------------------------------------------------------------

struct AdFinishedEventArgs {
    bool IsCompletedView = false;  // watched to the end
};

using AdPlayOptions = std::map<std::string, bool>;  // "incentivized": a rewarded play

class ThirdAdNetwork {
  public:
    virtual ~ThirdAdNetwork() = default;
    virtual void Init(const std::string& appId) = 0;
    virtual bool IsAdvertAvailable() const = 0;
    virtual void PlayAd(const AdPlayOptions& options) = 0;

    rh::Event<const AdFinishedEventArgs&> OnAdFinished;  // when a played advert has closed
};
