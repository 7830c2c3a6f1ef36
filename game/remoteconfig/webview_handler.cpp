/*
 * Answers the back key and the messages that come back from the exit page. Each tick looks for a
 * press of the back key and either toggles the page through the native helper or opens the quit
 * dialog; webViewCallback takes the page's answer later and quits, opens a store page or only
 * hides the page. Both paths share isShowingWebView, this side's own record of whether the page is
 * up, which decides what the next press does.
 */
#include "game/remoteconfig/webview_handler.hpp"

#include "engine/app/app_info.hpp"
#include "engine/app/url_opener.hpp"
#include "engine/core/json.hpp"
#include "engine/core/log.hpp"
#include "engine/net/url_text.hpp"
#include "engine/scene/world.hpp"
#include "game/ads/ads_manager.hpp"
#include "game/bridge/brindle_lib_handler.hpp"
#include "game/localisation/language_handler.hpp"
#include "game/remoteconfig/package_ids.hpp"

namespace {

// The package goes into the link as it stands, so callers pass this application's own identifier
// or an id that has been checked.
void openStorePage(rh::World& world, const std::string& package) {
    if (auto* opener = world.service<rh::UrlOpener>())
        opener->open("market://details?id=" + package);
}

}  // namespace

WebviewHandler* WebviewHandler::Instance() {
    // An empty reference is filled by searching the current world, so a caller that comes before
    // onCreate can still find the component; without a world the result is null.
    if (WebviewHandler* h = _instance.get()) return h;
    if (rh::World* w = rh::World::current()) _instance = w->findComponent<WebviewHandler>();
    return _instance.get();
}

void WebviewHandler::onCreate() {
    _instance = this;
    world().addMessageHandler(*this, "webViewCallback",
                              [this](const std::string& url) { webViewCallback(url); });
}

void WebviewHandler::tick() {
    if (!world().input().pressed(rh::Key::Back)) return;
    AdsManager* ads = AdsManager::Instance();
    BrindleLibHandler* lib = BrindleLibHandler::Instance();
    // The tests run left to right: the null checks on ads and lib must stay ahead of the calls
    // made through them.
    if (!ads || !lib || !ads->IsInternetAvailable() || !exitPageLoaded ||
        !lib->IsWebViewAvailable()) {
        isShowingWebView = false;  // no page can be on screen
        askToQuit();
        return;
    }
    if (isShowingWebView)
        lib->HideWebView();
    else
        lib->ShowWebview();
    isShowingWebView = !isShowingWebView;
}

void WebviewHandler::askToQuit() {
    if (AdsManager* ads = AdsManager::Instance())
        ads->ShowAlertDialog(LanguageHandler::GetCurrentLanguageText("EXIT_QUESTION"),
                             LanguageHandler::GetCurrentLanguageText("YES"),
                             LanguageHandler::GetCurrentLanguageText("NO"), AlertType::Quit);
}

void WebviewHandler::webViewCallback(const std::string& url) {
    isShowingWebView = false;
    BrindleLibHandler* lib = BrindleLibHandler::Instance();
    auto hide = [lib] {
        if (lib) lib->HideWebView();
    };
    if (url == "close") {
        if (auto* app = world().service<rh::AppInfo>()) app->quit();
    } else if (url == "no") {
        hide();
    } else if (url == "rateit") {
        hide();
        if (auto* app = world().service<rh::AppInfo>()) openStorePage(world(), app->identifier);
    } else if (url.find("com.") != std::string::npos) {
        // "com." anywhere in the answer leads here, so the page is hidden even when the id is then
        // refused.
        hide();
        // The answer comes from a web page: only a package id goes into the store link.
        if (isReverseDomainId(url))
            openStorePage(world(), url);
        else
            rh::Log::warning("exit page: the answer '" + rh::printable(url) +
                             "' is not a package id; nothing opened");
    }
}

std::string WebviewHandler::inspectJson() const {
    rh::JsonWriter j;
    j.field("isShowingWebView", isShowingWebView).field("exitPageLoaded", exitPageLoaded);
    return j.str();
}
