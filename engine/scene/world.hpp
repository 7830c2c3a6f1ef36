// The runtime: owns the scene objects, runs the frame loop, the scene registry and loads, game
// time, sequences, delayed calls, tweens, messages by name and input. One per process.
//
// Frame order (World::frame):
//   time advances -> input -> overlay services -> pending onFirstFrame -> fixed steps
//   (fixedTick, physics, trigger and collision callbacks) -> tick -> due scheduled calls ->
//   sequences -> tweens -> lateTick -> messages and async completions -> render -> destroyed
//   objects removed -> a pending scene load replaces the scene.
// While game time is held (setGameTimeHold) a frame is only input -> overlay services -> render.
// Due times compare with a 1 us tolerance, so 3 x 0.05 s reaches 0.15 s.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/event.hpp"
#include "engine/input/input.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/tween/tween.hpp"

namespace rh {

class FrameRenderer;

struct GameTime {
    double time = 0;          // scaled game time since start
    double unscaledTime = 0;  // real (virtual when headless) time since start
    float deltaTime = 0;      // this frame's scaled delta
    float unscaledDeltaTime = 0;
    float timeScale = 1;
    std::uint64_t frame = 0;  // frames run so far; the current frame's number while it runs
    static constexpr float kFixedStep = 0.02f;
};

constexpr double kTimeTolerance = 1e-6;

// Progress of an asynchronous scene load: 0 .. 0.9 while building, then the scene switches.
struct SceneLoadOperation {
    std::string scene;
    float progress = 0;
    bool done = false;
    int framesAtNinety = 0;
    std::uint64_t requestedFrame = 0;  // progress stays 0 through the frame of the request
};

// Anything the world steps with the fixed step (physics); it raises trigger and collision
// callbacks on components during step().
class FixedStepper {
  public:
    virtual ~FixedStepper() = default;
    virtual void step(float fixedDt) = 0;
};

class World {
  public:
    using SceneBuilder = std::function<void(World&)>;

    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world the running game uses (set while a World exists; the latest one wins).
    static World* current();

    // --- objects ---------------------------------------------------------------------------
    SceneObject& createObject(std::string name, SceneObject* parent = nullptr);
    SceneObject& createUiObject(std::string name, SceneObject* parent = nullptr);
    // Destroys the object and its children at the end of the frame (they read as destroyed now).
    void destroy(SceneObject& obj);
    // First live object by name, or by "Root/Child" path. Active objects only unless asked.
    SceneObject* find(std::string_view nameOrPath, bool includeInactive = false) const;
    SceneObject* findWithTag(std::string_view tag) const;
    std::vector<SceneObject*> findAllWithTag(std::string_view tag) const;
    std::vector<SceneObject*> rootObjects() const;
    const std::vector<std::unique_ptr<SceneObject>>& objects() const { return objects_; }

    template <class T>
    T* findComponent(bool includeInactive = false) const {
        for (auto& o : objects_)
            if (!o->destroyed() && (includeInactive || o->activeInHierarchy()))
                if (T* t = o->get<T>()) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> findComponents(bool includeInactive = false) const {
        std::vector<T*> out;
        for (auto& o : objects_)
            if (!o->destroyed() && (includeInactive || o->activeInHierarchy()))
                for (auto& c : o->components())
                    if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    Component* findComponentByTypeName(std::string_view typeName) const;

    // --- scenes ----------------------------------------------------------------------------
    void registerScene(std::string name, SceneBuilder builder);
    bool hasScene(std::string_view name) const;
    std::vector<std::string> sceneNames() const;  // every registered scene, sorted
    // Replaces the scene at the end of the current frame. False (and an error line) if the name
    // is not registered.
    bool loadScene(std::string_view name);
    // Builds over frames with progress 0..0.9 and switches after 0.9 was reported for a frame.
    std::shared_ptr<const SceneLoadOperation> loadSceneAsync(std::string_view name);
    // Builds a scene at once, outside the frame loop (start-up and tests); called during a frame
    // it is a plain load.
    bool loadSceneNow(std::string_view name);
    const std::string& activeScene() const { return activeScene_; }
    // Every scene switch (plain, asynchronous or at once) raises sceneUnloaded with the old
    // scene's name once its objects are gone, before the new scene is built, and sceneLoaded with
    // the new name once the new scene's components are created (its first frame comes later).
    Event<const std::string&>& sceneUnloaded() { return sceneUnloaded_; }
    Event<const std::string&>& sceneLoaded() { return sceneLoaded_; }

    // --- frame loop ------------------------------------------------------------------------
    void frame(float dt);
    GameTime& time() { return time_; }
    const GameTime& time() const { return time_; }
    Input& input() { return input_; }
    TweenSystem& tweens() { return tweens_; }
    void setRenderer(FrameRenderer* renderer) { renderer_ = renderer; }
    void setFixedStepper(FixedStepper* stepper) { stepper_ = stepper; }
    // Called every frame in the completions phase (web transfers and other async results).
    void addFrameService(std::function<void()> service);
    // Called every frame right after input with the frame's step, held frames included (see
    // setGameTimeHold): overlays that run on their own clock and may take the frame's input
    // before anything else reads it.
    void addOverlayService(std::function<void(float dt)> service);

    // The application is paused while any reason holds ("focus": the window lost it; "advert":
    // a full-screen advert is up). Components get onAppPause(true) when the first reason starts
    // and onAppPause(false) when the last one ends.
    void setPauseReason(std::string_view reason, bool held);
    bool pauseReasonHeld(std::string_view reason) const;
    // The plain pause of the console and tests: the reason "application".
    void setApplicationPaused(bool paused) { setPauseReason("application", paused); }
    bool applicationPaused() const { return !pauseReasons_.empty(); }
    // While any hold is set, game time stands still (real time goes on): a frame runs only
    // input, the overlay services and the render. No fixed step, tick, scheduled call, sequence,
    // tween, message, completion or scene load advances; game time goes on from where it
    // stopped once the last hold ends.
    void setGameTimeHold(std::string_view reason, bool held);
    bool gameTimeHeld() const { return !timeHolds_.empty(); }

    // --- messages by name (any thread) -----------------------------------------------------
    void postMessage(std::string objectName, std::string message, std::string payload);
    void addMessageHandler(Component& owner, std::string message,
                           std::function<void(const std::string&)> handler);

    // Services the app installs (not owned). Game code reaches them through the world.
    template <class T>
    void setService(T* service) {
        services_[typeKey<T>()] = service;
    }
    // A service the world owns; it lives until the world is destroyed (after every object).
    template <class T>
    T& ownService(std::shared_ptr<T> service) {
        ownedServices_.push_back(service);
        setService<T>(service.get());
        return *service;
    }
    template <class T>
    T* service() const {
        auto it = services_.find(typeKey<T>());
        return it == services_.end() ? nullptr : static_cast<T*>(it->second);
    }

    // --- used by SceneObject and Component -------------------------------------------------
    bool building() const { return building_; }
    void onObjectActivated(SceneObject& obj);
    void onObjectDeactivated(SceneObject& obj);
    void onComponentAttached(Component& c);
    void onComponentEnabled(Component& c, bool enabled);
    void startSequence(Component& owner, Sequence sequence);
    void stopSequences(const Component& owner);
    void scheduleCall(Component& owner, const Component::MethodKey& key, std::function<void()> fn,
                      double delay, double interval);
    void cancelCall(const Component& owner, const Component::MethodKey* key);
    bool isCallScheduled(const Component& owner, const Component::MethodKey& key) const;

  private:
    template <class T>
    static const void* typeKey() {
        static const char key = 0;
        return &key;
    }
    void createComponent(Component& c);
    void activateComponent(Component& c);
    void deactivateComponent(Component& c);
    void createPendingComponents();
    void runFirstFrames();
    void runFixedSteps();
    void runScheduled();
    void runSequences();
    void deliverMessages();
    void purgeDestroyed();
    void destroyNow(SceneObject& obj);
    void switchScene(const std::string& name);
    void advanceAsyncLoad();
    void heldFrame(float dt);
    template <class Fn>
    void forEachActive(Fn&& fn);

    struct Scheduled;
    struct RunningSequence;
    struct MessageHandler {
        Ref<Component> owner;
        std::string message;
        std::function<void(const std::string&)> handler;
    };
    struct Message {
        std::string objectName, message, payload;
    };

    GameTime time_;
    double fixedAccumulator_ = 0;
    Input input_;
    TweenSystem tweens_;
    FrameRenderer* renderer_ = nullptr;
    FixedStepper* stepper_ = nullptr;
    std::vector<std::function<void()>> frameServices_;
    std::unordered_map<const void*, void*> services_;
    std::vector<std::shared_ptr<void>> ownedServices_;  // declared first: destroyed last

    std::vector<std::unique_ptr<SceneObject>> objects_;
    std::vector<Component*> components_;  // attach order; every component of the world
    std::vector<Component*> live_;  // created components, in creation order (the ones that tick)
    std::vector<Component*> firstFramePending_;
    std::uint64_t nextSerial_ = 1;
    bool building_ = false;
    bool inFrame_ = false;  // between the start of frame() and its end-of-frame work
    bool pendingDestroy_ = false;
    std::vector<std::string> pauseReasons_, timeHolds_;
    std::vector<std::function<void(float)>> overlayServices_;

    std::unordered_map<std::string, SceneBuilder> scenes_;
    std::string activeScene_;
    std::string pendingScene_;
    std::shared_ptr<SceneLoadOperation> asyncLoad_;
    Event<const std::string&> sceneUnloaded_, sceneLoaded_;

    std::vector<std::unique_ptr<Scheduled>> scheduled_;
    std::vector<std::unique_ptr<RunningSequence>> sequences_;
    std::vector<MessageHandler> messageHandlers_;
    std::mutex messageMutex_;
    std::deque<Message> messages_;
    World* previousCurrent_ = nullptr;
};

}  // namespace rh
