/*
 * Draws the current more-games offer and opens its store page. The popups keep no offer data of
 * their own: SetMoreGamesButton reads the package, picture and coin values from AdsManager each
 * time, and RefreshAll repeats this when they change. OpenGame raises a flag shared by all popups
 * before the player leaves, and AdsManager::CheckMoreGamesOnResume reads and clears it to look for
 * the reward.
 */
#include "game/remoteconfig/more_games_popup_handler.hpp"

#include "engine/app/url_opener.hpp"
#include "engine/core/json.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/world.hpp"
#include "engine/ui/widgets.hpp"
#include "game/ads/ads_manager.hpp"
#include "game/localisation/language_handler.hpp"
#include "game/localisation/text_format.hpp"

MoreGamesPopupHandler* MoreGamesPopupHandler::Instance() {
    if (MoreGamesPopupHandler* p = _instance.get()) return p;
    if (rh::World* w = rh::World::current()) _instance = w->findComponent<MoreGamesPopupHandler>();
    return _instance.get();
}

// Inactive popups are included, so a hidden page is already up to date when it opens. Those not
// yet created are left out and draw themselves in onActivate.
void MoreGamesPopupHandler::RefreshAll() {
    if (rh::World* w = rh::World::current())
        for (MoreGamesPopupHandler* p : w->findComponents<MoreGamesPopupHandler>(true))
            if (p->created()) p->SetMoreGamesButton();
}

void MoreGamesPopupHandler::onCreate() {
    _instance = this;
}

void MoreGamesPopupHandler::onActivate() {
    _instance = this;
    SetMoreGamesButton();
}

void MoreGamesPopupHandler::onFirstFrame() {
    // This check does not depend on isInstallingMoreGames, so an install that no resume check
    // caught is still rewarded when a popup first appears.
    if (AdsManager* ads = AdsManager::Instance()) ads->HandleMoreGamesDownload();
}

void MoreGamesPopupHandler::SetMoreGamesButton() {
    AdsManager* ads = AdsManager::Instance();
    rh::UiLabel* cost = _Cost.get();
    rh::UiImage* picture = _DownloadImg.get();
    rh::SceneObject* button = DownloadButton.get();
    // The id is set while its picture is still loading, so both are tested. Each widget reference
    // may be unset and is checked on its own.
    if (!ads || ads->currentPackageMoreGame.empty() || !ads->moreGamesPopupTexture) {
        if (cost) cost->text.clear();
        if (picture) picture->setEnabled(false);
        if (button) button->setActive(false);
        return;
    }
    if (button) button->setActive(true);
    int coins = 0;
    for (const auto& [id, value] : ads->moreGamesPopupBundleIdsValues)
        if (id == ads->currentPackageMoreGame) coins = value;
    // A value of 0 or below leaves the label empty, which matches the payout, where negative
    // values are raised to 0.
    if (cost)
        cost->text = coins > 0 ? Localization::FormatText(
                                     LanguageHandler::GetCurrentLanguageText("MORE_GAMES_COST"),
                                     {std::to_string(coins)})
                               : std::string();
    if (picture) {
        picture->picture = ads->moreGamesPopupTexture;
        picture->setEnabled(true);
    }
}

void MoreGamesPopupHandler::OpenGame() {
    AdsManager* ads = AdsManager::Instance();
    if (!ads || ads->currentPackageMoreGame.empty()) return;
    // Set before the link is opened, because the resume check that follows the visit to the store
    // relies on it.
    isInstallingMoreGames = true;
    if (auto* opener = world().service<rh::UrlOpener>())
        opener->open("market://details?id=" + ads->currentPackageMoreGame);
}

void MoreGamesPopupHandler::onButton(std::string_view name) {
    if (name == "MoreGamesOffer") OpenGame();
}

std::string MoreGamesPopupHandler::inspectJson() const {
    rh::JsonWriter j;
    const rh::UiImage* picture = _DownloadImg.get();
    const rh::SceneObject* button = DownloadButton.get();
    j.field("isInstallingMoreGames", isInstallingMoreGames)
        .field("instance", _instance.get() == this)
        .field("offerShown", button && button->activeSelf())
        .field("cost", _Cost ? _Cost->text : std::string())
        .field("pictureWidth", picture && picture->picture ? picture->picture->width : 0)
        .field("pictureHeight", picture && picture->picture ? picture->picture->height : 0);
    return j.str();
}
