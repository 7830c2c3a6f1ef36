#include "game/ads/ads_manager.hpp"

#include "engine/app/settings.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/world.hpp"

AdsManager* AdsManager::Instance() {
    if (AdsManager* a = _instance.get()) return a;
    if (rh::World* w = rh::World::current()) _instance = w->findComponent<AdsManager>();
    return _instance.get();
}

void AdsManager::onCreate() {
    _instance = this;
    object().surviveSceneLoads();
    if (auto* settings = world().service<rh::Settings>()) LoadAdIDs(*settings);
    startSequence(LoadXMLData());
}

void AdsManager::onFirstFrame() {}
void AdsManager::onAppPause(bool) {}
std::string AdsManager::inspectJson() const {
    return "{}";
}

void AdsManager::SetStatus(ReachedPage, int) {}
void AdsManager::SetStatusWithDelay(ReachedPage, float, int) {}
void AdsManager::ShowRewardedVideo(RewardType) {}
void AdsManager::VideoRewardSuccess() {}
void AdsManager::AdmobVideoHandler(bool) {}
rh::Sequence AdsManager::AdToAdDelay() {
    co_return;
}
void AdsManager::AddCoins(int, bool) {}
void AdsManager::ShowToast(const std::string&) {}
void AdsManager::ShowAlertDialog(const std::string&, const std::string&, const std::string&,
                                 AlertType) {}
void AdsManager::AlertCallback(const std::string&) {}
void AdsManager::RateGame() {}
void AdsManager::ShowRateDialog() {}
void AdsManager::ShowRateDialog(int) {}
void AdsManager::ShowShareDialog() {}
void AdsManager::ShowShareDialog(int) {}
void AdsManager::ShareCallback() {}
bool AdsManager::IsRated() const {
    return false;
}
bool AdsManager::IsShared() const {
    return false;
}
