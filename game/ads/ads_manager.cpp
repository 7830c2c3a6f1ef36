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
// ------------------------------------------------------------------------ coins, toasts, alerts

void AdsManager::AddCoins(int addCoins, bool showToast) {
    // Saturates: a stored balance near the limit must not wrap negative.
    long long total = static_cast<long long>(StaticVariables::iTotalCoins.get()) + addCoins;
    total = std::clamp<long long>(total, std::numeric_limits<int>::min(),
                                  std::numeric_limits<int>::max());
    StaticVariables::iTotalCoins.set(static_cast<int>(total));
    if (addCoins > 0 && showToast)
        ShowToast(std::to_string(addCoins) + " Coins added successfully");
    if (CoinsAddedEvent.hasSubscribers()) CoinsAddedEvent.raise(static_cast<int>(total));
}

void AdsManager::ShowToast(const std::string& msg) {
    if (BrindleLibHandler* lib = BrindleLibHandler::Instance()) lib->ShowToast(msg);
}

void AdsManager::ShowAlertDialog(const std::string& msg, const std::string& yesButtonName,
                                 const std::string& noButtonName, AlertType currentAlert) {
    alertType = currentAlert;
    std::string title;
    if (auto* info = world().service<rh::AppInfo>()) title = info->productName;
    if (BrindleLibHandler* lib = BrindleLibHandler::Instance())
        lib->ShowAlert(title, msg, yesButtonName, noButtonName, false);
}

void AdsManager::AlertCallback(const std::string& input) {
    rh::Log::info("Alert dialog call back :: " + input);
    if (input != "yes") return;
    switch (alertType) {
        case AlertType::Quit:
            if (auto* info = world().service<rh::AppInfo>()) info->quit();
            break;
        case AlertType::Rate:
            RateGame();
            break;
        case AlertType::Share:
            if (FacebookHandler* fb = FacebookHandler::Instance()) fb->Share();
            break;
        case AlertType::None:
            break;
    }
}

// ------------------------------------------------------------------------------ rate and share

bool AdsManager::IsRated() const {
    auto* prefs = world().service<rh::Prefs>();
    return prefs && prefs->has(GameConstants::RATED);
}

bool AdsManager::IsShared() const {
    auto* prefs = world().service<rh::Prefs>();
    return prefs && prefs->has(GameConstants::SHARED);
}

void AdsManager::RateGame() {
    if (auto* opener = world().service<rh::UrlOpener>())
        if (auto* info = world().service<rh::AppInfo>())
            opener->open("market://details?id=" + info->identifier);
    if (!IsRated()) {
        AddCoins(rateBonus, true);
        if (auto* prefs = world().service<rh::Prefs>())
            prefs->setString(GameConstants::RATED, "Done");
    }
}

void AdsManager::ShowRateDialog() {
    if (!IsRated()) ShowAlertDialog(rateMessage, "Ok", "Cancel", AlertType::Rate);
}

void AdsManager::ShowRateDialog(int currentLevel) {
    if (listContains(rateLevels, currentLevel)) ShowRateDialog();
}

void AdsManager::ShowShareDialog() {
    ShowAlertDialog(shareMessage, "Share", "Cancel", AlertType::Share);
}

void AdsManager::ShowShareDialog(int currentLevel) {
    if (listContains(shareLevels, currentLevel)) ShowShareDialog();
}

void AdsManager::ShareCallback() {
    if (!IsShared()) {
        AddCoins(shareBonus, false);
        if (auto* prefs = world().service<rh::Prefs>())
            prefs->setString(GameConstants::SHARED, "Done");
    }
    if (ExternalInterfaceHandler* ext = ExternalInterfaceHandler::Instance())
        ext->OnReturn(eBUTTON_CALL_STATE::None, "");
}
