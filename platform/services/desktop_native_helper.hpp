// The native helper of the desktop build, drawn in the game's own UI on the device layer:
// toasts, the modal alert (answered with "AlertCallback" to the ads manager's object), the
// loading spinner; the installed-app test from the desktop's own application folders; shares
// through a web share address of the settings (or the clipboard); the exit page in a web view
// child process (answered with "webViewCallback", only while the page is on screen);
// notifications are logged.
//
// Installed as the NativeHelper world service in every run; install() also registers its
// per-frame update as an overlay service.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/bridge/native_helper.hpp"
#include "platform/services/alert_dialog.hpp"
#include "platform/services/installed_apps.hpp"
#include "platform/services/loading_spinner.hpp"
#include "platform/services/toast_stack.hpp"
#include "platform/services/webview_client.hpp"

namespace rh {
class Settings;
class World;
}  // namespace rh
class Clipboard;

class DesktopNativeHelper final : public NativeHelper {
  public:
    static constexpr const char* kAlertReceiver = "AdsManager";

    // webViewProgram: the web view child; none: no exit page in this run (headless).
    DesktopNativeHelper(rh::World& world, const rh::Settings& settings, Clipboard& clipboard,
                        std::optional<std::filesystem::path> webViewProgram,
                        InstalledApps apps = InstalledApps());

    // Makes it the world's NativeHelper and runs update() every frame.
    void install();
    void update(float dt);

    void showMessage(const std::string& msg) override;
    void showAlertDialog(const std::string& title, const std::string& msg, const std::string& yes,
                         const std::string& no, bool needTextField) override;
    void showLoading(const std::string& title, const std::string& message) override;
    void dismissLoading() override;
    bool isAppInstalled(const std::string& packageName) override;
    void shareTextFB(const std::string& text, const std::string& url) override;
    void shareTextWA(const std::string& text, const std::string& url) override;
    void shareTextTwitter(const std::string& text, const std::string& url) override;
    void GPlusShare(const std::string& text, const std::string& url) override;
    void shareText(const std::string& gameName, const std::string& description) override;
    void showWebView(const std::string& url, const std::string& objectName) override;
    void showWebView() override;
    void hideWebView() override;
    bool webViewAvailable() override;
    void showGplus() override;
    void hideGplus() override;
    void SetNotification(int id, std::int64_t timeInMilliSeconds, const std::string& title,
                         const std::string& message, const std::string& smallIcon,
                         const std::string& largeIcon, const std::string& packageName) override;
    void CancelNotification(int id) override;

    const ToastStack& toasts() const { return toasts_; }
    const AlertDialog& alert() const { return alert_; }
    const LoadingSpinner& spinner() const { return spinner_; }

  private:
    // Opens the settings' share address for the target, or copies the text.
    void share(const char* target, const std::string& text, const std::string& url);

    rh::World& world_;
    const rh::Settings& settings_;
    Clipboard& clipboard_;
    InstalledApps apps_;
    ToastStack toasts_;
    AlertDialog alert_;
    LoadingSpinner spinner_;
    std::optional<std::filesystem::path> webViewProgram_;
    std::unique_ptr<WebViewClient> webView_;
    std::string webViewReceiver_;
    bool webViewRefused_ = false;
    double clock_ = 0;  // seconds of frames, for the web view's store-link spacing
};
