/*
 * Works out what the video now opening will pay and hands that to rewardCardFor, which makes the
 * card from it. promise() starts from the button state of ExternalInterfaceHandler, then checks
 * that the screen behind that button exists and can still pay. A check that fails leaves the asker
 * at its default. Nothing is paid or stored here; the figures are read from the screens, the
 * stored values and the static variables.
 */
#include "game/ads/game_advert_pages.hpp"

#include <algorithm>

#include "engine/prefs/prefs.hpp"
#include "engine/scene/world.hpp"
#include "game/ads/ads_manager.hpp"
#include "game/ads/my_ads_manager.hpp"
#include "game/bridge/external_interface_handler.hpp"
#include "game/frontend/menu_page_handler.hpp"
#include "game/frontend/truck_selection_handler.hpp"
#include "game/frontend/truck_selection_unlocks.hpp"
#include "game/gameplay/in_game_ui_handler.hpp"
#include "game/gameplay/level_complete_animation_handler.hpp"
#include "game/localisation/language_handler.hpp"
#include "game/localisation/text_format.hpp"
#include "game/state/e_game_state.hpp"
#include "game/state/static_variables.hpp"

namespace {

using B = eBUTTON_CALL_STATE;

// A screen pays a video only through the answer it is waiting for.
bool awaits(const ExternalInterfaceHandler& ext, B code) {
    // Both parts matter: a callback must be set, and it must belong to this button, not to another
    // request.
    return ext.OnInterfaceCallback && ext.callbackOwner == code;
}

}  // namespace

std::string GameAdvertPages::text(std::string_view key,
                                  const std::vector<std::string>& args) const {
    const std::string pattern = LanguageHandler::GetCurrentLanguageText(key);
    // Without arguments the pattern is returned as it stands, and any numbered places in it stay
    // unfilled.
    return args.empty() ? pattern : Localization::FormatText(pattern, args);
}

std::optional<RewardCard> GameAdvertPages::rewardCard() const {
    return rewardCardFor(
        promise(),
        [this](std::string_view key, const std::vector<std::string>& a) { return text(key, a); });
}

VideoPromise GameAdvertPages::promise() const {
    VideoPromise p;
    const AdsManager* ads = AdsManager::Instance();
    const ExternalInterfaceHandler* ext = ExternalInterfaceHandler::Instance();
    if (!ads || !ext) return p;
    p.type = ads->currentRewardType;
    switch (ext->mButtonState) {
        case B::CoinVideoAds:
            p.asker = VideoAsker::FreeCoins;
            break;
        case B::RewardVideoAds:
            if (!awaits(*ext, B::RewardVideoAds)) break;
            // A level-complete page takes precedence over the menu: if it exists but cannot
            // double, the coin shop is not tried.
            if (const auto* page = world_.findComponent<LevelCompleteAnimationHandler>()) {
                if (page->CanDoubleRewards()) {
                    p.asker = VideoAsker::LevelComplete;
                    // The doubled total, not the extra part: a rewardVal of 150 gives 300.
                    p.coins = 2 * page->rewardVal;
                }
            } else if (MenuPageHandler::Instance()) {
                p.asker = VideoAsker::CoinShop;
                p.coins = StaticVariables::iCoin_ShopVideo;
            }
            break;
        case B::ShopVideoAds:
            if (awaits(*ext, B::ShopVideoAds) && MenuPageHandler::Instance()) {
                p.asker = VideoAsker::FreeCashPage;
                p.coins = StaticVariables::iCoin_ShopVideo;
            }
            break;
        case B::CharacterUnlockVideoAds:
            if (const TruckSelectionHandler* t = TruckSelectionHandler::Instance();
                t && awaits(*ext, B::CharacterUnlockVideoAds)) {
                // Trucks count from 1 and the details array from 0, so the clamp keeps truck - 1 a
                // valid index even for an odd selection.
                const int truck = std::clamp(t->iSelectedTruck, 1, kTruckCount);
                const int needed =
                    t->_TruckDetails[static_cast<std::size_t>(truck - 1)].videoToUnlock;
                const rh::Prefs* prefs = world_.service<rh::Prefs>();
                const int watched = prefs ? prefs->getInt(VideoCountKey(truck), 0) : 0;
                // Testing needed > 0 also keeps the clamp below valid, as its upper bound must not
                // fall under 1.
                if (UnlockKindOf(truck) == TruckUnlockKind::Videos && needed > 0 &&
                    !IsTruckUnlocked(StaticVariables::strUnlockedVehicles.get(), truck)) {
                    p.asker = VideoAsker::TruckPage;
                    p.videos = needed;
                    // Counts the video now opening: with 3 needed and 1 watched this is 2, and a
                    // stored count of 5 is held at 3.
                    p.video = std::clamp(watched + 1, 1, needed);
                }
            }
            break;
        case B::ResumeVideoAds:
            // The offer stands only while the game is still in the RetriveLevel state; once that
            // has passed, no asker is set.
            if (const InGameUIHandler* game = InGameUIHandler::Instance();
                game && awaits(*ext, B::ResumeVideoAds) &&
                StaticVariables::mGameState == eGAMESTATE::RetriveLevel) {
                p.asker = VideoAsker::ResumeOffer;
                p.extraTime = game->isTimerResume;
            }
            break;
        default:
            break;
    }
    // Comes after the switch so that it replaces a sum set there when the reward type is Coins.
    if (p.type == RewardType::Coins)
        p.coins = MyAdsManager::kCoinVideoReward;  // paid by the facade
    return p;
}
