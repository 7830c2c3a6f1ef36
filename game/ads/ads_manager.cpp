#include "game/ads/ads_manager.hpp"

#include <algorithm>
#include <limits>

#include "engine/app/app_info.hpp"
#include "engine/app/settings.hpp"
#include "engine/app/url_opener.hpp"
#include "engine/core/log.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/world.hpp"
#include "game/bridge/brindle_lib_handler.hpp"
#include "game/bridge/external_interface_handler.hpp"
#include "game/economy/facebook_handler.hpp"
#include "game/state/game_constants.hpp"
#include "game/state/static_variables.hpp"

namespace {

bool listContains(const std::vector<int>& levels, int level) {
    return std::find(levels.begin(), levels.end(), level) != levels.end();
}

}  // namespace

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
void AdsManager::onAppPause(bool paused) {
    if (!paused) CheckMoreGamesOnResume();
}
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
