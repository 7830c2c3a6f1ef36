// Press and attention effects of buttons, and the marker that keeps a button's object across
// scene loads. Screens switch an effect off by disabling its component.
#pragma once

#include <vector>

#include "engine/core/math.hpp"
#include "engine/scene/component.hpp"
#include "engine/tween/tween.hpp"

// Press effect: on pointer down the element swells to 110 % in 0.05 s, holds, and springs back
// to full size by 0.15 s. A new press restarts the effect from full size.
class ButtonClickAnimation : public rh::Component {
  public:
    RH_COMPONENT(ButtonClickAnimation)

    void onPointerDown() override;
    void onPointerUp() override {}
    std::string inspectJson() const override;

  private:
    // Only this effect's own tweens are removed on a new press: other effects on the element
    // (an attention pulse) keep running underneath.
    std::vector<rh::TweenId> pressTweens_;
};

// Endless attention effect, begun delayTime after the component becomes active: a ping-pong
// swell from the current size to (1 + changeAmount) of full size, or a repeated punch of
// changeAmount, each pass 2 * totalTime long. Deactivation stops it and puts the element back at
// the size it started from.
class ButtonHighLightScript : public rh::Component {
  public:
    RH_COMPONENT(ButtonHighLightScript)

    float changeAmount = 0.1f;
    float totalTime = 0.25f;
    float delayTime = 0.25f;
    bool isScaling = false;

    rh::Sequence StartWithDelay();

    void onActivate() override;
    void onDeactivate() override;
    std::string inspectJson() const override;

  private:
    rh::TweenId effect_ = 0;
    rh::Vec3 restScale_{1, 1, 1};
};

// Keeps its object (with its root) alive across scene loads; no behaviour of its own.
class BackButtonScript : public rh::Component {
  public:
    RH_COMPONENT(BackButtonScript)

    void onCreate() override;
    void OnBackButtonClick() {}
};
