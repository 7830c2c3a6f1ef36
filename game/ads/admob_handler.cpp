/*
 * Drives the first advert network from the component's first frame on. Interstitials pass through
 * isLoading and showOnLoad: a request sets the first, a show call that comes too early sets the
 * second, and the load callbacks clear both. A rewarded video is shown from its own load callback,
 * and its reward waits in videoWatchedSuceesfully until onAppPause sees a resume and pays through
 * AdsManager. Unit ids, pacing and payment belong to AdsManager, so each use of it is skipped when
 * there is none.
 */
#include "game/ads/admob_handler.hpp"

#include "engine/core/json.hpp"
#include "engine/core/log.hpp"
#include "engine/scene/world.hpp"
#include "game/ads/ads_manager.hpp"
#include "game/bridge/brindle_lib_handler.hpp"
#include "game/localisation/language_handler.hpp"

namespace {

// A network event that reaches the handler only while it lives.
template <class Method>
auto guarded(AdmobHandler& self, Method method) {
    // Captures a Ref instead of the raw pointer, because the network can outlive this component;
    // an event arriving after its end finds null and does nothing.
    return [ref = rh::Ref<AdmobHandler>(&self), method](const std::string& args) {
        if (AdmobHandler* h = ref.get()) (h->*method)(args);
    };
}

// Takes a pointer to member so one helper serves each unit id; without an ads manager the id is
// empty.
std::string configured(std::string AdIDs::*field) {
    AdsManager* ads = AdsManager::Instance();
    return ads ? ads->*field : std::string();
}

}  // namespace

AdmobHandler* AdmobHandler::Instance() {
    if (AdmobHandler* h = _instance.get()) return h;
    if (rh::World* w = rh::World::current()) _instance = w->findComponent<AdmobHandler>();
    return _instance.get();
}

void AdmobHandler::onCreate() {
    _instance = this;
}

// The subscriptions are in place before any video can be requested, since RequestRewardBasedVideo
// does nothing until rewardBasedVideo is set here.
void AdmobHandler::onFirstFrame() {
    network_ = world().service<FirstAdNetwork>();
    if (!network_) {
        rh::Log::error("first advert network: none installed");
        return;
    }
    rewardBasedVideo = &network_->RewardedVideo();
    videoSubs_[0] = rewardBasedVideo->OnAdLoaded.subscribe(
        guarded(*this, &AdmobHandler::rewardBasedVideoOnLoad));
    videoSubs_[1] = rewardBasedVideo->OnAdRewarded.subscribe(
        guarded(*this, &AdmobHandler::rewardBasedVideoOnReward));
    videoSubs_[2] = rewardBasedVideo->OnAdFailedToLoad.subscribe(
        guarded(*this, &AdmobHandler::rewardBasedVideoFailedToLoad));
    RequestInterstitial();
}

void AdmobHandler::onDestroy() {
    // Still null when no network was installed or the first frame never ran; then nothing was
    // subscribed. The indices must match those in onFirstFrame.
    if (!rewardBasedVideo) return;
    rewardBasedVideo->OnAdLoaded.unsubscribe(videoSubs_[0]);
    rewardBasedVideo->OnAdRewarded.unsubscribe(videoSubs_[1]);
    rewardBasedVideo->OnAdFailedToLoad.unsubscribe(videoSubs_[2]);
}

void AdmobHandler::RequestInterstitial() {
    if (!network_) return;
    // Assigning destroys the previous interstitial together with its events, so its subscriptions
    // need no separate removal.
    interstitial = network_->CreateInterstitial(configured(&AdIDs::admobIntersitialID));
    AdRequest request;
    isLoading = true;
    interstitial->LoadAd(request);
    interstitialLoadSub_ =
        interstitial->OnAdLoaded.subscribe(guarded(*this, &AdmobHandler::interstitialOnLoad));
    // Without this a failed load would leave isLoading set for the rest of the run: the pages of
    // both placements would wait on an interstitial that never comes.
    interstitial->OnAdFailedToLoad.subscribe(
        guarded(*this, &AdmobHandler::interstitialOnFailedToLoad));
    if (AdsManager* ads = AdsManager::Instance()) ads->canRequestAd = false;
}

bool AdmobHandler::ShowIntersitial() {
    if (interstitial && interstitial->IsLoaded()) {
        interstitial->Show();
        interstitial->OnAdLoaded.unsubscribe(interstitialLoadSub_);
        if (AdsManager* ads = AdsManager::Instance()) startSequence(ads->AdToAdDelay());
        return true;
    }
    // Remembers the wish instead of failing. Repeated calls during one load still lead to a single
    // show, because this is a flag and not a count.
    if (isLoading) {
        showOnLoad = true;
        return true;
    }
    return false;
}

void AdmobHandler::RequestRewardBasedVideo() {
    if (!rewardBasedVideo) return;
    AdRequest request;
    rewardBasedVideo->LoadAd(request, configured(&AdIDs::admobVideoID));
    if (BrindleLibHandler* lib = BrindleLibHandler::Instance())
        lib->ShowLoading(LanguageHandler::GetCurrentLanguageText("PLEASE_WAIT"),
                         LanguageHandler::GetCurrentLanguageText("LOADING_VIDEO"));
}

void AdmobHandler::interstitialOnLoad(const std::string& args) {
    rh::Log::info("Ad loaded " + args);
    // Cleared before the show call, so ShowIntersitial cannot take its still-loading branch and
    // ask for another deferred show.
    isLoading = false;
    if (showOnLoad) ShowIntersitial();
    showOnLoad = false;
}

void AdmobHandler::interstitialOnFailedToLoad(const std::string& args) {
    rh::Log::info("Ad failed to load " + args);
    isLoading = false;
    // Drops the deferred show too; otherwise the next successful load would open an advert for a
    // page reached long before.
    showOnLoad = false;
    if (AdsManager* ads = AdsManager::Instance()) ads->InterstitialLoadFailed();
}

void AdmobHandler::rewardBasedVideoOnLoad(const std::string& args) {
    rh::Log::info("Ad loaded rewarded video " + args);
    // The spinner raised by RequestRewardBasedVideo goes away before the advert opens; the failure
    // callback takes it down as well.
    if (BrindleLibHandler* lib = BrindleLibHandler::Instance()) lib->DismissLoading();
    if (rewardBasedVideo && rewardBasedVideo->IsLoaded()) rewardBasedVideo->Show();
    if (VideoAdLoadStatusEvent.hasSubscribers()) VideoAdLoadStatusEvent.raise(true);
}

void AdmobHandler::rewardBasedVideoOnReward(const std::string&) {
    videoWatchedSuceesfully = true;
}

void AdmobHandler::rewardBasedVideoFailedToLoad(const std::string&) {
    if (BrindleLibHandler* lib = BrindleLibHandler::Instance()) lib->DismissLoading();
    if (VideoAdLoadStatusEvent.hasSubscribers()) VideoAdLoadStatusEvent.raise(false);
}

void AdmobHandler::onAppPause(bool paused) {
    if (paused) return;
    if (videoWatchedSuceesfully)
        if (AdsManager* ads = AdsManager::Instance()) ads->VideoRewardSuccess();
    // Cleared on each resume, so one watched video pays at most once.
    videoWatchedSuceesfully = false;
}

std::string AdmobHandler::inspectJson() const {
    rh::JsonWriter j;
    j.field("isLoading", isLoading)
        .field("showOnLoad", showOnLoad)
        .field("interstitialLoaded", interstitial && interstitial->IsLoaded())
        .field("videoWatchedSuceesfully", videoWatchedSuceesfully);
    return j.str();
}
