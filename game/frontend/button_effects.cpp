/*
 * Scales buttons for press feedback and for attention, and keeps a back button's object across
 * scene loads. Both effects run as tweens on the object's local scale and remember their tween
 * ids, so that each can cancel its own without touching the other's.
 */
#include "game/frontend/button_effects.hpp"

#include "engine/core/json.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/world.hpp"

namespace {

constexpr float kSwellScale = 1.1f;
constexpr float kSwellTime = 0.05f;
// Counted from the press, not from the end of the swell: the swell ends at 0.05 s, the size holds
// until 0.1 s, then the spring-back starts.
constexpr float kSpringBackDelay = 0.1f;
constexpr float kSpringBackTime = 0.05f;

}  // namespace

void ButtonClickAnimation::onPointerDown() {
    rh::TweenSystem& tweens = world().tweens();
    // Ids stay in the list after their tweens have ended; the next press cancels and clears them
    // all.
    for (auto it = pressTweens_.rbegin(); it != pressTweens_.rend(); ++it) tweens.cancel(*it);
    pressTweens_.clear();
    rh::SceneObject& o = object();
    o.setLocalScale({1, 1, 1});
    pressTweens_.push_back(
        tweens.scale(o, rh::Vec3{1, 1, 1} * kSwellScale, kSwellTime).ease(rh::Ease::Linear));
    pressTweens_.push_back(tweens.scale(o, {1, 1, 1}, kSpringBackTime)
                               .delay(kSpringBackDelay)
                               .ease(rh::Ease::EaseOutBack));
}

std::string ButtonClickAnimation::inspectJson() const {
    rh::JsonWriter j;
    j.field("enabled", enabled()).field("scale", object().localScale().x);
    return j.str();
}

void ButtonHighLightScript::onActivate() {
    startSequence(StartWithDelay());
}

rh::Sequence ButtonHighLightScript::StartWithDelay() {
    co_await rh::Wait(delayTime);
    rh::SceneObject& o = object();
    // Read after the wait, so it is the size at the moment the effect begins, and the one
    // onDeactivate puts back.
    restScale_ = o.localScale();
    // With the defaults a pass takes 2 * 0.25 = 0.5 s, and the ping-pong swells to 1 + 0.1 = 1.1.
    const float period = 2 * totalTime;
    rh::TweenSystem& tweens = world().tweens();
    if (isScaling)
        effect_ = tweens.scale(o, rh::Vec3{1, 1, 1} * (1 + changeAmount), period)
                      .loop(rh::LoopType::PingPong);
    else
        effect_ =
            tweens.punchScale(o, rh::Vec3{1, 1, 1} * changeAmount, period).loop(rh::LoopType::Loop);
}

void ButtonHighLightScript::onDeactivate() {
    // The pending wait ends with the sequence (the runtime stops it on deactivation).
    if (effect_ == 0) return;
    // Cancelled before the size is restored, or the running loop could overwrite it. Id 0 marks
    // that no effect has begun, in which case the scale was never touched here.
    world().tweens().cancel(effect_);
    effect_ = 0;
    object().setLocalScale(restScale_);
}

std::string ButtonHighLightScript::inspectJson() const {
    rh::JsonWriter j;
    j.field("changeAmount", changeAmount)
        .field("totalTime", totalTime)
        .field("delayTime", delayTime)
        .field("isScaling", isScaling)
        .field("effectRunning", effect_ != 0);
    return j.str();
}

void BackButtonScript::onCreate() {
    object().surviveSceneLoads();
}
