/*
 * Passes the game's calls for toasts, dialogs, shares, web pages and notifications on to the
 * native helper, adding the product name, the share links and the app identifier where they are
 * needed. The helper pointer is fetched once, on the first frame, and shared by the methods from
 * then on. Nearly all of them get it through helper(), which logs the name of the call when there
 * is no helper, and then skip the work. Links are read from the ads manager at the moment of the
 * call, so a changed configuration takes effect at once.
 */
#include "game/bridge/brindle_lib_handler.hpp"

#include "engine/app/app_info.hpp"
#include "engine/core/log.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/world.hpp"
#include "game/ads/ads_manager.hpp"
#include "game/bridge/native_helper.hpp"

namespace {

// Reads the current world because a free function has no component to ask. Without a world or an
// AppInfo service the name is empty, and a share text then starts with a blank line.
std::string productName() {
    rh::World* w = rh::World::current();
    auto* info = w ? w->service<rh::AppInfo>() : nullptr;
    return info ? info->productName : std::string();
}

std::string identifier() {
    rh::World* w = rh::World::current();
    auto* info = w ? w->service<rh::AppInfo>() : nullptr;
    return info ? info->identifier : std::string();
}

// A share link from the configuration; empty before the ads manager exists.
std::string configured(std::string AdIDs::*field) {
    AdsManager* ads = AdsManager::Instance();
    // The member pointer selects one link field of AdIDs, and it can be applied to the ads manager
    // because AdsManager derives from AdIDs.
    return ads ? ads->*field : std::string();
}

}  // namespace

// The scene search runs only when the remembered handler is gone, and its result is remembered for
// the next call. The result is null when there is no world or no handler in it, so callers must
// test it.
BrindleLibHandler* BrindleLibHandler::Instance() {
    if (BrindleLibHandler* h = _instance.get()) return h;
    if (rh::World* w = rh::World::current()) _instance = w->findComponent<BrindleLibHandler>();
    return _instance.get();
}

void BrindleLibHandler::onCreate() {
    // The latest created handler replaces an earlier one as the remembered instance.
    _instance = this;
}

void BrindleLibHandler::onFirstFrame() {
    // This is the only lookup, so the helper must be registered as a service before this
    // component's first frame.
    nativeFunctionalities = world().service<NativeHelper>();
    if (!nativeFunctionalities) rh::Log::error("activity class is null");
}

// The name is used only for the log; it does not select what is called.
NativeHelper* BrindleLibHandler::helper(const char* call) const {
    if (!nativeFunctionalities)
        rh::Log::error(std::string("native helper: ") + call + " before the helper is ready");
    return nativeFunctionalities;
}

void BrindleLibHandler::ShowToast(const std::string& msg) {
    if (auto* h = helper("showMessage")) h->showMessage(msg);
}

void BrindleLibHandler::ShowAlert(const std::string& title, const std::string& msg,
                                  const std::string& yes, const std::string& no,
                                  bool needTextField) {
    if (auto* h = helper("showAlertDialog")) h->showAlertDialog(title, msg, yes, no, needTextField);
}

void BrindleLibHandler::ShowLoading(const std::string& title, const std::string& message) {
    if (auto* h = helper("showLoading")) h->showLoading(title, message);
}

void BrindleLibHandler::DismissLoading() {
    if (auto* h = helper("dismissLoading")) h->dismissLoading();
}

// Without a helper the answer is false, the same as for an app that is not installed.
bool BrindleLibHandler::IsGameInstalled(const std::string& packageName) {
    auto* h = helper("isAppInstalled");
    return h && h->isAppInstalled(packageName);
}

void BrindleLibHandler::FBShare(const std::string&) {
    if (auto* h = helper("shareTextFB"))
        h->shareTextFB(productName() + "\n", configured(&AdIDs::shareFBUrl));
}

void BrindleLibHandler::WhatsAppShare(const std::string& message) {
    rh::Log::info("Whats APP :" + message);
    // For a product named Truck and the message Hi the text is "Truck", a line break and "Hi"; the
    // link travels as a separate argument.
    if (auto* h = helper("shareTextWA"))
        h->shareTextWA(productName() + "\n" + message, configured(&AdIDs::shareWhatsappUrl));
}

void BrindleLibHandler::TwitterShare(const std::string& message) {
    if (auto* h = helper("shareTextTwitter"))
        h->shareTextTwitter(productName() + "\n" + message, configured(&AdIDs::shareTwitterUrl));
}

void BrindleLibHandler::GPlusShare(const std::string& message) {
    if (auto* h = helper("GPlusShare"))
        h->GPlusShare(productName() + "\n" + message, configured(&AdIDs::shareGPlusUrl));
}

void BrindleLibHandler::NativeShare(const std::string& gameName, const std::string& description) {
    if (auto* h = helper("shareText")) h->shareText(gameName, description);
}

void BrindleLibHandler::LoadWebview() {
    // This overload takes the page and the name of the object that receives the answers; the one
    // without arguments, used by ShowWebview(), shows it.
    if (auto* h = helper("showWebView"))
        h->showWebView(configured(&AdIDs::exitPageUrl), object().name());
}

void BrindleLibHandler::ShowWebview() {
    if (auto* h = helper("showWebView")) h->showWebView();
}

void BrindleLibHandler::HideWebView() {
    if (auto* h = helper("hideWebView")) h->hideWebView();
}

bool BrindleLibHandler::IsWebViewAvailable() {
    // Tests the pointer directly instead of going through helper(), so asking early does not log
    // an error.
    return nativeFunctionalities && nativeFunctionalities->webViewAvailable();
}

void BrindleLibHandler::ShowGPlus() {
    if (auto* h = helper("showGplus")) h->showGplus();
}

void BrindleLibHandler::HideGPlus() {
    if (auto* h = helper("hideGplus")) h->hideGplus();
}

void BrindleLibHandler::SetLocalNotification(int id, std::int64_t timeInMilliSeconds,
                                             const std::string& message) {
    // The same id is what CancelNotification() needs to withdraw the notification later.
    if (auto* h = helper("SetNotification"))
        h->SetNotification(id, timeInMilliSeconds, productName(), message, "icon_localnotification",
                           "icon_localnotification", identifier());
}

void BrindleLibHandler::CancelNotification(int id) {
    if (auto* h = helper("CancelNotification")) h->CancelNotification(id);
}
