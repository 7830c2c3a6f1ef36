/*
 * Plays rewarded videos of the third advert network and reports completed views to the ads
 * manager. onFirstFrame() must find the network before ShowRewardAd() can succeed. The outcome of
 * a play arrives through the OnAdFinished event, whose subscription lasts until onDestroy().
 */
#include "game/ads/vungle_ads_handler.hpp"

#include "engine/core/json.hpp"
#include "engine/core/log.hpp"
#include "engine/scene/world.hpp"
#include "game/ads/ads_manager.hpp"

VungleAdsHandler* VungleAdsHandler::Instance() {
    if (VungleAdsHandler* h = _instance.get()) return h;
    if (rh::World* w = rh::World::current()) _instance = w->findComponent<VungleAdsHandler>();
    return _instance.get();
}

void VungleAdsHandler::onCreate() {
    _instance = this;
}

void VungleAdsHandler::onFirstFrame() {
    // Replaces whatever options held before the first frame.
    options = {{"incentivized", true}};
    network_ = world().service<ThirdAdNetwork>();
    if (!network_) {
        rh::Log::error("third advert network: none installed");
        return;
    }
    // Subscribed before Init, so the handler is already listening when the network starts. The
    // returned id is kept because onDestroy() needs it to unsubscribe.
    finishedSub_ = network_->OnAdFinished.subscribe(
        [ref = rh::Ref<VungleAdsHandler>(this)](const AdFinishedEventArgs& args) {
            if (VungleAdsHandler* h = ref.get()) h->onAdFinished(args);
        });
    AdsManager* ads = AdsManager::Instance();
    network_->Init(ads ? ads->vungleVideoID : std::string());
}

void VungleAdsHandler::onDestroy() {
    // The network must still exist here, so it has to outlive this component.
    if (network_) network_->OnAdFinished.unsubscribe(finishedSub_);
}

bool VungleAdsHandler::ShowRewardAd() {
    if (network_ && network_->IsAdvertAvailable()) {
        network_->PlayAd(options);
        return true;
    }
    rh::Log::info("Vungle ad is not ready");
    return false;
}

// A view closed early pays nothing.
void VungleAdsHandler::onAdFinished(const AdFinishedEventArgs& args) {
    if (args.IsCompletedView)
        if (AdsManager* ads = AdsManager::Instance()) ads->VideoRewardSuccess();
}

std::string VungleAdsHandler::inspectJson() const {
    rh::JsonWriter j;
    j.field("available", network_ && network_->IsAdvertAvailable());
    return j.str();
}
