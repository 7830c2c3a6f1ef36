// The device side of the native wrapper: alerts, toasts, the loading spinner, shares, the exit
// web view, the installed-app test and local notifications, by the helper's own method names.
// The wrapper component (BrindleLibHandler) is its only caller. Answers come back as messages by
// name to a scene object ("AlertCallback" to the ads manager's object, "webViewCallback" to the
// object named in the two-argument showWebView), delivered on the main thread.
//
// The desktop build supplies a real one drawn in the game's own UI (platform/services/); tests use
// RecordingNativeHelper.
#pragma once

#include <cstdint>
#include <string>

class NativeHelper {
  public:
    virtual ~NativeHelper() = default;

    virtual void showMessage(const std::string& msg) = 0;  // a short, non-blocking toast
    // A modal dialog; the player's choice comes back as "AlertCallback" with "yes" or "no".
    virtual void showAlertDialog(const std::string& title, const std::string& msg,
                                 const std::string& yes, const std::string& no,
                                 bool needTextField) = 0;
    virtual void showLoading(const std::string& title, const std::string& message) = 0;
    virtual void dismissLoading() = 0;
    virtual bool isAppInstalled(const std::string& packageName) = 0;  // answers at once

    virtual void shareTextFB(const std::string& text, const std::string& url) = 0;
    virtual void shareTextWA(const std::string& text, const std::string& url) = 0;
    virtual void shareTextTwitter(const std::string& text, const std::string& url) = 0;
    virtual void GPlusShare(const std::string& text, const std::string& url) = 0;
    virtual void shareText(const std::string& gameName, const std::string& description) = 0;

    // Loads the page hidden and remembers which object receives "webViewCallback".
    virtual void showWebView(const std::string& url, const std::string& objectName) = 0;
    virtual void showWebView() = 0;  // shows the loaded page
    virtual void hideWebView() = 0;
    // False when no exit page can be shown (no page loaded, or the web view cannot run here):
    // the back key then asks whether to quit instead.
    virtual bool webViewAvailable() = 0;

    virtual void showGplus() = 0;
    virtual void hideGplus() = 0;
    virtual void SetNotification(int id, std::int64_t timeInMilliSeconds, const std::string& title,
                                 const std::string& message, const std::string& smallIcon,
                                 const std::string& largeIcon, const std::string& packageName) = 0;
    virtual void CancelNotification(int id) = 0;
};
