// Internals shared by the physics sources: conversions, records and the world's state. Only the
// physics .cpp files include this header (it pulls in the physics library).
#pragma once

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/physics/physics_world.hpp"

namespace rh::physics_detail {

inline btVector3 toBt(const PhysVec3& v) {
    return {v.x, v.y, v.z};
}
inline PhysVec3 fromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion toBt(const PhysQuat& q) {
    btQuaternion r(q.x, q.y, q.z, q.w);
    return r.normalized();
}
inline PhysQuat fromBt(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}
inline btTransform toBt(const PhysPose& p) {
    return btTransform(toBt(p.rotation), toBt(p.position));
}
inline PhysPose fromBt(const btTransform& t) {
    return {fromBt(t.getOrigin()), fromBt(t.getRotation())};
}
inline btTransform translation(const btVector3& v) {
    return btTransform(btQuaternion::getIdentity(), v);
}

bool isFinite(float v);
bool isFinite(const PhysVec3& v);
// Finite position and a rotation of non-zero length (it is normalised on use).
bool isValidPose(const PhysPose& p);

// Broad-phase groups: static and kinematic bodies only meet dynamic ones (and kinematic ones
// also triggers); triggers never meet static bodies; rays skip triggers.
constexpr int kGroupDynamic = btBroadphaseProxy::DefaultFilter;
constexpr int kGroupStatic = btBroadphaseProxy::StaticFilter;
constexpr int kGroupKinematic = btBroadphaseProxy::KinematicFilter;
constexpr int kGroupTrigger = btBroadphaseProxy::SensorTrigger;
constexpr int kMaskDynamic = btBroadphaseProxy::AllFilter;
constexpr int kMaskStatic = kGroupDynamic;
constexpr int kMaskKinematic = kGroupDynamic | kGroupTrigger;
constexpr int kMaskTrigger = kGroupDynamic | kGroupKinematic;
constexpr int kMaskRay = btBroadphaseProxy::AllFilter & ~kGroupTrigger;

// Attached to every collision object as its user pointer.
enum class ObjectKind { Body, Trigger };
struct ObjectTag {
    ObjectKind kind = ObjectKind::Body;
    std::uint32_t id = 0;
    std::uint64_t userData = 0;
};

inline const ObjectTag* tagOf(const btCollisionObject* object) {
    return object ? static_cast<const ObjectTag*>(object->getUserPointer()) : nullptr;
}

// The collision shapes of one body and the data they point into.
struct ShapeSet {
    struct Mesh {
        std::vector<float> xyz;
        std::vector<std::uint32_t> indices;
        std::unique_ptr<btTriangleIndexVertexArray> array;
    };
    std::vector<std::unique_ptr<btCollisionShape>> owned;
    std::vector<std::shared_ptr<const std::vector<float>>> heights;  // kept alive for the shapes
    std::vector<std::unique_ptr<Mesh>> meshes;
    btCollisionShape* root = nullptr;
};

// Empty when the colliders are usable, else why not (one line).
std::string validateColliders(const std::vector<ColliderDesc>& colliders, bool movable);
// Frame of the physics shape built for a collider, relative to the body frame.
btTransform colliderShapeFrame(const ColliderDesc& collider);
// Builds shapes placed relative to the simulated frame, which is `simFrame` in body space.
ShapeSet buildShapes(const std::vector<ColliderDesc>& colliders, const btTransform& simFrame);

struct BodyRecord {
    ObjectTag tag;
    ShapeSet shapes;
    std::unique_ptr<btRigidBody> body;
    btTransform simFrame;  // the simulated (centre-of-mass) frame in body space
    float mass = 0.f;
    btVector3 inertia{0, 0, 0};
    bool kinematic = false;
    bool enabled = true;
    std::uint32_t vehicle = 0;  // set on a vehicle chassis
    std::uint32_t trailer = 0;  // set on a trailer body

    bool isDynamic() const { return mass > 0.f && !kinematic; }
    btTransform pose() const { return body->getWorldTransform() * simFrame.inverse(); }
};

struct TriggerRecord {
    ObjectTag tag;
    std::unique_ptr<btBoxShape> shape;
    std::unique_ptr<btCollisionObject> object;
};

// Wheel rays that skip triggers and the vehicle's own bodies.
class WheelRaycaster final : public btVehicleRaycaster {
  public:
    WheelRaycaster(btCollisionWorld& world, const btCollisionObject* self)
        : world_(world), self_(self) {}
    void* castRay(const btVector3& from, const btVector3& to,
                  btVehicleRaycasterResult& result) override;

  private:
    btCollisionWorld& world_;
    const btCollisionObject* self_;
};

// Raycast wheels on a chassis body: the truck's or the trailer's.
struct WheelRig {
    BodyId body;
    btVector3 comOffset{0, 0, 0};  // chassis-space centre of mass
    std::unique_ptr<WheelRaycaster> raycaster;
    std::unique_ptr<btRaycastVehicle> vehicle;
};

// Empty when usable, else why not (one line).
std::string validateWheels(const std::vector<WheelDesc>& wheels);
std::string validateChassis(float mass, const PhysVec3& halfExtents, const PhysVec3& centerOfMass,
                            float maxSuspensionForce);
// Rest suspension and current wheel transforms, as after a teleport.
void resetWheels(btRaycastVehicle& vehicle);

struct VehicleRecord {
    std::uint32_t id = 0;
    WheelRig rig;
    float engineForce = 0, brakeForce = 0, rollingResistance = 0;
    float engineBraking = 0, holdSpeedKmh = 0;
    float maxSteer = 0, steerSpeed = 0;  // radians, radians per second
    float steerRamp = 0, steerFadeKmh = 0;
    float maxSpeedKmh = 0;
    float throttle = 0, brake = 0, steer = 0;
    float steerAngle = 0;               // current, radians, positive to the right
    float steerRate = 0;                // radians per second
    std::vector<bool> steered, driven;  // by wheel index
    std::uint32_t trailer = 0;
};

struct TrailerRecord {
    std::uint32_t id = 0;
    std::uint32_t vehicle = 0;
    WheelRig rig;
    float brakeForce = 0, rollingResistance = 0;
    std::unique_ptr<btPoint2PointConstraint> hitch;
};

// A pair that touched during the last step, keyed by its two ids.
struct TouchingPair {
    std::uint64_t key = 0;
    const ObjectTag* first = nullptr;
    const ObjectTag* second = nullptr;
    btVector3 point{0, 0, 0};
    float depth = 0.f;
    float impulse = 0.f;
};

// A truck on a level touches a handful of objects at once. Bullet's default pools (4096 contact
// manifolds and 4096 pair algorithms, 4.4 MB written at construction) suit scenes with thousands
// of contacts; past its pool Bullet takes memory from the heap.
inline btDefaultCollisionConstructionInfo collisionPools() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 256;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
    return info;
}

}  // namespace rh::physics_detail

namespace rh {

struct PhysicsWorld::Impl {
    Impl();
    ~Impl();

    btDefaultCollisionConfiguration config{physics_detail::collisionPools()};
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};

    std::map<std::uint32_t, std::unique_ptr<physics_detail::BodyRecord>> bodies;
    std::map<std::uint32_t, std::unique_ptr<physics_detail::TriggerRecord>> triggers;
    std::map<std::uint32_t, std::unique_ptr<physics_detail::VehicleRecord>> vehicles;
    std::map<std::uint32_t, std::unique_ptr<physics_detail::TrailerRecord>> trailers;
    std::uint32_t nextBody = 1, nextTrigger = 1, nextVehicle = 1, nextTrailer = 1;
    std::uint64_t steps = 0;

    std::vector<TriggerEvent> triggerEnters;
    std::vector<CollisionEvent> collisionEnters;
    std::vector<std::uint64_t> triggerPairs, bodyPairs;  // sorted keys touching after last step
    std::vector<physics_detail::TouchingPair> scratchTriggers, scratchBodies;
    std::vector<std::uint64_t> scratchKeys;

    // Lookups that log "physics: <what>: unknown ... id N" on a miss.
    physics_detail::BodyRecord* body(BodyId id, std::string_view what) const;
    physics_detail::TriggerRecord* trigger(TriggerId id, std::string_view what) const;
    physics_detail::VehicleRecord* vehicle(VehicleId id, std::string_view what) const;
    physics_detail::TrailerRecord* trailer(TrailerId id, std::string_view what) const;

    BodyId addBody(const BodyDesc& desc);
    void removeBody(std::uint32_t id);
    void addToWorld(physics_detail::BodyRecord& rec);
    void removeFromWorld(physics_detail::BodyRecord& rec);
    void teleportBody(physics_detail::BodyRecord& rec, const btTransform& pose);
    void teleportVehicle(physics_detail::VehicleRecord& veh, const btTransform& pose);

    // Adds raycast wheels to the chassis named by rig.body.
    void buildRig(physics_detail::WheelRig& rig, const std::vector<WheelDesc>& wheels,
                  float maxSuspensionForce);
    PhysPose wheelPose(const physics_detail::WheelRig& rig, std::size_t wheel, bool local) const;
    void removeTrailer(std::uint32_t id);
    void applyVehicleInputs();
    void collectEvents();
};

}  // namespace rh
