// The game's share entry: starts the native share to the social network and, one second later,
// lets the ads manager report the share back (which pays the share bonus once and answers the
// screen that asked).
#pragma once

#include <string>

#include "engine/scene/component.hpp"
#include "engine/scene/ref.hpp"

class FacebookHandler : public rh::Component {
  public:
    RH_COMPONENT(FacebookHandler)

    // The remembered instance, else the first live one in the loaded scenes.
    static FacebookHandler* Instance();

    void Share();  // the product name and the configured share link, then the report
    // The native share only, with nothing reported back.
    void Share(const std::string& title, const std::string& url, const std::string& description);

    void onCreate() override;

  private:
    void ReportShare();
    static inline rh::Ref<FacebookHandler> _instance;
};
