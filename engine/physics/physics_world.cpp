// World set-up, the fixed step and ray queries.
#include "engine/physics/physics_world.hpp"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <string>

#include "engine/core/log.hpp"
#include "engine/physics/physics_internal.hpp"

namespace rh {

using namespace physics_detail;

namespace {

// Closest hit that is not a trigger nor one of the ignored objects.
class SolidRayCallback final : public btCollisionWorld::ClosestRayResultCallback {
  public:
    // The ignore list is held as a span, not copied, so the caller's array must outlive the
    // callback.
    SolidRayCallback(const btVector3& from, const btVector3& to,
                     std::span<const btCollisionObject* const> ignore)
        : ClosestRayResultCallback(from, to), ignore_(ignore) {
        m_collisionFilterGroup = kGroupDynamic;
        m_collisionFilterMask = kMaskRay;
        // Rays against convex shapes use the library's GJK cast instead of its faster, approximate
        // default.
        m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }

    // Filtering happens before an object is tested, so an ignored body cannot hide what lies
    // behind it, as it would if the closest hit were dropped afterwards.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!ClosestRayResultCallback::needsCollision(proxy)) return false;
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        for (const btCollisionObject* skip : ignore_) {
            if (skip == object) return false;
        }
        return true;
    }

  private:
    std::span<const btCollisionObject* const> ignore_;
};

// A normal of almost no length cannot be scaled to 1; straight up stands in for it and avoids a
// division by 0.
btVector3 safeNormal(const btVector3& n) {
    const btScalar len = n.length();
    return len > btScalar(1e-9) ? n / len : btVector3(0, 1, 0);
}

// Returns a pointer the map still owns, valid until that record is erased. An unknown id logs a
// line such as "physics: raycast: unknown body 7" and gives null, which callers must check.
template <typename Map>
auto* findRecord(const Map& map, std::uint32_t id, std::string_view what, const char* kind) {
    auto it = map.find(id);
    if (it != map.end()) return it->second.get();
    Log::warning("physics: " + std::string(what) + ": unknown " + kind + " " + std::to_string(id));
    return static_cast<decltype(it->second.get())>(nullptr);
}

}  // namespace

void* WheelRaycaster::castRay(const btVector3& from, const btVector3& to,
                              btVehicleRaycasterResult& result) {
    // The wheel rays start at the vehicle's own chassis, which must not count as ground.
    const btCollisionObject* ignore[] = {self_};
    SolidRayCallback callback(from, to, ignore);
    world_.rayTest(from, to, callback);
    if (!callback.hasHit()) return nullptr;
    const btRigidBody* ground = btRigidBody::upcast(callback.m_collisionObject);
    // Something that is no rigid body, or has no contact response, cannot carry a wheel; null
    // tells the library the wheel is in the air.
    if (!ground || !ground->hasContactResponse()) return nullptr;
    result.m_hitPointInWorld = callback.m_hitPointWorld;
    result.m_hitNormalInWorld = safeNormal(callback.m_hitNormalWorld);
    result.m_distFraction = callback.m_closestHitFraction;
    return const_cast<btRigidBody*>(ground);
}

PhysicsWorld::Impl::Impl() {
    world.setGravity(btVector3(0, kGravity, 0));
    // Poses of static objects change only through our calls, which refresh their bounds.
    world.setForceUpdateAllAabbs(false);
}

// The world holds plain pointers to objects owned by the records, so everything is unhooked here,
// before the members are destroyed. Hitches and vehicle actions go before the bodies they act on;
// removeTrailer erases its entry, which ends the first loop.
PhysicsWorld::Impl::~Impl() {
    while (!trailers.empty()) removeTrailer(trailers.begin()->first);
    for (auto& [id, veh] : vehicles) world.removeAction(veh->rig.vehicle.get());
    for (auto& [id, rec] : bodies) removeFromWorld(*rec);
    for (auto& [id, trig] : triggers) world.removeCollisionObject(trig->object.get());
}

BodyRecord* PhysicsWorld::Impl::body(BodyId id, std::string_view what) const {
    return findRecord(bodies, id.value, what, "body");
}
TriggerRecord* PhysicsWorld::Impl::trigger(TriggerId id, std::string_view what) const {
    return findRecord(triggers, id.value, what, "trigger");
}
VehicleRecord* PhysicsWorld::Impl::vehicle(VehicleId id, std::string_view what) const {
    return findRecord(vehicles, id.value, what, "vehicle");
}
TrailerRecord* PhysicsWorld::Impl::trailer(TrailerId id, std::string_view what) const {
    return findRecord(trailers, id.value, what, "trailer");
}

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

// The order matters: inputs must be on the wheels before the world moves, and events are gathered
// from the state the step leaves.
void PhysicsWorld::stepFixed() {
    impl_->applyVehicleInputs();
    // No sub-stepping and no interpolation: exactly one step of kFixedStep.
    impl_->world.stepSimulation(kFixedStep, 0, kFixedStep);
    ++impl_->steps;
    impl_->collectEvents();
}

std::uint64_t PhysicsWorld::stepCount() const {
    return impl_->steps;
}

std::optional<RaycastHit> PhysicsWorld::raycast(const PhysVec3& from, const PhysVec3& to,
                                                std::span<const BodyId> ignore) const {
    if (!isFinite(from) || !isFinite(to)) {
        Log::warning("physics: raycast: non-finite segment");
        return std::nullopt;
    }
    // A segment of no length has no direction to cast along; it counts as a miss and is not
    // logged.
    if (from == to) return std::nullopt;
    std::vector<const btCollisionObject*> skip;
    skip.reserve(ignore.size());
    for (BodyId id : ignore) {
        // An unknown id is logged and left out, and the ray is still cast.
        if (BodyRecord* rec = impl_->body(id, "raycast")) skip.push_back(rec->body.get());
    }
    SolidRayCallback callback(toBt(from), toBt(to), skip);
    impl_->world.rayTest(toBt(from), toBt(to), callback);
    if (!callback.hasHit()) return std::nullopt;
    RaycastHit hit;
    hit.point = fromBt(callback.m_hitPointWorld);
    hit.normal = fromBt(safeNormal(callback.m_hitNormalWorld));
    hit.fraction = callback.m_closestHitFraction;
    // An object without a tag still gives point, normal and fraction; body and user data then keep
    // their defaults.
    if (const ObjectTag* tag = tagOf(callback.m_collisionObject)) {
        hit.body = BodyId{tag->id};
        hit.userData = tag->userData;
    }
    return hit;
}

}  // namespace rh
