/*
 * Runs the fixed physics step and keeps physics bodies and scene objects in agreement. A component
 * binds first to get a numeric id, puts that id on its body or trigger, and contact events are
 * traced back to components through it. A step pushes poses that game code changed, simulates,
 * pulls the results back, and then delivers enter callbacks. The object's pose version separates
 * the two directions: a version that differs from the one last marked counts as a teleport, so
 * poses written by the simulation must be marked afterwards.
 */
#include "engine/simulation/physics_scene.hpp"

#include <chrono>

#include "engine/core/json.hpp"
#include "engine/scene/scene_object.hpp"

namespace rh {

PhysicsScene::PhysicsScene(World& world) : world_(world) {}

PhysicsScene::~PhysicsScene() {
    // A scene that is not the world's installed service leaves the stepper alone, as it may belong
    // to another scene.
    if (world_.service<PhysicsScene>() == this) world_.setFixedStepper(nullptr);
}

PhysicsScene& PhysicsScene::of(World& world) {
    if (PhysicsScene* s = world.service<PhysicsScene>()) return *s;
    PhysicsScene& s = world.ownService(std::make_shared<PhysicsScene>(world));
    world.setFixedStepper(&s);
    return s;
}

std::uint64_t PhysicsScene::bind(PhysicsBinding& binding) {
    // Ids count up from 1 and are not handed out again after unbind(), so a late event for a
    // removed binding finds nothing instead of a newer component.
    std::uint64_t id = nextUserData_++;
    bindings_[id] = Ref<Component>(&binding);
    // The map has no useful iteration order; this list makes step() visit bindings in the order
    // they were bound.
    order_.push_back(&binding);
    return id;
}

void PhysicsScene::unbind(std::uint64_t userData) {
    auto it = bindings_.find(userData);
    if (it == bindings_.end()) return;
    Component* c = it->second.get();
    std::erase(order_, c);
    bindings_.erase(it);
}

PhysicsBinding* PhysicsScene::bindingOf(std::uint64_t userData) const {
    auto it = bindings_.find(userData);
    // The downcast holds because bind() stores nothing but PhysicsBinding objects. Callers must
    // expect null, for an unknown id or an emptied reference.
    return it == bindings_.end() ? nullptr : static_cast<PhysicsBinding*>(it->second.get());
}

namespace {

void deliver(SceneObject& owner, SceneObject& other, bool trigger) {
    ContactInfo info{other.name(), other.tag(), &other};
    Ref<SceneObject> keep(&owner);
    const auto& comps = owner.components();
    // Walking by index and reading the size each round tolerates a callback that adds a component
    // to the owner.
    for (std::size_t i = 0; i < comps.size() && keep; ++i) {
        Component& c = *comps[i];
        if (!c.isActive()) continue;
        trigger ? c.onTriggerEnter(info) : c.onCollisionEnter(info);
    }
}

}  // namespace

// The step length passed in is ignored; stepFixed() takes none.
void PhysicsScene::step(float) {
    auto start = std::chrono::steady_clock::now();
    std::vector<PhysicsBinding*>& active = activeScratch_;  // reused: no allocation per step
    active.clear();
    // An inactive binding is skipped with its seen version untouched, so a move made meanwhile is
    // still pending when it becomes active.
    for (PhysicsBinding* b : order_)
        if (b->moves() && b->isActive()) active.push_back(b);
    for (PhysicsBinding* b : active) b->pushPose();
    physics_.stepFixed();
    for (PhysicsBinding* b : active) b->pullPose();
    // This needs its own pass: writing a parent's pose also moves its children, so a child marked
    // during the pull loop could look teleported on the next step.
    for (PhysicsBinding* b : active) b->markPoseSynced();
    lastStepMicros_ =
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();

    // Callbacks may teleport, destroy or unbind: copy the events and resolve bindings per event.
    auto triggers = physics_.triggerEnters();
    auto collisions = physics_.collisionEnters();
    for (const TriggerEvent& e : triggers) {
        PhysicsBinding* t = bindingOf(e.triggerUserData);
        PhysicsBinding* b = bindingOf(e.bodyUserData);
        if (!t || !b) continue;
        // References are taken before the first delivery because its callbacks may destroy either
        // object. The body's contact owner hears about the trigger, but the trigger's object is
        // told of the body's own object, so the two may differ.
        Ref<SceneObject> tObj(&t->object()), bObj(&b->contactOwner()), bSelf(&b->object());
        if (bObj && tObj) deliver(*bObj, *tObj, true);
        if (tObj && bSelf) deliver(*tObj, *bSelf, true);
    }
    for (const CollisionEvent& e : collisions) {
        PhysicsBinding* a = bindingOf(e.userDataA);
        PhysicsBinding* b = bindingOf(e.userDataB);
        if (!a || !b) continue;
        Ref<SceneObject> aObj(&a->contactOwner()), bObj(&b->contactOwner());
        // If both bindings share one contact owner, that owner gets two calls, one naming each
        // object.
        Ref<SceneObject> aSelf(&a->object()), bSelf(&b->object());
        if (aObj && bSelf) deliver(*aObj, *bSelf, false);
        if (bObj && aSelf) deliver(*bObj, *aSelf, false);
    }
}

// ------------------------------------------------------------------------------- bindings

std::uint64_t PhysicsBinding::bindEarly() {
    // Repeated calls return the same id, so onCreate() keeps one that another component requested
    // earlier.
    if (!scene_) {
        scene_ = &PhysicsScene::of(world());
        userData_ = scene_->bind(*this);
    }
    return userData_;
}

void PhysicsBinding::onCreate() {
    bindEarly();
    // The id must exist by now because the description copies it. The body starts at the object's
    // current pose, hence the mark that follows.
    createInPhysics();
    markPoseSynced();
}

void PhysicsBinding::onDestroy() {
    if (!scene_) return;
    destroyInPhysics();
    scene_->unbind(userData_);
    // Cleared last, since both calls above go through it.
    scene_ = nullptr;
}

bool PhysicsBinding::poseChangedSinceSync() {
    return object().poseVersion() != seenPoseVersion_;
}

void PhysicsBinding::markPoseSynced() {
    seenPoseVersion_ = object().poseVersion();
}

namespace {
PhysPose objectPose(const SceneObject& o) {
    return {toPhys(o.worldPosition()), toPhys(o.worldRotation())};
}
}  // namespace

// StaticCollider

void StaticCollider::createInPhysics() {
    BodyDesc d;
    d.mass = 0;
    d.pose = objectPose(object());
    d.colliders = colliders;
    d.friction = friction;
    d.userData = userData();
    body_ = scene_->physics().createBody(d);
}

void StaticCollider::destroyInPhysics() {
    if (body_) scene_->physics().destroyBody(body_);
    body_ = {};
}

void StaticCollider::onActivate() {
    if (scene_ && body_) scene_->physics().setEnabled(body_, true);
}

void StaticCollider::onDeactivate() {
    if (scene_ && body_) scene_->physics().setEnabled(body_, false);
}

void StaticCollider::pushPose() {
    if (body_ && poseChangedSinceSync()) scene_->physics().setBodyPose(body_, objectPose(object()));
}

// TriggerVolume

void TriggerVolume::createInPhysics() {
    TriggerDesc d;
    d.pose = objectPose(object());
    // Scale is baked in here: a half extent of 0.5 at scale 4 becomes 2. Later scale changes have
    // no effect until the trigger is made again, as setTriggerPose() carries no size.
    d.halfExtents = toPhys(mul(halfExtents, object().worldScale()));
    d.userData = userData();
    trigger_ = scene_->physics().createTrigger(d);
    // A failed creation leaves this false, so the next activation tries again.
    inWorld_ = static_cast<bool>(trigger_);
}

void TriggerVolume::destroyInPhysics() {
    if (trigger_) scene_->physics().destroyTrigger(trigger_);
    trigger_ = {};
    inWorld_ = false;
}

void TriggerVolume::onActivate() {
    // Triggers have no enable switch: an inactive volume is removed and made again, so a body
    // already inside reports an enter when the volume comes back, as a fresh overlap.
    if (scene_ && !inWorld_) createInPhysics();
}

void TriggerVolume::onDeactivate() {
    if (scene_ && inWorld_) destroyInPhysics();
}

void TriggerVolume::pushPose() {
    if (trigger_ && poseChangedSinceSync())
        scene_->physics().setTriggerPose(trigger_, objectPose(object()));
}

// RigidBody

void RigidBody::attach(BodyId existing) {
    // The previous handle is overwritten without destroying its body, so attach before onCreate()
    // or call markExternal() first.
    body_ = existing;
    attached_ = true;
}

void RigidBody::markExternal() {
    attached_ = true;
}

void RigidBody::createInPhysics() {
    if (attached_) return;
    BodyDesc d;
    d.mass = mass;
    d.kinematic = startKinematic;
    d.pose = objectPose(object());
    d.colliders = colliders;
    d.userData = userData();
    body_ = scene_->physics().createBody(d);
}

void RigidBody::destroyInPhysics() {
    // An attached body belongs to the component that made it; here just the handle is dropped.
    if (!attached_ && body_) scene_->physics().destroyBody(body_);
    body_ = {};
}

// A vehicle's bodies come and go with the vehicle, not with the object's activation.
void RigidBody::onActivate() {
    if (scene_ && body_ && !attached_) scene_->physics().setEnabled(body_, true);
}

void RigidBody::onDeactivate() {
    if (scene_ && body_ && !attached_) scene_->physics().setEnabled(body_, false);
}

Vec3 RigidBody::velocity() const {
    return scene_ && body_ ? fromPhys(scene_->physics().linearVelocity(body_)) : Vec3{};
}

void RigidBody::setVelocity(Vec3 v) {
    if (scene_ && body_) scene_->physics().setLinearVelocity(body_, toPhys(v));
}

void RigidBody::setAngularVelocity(Vec3 w) {
    if (scene_ && body_) scene_->physics().setAngularVelocity(body_, toPhys(w));
}

bool RigidBody::isKinematic() const {
    return scene_ && body_ ? scene_->physics().isKinematic(body_) : startKinematic;
}

void RigidBody::setKinematic(bool on) {
    // Before a body exists the wish is stored and applied by createInPhysics().
    if (scene_ && body_)
        scene_->physics().setKinematic(body_, on);
    else
        startKinematic = on;
}

void RigidBody::pushPose() {
    if (!body_ || !poseChangedSinceSync()) return;
    PhysPose pose = objectPose(object());
    if (teleportHandler)
        teleportHandler(pose);
    else
        scene_->physics().setBodyPose(body_, pose);
}

void RigidBody::pullPose() {
    // A kinematic body follows its object, so its pose is not written back.
    if (!body_ || scene_->physics().isKinematic(body_)) return;
    PhysPose p = scene_->physics().bodyPose(body_);
    object().setWorldPosition(fromPhys(p.position));
    object().setWorldRotation(fromPhys(p.rotation));
}

std::string RigidBody::inspectJson() const {
    Vec3 v = velocity();
    JsonWriter vel;
    vel.field("x", v.x).field("y", v.y).field("z", v.z);
    JsonWriter j;
    j.field("kinematic", isKinematic()).raw("velocity", vel.str()).field("speed", length(v));
    return j.str();
}

}  // namespace rh
