/*
 * Passes shares to the native bridge and, for the overload without arguments, has the ads manager
 * told a second later through ReportShare.
 */
#include "game/economy/facebook_handler.hpp"

#include "engine/scene/world.hpp"
#include "game/ads/ads_manager.hpp"
#include "game/bridge/brindle_lib_handler.hpp"

FacebookHandler* FacebookHandler::Instance() {
    // The world is searched only while nothing is remembered; what it finds is kept for the next
    // call.
    if (FacebookHandler* f = _instance.get()) return f;
    if (rh::World* w = rh::World::current()) _instance = w->findComponent<FacebookHandler>();
    return _instance.get();
}

void FacebookHandler::onCreate() {
    _instance = this;
}

void FacebookHandler::Share() {
    if (BrindleLibHandler* lib = BrindleLibHandler::Instance()) lib->FBShare("");
    // Scheduled outside the bridge check, so the report does not depend on a bridge being there.
    schedule(&FacebookHandler::ReportShare, 1.0);
}

void FacebookHandler::Share(const std::string& title, const std::string& url,
                            const std::string& description) {
    // A non-empty url goes on its own line below the description.
    if (BrindleLibHandler* lib = BrindleLibHandler::Instance())
        lib->NativeShare(title, description + (url.empty() ? "" : "\n" + url));
}

void FacebookHandler::ReportShare() {
    if (AdsManager* ads = AdsManager::Instance()) ads->ShareCallback();
}
