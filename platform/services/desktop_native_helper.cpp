/*
 * Hands the game's requests to the toasts, the alert, the spinner, the URL opener, the clipboard
 * or the web view, and sends answers back as messages posted to named objects. install() ties it
 * to the world, whose frames then drive update(). The exit page takes two calls: showWebView(url,
 * objectName) loads it and notes who gets the answers, and showWebView() later puts it on screen
 * if it is available.
 */
#include "platform/services/desktop_native_helper.hpp"

#include "engine/app/settings.hpp"
#include "engine/app/url_opener.hpp"
#include "engine/core/log.hpp"
#include "engine/scene/world.hpp"
#include "platform/services/clipboard.hpp"
#include "platform/services/web_links.hpp"

// The world, the settings and the clipboard are kept by reference, so they must outlive the
// helper. The alert's callback captures the world rather than this, and posts each answer to
// kAlertReceiver.
DesktopNativeHelper::DesktopNativeHelper(rh::World& world, const rh::Settings& settings,
                                         Clipboard& clipboard,
                                         std::optional<std::filesystem::path> webViewProgram,
                                         InstalledApps apps)
    : world_(world),
      settings_(settings),
      clipboard_(clipboard),
      apps_(std::move(apps)),
      toasts_(world),
      alert_(world,
             [&world](const std::string& answer) {
                 world.postMessage(kAlertReceiver, "AlertCallback", answer);
             }),
      spinner_(world),
      webViewProgram_(std::move(webViewProgram)) {}

void DesktopNativeHelper::install() {
    // The world gets a bare pointer here and a lambda holding this below, so the helper must stay
    // alive at the same address for as long as the world uses them.
    world_.setService<NativeHelper>(this);
    world_.addOverlayService([this](float dt) { update(dt); });
}

void DesktopNativeHelper::update(float dt) {
    toasts_.update(dt);
    alert_.update();
    spinner_.update(dt);
    // Advanced before the poll, so the web view sees the time of this frame. It runs from the
    // first update(), whether or not a web view exists yet.
    clock_ += dt;
    // The client passes on only the answers of a page on screen (at most one store link per few
    // seconds): a page the player cannot see cannot quit the game or open the store.
    if (webView_)
        for (const std::string& answer : webView_->poll(clock_))
            world_.postMessage(webViewReceiver_, "webViewCallback", answer);
}

// ------------------------------------------------------------------------- toasts and dialogs

void DesktopNativeHelper::showMessage(const std::string& msg) {
    toasts_.show(msg);
}

void DesktopNativeHelper::showAlertDialog(const std::string& title, const std::string& msg,
                                          const std::string& yes, const std::string& no,
                                          bool needTextField) {
    if (needTextField) rh::Log::warning("alert: text fields are not offered; showing it without");
    alert_.show(title, msg, yes, no);
}

void DesktopNativeHelper::showLoading(const std::string& title, const std::string& message) {
    spinner_.show(title, message);
}

void DesktopNativeHelper::dismissLoading() {
    spinner_.dismiss();
}

bool DesktopNativeHelper::isAppInstalled(const std::string& packageName) {
    return apps_.isInstalled(packageName);
}

// ------------------------------------------------------------------------------------ shares

void DesktopNativeHelper::share(const char* target, const std::string& text,
                                const std::string& url) {
    // The key is built from the target, for example "services.shareFacebookUrl". It is read at
    // every share, so a changed setting counts from the next one.
    const std::string pattern = settings_.getString(std::string("services.") + target);
    if (!pattern.empty()) {
        const std::string address = fillPattern(pattern, {{"text", text}, {"url", url}});
        rh::Log::info(std::string("share: ") + target + " opens " + address);
        if (auto* opener = world_.service<rh::UrlOpener>()) opener->open(address);
        // A configured address replaces the clipboard: once there is a pattern, nothing is copied.
        return;
    }
    // The line break is added just when both parts are there: "Hi" and "u" give "Hi", a line break
    // and "u"; an empty text gives "u" alone, and an empty url gives "Hi" alone.
    const std::string copied = url.empty() ? text : text + (text.empty() ? "" : "\n") + url;
    if (clipboard_.setText(copied)) {
        rh::Log::info(std::string("share: ") + target + " copied to the clipboard");
        toasts_.show("Copied to the clipboard: paste it to share");
    } else {
        rh::Log::warning(std::string("share: ") + target + ": the clipboard is not available");
        toasts_.show("Sharing is not available");
    }
}

// This and the next three differ only in the settings key they pass, so a change to how sharing
// works belongs in share().
void DesktopNativeHelper::shareTextFB(const std::string& text, const std::string& url) {
    share("shareFacebookUrl", text, url);
}

void DesktopNativeHelper::shareTextWA(const std::string& text, const std::string& url) {
    share("shareWhatsappUrl", text, url);
}

void DesktopNativeHelper::shareTextTwitter(const std::string& text, const std::string& url) {
    share("shareTwitterUrl", text, url);
}

void DesktopNativeHelper::GPlusShare(const std::string& text, const std::string& url) {
    share("shareGPlusUrl", text, url);
}

void DesktopNativeHelper::shareText(const std::string& gameName, const std::string& description) {
    // There is no url here: an address pattern gets an empty one, and the clipboard gets the name
    // with the description, if any, on the next line.
    share("shareTextUrl", gameName + (description.empty() ? "" : "\n" + description), "");
}

// ---------------------------------------------------------------------------------- web view

void DesktopNativeHelper::showWebView(const std::string& url, const std::string& objectName) {
    // There is one receiver for the whole web view. A second call replaces it, and answers polled
    // afterwards go to the new object, whichever page they came from.
    webViewReceiver_ = objectName;
    if (!webViewProgram_) {
        // Logged once per helper, however often the game asks for a page.
        if (!webViewRefused_) rh::Log::info("exit page: no web view in this run");
        webViewRefused_ = true;
        return;
    }
    // The client is made for the first page and reused for later ones, so until then webView_ is
    // null and the other web view methods have to test it.
    if (!webView_) webView_ = std::make_unique<WebViewClient>(*webViewProgram_);
    webView_->load(url);
}

void DesktopNativeHelper::showWebView() {
    // Does nothing when the page is not available. The test also covers a null webView_, which
    // makes the call after it valid.
    if (webViewAvailable()) webView_->show();
}

void DesktopNativeHelper::hideWebView() {
    if (webView_) webView_->hide();
}

bool DesktopNativeHelper::webViewAvailable() {
    return webView_ && webView_->available();
}

// ---------------------------------------------------------------------------- the rest: logs

void DesktopNativeHelper::showGplus() {
    rh::Log::debug("native helper: showGplus");
}

void DesktopNativeHelper::hideGplus() {
    rh::Log::debug("native helper: hideGplus");
}

// Nothing is scheduled. The last three strings, named in the header as the icons and the package,
// are ignored.
void DesktopNativeHelper::SetNotification(int id, std::int64_t timeInMilliSeconds,
                                          const std::string& title, const std::string& message,
                                          const std::string&, const std::string&,
                                          const std::string&) {
    rh::Log::info("notification " + std::to_string(id) + " in " +
                  std::to_string(timeInMilliSeconds) + " ms: " + title + ": " + message);
}

void DesktopNativeHelper::CancelNotification(int id) {
    rh::Log::info("notification " + std::to_string(id) + " cancelled");
}
