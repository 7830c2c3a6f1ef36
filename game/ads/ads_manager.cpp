/*
 * Decides which network serves a reached page, paces the requests, and pays out rewards and
 * bonuses. SetStatus takes the page reports: it first shows what the page is due, then may load
 * the next interstitial. canRequestAd is lowered when an advert is requested and raised again by
 * AdToAdDelay or a failed load, while alternativeAdsString alternates the networks on pages both
 * placement lists name. Rewarded videos and alerts work in two steps: the show call stores a type,
 * and a later callback acts on the stored type.
 */
#include "game/ads/ads_manager.hpp"

#include <algorithm>
#include <limits>
#include <memory>

#include "engine/app/app_info.hpp"
#include "engine/app/settings.hpp"
#include "engine/app/url_opener.hpp"
#include "engine/core/json.hpp"
#include "engine/core/log.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/world.hpp"
#include "game/ads/admob_handler.hpp"
#include "game/ads/crashlytics_handler.hpp"
#include "game/ads/http_get.hpp"
#include "game/ads/my_ads_manager.hpp"
#include "game/ads/prism_video_handler.hpp"
#include "game/ads/vungle_ads_handler.hpp"
#include "game/bridge/brindle_lib_handler.hpp"
#include "game/bridge/external_interface_handler.hpp"
#include "game/economy/facebook_handler.hpp"
#include "game/localisation/language_handler.hpp"
#include "game/localisation/text_format.hpp"
#include "game/state/game_constants.hpp"
#include "game/state/static_variables.hpp"

namespace {

// The alert buttons and the toast in the player's language; the configured messages stay as the
// configuration words them.
std::string tableText(const char* key) {
    return LanguageHandler::GetCurrentLanguageText(key);
}

bool listContains(const std::vector<int>& levels, int level) {
    return std::find(levels.begin(), levels.end(), level) != levels.end();
}

// A placement list names a page when the page's number occurs in it anywhere ("12" names 1 and 2).
bool placementContains(const std::string& placements, ReachedPage page) {
    return placements.find(std::to_string(static_cast<int>(page))) != std::string::npos;
}

}  // namespace

AdsManager* AdsManager::Instance() {
    // An empty or expired reference leads to a search of the current world, and the result is
    // remembered. It may still be null, so callers test it.
    if (AdsManager* a = _instance.get()) return a;
    if (rh::World* w = rh::World::current()) _instance = w->findComponent<AdsManager>();
    return _instance.get();
}

void AdsManager::onCreate() {
    _instance = this;
    // The object outlives scene changes, so the subscriptions made below and the pacing state
    // carry over from one scene to the next.
    object().surviveSceneLoads();
    if (auto* settings = world().service<rh::Settings>()) LoadAdIDs(*settings);
    // The event is static and outlives this component, so the callback goes through a Ref and
    // onDestroy removes the subscription.
    videoLoadSubscription_ =
        AdmobHandler::VideoAdLoadStatusEvent.subscribe([ref = rh::Ref<AdsManager>(this)](bool ok) {
            if (AdsManager* a = ref.get()) a->AdmobVideoHandler(ok);
        });
    world().addMessageHandler(*this, "AlertCallback",
                              [this](const std::string& input) { AlertCallback(input); });
    startSequence(LoadXMLData());
}

void AdsManager::onDestroy() {
    AdmobHandler::VideoAdLoadStatusEvent.unsubscribe(videoLoadSubscription_);
}

void AdsManager::onFirstFrame() {
    auto* prefs = world().service<rh::Prefs>();
    // The key is written only after a successful report, so a failed one is tried again at a later
    // start. Without a preference store nothing is sent, because success could not be remembered.
    if (prefs && !prefs->has(GameConstants::INSTALLCOUNT_INCREASE))
        startSequence(IncreaseInstallCount());
}

void AdsManager::onAppPause(bool paused) {
    if (!paused) CheckMoreGamesOnResume();
}

rh::Sequence AdsManager::IncreaseInstallCount() {
    auto* settings = world().service<rh::Settings>();
    const std::string host = settings ? settings->getString("services.installCountHost") : "";
    if (host.empty()) {
        rh::Log::info("install count: no host set (services.installCountHost), nothing reported");
        co_return;
    }
    auto* web = world().service<HttpGetService>();
    if (!web) {
        rh::Log::warning("install count: no downloader, nothing reported");
        co_return;
    }
    auto* app = world().service<rh::AppInfo>();
    const std::string url = host + "/gamedownload/installcount.php?gamesid=" +
                            (app ? app->identifier : rh::AppInfo().identifier);
    struct Outcome {
        bool done = false, ok = false;
    };
    // Shared by the sequence and the download callback: if the sequence is stopped while the
    // request is out, a late reply still writes to live memory.
    auto outcome = std::make_shared<Outcome>();
    web->get(url, [outcome](bool ok) {
        outcome->done = true;
        outcome->ok = ok;
    });
    auto completed = [outcome] { return outcome->done; };
    co_await rh::WaitUntil(completed);
    if (!outcome->ok) {
        rh::Log::info("Download count couldn't be increased");
        co_return;
    }
    rh::Log::info("Download count increased Successfully");
    if (auto* prefs = world().service<rh::Prefs>())
        prefs->setString(GameConstants::INSTALLCOUNT_INCREASE, "Increased");
}

// ------------------------------------------------------------------------------------ pacing

void AdsManager::SetStatus(ReachedPage page, int levelNum) {
    auto* prefs = world().service<rh::Prefs>();
    if (page == ReachedPage::Menu && prefs && !prefs->has(GameConstants::GAME_OPENED_FIRST_TIME))
        prefs->setString(GameConstants::GAME_OPENED_FIRST_TIME, "PlayedAlready");
    // Set before the advert calls because RequestInterstitial reads it. Showing comes before
    // requesting, since a new request replaces the held interstitial and would throw away one that
    // is ready for this page.
    currentPage = page;
    ShowAdsForPage(page);
    if (canRequestAd) RequestInterstitial();
    CrashlyticsHandler::TrackEvent(page, levelNum);
}

void AdsManager::SetStatusWithDelay(ReachedPage page, float delay, int levelNum) {
    // The lambda captures nothing and takes everything as parameters. Parameters are copied into
    // the coroutine frame, whereas captures would live in the lambda object, which is gone by the
    // time the wait ends. Each call starts its own wait and does not cancel an earlier one.
    auto later = [](rh::Ref<AdsManager> self, ReachedPage p, float d, int level) -> rh::Sequence {
        co_await rh::Wait(d);
        if (AdsManager* a = self.get()) a->SetStatus(p, level);
    };
    startSequence(later(rh::Ref<AdsManager>(this), page, delay, levelNum));
}

void AdsManager::ShowAdsForPage(ReachedPage page) {
    // With admobPlacementsInfo "12" and otherAdsPlacementsInfo "23", Menu (1) belongs to the first
    // network, InGame (2) alternates, LevelComplete (3) goes to the video networks and LevelFail
    // (4) shows nothing.
    const bool first = placementContains(admobPlacementsInfo, page);
    const bool others = placementContains(otherAdsPlacementsInfo, page);
    AdmobHandler* admob = AdmobHandler::Instance();
    lastPageAdRequest = "none";
    if (first && others) {
        // An empty string counts as the first network's turn. The turn passes on only when the
        // interstitial was shown or queued; otherwise the next shared page tries the first network
        // again.
        if (alternativeAdsString.empty() || alternativeAdsString == "admob") {
            lastPageAdRequest = "first network";
            if (admob && admob->ShowIntersitial()) alternativeAdsString = "others";
            return;
        }
        // While requests are held back the page shows nothing and the turn stays with the video
        // networks. Once allowed, the turn goes back to the first network, whether or not a video
        // then appears.
        if (!canRequestAd) return;
        canRequestAd = false;
        alternativeAdsString = "admob";
    } else if (first) {
        // A page named only in the first list neither checks canRequestAd nor changes whose turn
        // it is.
        lastPageAdRequest = "first network";
        if (admob) admob->ShowIntersitial();
        return;
    } else if (others && canRequestAd) {
        canRequestAd = false;
    } else {
        return;
    }
    lastPageAdRequest = "video networks";
    // The delay counts from the request, not from the end of the video. RewardType::None marks the
    // video as unpaid, so VideoRewardSuccess would grant nothing for it.
    startSequence(AdToAdDelay());
    ShowRewardedVideo(RewardType::None);
}

void AdsManager::RequestInterstitial() {
    // Interstitials are loaded during play only, to be ready for a later page. SetStatus and
    // AdToAdDelay both call this, so a delay that ends on another page loads nothing, and the next
    // InGame report does it instead.
    if (currentPage != ReachedPage::InGame) return;
    // Nothing is loaded while the video networks are due. canRequestAd then keeps its value, which
    // lets those networks take the next shared page.
    if (alternativeAdsString.empty() || alternativeAdsString == "admob") {
        rh::Log::error("Request Inter");
        if (AdmobHandler* admob = AdmobHandler::Instance()) admob->RequestInterstitial();
    } else {
        rh::Log::error("Request otherAds");
    }
}

rh::Sequence AdsManager::AdToAdDelay() {
    // Counted while it runs (also when its owner stops it), for InterstitialLoadFailed.
    struct Running {
        // A Ref, because the sequence can also run on the first network's handler and so may be
        // torn down after the manager. The destructor lowers the count on a normal end and on an
        // early stop alike.
        rh::Ref<AdsManager> self;
        explicit Running(AdsManager* a) : self(a) { ++a->adToAdDelaysRunning_; }
        ~Running() {
            if (AdsManager* a = self.get()) --a->adToAdDelaysRunning_;
        }
    };
    Running running(this);
    co_await rh::Wait(adtoAdDelay);
    // The manager may have gone during the wait, so it is looked up again through the Ref before
    // its members are touched.
    if (AdsManager* a = running.self.get()) {
        a->canRequestAd = true;
        a->RequestInterstitial();
    }
}

void AdsManager::InterstitialLoadFailed() {
    // A count is needed because delays can overlap. A failure while one is running leaves
    // canRequestAd false, and that delay raises it when it ends; a failure with none running
    // raises it here, since nothing else would.
    if (adToAdDelaysRunning_ == 0) canRequestAd = true;
}

// ----------------------------------------------------------------------------- rewarded videos

void AdsManager::ShowRewardedVideo(RewardType type) {
    // Stored before any network is asked, because VideoRewardSuccess learns from it what to pay.
    currentRewardType = type;
    if (isPrismVideoOnTop) {
        PrismVideoHandler* prism = PrismVideoHandler::Instance();
        // A video that pays asks for a rewarded ad first; the skippable ad is asked for after it
        // too (the network shows it once the rewarded one has closed).
        const bool askSkippable = type == RewardType::None || (prism && prism->ShowRewardedAd());
        // With None the skippable ad is asked for directly. With a paying type it is asked for
        // only if ShowRewardedAd returned true; if that returned false, the third network is next.
        if (askSkippable && prism && prism->ShowSkippableAd()) return;
        if (VungleAdsHandler* third = VungleAdsHandler::Instance(); third && third->ShowRewardAd())
            return;
    }
    // The last choice when isPrismVideoOnTop is set, and the only one when it is not. The advert
    // loads first, so its outcome comes back later through AdmobVideoHandler.
    if (AdmobHandler* admob = AdmobHandler::Instance()) admob->RequestRewardBasedVideo();
}

void AdsManager::AdmobVideoHandler(bool loaded) {
    // The first network was the end of the chain, so its failure gives the third network one more
    // try. A successful load needs nothing here, as the handler shows the video itself.
    if (!loaded && isPrismVideoOnTop)
        if (VungleAdsHandler* third = VungleAdsHandler::Instance()) third->ShowRewardAd();
}

void AdsManager::VideoRewardSuccess() {
    rh::Log::info("VideoRewardSuccess here");
    MyAdsManager* facade = MyAdsManager::Instance();
    // Copied and cleared before paying, so a second report finds None and pays nothing, and a new
    // video started from within the facade call keeps its own type.
    const RewardType paid = currentRewardType;
    currentRewardType = RewardType::None;
    if (!facade) return;
    switch (paid) {
        case RewardType::Coins:
            facade->VideoSucces_WatchandEarn();
            break;
        case RewardType::Unlock:
            facade->VideoSucces_UpgradeUnlock();
            break;
        case RewardType::WatchToResume:
            facade->VideoSucces_ResumeGame();
            break;
        case RewardType::DoubleReward:
            facade->VideoSucces_DoubleReward();
            break;
        case RewardType::FreeCashVideo:
            facade->VideoSucces_FreeCashVideo();
            break;
        case RewardType::None:
            break;
    }
}

// ------------------------------------------------------------------------ coins, toasts, alerts

void AdsManager::AddCoins(int addCoins, bool showToast) {
    // Added in 64 bits and clamped to the range of int, because signed overflow is undefined. For
    // example 2147483600 + 100 gives 2147483700, which is stored as 2147483647.
    const long long sum = static_cast<long long>(StaticVariables::iTotalCoins.get()) + addCoins;
    const int total = static_cast<int>(std::clamp<long long>(sum, std::numeric_limits<int>::min(),
                                                             std::numeric_limits<int>::max()));
    StaticVariables::iTotalCoins = total;
    // The toast is limited to positive amounts, but the event below is raised for zero and
    // negative ones too, and carries the new balance, not the amount added.
    if (addCoins > 0 && showToast)
        ShowToast(Localization::FormatText(tableText("COINS_ADDED"), {std::to_string(addCoins)}));
    if (CoinsAddedEvent.hasSubscribers()) CoinsAddedEvent.raise(total);
}

void AdsManager::ShowToast(const std::string& msg) {
    if (BrindleLibHandler* lib = BrindleLibHandler::Instance())
        lib->ShowToast(msg);
    else
        rh::Log::error("toast without the native wrapper: " + msg);
}

void AdsManager::ShowAlertDialog(const std::string& msg, const std::string& yesButtonName,
                                 const std::string& noButtonName, AlertType currentAlert) {
    // The answer arrives as plain text that does not say which question was asked, so the type is
    // kept for AlertCallback. A newer dialog overwrites it.
    alertType = currentAlert;
    auto* app = world().service<rh::AppInfo>();
    const std::string title = app ? app->productName : rh::AppInfo().productName;
    if (BrindleLibHandler* lib = BrindleLibHandler::Instance())
        lib->ShowAlert(title, msg, yesButtonName, noButtonName, false);
    else
        rh::Log::error("alert without the native wrapper: " + msg);
}

void AdsManager::AlertCallback(const std::string& input) {
    rh::Log::info("Alert dialog call back :: " + input);
    // The text must match "yes" exactly; any other answer does nothing.
    if (input != "yes") return;
    switch (alertType) {
        case AlertType::Quit:
            if (auto* app = world().service<rh::AppInfo>()) app->quit();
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

// ---------------------------------------------------------------------------- rate and share

void AdsManager::RateGame() {
    auto* app = world().service<rh::AppInfo>();
    const std::string id = app ? app->identifier : rh::AppInfo().identifier;
    if (auto* opener = world().service<rh::UrlOpener>()) opener->open("market://details?id=" + id);
    // The store page opens on every call, but the bonus is skipped once the RATED key exists.
    if (IsRated()) return;
    AddCoins(rateBonus, true);
    if (auto* prefs = world().service<rh::Prefs>()) prefs->setString(GameConstants::RATED, "Done");
}

void AdsManager::ShowRateDialog() {
    if (!IsRated())
        ShowAlertDialog(rateMessage, tableText("ALERT_OK"), tableText("ALERT_CANCEL"),
                        AlertType::Rate);
}

void AdsManager::ShowRateDialog(int currentLevel) {
    // Two conditions apply: the level must be in rateLevels, and the call below stays silent once
    // the game is rated.
    if (listContains(rateLevels, currentLevel)) ShowRateDialog();
}

void AdsManager::ShowShareDialog() {
    // Unlike the rating dialog, this one still appears after a share; ShareCallback keeps the
    // bonus from being paid again.
    ShowAlertDialog(shareMessage, tableText("SHARE"), tableText("ALERT_CANCEL"), AlertType::Share);
}

void AdsManager::ShowShareDialog(int currentLevel) {
    if (listContains(shareLevels, currentLevel)) ShowShareDialog();
}

void AdsManager::ShareCallback() {
    if (!IsShared()) {
        // No toast for this bonus, though AddCoins still raises CoinsAddedEvent.
        AddCoins(shareBonus, false);
        if (auto* prefs = world().service<rh::Prefs>())
            prefs->setString(GameConstants::SHARED, "Done");
    }
    // Runs for repeat shares as well, not just the one that paid.
    if (ExternalInterfaceHandler* ext = ExternalInterfaceHandler::Instance())
        ext->OnReturn(eBUTTON_CALL_STATE::None, "");
}

bool AdsManager::IsRated() const {
    auto* prefs = world().service<rh::Prefs>();
    // The key's presence decides, not its value, and a missing store reads as not rated. IsShared
    // follows the same rule.
    return prefs && prefs->has(GameConstants::RATED);
}

bool AdsManager::IsShared() const {
    auto* prefs = world().service<rh::Prefs>();
    return prefs && prefs->has(GameConstants::SHARED);
}

std::string AdsManager::inspectJson() const {
    rh::JsonWriter j;
    // The enums are written as their numbers, so a currentPage of 2 means InGame.
    j.field("alternativeAdsString", alternativeAdsString)
        .field("canRequestAd", canRequestAd)
        .field("currentPage", static_cast<int>(currentPage))
        .field("currentRewardType", static_cast<int>(currentRewardType))
        .field("alertType", static_cast<int>(alertType))
        .field("lastPageAdRequest", lastPageAdRequest)
        .field("admobPlacementsInfo", admobPlacementsInfo)
        .field("otherAdsPlacementsInfo", otherAdsPlacementsInfo)
        .field("adtoAdDelay", adtoAdDelay)
        .field("isPrismVideoOnTop", isPrismVideoOnTop)
        .field("IsTurnOffAdSetup", IsTurnOffAdSetup)
        .field("adToAdDelaysRunning", adToAdDelaysRunning_);
    return j.str();
}
