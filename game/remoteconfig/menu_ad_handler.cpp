/*
 * Shows the start-up advert page and hands the launch on once the player is done with it. onCreate
 * hides the page, Enable puts a picture in and shows it, and tick refits the picture whenever the
 * window's pixel scale changes. Both buttons end in Close, which hides the page and starts the ads
 * manager's scene change.
 */
#include "game/remoteconfig/menu_ad_handler.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/app/url_opener.hpp"
#include "engine/core/json.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/world.hpp"
#include "engine/ui/ui_layout.hpp"
#include "engine/ui/widgets.hpp"
#include "game/ads/ads_manager.hpp"

namespace {

// The pages' margin from the window's edges (the scenes' kit), all round the picture.
constexpr float kMargin = 32;
// With the margin of 32 on both sides the boxes are 1216 x 656 units wide and 656 x 1216 tall.
constexpr rh::Vec2 kWideBox{1280 - 2 * kMargin, 720 - 2 * kMargin};
constexpr rh::Vec2 kTallBox{720 - 2 * kMargin, 1280 - 2 * kMargin};

rh::Vec2 pixelsOf(const rh::Picture& p) {
    return {static_cast<float>(p.width), static_cast<float>(p.height)};
}

}  // namespace

// The page hides itself in onCreate, so the search has to include inactive objects.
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
    if (rh::UiImage* bg = menuAdBg.get(); bg && tex && !tex->empty()) {
        // The picture is assigned before fitTo, which measures bg->picture. With a null or empty
        // `tex` the image keeps what it had, and the page is still shown.
        bg->picture = tex;
        bg->colour = {1, 1, 1, 1};
        fitTo(rh::uiPixelScale(world()));
    }
    object().setActive(true);
}

void MenuAdHandler::fitTo(float pixelsPerUnit) {
    rh::UiImage* bg = menuAdBg.get();
    // Leaving early keeps fittedFor_ unchanged, so a later tick tries again once there is a
    // picture to measure.
    if (!bg || !bg->picture || bg->picture->empty()) return;
    fittedFor_ = pixelsPerUnit;
    rh::UiRect& r = bg->object().ui();
    r.size = rh::uiPictureFit(pixelsOf(*bg->picture), kWideBox, pixelsPerUnit);
    // A tall window: sized to its width.
    r.tallShape().size = rh::uiPictureFit(pixelsOf(*bg->picture), kTallBox, pixelsPerUnit);
}

void MenuAdHandler::tick() {
    // A window larger than the pages are laid out for shows more pixels a unit: the picture (and
    // its close button at its corner) shrinks so that it is still not enlarged.
    const float wanted = rh::uiPixelScale(world());
    if (wanted != fittedFor_) fitTo(wanted);
}

void MenuAdHandler::Disable() {
    object().setActive(false);
}

void MenuAdHandler::Close() {
    Disable();
    // The sequence is started on the ads manager rather than on this page, which has just been
    // deactivated.
    if (AdsManager* ads = AdsManager::Instance())
        ads->startSequence(ads->LoadNextLevel(ads->nextSceneLoadingDelay));
}

void MenuAdHandler::ClickOnAd() {
    AdsManager* ads = AdsManager::Instance();
    if (auto* opener = world().service<rh::UrlOpener>(); opener && ads)
        opener->open(ads->menuAdMarketUrl);
    // Reached even when no link could be opened, so a tap moves the launch on either way.
    Close();
}

void MenuAdHandler::onButton(std::string_view name) {
    static constexpr std::pair<std::string_view, void (MenuAdHandler::*)()> kButtons[] = {
        {"MenuAdPicture", &MenuAdHandler::ClickOnAd}, {"MenuAdClose", &MenuAdHandler::Close}};
    // A name that is not in the table does nothing.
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
