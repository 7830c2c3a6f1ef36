/*
 * Turns the game's request codes into calls on the ad facade, the ads manager, the native wrapper
 * and the social rewards. Requests arrive from the base class, which has already logged them or
 * checked their range, through the three protected action methods. Button codes are looked up in a
 * constant table, while page reports and sign-in codes go through switches. The query methods read
 * the ads manager and the stored social state directly. Targets are fetched through their
 * Instance() at each call and tested for null, so a missing service leads to no action or a
 * default answer.
 */
#include "game/bridge/android_external_interface_handler.hpp"

#include <algorithm>
#include <array>

#include "engine/core/json.hpp"
#include "engine/core/log.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/world.hpp"
#include "game/ads/ads_manager.hpp"
#include "game/ads/my_ads_manager.hpp"
#include "game/bridge/brindle_lib_handler.hpp"
#include "game/economy/social_button_events.hpp"

namespace {

using B = eBUTTON_CALL_STATE;

// One call code's action. The facade's actions run only when the facade exists.
struct CallAction {
    B code;
    void (*run)(rh::World& world);
};

// Taking the method as a template argument makes a plain function of each one, with the signature
// CallAction::run needs, so the table can be constexpr and needs no captured state.
template <void (MyAdsManager::*Method)()>
void facade(rh::World&) {
    if (MyAdsManager* m = MyAdsManager::Instance()) (m->*Method)();
}

// The reward type is fixed at compile time, so one template serves the five video codes in the
// table.
template <RewardType Type>
void rewardVideo(rh::World&) {
    if (MyAdsManager* m = MyAdsManager::Instance()) m->Call_RewardVideo(Type);
}

template <void (SocialButtonEvents::*Method)()>
void social(rh::World&) {
    if (SocialButtonEvents* s = SocialButtonEvents::Instance()) (s->*Method)();
}

void rate(rh::World&) {
    if (AdsManager* ads = AdsManager::Instance())
        ads->RateGame();
    else
        rh::Log::error("Rate: no ads manager");
}

void whatsAppShare(rh::World&) {
    if (BrindleLibHandler* lib = BrindleLibHandler::Instance())
        lib->WhatsAppShare("Play and Check the game.");
}

// Stands in the table for codes that have no action here; run must not be null, because the lookup
// calls it without a test.
void nothing(rh::World&) {}

// Searched from the top, and the first match wins, so a code listed twice would only run its first
// entry. The order has no other meaning. To support a new code, add a row here; it must also lie
// in the range the base class lets through, 6 to 40.
constexpr std::array<CallAction, 19> kCallActions = {{
    {B::ShowGPlus, facade<&MyAdsManager::ShowGPlusBtn>},
    {B::HideGPlus, facade<&MyAdsManager::HideGPlusBtn>},
    {B::RewardVideoAds, rewardVideo<RewardType::DoubleReward>},
    {B::CoinVideoAds, rewardVideo<RewardType::Coins>},
    {B::ResumeVideoAds, rewardVideo<RewardType::WatchToResume>},
    {B::CharacterUnlockVideoAds, rewardVideo<RewardType::Unlock>},
    {B::ShopVideoAds, rewardVideo<RewardType::FreeCashVideo>},
    {B::MoreGames, facade<&MyAdsManager::Check_MoreGamesLink>},
    {B::FBShare, facade<&MyAdsManager::Call_FbShare>},
    {B::FBLike, facade<&MyAdsManager::Call_FBLike>},
    {B::Share_Normal, nothing},
    {B::Rate, rate},
    {B::WhatsAppShare, whatsAppShare},
    {B::FreeCash_GPlus, nothing},
    {B::FreeCash_FB, social<&SocialButtonEvents::LikeGame>},
    {B::FreeCash_twitter, social<&SocialButtonEvents::Follow>},
    {B::FreeCash_Youtube, social<&SocialButtonEvents::Subscribe>},
    {B::FreeCash_Insta, social<&SocialButtonEvents::InstaGame>},
    {B::FB_Share_NEWSDK, nothing},
}};

bool contains(const std::vector<int>& levels, int level) {
    return std::find(levels.begin(), levels.end(), level) != levels.end();
}

}  // namespace

// Has the shape of a variant factory: ExternalInterfaceHandler::Instance() creates the host, makes
// it survive scene loads and then calls this to put the component on it.
ExternalInterfaceHandler& AndroidExternalInterfaceHandler::Attach(rh::SceneObject& host) {
    return host.add<AndroidExternalInterfaceHandler>();
}

void AndroidExternalInterfaceHandler::OnAdsStateAction(eADS_STATE state, int levelNo) {
    // Stored before the facade is tested, so inspectJson() shows the latest level even when no ad
    // can be requested.
    AdLevelNo = levelNo;
    MyAdsManager* m = MyAdsManager::Instance();
    if (!m) return;
    switch (state) {
        case eADS_STATE::Menu:
            m->MenuAd(AdLevelNo);
            break;
        case eADS_STATE::GamePlay:
            m->IngameAd(AdLevelNo);
            break;
        case eADS_STATE::LevelComplete:
            m->LevelCompAd(AdLevelNo);
            break;
        case eADS_STATE::LevelFailed:
            m->LevelFailAd(AdLevelNo);
            break;
        default:
            break;
    }
}

// A code that is not in the table does nothing. The callback is not touched here, since answers
// come later through the base class.
void AndroidExternalInterfaceHandler::OnCallCodeAction(eBUTTON_CALL_STATE code) {
    for (const CallAction& a : kCallActions)
        if (a.code == code) return a.run(world());
}

// The value matters only to the two submit codes, as the score or as the achievement number; the
// other codes ignore it.
void AndroidExternalInterfaceHandler::OnPGSAction(eBUTTON_CALL_STATE code, int value) {
    MyAdsManager* m = MyAdsManager::Instance();
    if (!m) return;
    switch (code) {
        case B::SignIn:
            m->Call_Authenticate();
            break;
        case B::ShowLeaderboard:
            m->Call_LbShow();
            break;
        case B::ShowAchievement:
            m->Call_AchShow();
            break;
        case B::SubmitScore:
            m->Push_LB(value);
            break;
        case B::SubmitAchievement:
            m->AchievementSubmit(value);
            break;
        default:
            break;
    }
}

void AndroidExternalInterfaceHandler::ShowToastMsg(const std::string& text) {
    if (MyAdsManager* m = MyAdsManager::Instance())
        m->ShowToastMsg(text);
    else
        rh::Log::error("ShowToastMsg: no ad facade for the toast '" + text + "'");
}

// Only the rate and share popups have a text. Any other code, or a missing ads manager, gives an
// empty string.
std::string AndroidExternalInterfaceHandler::getStringForPopUps(eBUTTON_CALL_STATE code) const {
    const AdsManager* ads = AdsManager::Instance();
    if (!ads) return {};
    if (code == B::Rate) return ads->rateMessage;
    if (code == B::FBShare) return ads->shareMessage;
    return {};
}

bool AndroidExternalInterfaceHandler::getRateShareStatus(eBUTTON_CALL_STATE code,
                                                         int levelNo) const {
    const AdsManager* ads = AdsManager::Instance();
    if (!ads) return false;
    // With rateLevels {3, 7} and a game not yet rated, level 3 gives true and level 4 false; once
    // rated, each level gives false. Sharing below follows the same pattern with its own flag and
    // list.
    if (code == B::Rate) return !ads->IsRated() && contains(ads->rateLevels, levelNo);
    if (code == B::FBShare) return !ads->IsShared() && contains(ads->shareLevels, levelNo);
    return false;
}

bool AndroidExternalInterfaceHandler::getSocialButtonStatus(eBUTTON_CALL_STATE code) const {
    using S = SocialEnumType;
    // Rating is recorded by the ads manager, the other four by the social rewards, whose status is
    // read through a static call and so needs no live SocialButtonEvents object. Codes not listed,
    // FreeCash_GPlus among them, read as false.
    switch (code) {
        case B::Rate: {
            const AdsManager* ads = AdsManager::Instance();
            return ads && ads->IsRated();
        }
        case B::FreeCash_FB:
            return SocialButtonEvents::getSocialButtonsStatus(S::Like);
        case B::FreeCash_Youtube:
            return SocialButtonEvents::getSocialButtonsStatus(S::Subscribe);
        case B::FreeCash_twitter:
            return SocialButtonEvents::getSocialButtonsStatus(S::Follow);
        case B::FreeCash_Insta:
            return SocialButtonEvents::getSocialButtonsStatus(S::Insta);
        default:
            return false;
    }
}

std::string AndroidExternalInterfaceHandler::inspectJson() const {
    rh::JsonWriter j;
    j.field("mButtonState", buttonCallStateName(mButtonState))
        .field("callbackPending", static_cast<bool>(OnInterfaceCallback))
        .field("AdLevelNo", AdLevelNo);
    return j.str();
}
