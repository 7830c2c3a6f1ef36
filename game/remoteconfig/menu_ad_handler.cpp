/*
 * Shows the advert picture scaled to the canvas and lets the launch continue once the player taps
 * or closes it. ReadXML passes the decoded picture to Enable, and button presses arrive by name in
 * onButton. A tap opens the store link held by AdsManager and then runs the same Close as the
 * close button, which hides the object and starts AdsManager's LoadNextLevel. The object hides
 * itself on creation, which is why Instance also searches inactive ones.
 */
#include "game/remoteconfig/menu_ad_handler.hpp"

#include <algorithm>
#include <utility>

#include "engine/app/url_opener.hpp"
#include "engine/core/json.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/world.hpp"
#include "engine/ui/widgets.hpp"
#include "game/ads/ads_manager.hpp"

namespace {

// The largest box of the picture's shape that fits the canvas with a margin.
rh::Vec2 fittedSize(const rh::Picture& p) {
    const float maxW = 1160, maxH = 640;
    // The smaller ratio wins, so neither side overflows: 600 x 372 gives min(1.93, 1.72) and
    // becomes about 1032 x 640. Smaller pictures are enlarged too. Neither side may be zero;
    // Enable turns empty pictures away first.
    const float scale =
        std::min(maxW / static_cast<float>(p.width), maxH / static_cast<float>(p.height));
    return {p.width * scale, p.height * scale};
}

}  // namespace

MenuAdHandler* MenuAdHandler::Instance() {
    if (MenuAdHandler* h = _instance.get()) return h;
    if (rh::World* w = rh::World::current()) _instance = w->findComponent<MenuAdHandler>(true);
    return _instance.get();
}

void MenuAdHandler::onCreate() {
    _instance = this;
    Disable();
}

void MenuAdHandler::Enable(const rh::PicturePtr& tex) {
    // Without a usable picture the image is left as it was, but the object is still activated.
    if (rh::UiImage* bg = menuAdBg.get(); bg && tex && !tex->empty()) {
        bg->picture = tex;
        bg->colour = {1, 1, 1, 1};
        bg->object().ui().size = fittedSize(*tex);
    }
    object().setActive(true);
}

void MenuAdHandler::Disable() {
    object().setActive(false);
}

void MenuAdHandler::Close() {
    Disable();
    if (AdsManager* ads = AdsManager::Instance())
        ads->startSequence(ads->LoadNextLevel(ads->nextSceneLoadingDelay));
}

void MenuAdHandler::ClickOnAd() {
    AdsManager* ads = AdsManager::Instance();
    // If there is no opener or no ads manager, no page opens, yet Close() below still hides the
    // advert.
    if (auto* opener = world().service<rh::UrlOpener>(); opener && ads)
        opener->open(ads->menuAdMarketUrl);
    Close();
}

void MenuAdHandler::onButton(std::string_view name) {
    static constexpr std::pair<std::string_view, void (MenuAdHandler::*)()> kButtons[] = {
        {"MenuAdPicture", &MenuAdHandler::ClickOnAd}, {"MenuAdClose", &MenuAdHandler::Close}};
    for (const auto& [button, action] : kButtons)
        if (button == name) (this->*action)();
}

std::string MenuAdHandler::inspectJson() const {
    rh::JsonWriter j;
    const rh::UiImage* bg = menuAdBg.get();
    const rh::Picture* p = bg && bg->picture ? bg->picture.get() : nullptr;
    j.field("shown", object().activeSelf())
        .field("pictureWidth", p ? p->width : 0)
        .field("pictureHeight", p ? p->height : 0);
    return j.str();
}
