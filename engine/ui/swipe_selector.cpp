/*
 * Keeps the index of the chosen entry and slides a content row sideways to match it. Buttons and
 * keys call previous() and next(), and a drag ends in setCurrentValue(); tick() then glides the
 * row towards restX(current_). During a drag the glide and the keys pause and dragTo() places the
 * row directly. beginDrag() has to come first, as dragTo() and endDrag() do nothing without it.
 * Entries are the row's children, counted afresh at each use.
 */
#include "engine/ui/swipe_selector.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/json.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/world.hpp"
#include "engine/ui/widgets.hpp"

namespace rh {

namespace {
constexpr float kSnapDistance = 0.5f;  // canvas units: closer than this the glide ends
}

int SwipeSelector::entryCount() const {
    SceneObject* row = content.get();
    return row ? static_cast<int>(row->children().size()) : 0;
}

int SwipeSelector::clamped(int value) const {
    const int count = entryCount();
    // Without entries the upper bound would be -1, which std::clamp does not allow.
    if (count <= 0) return 0;
    return std::clamp(value, 0, count - 1);
}

void SwipeSelector::setCurrentValue(int value, bool instant) {
    current_ = clamped(value);
    // Otherwise the row stays where it is and tick() glides it over.
    if (instant) setContentX(restX(current_));
}

void SwipeSelector::onCreate() {
    // The start is taken once, from the first activation, so a later visit keeps the entry
    // where the player left it.
    schedule(&SwipeSelector::applyStartValue, startDelay);
}

void SwipeSelector::applyStartValue() {
    // Set even when there is no startValue, so it tells that this step ran, not that a value was
    // applied.
    startApplied_ = true;
    if (startValue) setCurrentValue(startValue(), true);
}

void SwipeSelector::tick() {
    if (keyboard && !dragging_) {
        const Input& in = world().input();
        if (in.pressed(Key::Left)) previous();
        if (in.pressed(Key::Right)) next();
    }
    // Called before the early return so that the arrows stay up to date during a drag or without
    // content.
    showEnds();
    if (dragging_ || !content) return;
    const float target = restX(current_);
    const float x = contentX();
    const float gap = target - x;
    // A glideTime of zero or less jumps straight to the target and never reaches the division
    // below.
    if (std::fabs(gap) < kSnapDistance || glideTime <= 0) {
        if (gap != 0) setContentX(target);
        return;
    }
    const float dt = world().time().deltaTime;
    // Exponential approach, independent of frame rate: a dt equal to glideTime covers about 63% of
    // the gap, and two half steps cover the same as one full step.
    setContentX(x + gap * (1.0f - std::exp(-dt / glideTime)));
}

void SwipeSelector::showEnds() {
    // With no entries last is -1 and current_ is normally 0, so both arrows are faded.
    const int last = entryCount() - 1;
    auto fade = [this](SceneObject* arrow, bool atEnd) {
        if (!arrow) return;
        auto* group = arrow->get<UiOpacityGroup>();
        if (!group) group = &arrow->add<UiOpacityGroup>();
        const float alpha = atEnd ? endArrowAlpha : 1.f;
        if (group->alpha != alpha) group->alpha = alpha;
    };
    fade(prevArrow.get(), current_ <= 0);
    fade(nextArrow.get(), current_ >= last);
}

void SwipeSelector::onButton(std::string_view name) {
    if (name == kPrevButton) previous();
    if (name == kNextButton) next();
}

void SwipeSelector::beginDrag(Vec2 canvasPoint) {
    if (!content) return;
    dragging_ = true;
    // Both starting points are stored so that dragTo() works from the total movement and no
    // rounding error builds up.
    dragStartPointer_ = canvasPoint.x;
    dragStartContent_ = contentX();
}

void SwipeSelector::dragTo(Vec2 canvasPoint) {
    if (!dragging_) return;
    setContentX(dragStartContent_ + (canvasPoint.x - dragStartPointer_));
}

void SwipeSelector::endDrag(Vec2 canvasPoint) {
    if (!dragging_) return;
    // Moves the row to the release point first, because the nearest entry is worked out from
    // contentX().
    dragTo(canvasPoint);
    dragging_ = false;
    const float moved = canvasPoint.x - dragStartPointer_;
    // Entry i is taken to rest at -i * spacing: with spacing 400, a row at -620 gives 1.55, which
    // rounds to entry 2.
    int nearest = spacing > 0 ? static_cast<int>(std::lround(-contentX() / spacing)) : current_;
    // A short flick still turns one entry: with swipeDistance 60, dragging 80 units left from
    // entry 0 rounds to 0 and becomes 1. Longer drags that already reached another entry get no
    // extra step.
    if (nearest == current_ && std::fabs(moved) >= swipeDistance)
        nearest += moved < 0 ? 1 : -1;  // dragging leftwards brings the next entry in
    // Clamping here holds a swipe past either end on the first or last entry.
    setCurrentValue(nearest);
}

void SwipeSelector::setContentX(float x) {
    SceneObject* row = content.get();
    if (!row) return;
    // Only x is replaced, so the row keeps its height and depth.
    Vec3 p = row->localPosition();
    p.x = x;
    row->setLocalPosition(p);
}

float SwipeSelector::contentX() const {
    SceneObject* row = content.get();
    return row ? row->localPosition().x : 0.0f;
}

std::string SwipeSelector::inspectJson() const {
    JsonWriter j;
    j.field("currentValue", current_)
        .field("entryCount", entryCount())
        .field("startApplied", startApplied_)
        .field("dragging", dragging_)
        .field("contentX", contentX());
    return j.str();
}

}  // namespace rh
