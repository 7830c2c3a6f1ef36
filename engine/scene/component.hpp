// Base of every behaviour attached to a scene object. Lifecycle, in the order the runtime calls it:
//
//   onCreate()        once, when the component's scene has been built and its object is active in
//                     the hierarchy; for an object inactive at build time, when it first becomes
//                     active. Components are created in creation order, each onCreate followed at
//                     once by its onActivate, so a scene builder controls which singleton
//                     registers first. A component added to a live active object is created at
//                     once.
//   onActivate()      after onCreate, and whenever the object becomes active in the hierarchy again
//                     or the component is enabled again.
//   onFirstFrame()    once, at the start of the first frame the component is created and active,
//                     before that frame's fixed steps and ticks.
//   fixedTick()       every fixed step (0.02 s of game time), before the physics step.
//   tick()            every frame; lateTick() after every frame's sequences and tweens.
//   onDeactivate()    when the object leaves the active hierarchy, the component is disabled, or
//                     before onDestroy for a component that was active.
//   onDestroy()       once, when the object is destroyed or its scene unloaded (only if created).
//   onAppPause(bool)  when the application is paused (true) or resumed (false).
//   onTriggerEnter / onCollisionEnter: physics events for the object that owns the rigid body.
//   onButton(name):   a UI button wired to this component as its handler was clicked.
//   onPointerDown/Up: a pointer went down / up on this component's object (press effects).
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>

#include "engine/scene/ref.hpp"
#include "engine/scene/sequence.hpp"

namespace rh {

class SceneObject;
class World;

struct ContactInfo {
    std::string otherName;  // name of the other collider's object
    std::string otherTag;
    SceneObject* other = nullptr;  // valid during the callback only
};

class Component {
  public:
    Component() : life_(makeLifeToken()) {}
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    virtual void onCreate() {}
    virtual void onActivate() {}
    virtual void onFirstFrame() {}
    virtual void fixedTick() {}
    virtual void tick() {}
    virtual void lateTick() {}
    virtual void onDeactivate() {}
    virtual void onDestroy() {}
    virtual void onAppPause(bool /*paused*/) {}
    virtual void onTriggerEnter(const ContactInfo&) {}
    virtual void onCollisionEnter(const ContactInfo&) {}
    virtual void onButton(std::string_view /*name*/) {}
    virtual void onPointerDown() {}
    virtual void onPointerUp() {}
    // Type name used by the automation console's `inspect`, and its JSON description.
    virtual std::string_view typeName() const { return "Component"; }
    virtual std::string inspectJson() const { return "{}"; }

    SceneObject& object() const { return *object_; }
    World& world() const;
    const LifeToken& lifeToken() const { return life_; }

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    bool created() const { return created_; }
    // Created, enabled and its object active in the hierarchy.
    bool isActive() const;

    // Starts a sequence owned by this component; it runs at once up to its first wait.
    void startSequence(Sequence sequence);
    void stopAllSequences();

    // Delayed call of one of this component's own methods after `seconds` of game time.
    template <class C>
    void schedule(void (C::*method)(), double seconds) {
        C* self = static_cast<C*>(this);
        scheduleErased(
            methodKey(method), [self, method] { (self->*method)(); }, seconds, 0);
    }
    // Repeating call: first after `seconds`, then every `interval`.
    template <class C>
    void scheduleRepeating(void (C::*method)(), double seconds, double interval) {
        C* self = static_cast<C*>(this);
        scheduleErased(
            methodKey(method), [self, method] { (self->*method)(); }, seconds, interval);
    }
    template <class C>
    void cancelScheduled(void (C::*method)()) {
        cancelScheduledErased(methodKey(method));
    }
    template <class C>
    bool isScheduled(void (C::*method)()) const {
        return isScheduledErased(methodKey(method));
    }
    void cancelAllScheduled();

    using MethodKey = std::array<unsigned char, 16>;

  private:
    friend class SceneObject;
    friend class World;

    template <class M>
    static MethodKey methodKey(M method) {
        static_assert(sizeof(M) <= sizeof(MethodKey));
        MethodKey key{};
        std::memcpy(key.data(), &method, sizeof(M));
        return key;
    }
    void scheduleErased(const MethodKey& key, std::function<void()> fn, double delay,
                        double interval);
    void cancelScheduledErased(const MethodKey& key);
    bool isScheduledErased(const MethodKey& key) const;

    SceneObject* object_ = nullptr;
    LifeToken life_;
    bool enabled_ = true;
    bool created_ = false;
    bool activeNotified_ = false;  // onActivate delivered without a matching onDeactivate
    bool firstFramePending_ = false;
    bool firstFrameQueued_ = false;  // in the world's first-frame queue (only while active)
    bool destroyed_ = false;
    // The world's list of active components (the ones a frame visits), see World::forEachActive.
    std::uint64_t createdOrder_ = 0;     // 1, 2, ... in creation order
    std::size_t activeSlot_ = SIZE_MAX;  // its place in that list, while the slot is its own
    std::uint64_t activatedDuring_ = 0;  // creation order of the one visited when it became active
    bool awaitingSlot_ = false;          // active, not yet merged into the list
};

// Declares the console-visible type name of a component class.
#define RH_COMPONENT(Type)                       \
    std::string_view typeName() const override { \
        return #Type;                            \
    }

}  // namespace rh
