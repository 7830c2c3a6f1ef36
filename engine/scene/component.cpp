/*
 * Passes a component's requests on to its world, which keeps the sequences and scheduled calls.
 * The world is reached through the owning object, so these calls need a component that is already
 * attached.
 */
#include "engine/scene/component.hpp"

#include "engine/scene/scene_object.hpp"
#include "engine/scene/world.hpp"

namespace rh {

World& Component::world() const {
    return object_->world();
}

void Component::setEnabled(bool on) {
    if (enabled_ == on) return;
    // Set before the world is told, so isActive() already gives the new answer during that call.
    enabled_ = on;
    world().onComponentEnabled(*this, on);
}

bool Component::isActive() const {
    // created_ comes first, so a component without an object yet answers false without touching
    // object_.
    return created_ && enabled_ && !destroyed_ && object_->activeInHierarchy();
}

void Component::startSequence(Sequence sequence) {
    world().startSequence(*this, std::move(sequence));
}

void Component::stopAllSequences() {
    world().stopSequences(*this);
}

void Component::scheduleErased(const MethodKey& key, std::function<void()> fn, double delay,
                               double interval) {
    world().scheduleCall(*this, key, std::move(fn), delay, interval);
}

void Component::cancelScheduledErased(const MethodKey& key) {
    world().cancelCall(*this, &key);
}

bool Component::isScheduledErased(const MethodKey& key) const {
    return world().isCallScheduled(*this, key);
}

void Component::cancelAllScheduled() {
    // A null key stands for every scheduled call of this component, not one method's.
    world().cancelCall(*this, nullptr);
}

}  // namespace rh
