// Trailers: a body on its own raycast wheels, hitched to a vehicle by a ball joint.
#include <algorithm>
#include <string>

#include "engine/core/log.hpp"
#include "engine/physics/physics_internal.hpp"

namespace rh {

using namespace physics_detail;

namespace {

// Builds a trailer from an ordinary box body, a wheel rig and a ball joint to the towing vehicle.
// createTrailer checks its input before changing the world, then adds the body, its wheels and the
// hitch in that order, since each needs the one before. Vehicle and trailer records refer to each
// other by id, and the remaining methods look up a record and return an empty value when there is
// none.
bool nonNegative(float v) {
    return isFinite(v) && v >= 0.f;
}

std::string validateTrailer(const TrailerDesc& d) {
    if (std::string p =
            validateChassis(d.mass, d.halfExtents, d.centerOfMassOffset, d.maxSuspensionForce);
        !p.empty())
        return p;
    // The hitch points feed both the starting pose and the joint pivots, so a NaN here would reach
    // the simulation.
    if (!isFinite(d.truckHitch) || !isFinite(d.trailerHitch)) return "hitch points are not finite";
    if (!nonNegative(d.brakeForce) || !nonNegative(d.rollingResistance))
        return "forces must be 0 or positive";
    return validateWheels(d.wheels);
}

}  // namespace

TrailerId PhysicsWorld::createTrailer(VehicleId vehicleId, const TrailerDesc& desc) {
    VehicleRecord* veh = impl_->vehicle(vehicleId, "createTrailer");
    if (!veh) return {};
    // A vehicle record has room for one trailer id, and 0 means none.
    if (veh->trailer != 0) {
        Log::error("physics: createTrailer: vehicle " + std::to_string(vehicleId.value) +
                   " already tows a trailer");
        return {};
    }
    if (std::string problem = validateTrailer(desc); !problem.empty()) {
        Log::error("physics: createTrailer: " + problem);
        return {};
    }
    // This reference stays valid while addBody inserts into the map, because map insertion moves
    // no existing element.
    BodyRecord& truck = *impl_->bodies.at(veh->rig.body.value);
    // Aligned with the truck, the trailer's hitch point on the truck's.
    const btTransform pose =
        truck.pose() * translation(toBt(desc.truckHitch) - toBt(desc.trailerHitch));

    BodyDesc body;
    body.mass = desc.mass;
    // With truckHitch at z = -3 and trailerHitch at z = 4, the trailer's origin starts at z = -7
    // in truck space.
    body.pose = fromBt(pose);
    ColliderDesc box;
    box.halfExtents = desc.halfExtents;
    body.colliders.push_back(box);
    body.centerOfMass = desc.centerOfMassOffset;
    body.friction = std::max(desc.friction, 0.f);
    body.restitution = std::max(desc.restitution, 0.f);
    body.userData = desc.userData;
    const BodyId bodyId = impl_->addBody(body);
    // Nothing needs undoing here: no trailer id has been taken and the vehicle is still unlinked.
    if (!bodyId) return {};

    auto t = std::make_unique<TrailerRecord>();
    t->id = impl_->nextTrailer++;
    t->vehicle = veh->id;
    t->rig.body = bodyId;
    // Subtracted from the hitch point below: a hitch at z = 4 with the centre of mass at z = 1
    // gives a pivot at z = 3.
    t->rig.comOffset = toBt(desc.centerOfMassOffset);
    t->brakeForce = desc.brakeForce;
    t->rollingResistance = desc.rollingResistance;
    BodyRecord& rec = *impl_->bodies.at(bodyId.value);
    rec.trailer = t->id;
    // Keeps Bullet from putting the trailer to sleep when it stands still.
    rec.body->forceActivationState(DISABLE_DEACTIVATION);
    impl_->buildRig(t->rig, desc.wheels, desc.maxSuspensionForce);

    // Pivots are given in the bodies' simulated (centre-of-mass) frames.
    t->hitch = std::make_unique<btPoint2PointConstraint>(
        *truck.body, *rec.body, toBt(desc.truckHitch) - veh->rig.comOffset,
        toBt(desc.trailerHitch) - t->rig.comOffset);
    // The true turns off collisions between truck and trailer. The world keeps a raw pointer, so
    // the constraint must be removed from it before the hitch is destroyed.
    impl_->world.addConstraint(t->hitch.get(), true);

    veh->trailer = t->id;
    // Copied out before the record is moved into the map, after which t is null.
    const TrailerId id{t->id};
    impl_->trailers.emplace(id.value, std::move(t));
    return id;
}

void PhysicsWorld::destroyTrailer(TrailerId id) {
    if (impl_->trailer(id, "destroyTrailer")) impl_->removeTrailer(id.value);
}

TrailerId PhysicsWorld::vehicleTrailer(VehicleId id) const {
    const VehicleRecord* veh = impl_->vehicle(id, "vehicleTrailer");
    // A vehicle without a trailer and an unknown vehicle both give the empty id; only the unknown
    // one is logged.
    return veh ? TrailerId{veh->trailer} : TrailerId{};
}

BodyId PhysicsWorld::trailerBody(TrailerId id) const {
    const TrailerRecord* t = impl_->trailer(id, "trailerBody");
    return t ? t->rig.body : BodyId{};
}

std::size_t PhysicsWorld::trailerWheelCount(TrailerId id) const {
    const TrailerRecord* t = impl_->trailer(id, "trailerWheelCount");
    return t ? static_cast<std::size_t>(t->rig.vehicle->getNumWheels()) : 0;
}

PhysPose PhysicsWorld::trailerWheelPose(TrailerId id, std::size_t wheel) const {
    const TrailerRecord* t = impl_->trailer(id, "trailerWheelPose");
    // The last argument picks the space: false here for the world pose, true in
    // trailerWheelLocalPose.
    return t ? impl_->wheelPose(t->rig, wheel, false) : PhysPose{};
}

PhysPose PhysicsWorld::trailerWheelLocalPose(TrailerId id, std::size_t wheel) const {
    const TrailerRecord* t = impl_->trailer(id, "trailerWheelLocalPose");
    return t ? impl_->wheelPose(t->rig, wheel, true) : PhysPose{};
}

}  // namespace rh
