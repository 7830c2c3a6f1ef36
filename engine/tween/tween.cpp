/*
 * Holds the running tweens and steps them in update(). The factory methods fill a TweenParams and
 * pass it to add(), whose builder points at the stored copy, so chained settings land in the
 * running tween. update() advances time, reads start values, works out the place within the pass
 * and calls apply(), which writes to the object. Cancelling only marks a tween dead; the entry is
 * erased at the end of update(), so callbacks may add or cancel tweens while the loop runs.
 */
#include "engine/tween/tween.hpp"

#include <algorithm>
#include <cmath>

#include "engine/scene/scene_object.hpp"

namespace rh {

struct TweenSystem::Running {
    TweenId id = 0;
    Ref<SceneObject> target;
    TweenParams params;
    float elapsed = 0;
    // Set once the delay has passed, so the start values are read a single time and stay fixed
    // over later passes.
    bool started = false;
    bool dead = false;
};

TweenSystem::TweenSystem() = default;
TweenSystem::~TweenSystem() = default;

// Each Running has its own allocation, so the builder's pointer, and the reference update() holds
// during callbacks, stay good when tweens_ grows.
TweenBuilder TweenSystem::add(SceneObject& target, TweenParams params) {
    auto r = std::make_unique<Running>();
    r->id = nextId_++;
    r->target = Ref<SceneObject>(&target);
    r->params = std::move(params);
    TweenParams* s = &r->params;
    TweenId id = r->id;
    tweens_.push_back(std::move(r));
    return {s, id};
}

TweenBuilder TweenSystem::value(SceneObject& target, float from, float to, float duration) {
    TweenParams s;
    s.kind = TweenParams::Kind::Value;
    s.from.x = from;
    s.to.x = to;
    s.fromSet = true;
    s.duration = duration;
    return add(target, std::move(s));
}

TweenBuilder TweenSystem::move(SceneObject& target, int axis, float to, float duration) {
    TweenParams s;
    s.kind = TweenParams::Kind::Move;
    // Keeps the index into the vectors within x, y and z.
    s.axis = std::clamp(axis, 0, 2);
    s.to[s.axis] = to;
    s.duration = duration;
    return add(target, std::move(s));
}

TweenBuilder TweenSystem::scale(SceneObject& target, Vec3 to, float duration) {
    TweenParams s;
    s.kind = TweenParams::Kind::Scale;
    s.to = to;
    s.duration = duration;
    return add(target, std::move(s));
}

TweenBuilder TweenSystem::punchScale(SceneObject& target, Vec3 amount, float duration) {
    TweenParams s;
    s.kind = TweenParams::Kind::PunchScale;
    s.to = amount;
    s.duration = duration;
    return add(target, std::move(s));
}

void TweenSystem::cancel(TweenId id) {
    for (auto& r : tweens_)
        if (r->id == id) r->dead = true;
}

void TweenSystem::cancelAll(const SceneObject& target) {
    for (auto& r : tweens_)
        if (r->target.get() == &target) r->dead = true;
}

bool TweenSystem::isTweening(const SceneObject& target) const {
    return std::any_of(tweens_.begin(), tweens_.end(),
                       [&](auto& r) { return !r->dead && r->target.get() == &target; });
}

// Cancelled tweens stay in the vector until the next update(), so its size would count too many.
std::size_t TweenSystem::count() const {
    return static_cast<std::size_t>(
        std::count_if(tweens_.begin(), tweens_.end(), [](auto& r) { return !r->dead; }));
}

// Frees the entries at once, unlike cancel(), so it must not be called from a step or complete
// callback while update() is looping.
void TweenSystem::clear() {
    tweens_.clear();
}

// t is the place within the current pass, from 0 to 1, before easing.
void TweenSystem::apply(Running& r, float t) {
    SceneObject* obj = r.target.get();
    if (!obj) return;
    const TweenParams& s = r.params;
    // A punch has its own curve and ignores the ease setting.
    float e = s.kind == TweenParams::Kind::PunchScale ? punchCurve(t) : applyEase(s.ease, t);
    switch (s.kind) {
        case TweenParams::Kind::Value: {
            float v = lerp(s.from.x, s.to.x, e);
            if (s.step) s.step(v);
            return;
        }
        case TweenParams::Kind::Move: {
            // Reads the position afresh and replaces one component, so tweens on other axes can
            // run on the same object.
            Vec3 p = s.local ? obj->localPosition() : obj->worldPosition();
            p[s.axis] = lerp(s.from[s.axis], s.to[s.axis], e);
            s.local ? obj->setLocalPosition(p) : obj->setWorldPosition(p);
            break;
        }
        case TweenParams::Kind::Scale:
            obj->setLocalScale(lerp(s.from, s.to, e));
            break;
        case TweenParams::Kind::PunchScale:
            // With from = 1 and to = 0.2 the scale peaks near 1.2 and is back at 1 when t reaches
            // 1.
            obj->setLocalScale(s.from + s.to * e);
            break;
    }
    if (s.step) s.step(e);
}

void TweenSystem::update(float dt, float unscaledDt) {
    // The count is fixed before the loop, so tweens added by callbacks first advance in the next
    // update().
    const std::size_t n = tweens_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Running& r = *tweens_[i];
        SceneObject* obj = r.target.get();
        if (r.dead || !obj || obj->destroyed()) {
            r.dead = true;
            continue;
        }
        TweenParams& s = r.params;
        r.elapsed += s.unscaledTime ? unscaledDt : dt;
        if (r.elapsed < s.delay) continue;
        if (!r.started) {
            r.started = true;
            if (s.kind == TweenParams::Kind::Move && !s.fromSet)
                s.from[s.axis] = (s.local ? obj->localPosition() : obj->worldPosition())[s.axis];
            // A punch reads its start from the object even when the builder set one.
            if ((s.kind == TweenParams::Kind::Scale && !s.fromSet) ||
                s.kind == TweenParams::Kind::PunchScale)
                s.from = obj->localScale();
        }
        // Time past the delay counts: elapsed 0.45, delay 0.2 and duration 0.5 give t = 0.5. A
        // duration of zero or less goes straight to the end of the first pass.
        double t = s.duration > 0 ? (r.elapsed - s.delay) / s.duration : 1.0;
        bool finished = false;
        float local = 0;
        if (s.loop == LoopType::None) {
            finished = t >= 1.0;
            local = finished ? 1.f : static_cast<float>(t);
        } else {
            // Ping-pong with loopCount 2: t = 1.25 is pass 1 with fraction 0.25, mirrored to 0.75;
            // at t = 2 it finishes at 0, where it began.
            double pass = std::floor(t);
            if (s.loopCount > 0 && pass >= s.loopCount) {
                finished = true;
                bool endsAtStart = s.loop == LoopType::PingPong && s.loopCount % 2 == 0;
                local = endsAtStart ? 0.f : 1.f;
            } else {
                local = static_cast<float>(t - pass);
                if (s.loop == LoopType::PingPong && static_cast<long long>(pass) % 2 == 1)
                    local = 1.f - local;
            }
        }
        apply(r, local);
        // The step callback in apply() may have cancelled this tween, in which case complete must
        // not run.
        if (finished && !r.dead) {
            // Marked before the callback, so isTweening() and count() called from it no longer
            // include this tween.
            r.dead = true;
            if (s.complete) {
                auto done = std::move(s.complete);  // may add or cancel tweens
                done();
            }
        }
    }
    std::erase_if(tweens_, [](auto& r) { return r->dead; });
}

}  // namespace rh
