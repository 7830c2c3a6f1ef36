/*
 * Runs a scene's life: creates objects and components, drives them through the frame phases and
 * replaces them when a scene loads. Callbacks run in the middle of those phases, so destroyed
 * objects, cancelled calls and stopped sequences are first marked and keep their memory until a
 * later sweep. Objects are freed by purgeDestroyed after the render, and scene switches follow it.
 * Lists such as components_ and live_ hold plain pointers into what objects_ owns, so they are
 * filtered before the objects are dropped. Several loops go by index because a callback may append
 * to the list being walked.
 */
#include "engine/scene/world.hpp"

#include <algorithm>
#include <utility>

#include "engine/core/log.hpp"
#include "engine/render/frame_renderer.hpp"

namespace rh {

namespace {
World* gCurrent = nullptr;
constexpr double kMaxFrameGap = 0.25;  // longer gaps run at most this much fixed-step time
}  // namespace

// A delayed or repeating call. Entries are held by pointer, so a reference to one stays valid when
// a call adds more.
struct World::Scheduled {
    Ref<Component> owner;
    Component::MethodKey key;
    std::function<void()> fn;
    // In scaled game time, so calls slow down with timeScale and stop during a hold.
    double due = 0;
    // 0 means the call runs once.
    double interval = 0;
    bool dead = false;
};

// A started coroutine and what it waits for. The plain handle does not free the coroutine, so
// whoever drops an entry must call destroy() on it first.
struct World::RunningSequence {
    Ref<Component> owner;
    Sequence::Handle handle;
    // On the clock that realTime selects: unscaled time when true, game time otherwise. Not used
    // while waiting on a condition.
    double resumeAt = 0;
    bool realTime = false;
    // Keeps a wait of 0, or a condition that already holds, from resuming in the frame that began
    // the wait.
    std::uint64_t notBeforeFrame = 0;
    bool dead = false;
};

// The former current world is remembered so the destructor can put it back, which lets a
// short-lived world sit inside the life of another.
World::World() : previousCurrent_(gCurrent) {
    gCurrent = this;
}

World::~World() {
    // Coroutines and tweens go before the objects, since their state may refer to objects and
    // components.
    for (auto& s : sequences_)
        if (s->handle) s->handle.destroy();
    sequences_.clear();
    tweens_.clear();
    // Destroy in reverse creation order so children see their parents alive in onDestroy.
    for (auto it = objects_.rbegin(); it != objects_.rend(); ++it)
        if (!(*it)->destroyed_) destroyNow(**it);
    objects_.clear();
    if (gCurrent == this) gCurrent = previousCurrent_;
}

World* World::current() {
    return gCurrent;
}

// ---------------------------------------------------------------------------------- objects

SceneObject& World::createObject(std::string name, SceneObject* parent) {
    // Each object has its own allocation, so the returned reference survives growth of objects_.
    objects_.push_back(std::make_unique<SceneObject>(*this, std::move(name), nextSerial_++));
    SceneObject& obj = *objects_.back();
    if (parent) obj.setParent(parent);
    return obj;
}

SceneObject& World::createUiObject(std::string name, SceneObject* parent) {
    SceneObject& obj = createObject(std::move(name), parent);
    obj.ui();
    return obj;
}

// Only marks the subtree; purgeDestroyed runs onDestroy and frees the memory. Pointers held by the
// current phase therefore stay usable until the frame ends. A second call on the same object does
// nothing.
void World::destroy(SceneObject& obj) {
    if (obj.destroyed_) return;
    std::vector<SceneObject*> stack{&obj};
    // Deactivate first so components see onDeactivate before onDestroy, as on a scene unload.
    if (obj.activeInHierarchy()) onObjectDeactivated(obj);
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        o->destroyed_ = true;
        for (SceneObject* c : o->children_) stack.push_back(c);
    }
    pendingDestroy_ = true;
}

// Searches in creation order, so the oldest match wins. A slash switches to comparing the full
// path from the root: "Menu/Title" does not match "Root/Menu/Title", while plain "Title" matches
// an object of that name at any depth.
SceneObject* World::find(std::string_view nameOrPath, bool includeInactive) const {
    bool isPath = nameOrPath.find('/') != std::string_view::npos;
    for (auto& o : objects_) {
        if (o->destroyed_ || (!includeInactive && !o->activeInHierarchy())) continue;
        if (isPath ? o->path() == nameOrPath : o->name() == nameOrPath) return o.get();
    }
    return nullptr;
}

SceneObject* World::findWithTag(std::string_view tag) const {
    for (auto& o : objects_)
        if (!o->destroyed_ && o->activeInHierarchy() && o->tag() == tag) return o.get();
    return nullptr;
}

std::vector<SceneObject*> World::findAllWithTag(std::string_view tag) const {
    std::vector<SceneObject*> out;
    for (auto& o : objects_)
        if (!o->destroyed_ && o->activeInHierarchy() && o->tag() == tag) out.push_back(o.get());
    return out;
}

std::vector<SceneObject*> World::rootObjects() const {
    std::vector<SceneObject*> out;
    for (auto& o : objects_)
        if (!o->destroyed_ && !o->parent()) out.push_back(o.get());
    return out;
}

// Prefers a component on an active object; failing that, returns the first match in attach order
// on an inactive one, or null.
Component* World::findComponentByTypeName(std::string_view typeName) const {
    Component* inactive = nullptr;
    for (Component* c : components_) {
        if (!c || c->destroyed_ || c->typeName() != typeName) continue;
        if (c->object().activeInHierarchy()) return c;
        if (!inactive) inactive = c;
    }
    return inactive;
}

// ------------------------------------------------------------------------------- lifecycle

void World::onComponentAttached(Component& c) {
    components_.push_back(&c);
    // While a scene is being built, creation waits for createPendingComponents, so onCreate sees
    // the whole scene. On an inactive object it waits for onObjectActivated.
    if (!building_ && c.object().activeInHierarchy()) createComponent(c);
}

void World::createComponent(Component& c) {
    if (c.created_ || c.destroyed_) return;
    // Set before the callback, so a nested activation from inside onCreate cannot create the
    // component twice.
    c.created_ = true;
    // Joining the list before onCreate fixes the tick order: a component that adds another in its
    // onCreate still ticks ahead of it.
    live_.push_back(&c);
    c.firstFramePending_ = true;
    firstFramePending_.push_back(&c);
    c.onCreate();
    // Checked after onCreate, which may have disabled the component or deactivated its object.
    if (c.enabled_ && !c.destroyed_ && c.object().activeInHierarchy()) activateComponent(c);
}

// activeNotified_ pairs the callbacks: onActivate and onDeactivate alternate however many paths
// report the same change. It is set before the call so that a nested change is judged by the new
// state.
void World::activateComponent(Component& c) {
    if (c.activeNotified_) return;
    c.activeNotified_ = true;
    c.onActivate();
}

// Ends the component's sequences before telling it. Scheduled calls are left in place and still
// fire while it is inactive.
void World::deactivateComponent(Component& c) {
    if (!c.activeNotified_) return;
    c.activeNotified_ = false;
    stopSequences(c);
    c.onDeactivate();
}

// Second half of a scene switch, run once building_ is false. Components on inactive objects are
// passed over and created when their object is activated.
void World::createPendingComponents() {
    // Index loop: onCreate may add components or objects.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i];
        if (c && !c->created_ && !c->destroyed_ && c->object().activeInHierarchy())
            createComponent(*c);
    }
}

template <class Fn>
void World::forEachActive(Fn&& fn) {
    // The count is fixed up front, so a component created during this pass waits for the next one.
    // Entries are not removed until purgeDestroyed, so the indices hold.
    const std::size_t n = live_.size();
    for (std::size_t i = 0; i < n; ++i) {
        // Tested just before its own call, so a component switched off by an earlier one in the
        // same pass is skipped.
        Component* c = live_[i];
        if (c && c->isActive()) fn(*c);
    }
}

void World::onObjectActivated(SceneObject& obj) {
    if (building_) return;
    // Collect first: callbacks may change the hierarchy.
    std::vector<SceneObject*> subtree;
    std::vector<SceneObject*> stack{&obj};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        // An inactive child cuts off its whole branch, as its descendants stay inactive too.
        if (!o->activeSelf_ || o->destroyed_) continue;
        subtree.push_back(o);
        // Pushed in reverse so the first child is popped first: with children A and B the order is
        // parent, A, A's subtree, B.
        for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(*it);
    }
    for (SceneObject* o : subtree) {
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            // Repeated for each component, because the callback before it may have deactivated the
            // object or an ancestor.
            if (!o->activeInHierarchy()) break;
            if (!c.created_)
                createComponent(c);
            else if (c.enabled_ && !c.destroyed_)
                activateComponent(c);
        }
    }
}

// Parents are told before their children. Branches that were already inactive are skipped, and
// deactivateComponent ignores components that were never activated.
void World::onObjectDeactivated(SceneObject& obj) {
    std::vector<SceneObject*> stack{&obj};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        for (auto& c : o->components_) deactivateComponent(*c);
        for (SceneObject* ch : o->children_)
            if (ch->activeSelf_) stack.push_back(ch);
    }
}

void World::onComponentEnabled(Component& c, bool enabled) {
    // Nothing to report yet for a component that is not created or sits on an inactive object;
    // enabled_ is read when it is created or its object is activated.
    if (!c.created_ || c.destroyed_ || !c.object().activeInHierarchy()) return;
    if (enabled)
        activateComponent(c);
    else
        deactivateComponent(c);
}

// Runs the final callbacks but frees nothing. The order per component is onDeactivate, then the
// destroyed mark, then onDestroy, which is left out if onCreate never ran.
void World::destroyNow(SceneObject& obj) {
    obj.destroyed_ = true;
    for (auto& c : obj.components_) {
        if (c->destroyed_) continue;
        deactivateComponent(*c);
        c->destroyed_ = true;
        // Repeated because onDeactivate may have started a new sequence.
        stopSequences(*c);
        if (c->created_) c->onDestroy();
        c->life_.reset();
    }
    tweens_.cancelAll(obj);
    // The emptied token also tells purgeDestroyed that this object's callbacks have run.
    obj.life_.reset();
}

void World::purgeDestroyed() {
    if (!pendingDestroy_) return;
    pendingDestroy_ = false;
    // A token still set means the object was marked by destroy() or switchScene() but has not had
    // its callbacks yet.
    for (auto it = objects_.rbegin(); it != objects_.rend(); ++it)
        if ((*it)->destroyed_ && (*it)->life_) destroyNow(**it);
    // Detach destroyed children from live parents, then drop the objects.
    for (auto& o : objects_)
        if (o->destroyed_ && o->parent_ && !o->parent_->destroyed_)
            std::erase(o->parent_->children_, o.get());
    // The pointer lists must be filtered before objects_: the tests read destroyed_ from
    // components that are freed along with their objects.
    std::erase_if(components_, [](Component* c) { return !c || c->destroyed_; });
    std::erase_if(live_, [](Component* c) { return c->destroyed_; });
    std::erase_if(firstFramePending_, [](Component* c) { return c->destroyed_; });
    std::erase_if(objects_, [](auto& o) { return o->destroyed_; });
}

// ---------------------------------------------------------------------------------- scenes

void World::registerScene(std::string name, SceneBuilder builder) {
    // Registering a name again replaces its builder.
    scenes_[std::move(name)] = std::move(builder);
}

bool World::hasScene(std::string_view name) const {
    return scenes_.count(std::string(name)) > 0;
}

std::vector<std::string> World::sceneNames() const {
    std::vector<std::string> names;
    for (const auto& [name, builder] : scenes_) names.push_back(name);
    // The map has no fixed order; sorting keeps the result stable.
    std::sort(names.begin(), names.end());
    return names;
}

bool World::loadScene(std::string_view name) {
    if (!hasScene(name)) {
        Log::error("scene load failed: no scene named '" + std::string(name) + "' is registered");
        return false;
    }
    // Only notes the name; frame() switches at its end. A later call in the same frame replaces
    // the earlier one.
    pendingScene_ = std::string(name);
    return true;
}

std::shared_ptr<const SceneLoadOperation> World::loadSceneAsync(std::string_view name) {
    auto op = std::make_shared<SceneLoadOperation>();
    op->scene = std::string(name);
    if (!hasScene(name)) {
        Log::error("scene load failed: no scene named '" + std::string(name) + "' is registered");
        // A failed load is done at once with progress 0, while a finished one is done with
        // progress 1.
        op->done = true;
        return op;
    }
    op->requestedFrame = time_.frame;
    // There is one slot: a newer request takes it, and the operation handed out earlier no longer
    // advances.
    asyncLoad_ = op;
    return op;
}

bool World::loadSceneNow(std::string_view name) {
    // Inside a frame the objects being ticked cannot go away: replace at the frame's end.
    if (inFrame_) return loadScene(name);
    if (!hasScene(name)) {
        Log::error("scene load failed: no scene named '" + std::string(name) + "' is registered");
        return false;
    }
    switchScene(std::string(name));
    return true;
}

void World::switchScene(const std::string& name) {
    // Unload: every object not marked to survive, children before parents.
    for (auto it = objects_.rbegin(); it != objects_.rend(); ++it) {
        SceneObject& o = **it;
        if (!o.destroyed_ && !o.survivesSceneLoads()) {
            // Called for roots alone, since the walk covers their descendants. It does not look at
            // destroyed_, so children already marked by this loop still get onDeactivate.
            if (!o.parent_ && o.activeInHierarchy()) onObjectDeactivated(o);
            o.destroyed_ = true;
        }
    }
    // The marks above bypass destroy(), and purgeDestroyed returns at once without this flag.
    pendingDestroy_ = true;
    purgeDestroyed();
    // Swapped before the event, so a sceneUnloaded handler gets the old name as its argument while
    // activeScene() already gives the new one.
    const std::string previous = std::exchange(activeScene_, name);
    sceneUnloaded_.raise(previous);
    building_ = true;
    SceneBuilder builder = scenes_.at(name);  // a copy: the builder may register scenes
    builder(*this);
    building_ = false;
    createPendingComponents();
    const std::string loaded = activeScene_;  // a handler may start the next load
    sceneLoaded_.raise(loaded);
}

void World::advanceAsyncLoad() {
    if (!asyncLoad_) return;
    SceneLoadOperation& op = *asyncLoad_;
    if (time_.frame <= op.requestedFrame) return;
    if (op.progress >= 0.9f) {
        // Switch after a whole frame has seen 0.9, so it is observable between frames too.
        if (++op.framesAtNinety >= 2) {
            // Keeps op alive, including the name switchScene takes by reference, after the slot is
            // emptied. Emptying it first means a load requested by the new scene's callbacks is
            // not wiped.
            auto keep = asyncLoad_;
            asyncLoad_.reset();
            switchScene(op.scene);
            keep->progress = 1.0f;
            keep->done = true;
        }
        return;
    }
    op.progress = std::min(0.9f, op.progress + 0.3f);
}

// ------------------------------------------------------------------------------ frame loop

void World::frame(float dt) {
    if (dt < 0) dt = 0;
    // Read once per frame, so a hold set by a later phase takes effect from the next frame.
    if (gameTimeHeld()) {
        heldFrame(dt);
        return;
    }
    inFrame_ = true;
    ++time_.frame;
    time_.unscaledDeltaTime = dt;
    // A timeScale of 0 is not a hold: every phase still runs, with a game step of 0, and real-time
    // waits go on.
    time_.deltaTime = dt * time_.timeScale;
    time_.unscaledTime += dt;
    time_.time += time_.deltaTime;

    input_.beginFrame();
    for (std::size_t i = 0; i < overlayServices_.size(); ++i) overlayServices_[i](dt);
    // Ahead of the tick phases, so a component that is active by now gets onFirstFrame before this
    // frame's tick.
    runFirstFrames();
    runFixedSteps();
    forEachActive([](Component& c) { c.tick(); });
    runScheduled();
    runSequences();
    tweens_.update(time_.deltaTime, time_.unscaledDeltaTime);
    forEachActive([](Component& c) { c.lateTick(); });
    deliverMessages();
    for (std::size_t i = 0; i < frameServices_.size(); ++i) frameServices_[i]();
    if (renderer_) renderer_->render(*this);
    inFrame_ = false;
    // No phase is walking the lists any more, so objects can be freed and the scene replaced from
    // here on.
    purgeDestroyed();
    advanceAsyncLoad();
    if (!pendingScene_.empty()) {
        std::string next = std::move(pendingScene_);
        // A moved-from string has no guaranteed content. Clearing before the switch also keeps a
        // loadScene() made by the new scene's callbacks, which then runs a frame later.
        pendingScene_.clear();
        switchScene(next);
    }
}

// The frame number still rises and destroyed objects are still freed, but a pending or
// asynchronous load stays queued until the holds end.
void World::heldFrame(float dt) {
    inFrame_ = true;
    ++time_.frame;
    time_.deltaTime = 0;  // game time stands still; real time goes on
    time_.unscaledDeltaTime = dt;
    time_.unscaledTime += dt;
    input_.beginFrame();
    for (std::size_t i = 0; i < overlayServices_.size(); ++i) overlayServices_[i](dt);
    if (renderer_) renderer_->render(*this);
    inFrame_ = false;
    purgeDestroyed();
}

void World::runFirstFrames() {
    if (firstFramePending_.empty()) return;
    // Collected first, because onFirstFrame may create components and so append to the list being
    // filtered. Those wait for the next frame; inactive ones stay queued until active.
    std::vector<Component*> ready;
    std::erase_if(firstFramePending_, [&](Component* c) {
        if (c->destroyed_) return true;
        if (!c->isActive()) return false;
        ready.push_back(c);
        return true;
    });
    for (Component* c : ready)
        if (!c->destroyed_ && c->firstFramePending_) {
            c->firstFramePending_ = false;
            c->onFirstFrame();
        }
}

void World::runFixedSteps() {
    // Leftover time carries over: from empty, a 0.05 s frame runs two 0.02 s steps and keeps 0.01,
    // and the next such frame runs three. A 1 s frame adds just 0.25 s, which is twelve steps with
    // 0.01 left.
    fixedAccumulator_ += std::min<double>(time_.deltaTime, kMaxFrameGap);
    const double step = GameTime::kFixedStep;
    while (fixedAccumulator_ + kTimeTolerance >= step) {
        fixedAccumulator_ -= step;
        forEachActive([](Component& c) { c.fixedTick(); });
        if (stepper_) stepper_->step(GameTime::kFixedStep);
    }
    // The tolerance may let a step run up to 1 us early, leaving a tiny negative rest.
    if (fixedAccumulator_ < 0) fixedAccumulator_ = 0;
}

void World::scheduleCall(Component& owner, const Component::MethodKey& key,
                         std::function<void()> fn, double delay, double interval) {
    auto s = std::make_unique<Scheduled>();
    s->owner = Ref<Component>(&owner);
    s->key = key;
    s->fn = std::move(fn);
    // A negative delay counts as 0. A call scheduled with no delay from tick runs later in the
    // same frame; one added by another scheduled call waits for the next frame.
    s->due = time_.time + std::max(0.0, delay);
    s->interval = interval;
    scheduled_.push_back(std::move(s));
}

// A null key cancels all of the owner's calls. Entries are only marked, since this may run from
// inside a call that runScheduled is making.
void World::cancelCall(const Component& owner, const Component::MethodKey* key) {
    for (auto& s : scheduled_)
        if (s->owner.get() == &owner && (!key || s->key == *key)) s->dead = true;
}

bool World::isCallScheduled(const Component& owner, const Component::MethodKey& key) const {
    return std::any_of(scheduled_.begin(), scheduled_.end(), [&](auto& s) {
        return !s->dead && s->owner.get() == &owner && s->key == key;
    });
}

void World::runScheduled() {
    const std::size_t n = scheduled_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Scheduled& s = *scheduled_[i];
        if (s.dead || !s.owner) {
            s.dead = true;
            continue;
        }
        if (time_.time + kTimeTolerance < s.due) continue;
        // Updated before the call, so a one-shot no longer counts as scheduled while it runs, and
        // a cancel from inside it sticks. Repeats count from the old due time and run once per
        // frame at most: due 1.0 with interval 0.1, a frame at 1.25 makes one call and sets 1.1,
        // and later frames catch up.
        if (s.interval > 0)
            s.due += s.interval;
        else
            s.dead = true;
        auto fn = s.fn;  // the call may cancel or add entries
        fn();
    }
    std::erase_if(scheduled_, [](auto& s) { return s->dead; });
}

void World::startSequence(Component& owner, Sequence sequence) {
    // The entry takes over the coroutine; an empty Sequence is ignored.
    Sequence::Handle h = sequence.release();
    if (!h) return;
    auto rs = std::make_unique<RunningSequence>();
    rs->owner = Ref<Component>(&owner);
    rs->handle = h;
    RunningSequence* raw = rs.get();
    // Listed before the first resume, so stopSequences called from the body finds it. The raw
    // pointer stays good if the body starts further sequences.
    sequences_.push_back(std::move(rs));
    // Run at once up to the first wait; treat it like a resume on this frame.
    h.resume();
    auto& p = h.promise();
    // The promise stores what the body threw. An exception also ends the coroutine, so done()
    // holds below.
    if (p.error) {
        Log::error(std::string("sequence of ") + std::string(owner.typeName()) + " failed");
        p.error = nullptr;
    }
    if (h.done()) {
        raw->dead = true;
        return;
    }
    raw->notBeforeFrame = time_.frame + 1;
    raw->realTime = p.wait.kind == SequenceWait::Kind::RealSeconds;
    // Wait(0.5) begun at game time 2.0 gives 2.5. For a condition seconds is 0 and this value is
    // not used.
    raw->resumeAt = (raw->realTime ? time_.unscaledTime : time_.time) + p.wait.seconds;
}

void World::stopSequences(const Component& owner) {
    // Only marked, as the caller may be the running coroutine itself, which must not be destroyed
    // under its own feet. Its locals are released at the sweep in runSequences.
    for (auto& s : sequences_)
        if (!s->dead && s->owner.get() == &owner) s->dead = true;
}

void World::runSequences() {
    // Sequences started by a resumed one have already run to their first wait, so this pass leaves
    // them out.
    const std::size_t n = sequences_.size();
    for (std::size_t i = 0; i < n; ++i) {
        RunningSequence& s = *sequences_[i];
        if (s.dead) continue;
        Component* owner = s.owner.get();
        if (!owner || owner->destroyed_) {
            s.dead = true;
            continue;
        }
        if (time_.frame < s.notBeforeFrame) continue;
        auto& p = s.handle.promise();
        if (p.wait.kind == SequenceWait::Kind::Until) {
            // The condition is called from here, not from inside the coroutine. An empty one never
            // holds, so the sequence waits until it is stopped.
            if (!p.wait.until || !p.wait.until()) continue;
        } else {
            double now = s.realTime ? time_.unscaledTime : time_.time;
            if (now + kTimeTolerance < s.resumeAt) continue;
        }
        s.handle.resume();
        if (p.error) {
            Log::error(std::string("sequence of ") + std::string(owner->typeName()) + " failed");
            p.error = nullptr;
        }
        if (s.handle.done()) {
            s.dead = true;
            continue;
        }
        // The body has reached another wait, so the entry is set up again from the promise, just
        // as startSequence does.
        s.notBeforeFrame = time_.frame + 1;
        s.realTime = p.wait.kind == SequenceWait::Kind::RealSeconds;
        s.resumeAt = (s.realTime ? time_.unscaledTime : time_.time) + p.wait.seconds;
    }
    // Destroy finished or stopped coroutines. A stopped one may be mid-resume only if it stopped
    // itself; that cannot happen here because resume() has returned.
    std::erase_if(sequences_, [](auto& s) {
        if (!s->dead) return false;
        if (s->handle) s->handle.destroy();
        return true;
    });
}

// -------------------------------------------------------------------------------- messages

void World::postMessage(std::string objectName, std::string message, std::string payload) {
    std::lock_guard lock(messageMutex_);
    messages_.push_back({std::move(objectName), std::move(message), std::move(payload)});
}

void World::addMessageHandler(Component& owner, std::string message,
                              std::function<void(const std::string&)> handler) {
    messageHandlers_.push_back({Ref<Component>(&owner), std::move(message), std::move(handler)});
}

void World::deliverMessages() {
    std::deque<Message> batch;
    {
        std::lock_guard lock(messageMutex_);
        // Swapping keeps the lock short and frees it before handlers run: a handler may post
        // without deadlocking, and its message goes out next frame.
        batch.swap(messages_);
    }
    // Handlers have no explicit removal; they are dropped here once their owner is gone.
    std::erase_if(messageHandlers_, [](const MessageHandler& h) { return !h.owner; });
    for (auto& m : batch) {
        bool delivered = false;
        // The size is read again on each turn, so a handler registered by an earlier one can still
        // receive the current message. Every match is called, not just the first.
        for (std::size_t i = 0; i < messageHandlers_.size(); ++i) {
            auto h = messageHandlers_[i];  // a copy: the handler may register others
            Component* c = h.owner.get();
            if (c && h.message == m.message && c->object().name() == m.objectName) {
                h.handler(m.payload);
                delivered = true;
            }
        }
        // An unmatched message is dropped, not kept for a later receiver.
        if (!delivered)
            Log::warning("message '" + m.message + "' for object '" + m.objectName +
                         "' has no receiver");
    }
}

void World::addFrameService(std::function<void()> service) {
    frameServices_.push_back(std::move(service));
}

void World::addOverlayService(std::function<void(float)> service) {
    overlayServices_.push_back(std::move(service));
}

namespace {
// Adds or removes one reason; true when the set went from empty to not or back.
bool updateReasons(std::vector<std::string>& reasons, std::string_view reason, bool held) {
    // Reasons form a set, not a count: holding "focus" twice needs one release. Adding "focus"
    // returns true, then adding "advert" false, releasing "focus" false, releasing "advert" true.
    auto it = std::find(reasons.begin(), reasons.end(), reason);
    const bool wasEmpty = reasons.empty();
    if (held && it == reasons.end())
        reasons.emplace_back(reason);
    else if (!held && it != reasons.end())
        reasons.erase(it);
    return wasEmpty != reasons.empty();
}
}  // namespace

void World::setPauseReason(std::string_view reason, bool held) {
    if (!updateReasons(pauseReasons_, reason, held)) return;
    const bool paused = applicationPaused();
    // Goes over every created component, inactive ones included, and reaches those created by
    // these callbacks as well.
    for (std::size_t i = 0; i < live_.size(); ++i) {
        Component* c = live_[i];
        if (!c->destroyed_) c->onAppPause(paused);
    }
}

bool World::pauseReasonHeld(std::string_view reason) const {
    return std::find(pauseReasons_.begin(), pauseReasons_.end(), reason) != pauseReasons_.end();
}

void World::setGameTimeHold(std::string_view reason, bool held) {
    // The result is not needed: frame() reads the set itself when it starts.
    updateReasons(timeHolds_, reason, held);
}

}  // namespace rh
