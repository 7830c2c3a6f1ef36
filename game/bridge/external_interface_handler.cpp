/*
 * Routes requests from the screens to overridable actions, and carries their outcomes back through
 * one pending callback. A request is logged, remembered as the latest code, has its callback
 * stored, and then reaches the virtual action if its code is in range. An outcome enters through
 * OnReturn or OnVideoAdsViewSuccess, or straight from the fallback's table of calls, and uses up
 * the callback. Game-services calls bypass that callback: their sign-in result goes to whichever
 * listeners are active at that moment.
 */
#include "game/bridge/external_interface_handler.hpp"

#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/app/app_info.hpp"
#include "engine/core/json.hpp"
#include "engine/core/log.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/world.hpp"
#include "game/bridge/sign_in_listener.hpp"
#include "game/localisation/language_handler.hpp"
#include "game/localisation/text_format.hpp"

namespace {

using B = eBUTTON_CALL_STATE;

// The fallback's reaction to a request: its log line and whether it answers at once.
struct FallbackCall {
    B code;
    std::string_view log;
    // When false, the pending callback stays stored until a later answer or a request with its own
    // callback replaces it.
    bool answers;
};

// Searched by code, so the order of rows carries no meaning. A code without a row is neither
// logged nor answered.
constexpr std::array<FallbackCall, 19> kFallbackCalls = {{
    {B::ShowGPlus, "************* SHOW G+ Success:", false},
    {B::HideGPlus, "************* HIDE G+ Success:", false},
    {B::RewardVideoAds, "************* REWARD VIDEO Success:", true},
    {B::CoinVideoAds, "************* COIN VIDEO Success:", false},
    {B::ResumeVideoAds, "************* RESUME VIDEO Success:", true},
    {B::CharacterUnlockVideoAds, "************* CHARACTER UNLOCK VIDEO Success:", true},
    {B::ShopVideoAds, "************* SHOP VIDEO Success:", true},
    {B::MoreGames, "************* MORE GAMES Success:", false},
    {B::FBShare, "************* FBSHARE Success:", true},
    {B::FBLike, "************* FB LIKE Success:", true},
    {B::Share_Normal, "************* Share Normal Success:", true},
    {B::Rate, "************* Rate Success:", true},
    {B::WhatsAppShare, "************* Whats App Success:", true},
    {B::FreeCash_GPlus, "************* Free Cash G+ Success:", true},
    {B::FreeCash_FB, "************* Free Cash FB Success:", true},
    {B::FreeCash_twitter, "************* Free Cash Twitter Success:", true},
    {B::FreeCash_Youtube, "************* Free Cash Youtube Success:", true},
    {B::FreeCash_Insta, "************* FREE CASH INSTA Success:", true},
    {B::FB_Share_NEWSDK, "************* FB Share Success:", true},
}};

// Maps a paid video to the request code that a screen compares against, for example FreeCashVideo
// (5) to ShopVideoAds (13). None, Coin and unknown numbers give nullopt.
std::optional<B> codeForVideo(eVIDEO_ADS_STATE kind) {
    switch (kind) {
        case eVIDEO_ADS_STATE::ResumeGame:
            return B::ResumeVideoAds;
        case eVIDEO_ADS_STATE::CharacterUnlock:
            return B::CharacterUnlockVideoAds;
        case eVIDEO_ADS_STATE::DoubleReward:
            return B::RewardVideoAds;
        case eVIDEO_ADS_STATE::FreeCashVideo:
            return B::ShopVideoAds;
        default:
            return std::nullopt;
    }
}

// Both ends are inclusive and only the number is tested, so unnamed values inside the range, such
// as 14, pass too.
bool inRange(B code, int first, int last) {
    const int n = static_cast<int>(code);
    return n >= first && n <= last;
}

}  // namespace

// ------------------------------------------------------------------------------- creation

ExternalInterfaceHandler* ExternalInterfaceHandler::Instance() {
    // The reference is weak: if the component has been destroyed, get() gives null and a new host
    // is built below.
    if (ExternalInterfaceHandler* existing = mInstance.get()) return existing;
    rh::World* world = rh::World::current();
    if (!world) return nullptr;
    rh::SceneObject& host = world->createObject("ExternalInterfaceHandler");
    host.surviveSceneLoads();
    // mInstance is still empty while the variant is being attached, so neither the factory nor the
    // variant's onCreate may call Instance(); that would start building another host.
    ExternalInterfaceHandler& handler =
        variantFactory_ ? variantFactory_(host) : host.add<ExternalInterfaceHandler>();
    mInstance = rh::Ref<ExternalInterfaceHandler>(&handler);
    if (rh::AppInfo* app = world->service<rh::AppInfo>()) app->screenNeverSleeps = true;
    return &handler;
}

// Takes effect at the next creation only; an instance that already exists keeps its variant.
void ExternalInterfaceHandler::SetVariantFactory(VariantFactory factory) {
    variantFactory_ = factory;
}

// ------------------------------------------------------------------------ shared first steps

void ExternalInterfaceHandler::OnAdsRelatedCalls(eADS_STATE state, int levelNo) {
    rh::Log::info("Ads State::" + adsStateName(state));
    OnAdsStateAction(state, levelNo);
}

void ExternalInterfaceHandler::OnExternalCallFromGame(eBUTTON_CALL_STATE code,
                                                      ExternalInterfaceCallBack callback) {
    rh::Log::info("::" + buttonCallStateName(code));
    // Stored before the range check and the action, because the fallback answers with mButtonState
    // and OnReturn uses it when given None.
    mButtonState = code;
    // Example: CoinVideoAds with a callback, then MoreGames without one, leaves mButtonState at 25
    // and callbackOwner at 10, with the first callback still pending.
    if (callback) {
        OnInterfaceCallback = std::move(callback);
        callbackOwner = code;
    }
    if (!inRange(code, 6, 40)) return;
    OnCallCodeAction(code);
}

void ExternalInterfaceHandler::OnPGSRelatedCalls(eBUTTON_CALL_STATE code, int value) {
    // Returns without touching mButtonState or the pending callback, so a game-services call
    // cannot disturb a request that is waiting.
    if (!inRange(code, 1, 5)) return;
    OnPGSAction(code, value);
}

// ----------------------------------------------------------------------------------- answers

void ExternalInterfaceHandler::AnswerPendingCallBack(eBUTTON_CALL_STATE code) {
    ExternalInterfaceCallBack pending = std::move(OnInterfaceCallback);
    // A moved-from std::function has an unspecified state, so it is emptied explicitly; otherwise
    // later tests for a pending callback could not be relied on.
    OnInterfaceCallback = nullptr;
    if (pending) pending(code);
}

void ExternalInterfaceHandler::OnReturn(eBUTTON_CALL_STATE code, const std::string& /*status*/) {
    AnswerPendingCallBack(code == eBUTTON_CALL_STATE::None ? mButtonState : code);
}

void ExternalInterfaceHandler::OnVideoAdsViewSuccess(eVIDEO_ADS_STATE kind) {
    rh::Log::info("TYPE ::" + videoAdsStateName(kind));
    // A kind without a request code still ends the wait: the callback is dropped uncalled, so a
    // later answer cannot reach it.
    if (std::optional<B> code = codeForVideo(kind))
        AnswerPendingCallBack(*code);
    else
        OnInterfaceCallback = nullptr;
}

namespace {

// Collects the listeners before any is called, so the lookup is finished when their handlers run.
// SignInListener is unrelated to rh::Component, hence the dynamic_cast across to it.
std::vector<SignInListener*> activeSignInListeners(const rh::World& world) {
    std::vector<SignInListener*> out;
    for (rh::Component* c : world.findComponents<rh::Component>())
        if (c->isActive())
            if (auto* l = dynamic_cast<SignInListener*>(c)) out.push_back(l);
    return out;
}

}  // namespace

void ExternalInterfaceHandler::OnSignedInResponse() {
    for (SignInListener* l : activeSignInListeners(world())) l->OnSignedInResponse();
}

void ExternalInterfaceHandler::OnSignedOutResponse() {
    for (SignInListener* l : activeSignInListeners(world())) l->OnSignedOutResponse();
}

// ---------------------------------------------------------------------------------- fallback

void ExternalInterfaceHandler::OnAdsStateAction(eADS_STATE state, int /*levelNo*/) {
    switch (state) {
        case eADS_STATE::Menu:
            rh::Log::info("************* MENU Ads Success:");
            break;
        case eADS_STATE::GamePlay:
            rh::Log::info("************* GAME PLAY Ads Success:");
            break;
        case eADS_STATE::LevelComplete:
            rh::Log::info("************* LEVEL COMPLETE Ads Success:");
            break;
        case eADS_STATE::LevelFailed:
            rh::Log::info("************* LEVEL FAIL Ads Success:");
            break;
        default:
            break;
    }
}

// Runs inside OnExternalCallFromGame, so for rows that answer, the screen's callback is invoked
// before its own request call returns.
void ExternalInterfaceHandler::OnCallCodeAction(eBUTTON_CALL_STATE code) {
    for (const FallbackCall& call : kFallbackCalls) {
        if (call.code != code) continue;
        rh::Log::info(call.log);
        if (call.answers) AnswerPendingCallBack(mButtonState);
        return;
    }
}

void ExternalInterfaceHandler::OnPGSAction(eBUTTON_CALL_STATE code, int value) {
    switch (code) {
        case B::SignIn: {
            const bool wasSignedIn = isSignedIn;
            // Flipped before the listeners are told, so one that reads isSignedIn sees the new
            // state. Starting from false, the first SignIn reports signed in and the second signed
            // out.
            isSignedIn = !isSignedIn;
            if (wasSignedIn)
                OnSignedOutResponse();
            else
                OnSignedInResponse();
            break;
        }
        case B::ShowLeaderboard:
        case B::ShowAchievement:
            rh::Log::info("************* Show Achievement Success:");
            break;
        case B::SubmitScore:
            rh::Log::info("************* Submit Score Success:" + std::to_string(value));
            break;
        case B::SubmitAchievement:
            rh::Log::info("************* Show Achievement Success:" + std::to_string(value));
            break;
        default:
            break;
    }
}

void ExternalInterfaceHandler::ShowToastMsg(const std::string& text) {
    rh::Log::info("SHOW TOAST SUCCESS :: " + text);
}

std::string ExternalInterfaceHandler::getStringForPopUps(eBUTTON_CALL_STATE code) const {
    const rh::AppInfo* app = world().service<rh::AppInfo>();
    // Without an AppInfo service, the product name of a default-constructed AppInfo is used.
    const std::string product = app ? app->productName : rh::AppInfo().productName;
    const char* key = code == B::Rate ? "RATE_POPUP" : code == B::FBShare ? "SHARE_POPUP" : nullptr;
    if (!key) return {};
    return Localization::FormatText(LanguageHandler::GetCurrentLanguageText(key), {product});
}

bool ExternalInterfaceHandler::getSocialButtonStatus(eBUTTON_CALL_STATE code) const {
    // Does not depend on isSignedIn: the fallback reports sign-in as done even before any SignIn
    // call.
    return code == B::SignIn;
}

bool ExternalInterfaceHandler::getRateShareStatus(eBUTTON_CALL_STATE code, int levelNo) const {
    // Exact matches, not thresholds: level 2 asks for a rating and level 5 for a share, so no
    // level shows both.
    if (code == B::Rate) return levelNo == 2;
    if (code == B::FBShare) return levelNo == 5;
    return false;
}

std::string ExternalInterfaceHandler::inspectJson() const {
    rh::JsonWriter j;
    // A callback has no printable form, so only its presence is reported.
    j.field("mButtonState", buttonCallStateName(mButtonState))
        .field("callbackPending", static_cast<bool>(OnInterfaceCallback))
        .field("isSignedIn", isSignedIn);
    return j.str();
}
