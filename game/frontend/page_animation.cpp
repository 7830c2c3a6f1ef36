/*
 * Plays the shared entry and exit of menu pages as sequences that tween scene objects. An entry
 * takes a ticket from the page's guard, puts the elements at their starts, fades the background,
 * runs the element steps in order and finally writes the game state. An exit takes a ticket too,
 * waits, then deactivates the page. After a wait the sequence compares its ticket with the guard's
 * latest and stops if a newer transition has begun, so the ticket has to be taken before the first
 * wait.
 */
#include "game/frontend/page_animation.hpp"

#include "engine/core/json.hpp"
#include "engine/scene/world.hpp"
#include "engine/ui/ui_layout.hpp"
#include "engine/ui/widgets.hpp"
#include "game/state/static_variables.hpp"

namespace page_animation {

namespace {

// Adds the anchor reference to turn an anchored coordinate into a local one: with a reference of
// 200, a value of 400 is stored as local 600.
void setAnchoredAxis(rh::SceneObject& obj, int axis, float value) {
    rh::Vec3 p = obj.localPosition();
    float reference = 0;
    if (obj.hasUi()) {
        rh::Vec2 a = rh::uiAnchorReference(obj);
        reference = axis == 0 ? a.x : a.y;
    }
    p[axis] = reference + value;
    obj.setLocalPosition(p);
}

}  // namespace

void setAnchoredX(rh::SceneObject& obj, float x) {
    setAnchoredAxis(obj, 0, x);
}

void setAnchoredY(rh::SceneObject& obj, float y) {
    setAnchoredAxis(obj, 1, y);
}

void setAnchoredXAll(const ObjectList& objs, float x) {
    for (const ObjectRef& o : objs)
        if (o) setAnchoredX(*o, x);
}

void setScaleAll(const ObjectList& objs, rh::Vec3 scale) {
    for (const ObjectRef& o : objs)
        if (o) o->setLocalScale(scale);
}

PageStep slideX(ObjectRef element, float offset, float wait) {
    PageStep s;
    s.element = std::move(element);
    s.value = offset;
    s.wait = wait;
    return s;
}

PageStep popIn(ObjectRef element, float wait) {
    PageStep s;
    s.kind = PageStep::Kind::ScaleToFull;
    s.element = std::move(element);
    s.ease = rh::Ease::EaseOutBack;
    s.wait = wait;
    return s;
}

void appendSlides(std::vector<PageStep>& steps, const ObjectList& objs, float offset) {
    for (const ObjectRef& o : objs) steps.push_back(slideX(o, offset));
}

void appendPopIns(std::vector<PageStep>& steps, const ObjectList& objs) {
    for (const ObjectRef& o : objs) steps.push_back(popIn(o));
}

// A relative move reads the position at this moment, in the space the tween runs in, so the
// element must already stand at its prepared start: from 400, a value of -506 ends at -106.
// Scaling ignores the axis and the value.
rh::TweenId beginStep(rh::TweenSystem& tweens, const PageStep& step) {
    rh::SceneObject* obj = step.element.get();
    if (!obj) return 0;
    if (step.kind == PageStep::Kind::ScaleToFull)
        return tweens.scale(*obj, {1, 1, 1}, step.duration).ease(step.ease);
    float to = step.value;
    if (step.relative)
        to += (step.worldSpace ? obj->worldPosition() : obj->localPosition())[step.axis];
    auto t = tweens.move(*obj, step.axis, to, step.duration).ease(step.ease);
    step.worldSpace ? t.world() : t.local();
    return t;
}

PageTransitionGuard::Ticket PageTransitionGuard::beginEntry(rh::TweenSystem& tweens,
                                                            rh::SceneObject& page) {
    // A slide left from the previous entry would keep moving elements that are about to be put
    // back at their starts.
    for (rh::TweenId id : tweens_) tweens.cancel(id);
    tweens_.clear();
    phase_ = Phase::Entering;
    setTakesPointer(page, true);
    return ++latest_;
}

// Tracked tweens keep running here; the next entry cancels them. The new ticket stops an entry
// still in progress before it can write the game state.
PageTransitionGuard::Ticket PageTransitionGuard::beginExit(rh::SceneObject& page) {
    phase_ = Phase::Exiting;
    setTakesPointer(page, false);
    return ++latest_;
}

void setTakesPointer(rh::SceneObject& page, bool takes) {
    auto* group = page.get<rh::UiOpacityGroup>();
    if (!group) {
        if (takes) return;  // nothing holds it back
        group = &page.add<rh::UiOpacityGroup>();
    }
    group->blocksPointer = takes;
}

void PageTransitionGuard::finish(Ticket t) {
    // A superseded ticket must not overwrite the phase of the transition that replaced it.
    if (isCurrent(t)) phase_ = Phase::Idle;
}

void PageTransitionGuard::track(rh::TweenId id) {
    if (id != 0) tweens_.push_back(id);
}

const char* PageTransitionGuard::phaseName() const {
    switch (phase_) {
        case Phase::Entering:
            return "entering";
        case Phase::Exiting:
            return "exiting";
        case Phase::Idle:
            break;
    }
    return "idle";
}

std::string pathOf(const ObjectRef& obj) {
    return obj ? obj->path() : std::string();
}

std::string jsonPaths(const ObjectList& objs) {
    std::string out = "[";
    for (std::size_t i = 0; i < objs.size(); ++i) {
        if (i) out += ",";
        out += rh::jsonQuote(pathOf(objs[i]));
    }
    return out + "]";
}

rh::Sequence playFadeInEntry(rh::Component& page, PageTransitionGuard& guard, FadeInEntry entry) {
    rh::Ref<rh::Component> self(&page);
    const auto ticket = guard.beginEntry(page.world().tweens(), page.object());
    // The guard belongs to the page: it is only read while the page lives.
    auto live = [&guard, self, ticket] { return self && guard.isCurrent(ticket); };
    if (entry.prepare) entry.prepare();

    co_await rh::Wait(entry.delay);
    if (!live()) co_return;
    guard.track(page.world().tweens().value(page.object(), 0, 1, kFadeTime).onStep(entry.fade));
    co_await rh::Wait(kFadeTime);
    if (!live()) co_return;
    co_await rh::Wait(kSettleTime);
    if (!live()) co_return;

    for (const PageStep& step : entry.steps()) {
        if (!step.element) continue;
        guard.track(beginStep(page.world().tweens(), step));
        // With the default times a step waits 0.15 s while its tween takes 0.35 s, so neighbouring
        // elements overlap in motion.
        co_await rh::Wait(step.wait);
        if (!live()) co_return;
    }
    // Input is handed over after the last wait, not the last tween: with the default times that
    // element still moves for 0.2 s.
    StaticVariables::mGameState = entry.state;
    guard.finish(ticket);
}

rh::Sequence playExitWait(rh::Component& page, PageTransitionGuard& guard) {
    rh::Ref<rh::Component> self(&page);
    const auto ticket = guard.beginExit(page.object());
    co_await rh::Wait(kExitWait);
    // The page is tested first because the guard lives inside it and cannot be read once the page
    // is gone.
    if (!self || !guard.isCurrent(ticket)) co_return;
    guard.finish(ticket);
    page.object().setActive(false);
}

}  // namespace page_animation
