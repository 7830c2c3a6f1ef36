// Binds the physics world to scene objects. Components create their bodies when they are created
// and leave the simulation while their object is inactive. Each fixed step: poses that game code
// set on an object (or on an object above it) teleport its body; the world steps; simulated poses
// are written back to the objects; trigger-enter and collision-enter callbacks go to the
// components of the object that owns the rigid body, with the other collider's object name and tag.
#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/world.hpp"

namespace rh {

inline PhysVec3 toPhys(Vec3 v) {
    return {v.x, v.y, v.z};
}
inline Vec3 fromPhys(PhysVec3 v) {
    return {v.x, v.y, v.z};
}
inline PhysQuat toPhys(Quat q) {
    return {q.x, q.y, q.z, q.w};
}
inline Quat fromPhys(PhysQuat q) {
    return {q.w, q.x, q.y, q.z};
}

class PhysicsBinding;

// The world service that owns the physics world; install with World::setService and as the
// world's fixed stepper.
class PhysicsScene : public FixedStepper {
  public:
    explicit PhysicsScene(World& world);
    ~PhysicsScene() override;
    PhysicsWorld& physics() { return physics_; }
    void step(float fixedDt) override;
    // Finds the physics scene of the world, creating and installing it on first use.
    static PhysicsScene& of(World& world);

    std::uint64_t bind(PhysicsBinding& binding);  // returns the user data for its bodies
    void unbind(std::uint64_t userData);
    PhysicsBinding* bindingOf(std::uint64_t userData) const;
    // Microseconds spent in the last physics step (for the frame overlay).
    double lastStepMicros() const { return lastStepMicros_; }

  private:
    World& world_;
    PhysicsWorld physics_;
    std::unordered_map<std::uint64_t, Ref<Component>> bindings_;
    std::vector<PhysicsBinding*> order_;
    std::vector<PhysicsBinding*> activeScratch_;
    std::uint64_t nextUserData_ = 1;
    double lastStepMicros_ = 0;
};

// Base of the components that own something in the physics world.
class PhysicsBinding : public Component {
  public:
    // Whether the binding's object may be moved by game code or by the simulation; only those
    // are synchronised each step (volumes and static geometry stay where they were made).
    virtual bool moves() const { return true; }
    // Called before each step: push the object's pose if game code moved it.
    virtual void pushPose() {}
    // Called after each step: write the simulated pose back.
    virtual void pullPose() {}
    // The object that receives contact callbacks for this binding.
    virtual SceneObject& contactOwner() { return object(); }
    void onCreate() override;
    void onDestroy() override;
    std::uint64_t userData() const { return userData_; }
    // Gives the binding its user data before it is created, so another component can build a
    // body for it (a vehicle makes the bodies its chassis and trailer components wrap).
    std::uint64_t bindEarly();
    void markPoseSynced();  // the object's current pose is the simulated one

  protected:
    PhysicsScene* scene_ = nullptr;
    virtual void createInPhysics() = 0;
    virtual void destroyInPhysics() = 0;
    std::uint64_t seenPoseVersion_ = 0;
    bool poseChangedSinceSync();

  private:
    std::uint64_t userData_ = 0;
};

// A body that never moves (roads, terrain, walls); its colliders are in the object's space.
class StaticCollider : public PhysicsBinding {
  public:
    RH_COMPONENT(StaticCollider)
    std::vector<ColliderDesc> colliders;
    float friction = 0.8f;
    bool followsObject = false;  // set to push moves of its object into the simulation
    bool moves() const override { return followsObject; }
    void onActivate() override;
    void onDeactivate() override;
    void pushPose() override;

  private:
    void createInPhysics() override;
    void destroyInPhysics() override;
    BodyId body_;
};

// A box volume that reports bodies entering it.
class TriggerVolume : public PhysicsBinding {
  public:
    RH_COMPONENT(TriggerVolume)
    Vec3 halfExtents{0.5f, 0.5f, 0.5f};
    bool followsObject = false;  // set to push moves of its object into the simulation
    bool moves() const override { return followsObject; }
    void onActivate() override;
    void onDeactivate() override;
    void pushPose() override;

  private:
    void createInPhysics() override;
    void destroyInPhysics() override;
    TriggerId trigger_;
    bool inWorld_ = false;
};

// A simulated body. Either it owns a body made from `mass` and `colliders`, or it wraps a body
// that another component made (a vehicle chassis or trailer) through attach().
class RigidBody : public PhysicsBinding {
  public:
    RH_COMPONENT(RigidBody)
    float mass = 1;
    std::vector<ColliderDesc> colliders;
    bool startKinematic = false;

    void attach(BodyId existing);
    // The body will be made by another component and attached; do not make one on creation.
    void markExternal();
    BodyId body() const { return body_; }
    Vec3 velocity() const;
    void setVelocity(Vec3 v);
    void setAngularVelocity(Vec3 w);
    bool isKinematic() const;
    void setKinematic(bool on);
    void onActivate() override;
    void onDeactivate() override;
    void pushPose() override;
    void pullPose() override;
    std::string inspectJson() const override;

    // Set by a vehicle: instead of teleporting this body alone, the vehicle handles the move.
    std::function<void(const PhysPose&)> teleportHandler;

  private:
    void createInPhysics() override;
    void destroyInPhysics() override;
    BodyId body_;
    bool attached_ = false;
};

}  // namespace rh
