// The exit page: the back key shows the web page the configuration names (preloaded at start-up
// by the native helper) and hides it again; the page's answers come back as "webViewCallback"
// messages to this object. When there is no network, the configuration named no exit page, or
// the helper's web view cannot show it, the back key asks whether to quit instead.
// Lives on the same surviving object as BrindleLibHandler, whose name the helper answers to.
#pragma once

#include <string>

#include "engine/scene/component.hpp"
#include "engine/scene/ref.hpp"

class WebviewHandler : public rh::Component {
  public:
    RH_COMPONENT(WebviewHandler)

    static WebviewHandler* Instance();

    bool isShowingWebView = false;
    std::string hideCallBackMessage;
    bool exitPageLoaded = false;  // the configuration's exit page was handed to the helper

    // An answer of the exit page: "close", "no", "rateit" or a package id.
    void webViewCallback(const std::string& url);

    void onCreate() override;
    void tick() override;
    std::string inspectJson() const override;

  private:
    void askToQuit();
    static inline rh::Ref<WebviewHandler> _instance;
};
