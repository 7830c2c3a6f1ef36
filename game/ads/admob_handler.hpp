// The first advert network's handler: one interstitial kept loading or loaded, shown on the pages
// the ads manager picks, and rewarded videos loaded behind the loading spinner and shown the
// moment they arrive. A rewarded video is paid when the application resumes after it, not when
// the network reports the reward.
#pragma once

#include <memory>
#include <string>

#include "engine/core/event.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/ref.hpp"
#include "game/ads/ad_networks.hpp"

class AdmobHandler : public rh::Component {
  public:
    RH_COMPONENT(AdmobHandler)

    // The remembered instance, else the first live one in the loaded scenes.
    static AdmobHandler* Instance();

    // Raised when a rewarded video load ends: true loaded, false failed.
    static inline rh::Event<bool> VideoAdLoadStatusEvent;

    std::unique_ptr<FirstNetworkInterstitial> interstitial;  // a new one per request
    FirstNetworkRewardedVideo* rewardBasedVideo = nullptr;   // the network's single one
    bool isLoading = false;
    bool showOnLoad = false;
    bool videoWatchedSuceesfully = false;

    void RequestInterstitial();
    // True when shown, or when it will show as soon as the load in progress ends.
    bool ShowIntersitial();
    void RequestRewardBasedVideo();

    void onCreate() override;
    void onFirstFrame() override;
    void onAppPause(bool paused) override;
    void onDestroy() override;
    std::string inspectJson() const override;

  private:
    void interstitialOnLoad(const std::string& args);
    void interstitialOnFailedToLoad(const std::string& args);
    void rewardBasedVideoOnLoad(const std::string& args);
    void rewardBasedVideoOnReward(const std::string& args);
    void rewardBasedVideoFailedToLoad(const std::string& args);

    static inline rh::Ref<AdmobHandler> _instance;
    FirstAdNetwork* network_ = nullptr;
    rh::Event<const std::string&>::Id interstitialLoadSub_ = 0;
    rh::Event<const std::string&>::Id videoSubs_[3] = {};
};
