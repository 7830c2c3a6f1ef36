// The services variant of the dispatcher: forwards every call code to the ad facade, the ads
// manager, the native wrapper or the social rewards, and answers the screens' three questions
// from the configuration and the stored state. It never answers a request inside the request:
// answers come later, when a video has paid (OnVideoAdsViewSuccess) or a share has been
// reported (OnReturn).
#pragma once

#include <string>

#include "game/bridge/external_interface_handler.hpp"

namespace rh {
class SceneObject;
}

class AndroidExternalInterfaceHandler : public ExternalInterfaceHandler {
  public:
    RH_COMPONENT(AndroidExternalInterfaceHandler)

    // For ExternalInterfaceHandler::SetVariantFactory.
    static ExternalInterfaceHandler& Attach(rh::SceneObject& host);

    int AdLevelNo = 0;  // the level of the latest page report

    void ShowToastMsg(const std::string& text) override;
    std::string getStringForPopUps(eBUTTON_CALL_STATE code) const override;
    bool getSocialButtonStatus(eBUTTON_CALL_STATE code) const override;
    bool getRateShareStatus(eBUTTON_CALL_STATE code, int levelNo) const override;
    std::string inspectJson() const override;

  protected:
    void OnAdsStateAction(eADS_STATE state, int levelNo) override;
    void OnCallCodeAction(eBUTTON_CALL_STATE code) override;
    void OnPGSAction(eBUTTON_CALL_STATE code, int value) override;
};
