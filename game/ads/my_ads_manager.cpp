/*
 * Turns requests from the screens into calls on the ads manager, the dispatcher and the games
 * service. A rewarded video makes a round trip: Call_RewardVideo hands its type to the ads
 * manager, and one of the VideoSucces methods takes the result, either crediting coins here or
 * passing a state to the dispatcher for the waiting screen. Rate and share prompts go through a
 * timer and test their conditions again when it ends. The collaborators are looked up at each use
 * instead of being stored, so a call must first establish that they exist, directly or through
 * switchedOff and pageMomentAllowed.
 */
#include "game/ads/my_ads_manager.hpp"

#include <algorithm>
#include <iterator>
#include <limits>

#include "engine/app/settings.hpp"
#include "engine/app/url_opener.hpp"
#include "engine/core/json.hpp"
#include "engine/core/log.hpp"
#include "engine/scene/world.hpp"
#include "game/ads/ads_manager.hpp"
#include "game/bridge/android_external_interface_handler.hpp"
#include "game/bridge/games_service.hpp"
#include "game/economy/facebook_handler.hpp"
#include "game/gameplay/level_complete_animation_handler.hpp"
#include "game/gameplay/level_complete_rewards.hpp"
#include "game/localisation/language_handler.hpp"
#include "game/state/static_variables.hpp"

namespace {

constexpr const char* kFacebookLikeUrl = "facade.facebookLikeUrl";

// Reads an enum stored as a number. `last` is the highest valid value, inclusive, and the enum
// must run from 0 without gaps, because any number in that range is cast unchecked. With last = 1,
// a stored 2 logs a warning and gives `def`.
template <class E>
E enumSetting(const rh::Settings& s, std::string_view key, E def, int last) {
    const int v = s.getInt(key, static_cast<int>(def));
    if (v >= 0 && v <= last) return static_cast<E>(v);
    rh::Log::warning("setting " + std::string(key) + ": " + std::to_string(v) +
                     " is out of range, using " + std::to_string(static_cast<int>(def)));
    return def;
}

void answerWaitingScreen(eVIDEO_ADS_STATE kind) {
    if (ExternalInterfaceHandler* ext = ExternalInterfaceHandler::Instance())
        ext->OnVideoAdsViewSuccess(kind);
}

}  // namespace

// The lookup in the current world runs only while the shared reference is empty, and its result is
// kept for later calls. Null when there is no world or it holds no such component, so callers must
// test it.
MyAdsManager* MyAdsManager::Instance() {
    if (MyAdsManager* m = myScript.get()) return m;
    if (rh::World* w = rh::World::current()) myScript = w->findComponent<MyAdsManager>();
    return myScript.get();
}

// The component created last becomes the shared instance.
void MyAdsManager::onCreate() {
    myScript = this;
    if (GamesService* g = games()) {
        // The service keeps this callback and may call it after the component is gone, so it holds
        // a reference that is tested on each answer, not a bare `this`.
        rh::Ref<MyAdsManager> self(this);
        g->setSignInAnswer([self](bool signedIn) {
            if (MyAdsManager* m = self.get()) m->AuthenticationResponse(signedIn);
        });
    }
    // The member's present value is the fallback, so a missing or out-of-range setting leaves
    // PopUpType as it was.
    if (const auto* s = world().service<rh::Settings>())
        PopUpType = enumSetting(*s, "facade.PopUpType", PopUpType, 1);
    Profile = SocialButtonEvents::BuildProfile();
}

// A missing ads manager counts as switched off. Callers rely on this: once it returns false they
// use AdsManager::Instance() without a null test of their own.
bool MyAdsManager::switchedOff() const {
    const AdsManager* ads = AdsManager::Instance();
    if (!ads) rh::Log::error("ad facade: no ads manager");
    return !ads || ads->IsTurnOffAdSetup;
}

bool MyAdsManager::pageMomentAllowed() const {
    // "The services build": the dispatcher in use is the services variant.
    const bool services =
        dynamic_cast<AndroidExternalInterfaceHandler*>(ExternalInterfaceHandler::Instance());
    // True also guarantees an ads manager, which the page moments then use untested. Without a
    // dispatcher the cast above gives null, so the answer is false.
    return services && AdsManager::Instance() && !AdsManager::Instance()->IsTurnOffAdSetup;
}

// ------------------------------------------------------------------------------ page moments

void MyAdsManager::MenuAd(int CurrentLevel) {
    if (pageMomentAllowed()) AdsManager::Instance()->SetStatus(ReachedPage::Menu, CurrentLevel);
}

void MyAdsManager::IngameAd(int CurrentLevel) {
    if (pageMomentAllowed()) AdsManager::Instance()->SetStatus(ReachedPage::InGame, CurrentLevel);
}

void MyAdsManager::LevelCompAd(int CurrentLevel) {
    if (!pageMomentAllowed()) return;
    AdsManager* ads = AdsManager::Instance();
    ads->SetStatusWithDelay(ReachedPage::LevelComplete, ads->levelCompleteAdDelay, CurrentLevel);
}

void MyAdsManager::LevelFailAd(int CurrentLevel) {
    if (AdsManager* ads = AdsManager::Instance())
        ads->SetStatusWithDelay(ReachedPage::LevelFail, ads->levelFailAdDelay, CurrentLevel);
}

// ---------------------------------------------------------------------------- rewarded videos

void MyAdsManager::Call_RewardVideo(RewardType type) {
    if (switchedOff()) return;
    AdsManager::Instance()->ShowRewardedVideo(type);
}

// The position in the table is the number callers pass, so reordering it changes what they get.
// Type 3 starts DoubleReward; 5 equals the table's size and is dropped, as is any negative number.
void MyAdsManager::Call_RewardVideo(int type) {
    static constexpr RewardType kByNumber[] = {RewardType::Coins, RewardType::Unlock,
                                               RewardType::WatchToResume, RewardType::DoubleReward,
                                               RewardType::FreeCashVideo};
    if (type < 0 || type >= static_cast<int>(std::size(kByNumber))) return;
    Call_RewardVideo(kByNumber[type]);
}

void MyAdsManager::VideoSucces_WatchandEarn() {
    Add_Coins(kCoinVideoReward);
    startSequence(ShowToastMessage(LanguageHandler::GetCurrentLanguageText("VIDEO_500_COINS"), 0));
}

void MyAdsManager::VideoSucces_UpgradeUnlock() {
    answerWaitingScreen(eVIDEO_ADS_STATE::CharacterUnlock);
}

void MyAdsManager::VideoSucces_ResumeGame() {
    answerWaitingScreen(eVIDEO_ADS_STATE::ResumeGame);
}

void MyAdsManager::VideoSucces_DoubleReward() {
    answerWaitingScreen(eVIDEO_ADS_STATE::DoubleReward);
}

void MyAdsManager::VideoSucces_FreeCashVideo() {
    answerWaitingScreen(eVIDEO_ADS_STATE::FreeCashVideo);
}

// ------------------------------------------------------------------------------------- coins

void MyAdsManager::Add_Coins(int coins) {
    // The sum is made in 64 bits so that it cannot overflow before the clamp: a balance of
    // 2147483600 plus 500 gives 2147484100, stored as 2147483647. A negative amount lowers the
    // balance.
    const long long total = static_cast<long long>(StaticVariables::iTotalCoins.get()) + coins;
    StaticVariables::iTotalCoins = static_cast<int>(std::clamp<long long>(
        total, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

int MyAdsManager::Get_Coins() const {
    return StaticVariables::iTotalCoins;
}

// ------------------------------------------------------------------------------------ toasts

void MyAdsManager::ShowToastMsg(const std::string& text) {
    ShowToastMsg(text, 0);
}

void MyAdsManager::ShowToastMsg(const std::string& text, float delay) {
    startSequence(ShowToastMessage(text, delay));
}

// The text is taken by value because the sequence outlives the caller's string while it waits. The
// ads manager is looked up after the wait, as it may have gone by then.
rh::Sequence MyAdsManager::ShowToastMessage(std::string text, float delay) {
    co_await rh::Wait(delay);
    if (AdsManager* ads = AdsManager::Instance()) ads->ShowToast(text);
}

// ------------------------------------------------------------------------- rate and share

void MyAdsManager::CheckRate(int CurrentLevel, float Delay) {
    if (switchedOff()) return;
    // The loop does not stop at a match, so a level listed twice is scheduled twice.
    for (int level : AdsManager::Instance()->rateLevels)
        if (level == CurrentLevel) schedule(&MyAdsManager::CallRateAfterDelay, Delay);
}

void MyAdsManager::CheckShare(int CurrentLevel, float Delay) {
    if (switchedOff()) return;
    for (int level : AdsManager::Instance()->shareLevels)
        if (level == CurrentLevel) schedule(&MyAdsManager::CallShareAfterDelay, Delay);
}

// Whether the player has rated is tested when the delay ends, so rating during the wait suppresses
// the prompt. With PopUpTypes::Design nothing is shown.
void MyAdsManager::CallRateAfterDelay() {
    AdsManager* ads = AdsManager::Instance();
    if (ads && !ads->IsRated() && PopUpType == PopUpTypes::Native) Native_Rate();
}

void MyAdsManager::CallShareAfterDelay() {
    AdsManager* ads = AdsManager::Instance();
    if (ads && !ads->IsShared() && PopUpType == PopUpTypes::Native) Native_Share();
}

// Tests the switch again, since it can be called directly and the switch may have changed since
// CheckRate.
void MyAdsManager::Native_Rate() {
    if (switchedOff()) return;
    AdsManager::Instance()->ShowRateDialog();
}

void MyAdsManager::Native_Share() {
    if (AdsManager* ads = AdsManager::Instance()) ads->ShowShareDialog();
}

void MyAdsManager::Native_Share(int level) {
    if (AdsManager* ads = AdsManager::Instance()) ads->ShowShareDialog(level);
}

// --------------------------------------------------------------------- social and the store

void MyAdsManager::Call_FBLike() {
    if (switchedOff()) return;
    // The publisher's page of its own, whatever profile the free cash buttons use.
    const auto* settings = world().service<rh::Settings>();
    // No settings service and an unset address both give an empty page, which ends in the log line
    // below.
    const std::string page = settings ? settings->getString(kFacebookLikeUrl) : std::string();
    if (page.empty()) {
        rh::Log::info("ad facade: no Facebook page address set (" + std::string(kFacebookLikeUrl) +
                      ")");
        return;
    }
    if (auto* opener = world().service<rh::UrlOpener>()) opener->open(page);
}

void MyAdsManager::Call_FbShare() {
    if (switchedOff()) return;
    rh::Log::info("Share");
    if (FacebookHandler* fb = FacebookHandler::Instance()) fb->Share();
}

void MyAdsManager::Check_MoreGamesLink() {
    if (switchedOff()) return;
    AdsManager::Instance()->ShowMoreGames();
}

// ------------------------------------------------------------------------------ game services

GamesService* MyAdsManager::games() const {
    // Looked up on every call, so a service added later is used by these methods; its sign-in
    // answer, however, is connected only if it was there at onCreate.
    return world().service<GamesService>();
}

void MyAdsManager::Call_Authenticate() {
    if (GamesService* g = games()) g->authenticate();
}

void MyAdsManager::Call_AchShow() {
    if (GamesService* g = games()) g->showAchievements();
}

void MyAdsManager::Call_LbShow() {
    if (GamesService* g = games()) g->showLeaderboard();
}

void MyAdsManager::AchievementSubmit(int id) {
    if (GamesService* g = games()) g->submitAchievement(id);
}

// The score is sent whether or not a level complete page exists; the level time follows only when
// that component is found, filed under the selected level.
void MyAdsManager::Push_LB(std::int64_t score) {
    GamesService* g = games();
    if (!g) return;
    g->submitScore(score);
    // No call carries the level's time: it is the one the level complete page shows.
    if (world().findComponent<LevelCompleteAnimationHandler>())
        g->submitLevelTime(StaticVariables::iSelectedLevel, level_rewards::DrivenSeconds());
}

// Reached from the callback set in onCreate; without a dispatcher the answer is dropped.
void MyAdsManager::AuthenticationResponse(bool isLogIn) {
    ExternalInterfaceHandler* ext = ExternalInterfaceHandler::Instance();
    if (!ext) return;
    if (isLogIn)
        ext->OnSignedInResponse();
    else
        ext->OnSignedOutResponse();
}

std::string MyAdsManager::inspectJson() const {
    rh::JsonWriter j;
    j.field("PopUpType", static_cast<int>(PopUpType)).field("Profile", static_cast<int>(Profile));
    return j.str();
}
