// Rigid bodies: creation, motion type, poses and velocities.
#include <string>

#include "engine/core/log.hpp"
#include "engine/physics/physics_internal.hpp"

namespace rh {

using namespace physics_detail;

namespace {

// Returns the first problem found, or an empty string for a usable description. Each number is
// tested for finiteness too, because a NaN would pass the "< 0" tests.
std::string validateBody(const BodyDesc& desc) {
    if (!isFinite(desc.mass) || desc.mass < 0.f) return "mass must be 0 or positive";
    if (!isValidPose(desc.pose)) return "pose is not valid";
    if (!isFinite(desc.centerOfMass)) return "centre of mass is not finite";
    if (!isFinite(desc.friction) || desc.friction < 0.f || !isFinite(desc.restitution) ||
        desc.restitution < 0.f)
        return "friction and restitution must be 0 or positive";
    return validateColliders(desc.colliders, desc.mass > 0.f);
}

// Vehicle bodies never sleep: a sleeping chassis would ignore its wheels and inputs.
bool neverSleeps(const BodyRecord& rec) {
    return rec.vehicle != 0 || rec.trailer != 0;
}

// Mass, flags and activation for the record's motion type. Kinematic bodies get no mass so
// that contacts and wheel impulses cannot move them.
void applyMotionType(BodyRecord& rec) {
    // rec.mass and rec.inertia are left untouched while the body is kinematic, so switching back
    // restores them. The activation state is forced because Bullet's plain setter ignores changes
    // away from DISABLE_DEACTIVATION.
    btRigidBody& b = *rec.body;
    if (rec.kinematic) {
        b.setMassProps(0.f, btVector3(0, 0, 0));
        b.setCollisionFlags(b.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        // Bullet skips sleeping kinematic bodies when it works out their velocities, so these must
        // stay awake.
        b.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        b.setMassProps(rec.mass, rec.inertia);
        b.setCollisionFlags(b.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        b.forceActivationState(neverSleeps(rec) ? DISABLE_DEACTIVATION : ACTIVE_TAG);
        b.setDeactivationTime(0.f);
    }
    // setMassProps changes only the local inertia; the world-space tensor has to be rebuilt from
    // it.
    b.updateInertiaTensor();
}

// Call it after the new transform is set. Bullet takes a kinematic body's velocity from the gap
// between the interpolation transform and the world transform, so without the copy a jump would
// read as a very fast move.
void stopMotion(btRigidBody& b) {
    const btVector3 zero(0, 0, 0);
    b.setLinearVelocity(zero);
    b.setAngularVelocity(zero);
    b.setInterpolationLinearVelocity(zero);
    b.setInterpolationAngularVelocity(zero);
    b.setInterpolationWorldTransform(b.getWorldTransform());
    b.clearForces();
}

}  // namespace

// Checks the description, builds the record with its shapes and Bullet body, then adds it to the
// world. An invalid description gives an empty id and uses up no number.
BodyId PhysicsWorld::Impl::addBody(const BodyDesc& desc) {
    if (std::string problem = validateBody(desc); !problem.empty()) {
        Log::error("physics: createBody: " + problem);
        return {};
    }
    auto rec = std::make_unique<BodyRecord>();
    // nextBody is raised only at the end, so the tag and the returned id carry the same number.
    rec->tag = {ObjectKind::Body, nextBody, desc.userData};
    rec->mass = desc.mass;
    rec->kinematic = desc.kinematic;
    // A static body never turns, so a lone collider can be simulated in its own frame.
    rec->simFrame = desc.mass == 0.f && desc.colliders.size() == 1
                        ? colliderShapeFrame(desc.colliders.front())
                        : translation(toBt(desc.centerOfMass));
    rec->shapes = buildShapes(desc.colliders, rec->simFrame);
    // Depends on the mass alone, so a kinematic body with mass has its inertia ready for a later
    // switch to dynamic.
    if (desc.mass > 0.f) rec->shapes.root->calculateLocalInertia(desc.mass, rec->inertia);

    btRigidBody::btRigidBodyConstructionInfo info(desc.mass, nullptr, rec->shapes.root,
                                                  rec->inertia);
    // Bullet's transform is the caller's pose times simFrame. An unrotated dynamic body at height
    // 2 with its centre of mass at height 0.5 is simulated at 2.5.
    info.m_startWorldTransform = toBt(desc.pose) * rec->simFrame;
    info.m_friction = desc.friction;
    info.m_restitution = desc.restitution;
    rec->body = std::make_unique<btRigidBody>(info);
    // Bullet keeps this raw pointer, so the record must not move; the map stores a unique_ptr, and
    // only that pointer is moved in.
    rec->body->setUserPointer(&rec->tag);
    applyMotionType(*rec);
    addToWorld(*rec);

    const BodyId id{nextBody++};
    bodies.emplace(id.value, std::move(rec));
    return id;
}

void PhysicsWorld::Impl::removeBody(std::uint32_t id) {
    auto it = bodies.find(id);
    if (it == bodies.end()) return;
    // The world holds a plain pointer to the body, so it must let go before the record is
    // destroyed.
    removeFromWorld(*it->second);
    bodies.erase(it);
}

void PhysicsWorld::Impl::addToWorld(BodyRecord& rec) {
    if (!rec.enabled) return;
    // Tested before the mass, as a kinematic body may have a positive one. A disabled body is left
    // out until setEnabled adds it.
    if (rec.kinematic)
        world.addRigidBody(rec.body.get(), kGroupKinematic, kMaskKinematic);
    else if (rec.mass > 0.f)
        world.addRigidBody(rec.body.get(), kGroupDynamic, kMaskDynamic);
    else
        world.addRigidBody(rec.body.get(), kGroupStatic, kMaskStatic);
}

void PhysicsWorld::Impl::removeFromWorld(BodyRecord& rec) {
    // Takes enabled as the sign that the body is in the world, so callers may clear the flag only
    // after this call.
    if (rec.enabled) world.removeRigidBody(rec.body.get());
}

// Places the body at once and at rest, with no velocity derived from the jump. The bounding box is
// refreshed so that queries before the next step find the body in its new place; a disabled body
// is not in the world and is skipped.
void PhysicsWorld::Impl::teleportBody(BodyRecord& rec, const btTransform& pose) {
    btRigidBody& b = *rec.body;
    b.setWorldTransform(pose * rec.simFrame);
    stopMotion(b);
    b.activate(true);
    if (rec.enabled) world.updateSingleAabb(&b);
}

BodyId PhysicsWorld::createBody(const BodyDesc& desc) {
    return impl_->addBody(desc);
}

void PhysicsWorld::destroyBody(BodyId id) {
    BodyRecord* rec = impl_->body(id, "destroyBody");
    if (!rec) return;
    if (rec->vehicle || rec->trailer) {
        Log::error("physics: destroyBody: body " + std::to_string(id.value) +
                   " belongs to a vehicle or trailer; destroy that instead");
        return;
    }
    impl_->removeBody(id.value);
}

bool PhysicsWorld::hasBody(BodyId id) const {
    return impl_->bodies.count(id.value) != 0;
}

PhysPose PhysicsWorld::bodyPose(BodyId id) const {
    const BodyRecord* rec = impl_->body(id, "bodyPose");
    return rec ? fromBt(rec->pose()) : PhysPose{};
}

void PhysicsWorld::setBodyPose(BodyId id, const PhysPose& pose) {
    BodyRecord* rec = impl_->body(id, "setBodyPose");
    if (!rec) return;
    if (!isValidPose(pose)) {
        Log::error("physics: setBodyPose: pose is not valid");
        return;
    }
    // A chassis goes through the vehicle's own teleport instead of being moved alone. The at()
    // call relies on rec->vehicle naming an existing vehicle.
    if (rec->vehicle) {
        impl_->teleportVehicle(*impl_->vehicles.at(rec->vehicle), toBt(pose));
        return;
    }
    impl_->teleportBody(*rec, toBt(pose));
}

// Unlike setBodyPose, this leaves the interpolation transform behind, so the move counts as motion
// and can push other bodies. A move of 0.1 units before a step of 1/60 s reads as 6 units per
// second.
void PhysicsWorld::moveKinematic(BodyId id, const PhysPose& pose) {
    BodyRecord* rec = impl_->body(id, "moveKinematic");
    if (!rec) return;
    if (!rec->kinematic || !isValidPose(pose)) {
        Log::error("physics: moveKinematic: body " + std::to_string(id.value) +
                   " is not kinematic or the pose is not valid");
        return;
    }
    // The library derives the step's velocity from the previous and this transform.
    rec->body->setWorldTransform(toBt(pose) * rec->simFrame);
}

PhysVec3 PhysicsWorld::linearVelocity(BodyId id) const {
    const BodyRecord* rec = impl_->body(id, "linearVelocity");
    return rec ? fromBt(rec->body->getLinearVelocity()) : PhysVec3{};
}

PhysVec3 PhysicsWorld::angularVelocity(BodyId id) const {
    const BodyRecord* rec = impl_->body(id, "angularVelocity");
    return rec ? fromBt(rec->body->getAngularVelocity()) : PhysVec3{};
}

void PhysicsWorld::setLinearVelocity(BodyId id, const PhysVec3& v) {
    BodyRecord* rec = impl_->body(id, "setLinearVelocity");
    if (!rec) return;
    // Static and kinematic bodies are refused with a warning and keep their state.
    if (!rec->isDynamic() || !isFinite(v)) {
        Log::warning("physics: setLinearVelocity: body " + std::to_string(id.value) +
                     " is not dynamic or the velocity is not finite");
        return;
    }
    rec->body->setLinearVelocity(toBt(v));
    // Setting a velocity does not wake a sleeping body, which would then stay where it is.
    rec->body->activate(true);
}

void PhysicsWorld::setAngularVelocity(BodyId id, const PhysVec3& w) {
    BodyRecord* rec = impl_->body(id, "setAngularVelocity");
    if (!rec) return;
    if (!rec->isDynamic() || !isFinite(w)) {
        Log::warning("physics: setAngularVelocity: body " + std::to_string(id.value) +
                     " is not dynamic or the velocity is not finite");
        return;
    }
    rec->body->setAngularVelocity(toBt(w));
    rec->body->activate(true);
}

// The body leaves the world under its old type and comes back under the new one, at rest: its
// earlier velocity is not carried over. Switched off on a body of mass 0, this makes it static. A
// disabled body changes type too but stays out of the world.
void PhysicsWorld::setKinematic(BodyId id, bool kinematic) {
    BodyRecord* rec = impl_->body(id, "setKinematic");
    if (!rec || rec->kinematic == kinematic) return;
    // Re-adding puts the body in the broad-phase group of its new motion type.
    impl_->removeFromWorld(*rec);
    rec->kinematic = kinematic;
    applyMotionType(*rec);
    stopMotion(*rec->body);
    impl_->addToWorld(*rec);
}

bool PhysicsWorld::isKinematic(BodyId id) const {
    const BodyRecord* rec = impl_->body(id, "isKinematic");
    return rec && rec->kinematic;
}

void PhysicsWorld::setEnabled(BodyId id, bool enabled) {
    BodyRecord* rec = impl_->body(id, "setEnabled");
    if (!rec || rec->enabled == enabled) return;
    if (rec->vehicle || rec->trailer) {
        Log::error("physics: setEnabled: body " + std::to_string(id.value) +
                   " belongs to a vehicle or trailer");
        return;
    }
    if (enabled) {
        // The flag goes up before addToWorld, which ignores disabled bodies, and comes down after
        // removeFromWorld, which does the same. Swapping either pair would leave the flag and the
        // world in disagreement.
        rec->enabled = true;
        impl_->addToWorld(*rec);
        rec->body->activate(true);
    } else {
        impl_->removeFromWorld(*rec);
        rec->enabled = false;
    }
}

bool PhysicsWorld::isEnabled(BodyId id) const {
    const BodyRecord* rec = impl_->body(id, "isEnabled");
    return rec && rec->enabled;
}

bool PhysicsWorld::isSleeping(BodyId id) const {
    const BodyRecord* rec = impl_->body(id, "isSleeping");
    // A body that is only about to fall asleep (WANTS_DEACTIVATION) still counts as awake, and an
    // unknown id reads as false.
    return rec && rec->body->getActivationState() == ISLAND_SLEEPING;
}

}  // namespace rh
