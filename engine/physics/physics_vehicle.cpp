// Raycast-wheel vehicles: wheel rigs, driver inputs, speed and teleports.
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/log.hpp"
#include "engine/physics/physics_internal.hpp"

namespace rh {

using namespace physics_detail;

namespace {

// Builds vehicles from a rigid chassis box and Bullet raycast wheels, and turns stored driver
// inputs into steering, engine and brake values. createVehicle checks the description, adds the
// chassis body, hangs the wheels on it through buildRig and files the record under its id.
// setVehicleInput just stores numbers; applyVehicleInputs turns them into wheel values and must
// run before the simulation step that should feel them. Trailers share the wheel rig and brake
// helpers. The physics world refers to rigs by raw pointer, so teardown unhooks an action before
// its record and chassis body go.
constexpr float kRadiansPerDegree = 3.14159265358979f / 180.f;
constexpr float kMsToKmh = 3.6f;
// Chassis axes: +z forward, y up, so the wheel axle (-x) points to the chassis' right.
const btVector3 kWheelDown(0, -1, 0);
const btVector3 kWheelAxle(-1, 0, 0);

// NaN, infinity and 0 all fail, so a value that passes can be used as a divisor, as the mass is in
// buildRig.
bool positive(float v) {
    return isFinite(v) && v > 0.f;
}
bool nonNegative(float v) {
    return isFinite(v) && v >= 0.f;
}

// Returns the first problem found as text for the log; an empty string means the description is
// valid.
std::string validateVehicle(const VehicleDesc& d) {
    if (!isValidPose(d.pose)) return "pose is not valid";
    if (std::string p =
            validateChassis(d.mass, d.halfExtents, d.centerOfMassOffset, d.maxSuspensionForce);
        !p.empty())
        return p;
    if (!nonNegative(d.engineForce) || !nonNegative(d.brakeForce) ||
        !nonNegative(d.rollingResistance) || !nonNegative(d.engineBraking) ||
        !nonNegative(d.holdSpeedKmh) || !nonNegative(d.steerSpeedDegrees) ||
        !nonNegative(d.steerRampSeconds) || !nonNegative(d.steerFadeKmh) ||
        !nonNegative(d.maxSpeedKmh))
        return "forces, steering, hold and speed limits must be 0 or positive";
    if (!nonNegative(d.maxSteerDegrees) || d.maxSteerDegrees >= 90.f)
        return "max steer angle must be in [0, 90) degrees";
    return validateWheels(d.wheels);
}

BodyDesc chassisBody(const PhysPose& pose, float mass, const PhysVec3& half, const PhysVec3& com,
                     float friction, float restitution, std::uint64_t userData) {
    BodyDesc body;
    body.mass = mass;
    body.pose = pose;
    ColliderDesc box;
    box.halfExtents = half;
    body.colliders.push_back(box);
    body.centerOfMass = com;
    // validateVehicle does not look at friction or restitution: negative values become 0 here
    // instead of failing the description.
    body.friction = std::max(friction, 0.f);
    body.restitution = std::max(restitution, 0.f);
    body.userData = userData;
    return body;
}

// Per-wheel brake impulse for this step (the library takes brakes as impulses).
float brakeImpulse(float brake, float brakeForce, float rolling, int wheels) {
    // With brake 0.5, brake force 8000, rolling resistance 200 and 4 wheels: (4000 + 200) / 4 *
    // 0.02 = 21 per wheel. The wheel count must not be 0.
    return (brake * brakeForce + rolling) / static_cast<float>(wheels) * PhysicsWorld::kFixedStep;
}

float forwardSpeedKmh(const btRigidBody& chassis) {
    // Basis column 2 is the chassis' +z axis in world space. The dot product drops sideways and
    // vertical motion and is negative in reverse; 10 m/s straight ahead gives 36.
    const btVector3 forward = chassis.getWorldTransform().getBasis().getColumn(2);
    return chassis.getLinearVelocity().dot(forward) * kMsToKmh;
}

// Below this a throttle counts as released (a resting stick is rarely exactly 0).
constexpr float kReleasedThrottle = 0.05f;
// Returning to straight is this much quicker than turning away from it.
constexpr float kCentringFactor = 2.f;

// Moves the steering angle toward `target` on a trapezoid: the steering speed grows and shrinks
// over the ramp time and never carries the angle past the target.
void steerToward(VehicleRecord& veh, float target, float maxRate) {
    constexpr float dt = PhysicsWorld::kFixedStep;
    const float error = target - veh.steerAngle;
    if (maxRate <= 0.f) {  // no steering speed: at once
        veh.steerAngle = target;
        veh.steerRate = 0.f;
        return;
    }
    // The signs differ when the target lies back toward straight or beyond it: angle 0.3 with
    // target 0.1 gives error -0.2, so the quicker rate applies. From exactly straight the product
    // is 0 and the normal rate holds.
    const bool centring = veh.steerAngle * error < 0.f;
    const float rate = centring ? maxRate * kCentringFactor : maxRate;
    // The full rate is reached after the ramp time. A ramp shorter than one step is raised to one
    // step, which avoids dividing by 0 and allows the full rate at once.
    const float accel = rate / std::max(veh.steerRamp, dt);
    // The fastest speed from which the angle can still stop at the target.
    const float stoppable = std::sqrt(2.f * accel * std::fabs(error));
    // With acceleration 2 rad/s2 and 0.01 rad to go, the stoppable speed is sqrt(2 * 2 * 0.01) =
    // 0.2 rad/s, so a faster rate is cut to that near the target.
    const float wanted = std::copysign(std::min(rate, stoppable), error);
    veh.steerRate += std::clamp(wanted - veh.steerRate, -accel * dt, accel * dt);
    const float stepAngle = veh.steerRate * dt;
    // Snaps when this step would reach or pass the target, which also covers an error of 0. A step
    // still moving away, left over from a reversed target, is let through while the rate turns
    // round.
    if (stepAngle * error >= 0.f && std::fabs(stepAngle) >= std::fabs(error)) {
        veh.steerAngle = target;
        veh.steerRate = 0.f;
        return;
    }
    veh.steerAngle += stepAngle;
}

// A held vehicle keeps only the motion along its up axis (the suspension's), and starts the
// step with the velocity that gravity's pull down a slope will cancel: the library's wheel
// friction alone lets a towing vehicle creep a few centimetres a second.
void holdStill(BodyRecord& rec) {
    if (!rec.isDynamic()) return;
    btRigidBody& b = *rec.body;
    const btVector3 up = b.getWorldTransform().getBasis().getColumn(1);
    const btVector3 gravity = b.getGravity();
    // Gravity without its part along the chassis' up axis. Pitched 10 degrees, that leaves about
    // 1.70 m/s2, so the next line starts the step at about 0.034 m/s uphill; on level ground it is
    // 0.
    const btVector3 downSlope = gravity - up * up.dot(gravity);
    b.setLinearVelocity(up * up.dot(b.getLinearVelocity()) - downSlope * PhysicsWorld::kFixedStep);
    const btVector3 w = b.getAngularVelocity();
    // Removes turning about the up axis alone; pitch and roll stay, so the body can still settle
    // on its springs.
    b.setAngularVelocity(w - up * up.dot(w));
}

// A NaN or infinite input counts as 0, a released control, because std::clamp would pass NaN
// through.
float clampInput(float v, float lo, float hi) {
    return std::isfinite(v) ? std::clamp(v, lo, hi) : 0.f;
}

}  // namespace

// Reports the first bad wheel by its index from 0. Rest length and travel may be 0, radius and
// stiffness may not.
std::string physics_detail::validateWheels(const std::vector<WheelDesc>& wheels) {
    if (wheels.empty()) return "needs at least one wheel";
    for (std::size_t i = 0; i < wheels.size(); ++i) {
        const WheelDesc& w = wheels[i];
        if (!isFinite(w.connection) || !positive(w.radius) ||
            !nonNegative(w.suspensionRestLength) || !nonNegative(w.suspensionTravel) ||
            !positive(w.stiffness) || !nonNegative(w.damping) || !nonNegative(w.frictionSlip) ||
            !nonNegative(w.rollInfluence))
            return "wheel " + std::to_string(i) + " has a negative or non-finite value";
    }
    return {};
}

std::string physics_detail::validateChassis(float mass, const PhysVec3& half, const PhysVec3& com,
                                            float maxSuspensionForce) {
    if (!positive(mass)) return "mass must be positive";
    if (!positive(half.x) || !positive(half.y) || !positive(half.z))
        return "half extents must be positive";
    if (!isFinite(com)) return "centre of mass is not finite";
    if (!nonNegative(maxSuspensionForce)) return "max suspension force must be 0 or positive";
    return {};
}

// Puts the wheels back to a resting state after a build or teleport, so spring compression and
// spin from the old place do not carry over. The transforms are recomputed at once, so wheel poses
// are right before the next step.
void physics_detail::resetWheels(btRaycastVehicle& v) {
    v.resetSuspension();
    for (int i = 0; i < v.getNumWheels(); ++i) {
        v.getWheelInfo(i).m_deltaRotation = 0.f;
        v.updateWheelTransform(i, false);
    }
}

PhysPose PhysicsWorld::Impl::wheelPose(const WheelRig& rig, std::size_t wheel, bool local) const {
    if (wheel >= static_cast<std::size_t>(rig.vehicle->getNumWheels())) {
        Log::warning("physics: wheel pose: no wheel " + std::to_string(wheel));
        return {};
    }
    const btTransform& world = rig.vehicle->getWheelInfo(static_cast<int>(wheel)).m_worldTransform;
    if (!local) return fromBt(world);
    // Taking the chassis pose out of the world pose leaves steering, spin and suspension movement
    // relative to the chassis.
    return fromBt(bodies.at(rig.body.value)->pose().inverse() * world);
}

// rig.body must already name a body in `bodies`, and rig.comOffset must be set, since the wheel
// positions depend on it. The raycaster and the vehicle keep pointers to the chassis body, which
// has to outlive them.
void PhysicsWorld::Impl::buildRig(WheelRig& rig, const std::vector<WheelDesc>& wheels,
                                  float maxSuspensionForce) {
    BodyRecord& chassis = *bodies.at(rig.body.value);
    rig.raycaster = std::make_unique<WheelRaycaster>(world, chassis.body.get());
    btRaycastVehicle::btVehicleTuning tuning;
    rig.vehicle =
        std::make_unique<btRaycastVehicle>(tuning, chassis.body.get(), rig.raycaster.get());
    // Axis indices for right, up and forward: x, y and z.
    rig.vehicle->setCoordinateSystem(0, 1, 2);
    // The library scales stiffness and damping by the chassis mass; ours are in N/m and N s/m.
    const float mass = chassis.mass;
    // A limit of 0 selects a default of four times the chassis weight per wheel: 1000 kg gives 4 *
    // 1000 * 9.81 = 39240 N. kGravity is negative, hence the minus.
    const float maxForce = maxSuspensionForce > 0.f ? maxSuspensionForce : 4.f * mass * -kGravity;
    for (const WheelDesc& w : wheels) {
        // A Bullet body has its origin at the centre of mass, so the offset is taken off the
        // connection point.
        btWheelInfo& info =
            rig.vehicle->addWheel(toBt(w.connection) - rig.comOffset, kWheelDown, kWheelAxle,
                                  w.suspensionRestLength, w.radius, tuning, w.steered);
        info.m_suspensionStiffness = w.stiffness / mass;
        info.m_wheelsDampingCompression = w.damping / mass;
        info.m_wheelsDampingRelaxation = w.damping / mass;
        info.m_frictionSlip = w.frictionSlip;
        info.m_rollInfluence = w.rollInfluence;
        info.m_maxSuspensionForce = maxForce;
        // A travel of 0 means the whole rest length may be used. The library wants centimetres, so
        // 0.3 m becomes 30.
        const float travel = w.suspensionTravel > 0.f ? w.suspensionTravel : w.suspensionRestLength;
        info.m_maxSuspensionTravelCm = travel * 100.f;
    }
    resetWheels(*rig.vehicle);
    world.addAction(rig.vehicle.get());
}

// An unknown id is ignored silently, which lets destroyVehicle pass its trailer id even when that
// is 0 for none. The hitch and action leave the world first, then the record goes, and the body
// they refer to goes last.
void PhysicsWorld::Impl::removeTrailer(std::uint32_t id) {
    auto it = trailers.find(id);
    if (it == trailers.end()) return;
    TrailerRecord& t = *it->second;
    world.removeConstraint(t.hitch.get());
    world.removeAction(t.rig.vehicle.get());
    // Clears the back link; otherwise applyVehicleInputs would look up a trailer that is gone, and
    // at() would throw.
    if (auto veh = vehicles.find(t.vehicle); veh != vehicles.end()) veh->second->trailer = 0;
    const std::uint32_t body = t.rig.body.value;
    trailers.erase(it);
    removeBody(body);
}

void PhysicsWorld::Impl::applyVehicleInputs() {
    for (auto& [id, vehPtr] : vehicles) {
        VehicleRecord& veh = *vehPtr;
        btRaycastVehicle& v = *veh.rig.vehicle;
        const int wheels = v.getNumWheels();
        const float speed = forwardSpeedKmh(*bodies.at(veh.rig.body.value)->body);

        // Steering is halved at the fade speed: with a fade of 50 km/h, 50 gives 1 / (1 + 1) = 0.5
        // and 100 gives 1 / (1 + 4) = 0.2. A fade speed of 0 turns this off.
        const float relative = veh.steerFadeKmh > 0.f ? speed / veh.steerFadeKmh : 0.f;
        const float fade = 1.f / (1.f + relative * relative);
        // Angle and steering speed fade together, so reaching full steering takes about as long at
        // high speed as at low speed.
        steerToward(veh, veh.steer * veh.maxSteer * fade, veh.steerSpeed * fade);

        const bool released = veh.brake <= 0.f && std::fabs(veh.throttle) < kReleasedThrottle;
        // The comparison is strict, so a hold speed of 0 disables holding.
        const bool stopped = std::fabs(speed) < veh.holdSpeedKmh;
        // Released or braking, a vehicle that has all but stopped is held where it is.
        const float brake = released && stopped ? 1.f : veh.brake;
        // A throttle without brake leaves `brake` at 0 here, so a standing vehicle is free to pull
        // away.
        if (stopped && brake > 0.f) {
            holdStill(*bodies.at(veh.rig.body.value));
            if (veh.trailer != 0) holdStill(*bodies.at(trailers.at(veh.trailer)->rig.body.value));
        }
        // Any brake cuts the engine completely, including the automatic brake of a held vehicle.
        float drive = brake > 0.f ? 0.f : veh.throttle * veh.engineForce;
        // The limit cuts drive just in the direction already at full speed. It does not brake, so
        // a slope can still carry the vehicle past it.
        if (veh.maxSpeedKmh > 0.f && ((drive > 0.f && speed >= veh.maxSpeedKmh) ||
                                      (drive < 0.f && speed <= -veh.maxSpeedKmh)))
            drive = 0.f;
        const int driven = static_cast<int>(std::count(veh.driven.begin(), veh.driven.end(), true));
        // The engine force is shared out: 6000 over two driven wheels is 3000 each. Without driven
        // wheels it is 0 rather than a division by 0.
        const float perWheel = driven > 0 ? drive / static_cast<float>(driven) : 0.f;
        const float wheelBrake = brakeImpulse(brake, veh.brakeForce, veh.rollingResistance, wheels);
        const float engineBrake =
            released && driven > 0
                ? veh.engineBraking * veh.engineForce / static_cast<float>(driven) * kFixedStep
                : 0.f;
        // Each wheel is written in each step, zeros included, because the library keeps the last
        // values it was given.
        for (int i = 0; i < wheels; ++i) {
            // The library turns positive steering toward +x, the chassis' left.
            v.setSteeringValue(veh.steered[i] ? -veh.steerAngle : 0.f, i);
            v.applyEngineForce(veh.driven[i] ? perWheel : 0.f, i);
            v.setBrake(wheelBrake + (veh.driven[i] ? engineBrake : 0.f), i);
        }

        if (veh.trailer == 0) continue;
        TrailerRecord& t = *trailers.at(veh.trailer);
        btRaycastVehicle& tv = *t.rig.vehicle;
        // Uses the brake value worked out above, so the trailer also brakes when its vehicle is
        // held automatically.
        const float trailerBrake =
            brakeImpulse(brake, t.brakeForce, t.rollingResistance, tv.getNumWheels());
        for (int i = 0; i < tv.getNumWheels(); ++i) tv.setBrake(trailerBrake, i);
    }
}

void PhysicsWorld::Impl::teleportVehicle(VehicleRecord& veh, const btTransform& pose) {
    BodyRecord& chassis = *bodies.at(veh.rig.body.value);
    if (veh.trailer != 0) {
        TrailerRecord& t = *trailers.at(veh.trailer);
        BodyRecord& trailerBody = *bodies.at(t.rig.body.value);
        // Must be read before either body moves, as it comes from both old poses.
        const btTransform relative = chassis.pose().inverse() * trailerBody.pose();
        teleportBody(trailerBody, pose * relative);
        resetWheels(*t.rig.vehicle);
    }
    teleportBody(chassis, pose);
    resetWheels(*veh.rig.vehicle);
}

// Validation comes before anything is added, so a refused description leaves nothing behind in the
// world.
VehicleId PhysicsWorld::createVehicle(const VehicleDesc& desc) {
    if (std::string problem = validateVehicle(desc); !problem.empty()) {
        Log::error("physics: createVehicle: " + problem);
        return {};
    }
    const BodyId chassis =
        impl_->addBody(chassisBody(desc.pose, desc.mass, desc.halfExtents, desc.centerOfMassOffset,
                                   desc.friction, desc.restitution, desc.userData));
    if (!chassis) return {};

    auto veh = std::make_unique<VehicleRecord>();
    veh->id = impl_->nextVehicle++;
    veh->rig.body = chassis;
    veh->rig.comOffset = toBt(desc.centerOfMassOffset);
    veh->engineForce = desc.engineForce;
    veh->brakeForce = desc.brakeForce;
    veh->rollingResistance = desc.rollingResistance;
    veh->engineBraking = desc.engineBraking;
    veh->holdSpeedKmh = desc.holdSpeedKmh;
    veh->maxSteer = desc.maxSteerDegrees * kRadiansPerDegree;
    veh->steerSpeed = desc.steerSpeedDegrees * kRadiansPerDegree;
    veh->steerRamp = desc.steerRampSeconds;
    veh->steerFadeKmh = desc.steerFadeKmh;
    veh->maxSpeedKmh = desc.maxSpeedKmh;
    for (const WheelDesc& w : desc.wheels) {
        veh->steered.push_back(w.steered);
        veh->driven.push_back(w.driven);
    }
    BodyRecord& rec = *impl_->bodies.at(chassis.value);
    rec.vehicle = veh->id;
    // The chassis must not fall asleep: setting engine force on a wheel does not wake a sleeping
    // body.
    rec.body->forceActivationState(DISABLE_DEACTIVATION);
    impl_->buildRig(veh->rig, desc.wheels, desc.maxSuspensionForce);

    // Copied out first, because the record is moved into the map on the next line.
    const VehicleId id{veh->id};
    impl_->vehicles.emplace(id.value, std::move(veh));
    return id;
}

// The trailer goes first, while the chassis its hitch is attached to still exists. The body id is
// copied before the erase frees the record.
void PhysicsWorld::destroyVehicle(VehicleId id) {
    VehicleRecord* veh = impl_->vehicle(id, "destroyVehicle");
    if (!veh) return;
    impl_->removeTrailer(veh->trailer);
    impl_->world.removeAction(veh->rig.vehicle.get());
    const std::uint32_t body = veh->rig.body.value;
    impl_->vehicles.erase(id.value);
    impl_->removeBody(body);
}

void PhysicsWorld::setVehicleInput(VehicleId id, float throttle, float brake, float steer) {
    VehicleRecord* veh = impl_->vehicle(id, "setVehicleInput");
    if (!veh) return;
    veh->throttle = clampInput(throttle, -1.f, 1.f);
    veh->brake = clampInput(brake, 0.f, 1.f);
    veh->steer = clampInput(steer, -1.f, 1.f);
}

float PhysicsWorld::vehicleSpeedKmh(VehicleId id) const {
    const VehicleRecord* veh = impl_->vehicle(id, "vehicleSpeedKmh");
    return veh ? forwardSpeedKmh(*impl_->bodies.at(veh->rig.body.value)->body) : 0.f;
}

BodyId PhysicsWorld::vehicleChassisBody(VehicleId id) const {
    const VehicleRecord* veh = impl_->vehicle(id, "vehicleChassisBody");
    return veh ? veh->rig.body : BodyId{};
}

std::size_t PhysicsWorld::vehicleWheelCount(VehicleId id) const {
    const VehicleRecord* veh = impl_->vehicle(id, "vehicleWheelCount");
    return veh ? static_cast<std::size_t>(veh->rig.vehicle->getNumWheels()) : 0;
}

PhysPose PhysicsWorld::vehicleWheelPose(VehicleId id, std::size_t wheel) const {
    const VehicleRecord* veh = impl_->vehicle(id, "vehicleWheelPose");
    return veh ? impl_->wheelPose(veh->rig, wheel, false) : PhysPose{};
}

PhysPose PhysicsWorld::vehicleWheelLocalPose(VehicleId id, std::size_t wheel) const {
    const VehicleRecord* veh = impl_->vehicle(id, "vehicleWheelLocalPose");
    return veh ? impl_->wheelPose(veh->rig, wheel, true) : PhysPose{};
}

// A wheel index out of range gives false without a log line, unlike the wheel poses.
bool PhysicsWorld::vehicleWheelOnGround(VehicleId id, std::size_t wheel) const {
    const VehicleRecord* veh = impl_->vehicle(id, "vehicleWheelOnGround");
    if (!veh || wheel >= static_cast<std::size_t>(veh->rig.vehicle->getNumWheels())) return false;
    return veh->rig.vehicle->getWheelInfo(static_cast<int>(wheel)).m_raycastInfo.m_isInContact;
}

float PhysicsWorld::vehicleWheelSlip(VehicleId id) const {
    const VehicleRecord* veh = impl_->vehicle(id, "vehicleWheelSlip");
    if (!veh) return 0.f;
    const btRaycastVehicle& v = *veh->rig.vehicle;
    // Wheels in the air are skipped, so a vehicle with no ground contact reports 0. A grounded
    // wheel with skid info 0.7 counts as 0.3, and the largest value wins.
    float slip = 0.f;
    for (int i = 0; i < v.getNumWheels(); ++i) {
        const btWheelInfo& w = v.getWheelInfo(i);
        // The library scales a sliding wheel's friction by its skid share (1: full grip).
        if (w.m_raycastInfo.m_isInContact)
            slip = std::max(slip, std::clamp(1.f - w.m_skidInfo, 0.f, 1.f));
    }
    return slip;
}

void PhysicsWorld::teleportVehicle(VehicleId id, const PhysPose& chassisPose) {
    VehicleRecord* veh = impl_->vehicle(id, "teleportVehicle");
    if (!veh) return;
    if (!isValidPose(chassisPose)) {
        Log::error("physics: teleportVehicle: pose is not valid");
        return;
    }
    impl_->teleportVehicle(*veh, toBt(chassisPose));
}

}  // namespace rh
