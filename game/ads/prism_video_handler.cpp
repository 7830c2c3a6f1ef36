/*
 * Plays videos of the second advert network and turns a finished one into a reward. onFirstFrame()
 * fetches the network service and initialises it if needed; before that, or with none installed,
 * network_ is null and the public show methods return false. A true result means a show was
 * requested, not that it was watched: the outcome arrives later through the callback set in
 * show().
 */
#include "game/ads/prism_video_handler.hpp"

#include "engine/core/json.hpp"
#include "engine/core/log.hpp"
#include "engine/scene/world.hpp"
#include "game/ads/ads_manager.hpp"

PrismVideoHandler* PrismVideoHandler::Instance() {
    if (PrismVideoHandler* h = _instance.get()) return h;
    if (rh::World* w = rh::World::current()) _instance = w->findComponent<PrismVideoHandler>();
    return _instance.get();
}

void PrismVideoHandler::onCreate() {
    _instance = this;
}

void PrismVideoHandler::onFirstFrame() {
    network_ = world().service<SecondAdNetwork>();
    if (!network_) {
        rh::Log::error("second advert network: none installed");
        return;
    }
    // The service may already be initialised when this handler starts, and then it is not
    // initialised again.
    if (network_->IsSupported() && !network_->IsInitialized()) {
        AdsManager* ads = AdsManager::Instance();
        network_->Initialize(ads ? ads->prismVideoAdID : std::string());
    }
}

// Callers must have checked network_ first. The callback holds a Ref and not a bare this, because
// a show can end after the handler is destroyed; the result is then ignored.
void PrismVideoHandler::show(const std::optional<std::string>& placement) {
    ShowOptions options;
    options.resultCallback = [ref = rh::Ref<PrismVideoHandler>(this)](ShowResult result) {
        if (PrismVideoHandler* h = ref.get()) h->HandleShowResult(result);
    };
    network_->Show(placement, options);
}

bool PrismVideoHandler::ShowSkippableAd() {
    if (!network_ || !network_->IsReady(std::nullopt)) return false;
    show(std::nullopt);
    return true;
}

bool PrismVideoHandler::ShowRewardedAd() {
    if (!network_) return false;
    // An empty zoneID becomes nullopt, the default placement. If "rewardedVideo" is not ready but
    // the default is, the default plays; if neither is, the caller gets false and can try
    // something else.
    const std::optional<std::string> zone =
        zoneID.empty() ? std::nullopt : std::optional<std::string>(zoneID);
    if (network_->IsReady(zone))
        show(zone);
    else if (network_->IsReady(std::nullopt))
        show(std::nullopt);
    else
        return false;
    return true;
}

bool PrismVideoHandler::ShowNormalVideodAd() {
    if (!network_ || !network_->IsReady(std::nullopt)) return false;
    show(std::string("video"));
    return true;
}

// Finished is the one result that pays; a skipped or failed show leaves just a log line.
void PrismVideoHandler::HandleShowResult(ShowResult result) {
    switch (result) {
        case ShowResult::Failed:
            rh::Log::error("The ad failed to be shown.");
            break;
        case ShowResult::Skipped:
            rh::Log::info("The ad was skipped before reaching the end.");
            break;
        case ShowResult::Finished:
            if (AdsManager* ads = AdsManager::Instance()) ads->VideoRewardSuccess();
            rh::Log::info("The ad was successfully shown.");
            break;
    }
}

std::string PrismVideoHandler::inspectJson() const {
    rh::JsonWriter j;
    j.field("zoneID", zoneID).field("initialised", network_ && network_->IsInitialized());
    return j.str();
}
