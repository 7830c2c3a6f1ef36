// The dispatcher between the screens and the services. Screens send a call code, with a callback
// where they need the outcome, report the pages they reach, and ask three questions that decide
// which buttons and popups they show.
//
// This class carries the behaviour every variant shares (logging, the pending callback, the
// answers) and is itself the stand-alone fallback: it logs each call and answers most requests at
// once as if they had succeeded, so screens can be exercised without any service. The services
// variant derives from it, overrides the protected actions and the queries, and is chosen through
// SetVariantFactory.
//
//   auto* ext = ExternalInterfaceHandler::Instance();
//   ext->OnExternalCallFromGame(eBUTTON_CALL_STATE::ResumeVideoAds,
//                               ExternalInterfaceHandler::MakeCallBack(*this, &Screen::onReturn));
#pragma once

#include <string>

#include "engine/scene/component.hpp"
#include "engine/scene/ref.hpp"
#include "game/bridge/external_interface_types.hpp"

namespace rh {
class SceneObject;
}

class ExternalInterfaceHandler : public rh::Component {
  public:
    RH_COMPONENT(ExternalInterfaceHandler)

    // On first read creates the root object "ExternalInterfaceHandler", which survives every
    // scene load, attaches the chosen variant and keeps the screen awake. Later reads return the
    // same instance. Null only when no world runs.
    static ExternalInterfaceHandler* Instance();

    // Attaches the variant to the new object. Install before the first Instance() read; without
    // one the fallback is attached.
    using VariantFactory = ExternalInterfaceHandler& (*)(rh::SceneObject& host);
    static void SetVariantFactory(VariantFactory factory);
    static VariantFactory GetVariantFactory() { return variantFactory_; }

    // A callback into a screen's return handler that goes nowhere once the screen is destroyed:
    // a pending callback outlives scene changes, its screen does not.
    template <class C>
    static ExternalInterfaceCallBack MakeCallBack(C& screen,
                                                  void (C::*handler)(eBUTTON_CALL_STATE)) {
        rh::Ref<C> ref(&screen);
        return [ref, handler](eBUTTON_CALL_STATE code) {
            if (C* s = ref.get()) (s->*handler)(code);
        };
    }

    ExternalInterfaceCallBack OnInterfaceCallback;  // the one pending callback, empty if none
    eBUTTON_CALL_STATE mButtonState = eBUTTON_CALL_STATE::None;  // latest requested code
    // The request that gave the pending callback (a later request without one keeps it).
    eBUTTON_CALL_STATE callbackOwner = eBUTTON_CALL_STATE::None;
    std::string _status;
    bool isSignedIn = false;  // fallback: simulated game-services sign-in

    // Page reports that pace the adverts; nothing answers them.
    void OnAdsRelatedCalls(eADS_STATE state, int levelNo);
    // A request. A callback replaces the pending one; a request without one keeps it.
    void OnExternalCallFromGame(eBUTTON_CALL_STATE code, ExternalInterfaceCallBack callback = {});
    virtual void ShowToastMsg(const std::string& text);
    // Game services: SignIn .. SubmitAchievement; other codes do nothing.
    void OnPGSRelatedCalls(eBUTTON_CALL_STATE code, int value);
    // Text of the rate (Rate) or share (FBShare) popup after a level; empty for other codes.
    virtual std::string getStringForPopUps(eBUTTON_CALL_STATE code) const;
    // Whether a menu button's action is already done (the menu then hides the button).
    virtual bool getSocialButtonStatus(eBUTTON_CALL_STATE code) const;
    // Whether the level just completed shows the rate (Rate) or share (FBShare) popup.
    virtual bool getRateShareStatus(eBUTTON_CALL_STATE code, int levelNo) const;

    // Answers from the services side. Each clears the pending callback.
    // OnReturn answers with code, or with the latest requested code when code is None.
    void OnReturn(eBUTTON_CALL_STATE code, const std::string& status);
    // A rewarded video has paid: answers with the matching request code; None and Coin drop it.
    void OnVideoAdsViewSuccess(eVIDEO_ADS_STATE kind);
    // Passed on to every active SignInListener (the menu page controller).
    void OnSignedInResponse();
    void OnSignedOutResponse();

    std::string inspectJson() const override;

  protected:
    // Per-variant actions, run after the shared first steps of the public call.
    virtual void OnAdsStateAction(eADS_STATE state, int levelNo);
    virtual void OnCallCodeAction(eBUTTON_CALL_STATE code);        // codes 6 to 40 only
    virtual void OnPGSAction(eBUTTON_CALL_STATE code, int value);  // codes 1 to 5 only

    // Takes the pending callback out, then invokes it with code (if there was one). Taking it
    // first lets the answer place a new request with a new callback.
    void AnswerPendingCallBack(eBUTTON_CALL_STATE code);

  private:
    static inline rh::Ref<ExternalInterfaceHandler> mInstance;
    static inline VariantFactory variantFactory_ = nullptr;
};
