// The game's one wrapper around the native helper: every alert, toast, spinner, share, the exit
// web view, the installed-app test and notifications go through it. It finds the helper on its
// first frame; a call made before that, or with no helper installed, only logs an error.
#pragma once

#include <cstdint>
#include <string>

#include "engine/scene/component.hpp"
#include "engine/scene/ref.hpp"

class NativeHelper;

class BrindleLibHandler : public rh::Component {
  public:
    RH_COMPONENT(BrindleLibHandler)

    // The remembered instance, else the first live one in the loaded scenes.
    static BrindleLibHandler* Instance();

    void ShowToast(const std::string& msg);
    void ShowAlert(const std::string& title, const std::string& msg, const std::string& yes,
                   const std::string& no, bool needTextField);
    void ShowLoading(const std::string& title, const std::string& message);
    void DismissLoading();
    bool IsGameInstalled(const std::string& packageName);
    void FBShare(const std::string& message);  // shares the product name and shareFBUrl
    void WhatsAppShare(const std::string& message);
    void TwitterShare(const std::string& message);
    void GPlusShare(const std::string& message);
    void NativeShare(const std::string& gameName, const std::string& description);
    void LoadWebview();  // loads exitPageUrl hidden; answers go to this object
    void ShowWebview();
    void HideWebView();
    // Whether the exit page can be shown; false also before the helper is ready.
    bool IsWebViewAvailable();
    void ShowGPlus();
    void HideGPlus();
    void SetLocalNotification(int id, std::int64_t timeInMilliSeconds, const std::string& message);
    void CancelNotification(int id);

    void onCreate() override;
    void onFirstFrame() override;

  private:
    // The helper, or null with an error logged naming the call.
    NativeHelper* helper(const char* call) const;

    static inline rh::Ref<BrindleLibHandler> _instance;
    NativeHelper* nativeFunctionalities = nullptr;  // found on the first frame
};
