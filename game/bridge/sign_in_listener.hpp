// Receives the game-services sign-in answers of the external interface. The menu page controller
// implements it beside rh::Component. The dispatcher looks up every active component that
// implements it at the moment of the answer, so there is nothing to register or unregister and
// an answer that arrives while no menu is loaded goes nowhere.
#pragma once

class SignInListener {
  public:
    virtual ~SignInListener() = default;
    virtual void OnSignedInResponse() = 0;
    virtual void OnSignedOutResponse() = 0;
};
