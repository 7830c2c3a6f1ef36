// Tweens animate a value, an object's position along one axis, its scale, or a punch of its scale
// over a duration. Every tween lives on a target object and dies with it; all tweens of an object
// can be removed at once. Tweens advance in the frame's tween phase (after sequences).
//
//   world.tweens().moveX(panel, 400, 0.5f).local().ease(Ease::EaseOutBack).delay(0.2f);
//   world.tweens().value(bar, 0, 1, 2).onStep([&](float v) { fill = v; });
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/scene/ref.hpp"
#include "engine/tween/easing.hpp"

namespace rh {

class SceneObject;

enum class LoopType { None, Loop, PingPong };

using TweenId = std::uint64_t;

struct TweenParams {
    enum class Kind { Value, Move, Scale, PunchScale } kind = Kind::Value;
    int axis = 0;       // Move: 0 = x, 1 = y, 2 = z
    bool local = true;  // Move: local or world space
    Vec3 from{}, to{};  // Value uses x; Move uses [axis]; Scale uses all; PunchScale: to = amount
    bool fromSet = false;  // else the start is read when the tween starts (after its delay)
    float duration = 0;
    float delay = 0;
    Ease ease = kDefaultEase;
    LoopType loop = LoopType::None;
    int loopCount =
        -1;  // Loop/PingPong: passes to run (a ping-pong leg counts as one); -1 = forever
    bool unscaledTime = false;
    std::function<void(float)> step;  // value after each step (Value: the value; others: eased t)
    std::function<void()> complete;
};

class TweenSystem;

// Fluent set-up of a tween just created; valid until the next tween is created.
class TweenBuilder {
  public:
    TweenBuilder(TweenParams* params, TweenId id) : params_(params), id_(id) {}
    TweenBuilder& delay(float seconds) {
        params_->delay = seconds;
        return *this;
    }
    TweenBuilder& ease(Ease e) {
        params_->ease = e;
        return *this;
    }
    TweenBuilder& local() {
        params_->local = true;
        return *this;
    }
    TweenBuilder& world() {
        params_->local = false;
        return *this;
    }
    TweenBuilder& from(float v) {
        params_->from[params_->axis] = v;
        params_->fromSet = true;
        return *this;
    }
    TweenBuilder& fromVec(Vec3 v) {
        params_->from = v;
        params_->fromSet = true;
        return *this;
    }
    TweenBuilder& loop(LoopType type, int count = -1) {
        params_->loop = type;
        params_->loopCount = count;
        return *this;
    }
    TweenBuilder& unscaledTime() {
        params_->unscaledTime = true;
        return *this;
    }
    TweenBuilder& onStep(std::function<void(float)> fn) {
        params_->step = std::move(fn);
        return *this;
    }
    TweenBuilder& onComplete(std::function<void()> fn) {
        params_->complete = std::move(fn);
        return *this;
    }
    TweenId id() const { return id_; }
    operator TweenId() const { return id_; }

  private:
    TweenParams* params_;
    TweenId id_;
};

class TweenSystem {
  public:
    TweenSystem();
    ~TweenSystem();
    TweenSystem(const TweenSystem&) = delete;
    TweenSystem& operator=(const TweenSystem&) = delete;

    TweenBuilder value(SceneObject& target, float from, float to, float duration);
    TweenBuilder moveX(SceneObject& target, float to, float duration) {
        return move(target, 0, to, duration);
    }
    TweenBuilder moveY(SceneObject& target, float to, float duration) {
        return move(target, 1, to, duration);
    }
    TweenBuilder moveZ(SceneObject& target, float to, float duration) {
        return move(target, 2, to, duration);
    }
    TweenBuilder move(SceneObject& target, int axis, float to, float duration);
    TweenBuilder scale(SceneObject& target, Vec3 to, float duration);
    // Adds amount * punchCurve(t) to the scale the object had when the tween started.
    TweenBuilder punchScale(SceneObject& target, Vec3 amount, float duration);

    void cancel(TweenId id);
    // Removes every tween of the object (not of its children); no completion callbacks run.
    void cancelAll(const SceneObject& target);
    bool isTweening(const SceneObject& target) const;
    std::size_t count() const;

    // Runtime: advances every tween by the frame's scaled and unscaled delta.
    void update(float dt, float unscaledDt);
    void clear();

  private:
    struct Running;
    TweenBuilder add(SceneObject& target, TweenParams params);
    void apply(Running& r, float eased);
    std::vector<std::unique_ptr<Running>> tweens_;
    TweenId nextId_ = 1;
};

}  // namespace rh
