// The third advert network's handler: rewarded videos played with the "incentivized" option; a
// view watched to the end reports the video to the ads manager.
#pragma once

#include <string>

#include "engine/scene/component.hpp"
#include "engine/scene/ref.hpp"
#include "game/ads/ad_networks.hpp"

class VungleAdsHandler : public rh::Component {
  public:
    RH_COMPONENT(VungleAdsHandler)

    static VungleAdsHandler* Instance();

    AdPlayOptions options;

    // False, with a log line, when the network has nothing to play.
    bool ShowRewardAd();

    void onCreate() override;
    void onFirstFrame() override;
    void onDestroy() override;
    std::string inspectJson() const override;

  private:
    void onAdFinished(const AdFinishedEventArgs& args);

    static inline rh::Ref<VungleAdsHandler> _instance;
    ThirdAdNetwork* network_ = nullptr;
    rh::Event<const AdFinishedEventArgs&>::Id finishedSub_ = 0;
};
