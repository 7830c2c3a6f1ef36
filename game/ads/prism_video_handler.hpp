// The second advert network's handler: a video network with named placements. Rewarded ads use
// the placement in zoneID (falling back to the default placement); skippable ads the default one.
// A finished show reports the video to the ads manager, which pays whatever reward is pending.
#pragma once

#include <string>

#include "engine/scene/component.hpp"
#include "engine/scene/ref.hpp"
#include "game/ads/ad_networks.hpp"

class PrismVideoHandler : public rh::Component {
  public:
    RH_COMPONENT(PrismVideoHandler)

    static PrismVideoHandler* Instance();

    std::string zoneID = "rewardedVideo";  // the rewarded placement; empty: the default one

    bool ShowSkippableAd();
    bool ShowRewardedAd();
    bool ShowNormalVideodAd();
    void HandleShowResult(ShowResult result);

    void onCreate() override;
    void onFirstFrame() override;
    std::string inspectJson() const override;

  private:
    void show(const std::optional<std::string>& placement);

    static inline rh::Ref<PrismVideoHandler> _instance;
    SecondAdNetwork* network_ = nullptr;
};
