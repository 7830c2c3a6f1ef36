// Rigid-body world of the runtime: bodies, trigger volumes, raycasts and raycast-wheel vehicles
// with trailers. It advances only in fixed steps (the caller keeps the time accumulator), so a
// run with the same inputs is bit-identical. Calls with an unknown id or invalid description log
// one line and do nothing (getters then return a neutral value).
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "engine/physics/physics_types.hpp"

namespace rh {

class PhysicsWorld {
  public:
    static constexpr float kFixedStep = 0.02f;
    static constexpr float kGravity = -9.81f;  // along y

    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // Advances one fixed step, then refreshes triggerEnters() and collisionEnters().
    void stepFixed();
    std::uint64_t stepCount() const;

    // Bodies. Returns a null id (and logs why) for an invalid description.
    BodyId createBody(const BodyDesc& desc);
    void destroyBody(BodyId id);  // not for vehicle or trailer bodies: destroy those instead
    bool hasBody(BodyId id) const;
    PhysPose bodyPose(BodyId id) const;
    // Teleports: zeroes velocities and wakes the body. On a vehicle chassis it is teleportVehicle;
    // a trailer body moved alone is pulled back by its hitch.
    void setBodyPose(BodyId id, const PhysPose& pose);
    // Kinematic bodies only: reaches `pose` at the end of the next step, pushing what is in the
    // way.
    void moveKinematic(BodyId id, const PhysPose& pose);
    PhysVec3 linearVelocity(BodyId id) const;
    PhysVec3 angularVelocity(BodyId id) const;  // rad/s, world axes
    void setLinearVelocity(BodyId id, const PhysVec3& v);
    void setAngularVelocity(BodyId id, const PhysVec3& w);
    // Off falls back to dynamic (or static for a body of mass 0).
    void setKinematic(BodyId id, bool kinematic);
    bool isKinematic(BodyId id) const;
    // A disabled body leaves the world (no collisions, no queries) but keeps its state.
    void setEnabled(BodyId id, bool enabled);
    bool isEnabled(BodyId id) const;
    bool isSleeping(BodyId id) const;

    // Triggers.
    TriggerId createTrigger(const TriggerDesc& desc);
    void destroyTrigger(TriggerId id);
    void setTriggerPose(TriggerId id, const PhysPose& pose);
    // Bodies that started overlapping a trigger during the last step (by shape, not by bounds).
    const std::vector<TriggerEvent>& triggerEnters() const;
    // Body pairs (at least one dynamic) that started touching during the last step.
    const std::vector<CollisionEvent>& collisionEnters() const;

    // Closest body hit on the segment; triggers and the bodies in `ignore` are not hit.
    std::optional<RaycastHit> raycast(const PhysVec3& from, const PhysVec3& to,
                                      std::span<const BodyId> ignore = {}) const;

    // Vehicles.
    VehicleId createVehicle(const VehicleDesc& desc);
    void destroyVehicle(VehicleId id);  // and its trailer
    // throttle in [-1, 1] (negative drives backwards), brake in [0, 1] (overrides the throttle),
    // steer in [-1, 1] (positive turns right). Values are clamped; they hold until changed.
    void setVehicleInput(VehicleId id, float throttle, float brake, float steer);
    float vehicleSpeedKmh(VehicleId id) const;  // along the chassis forward, negative backwards
    BodyId vehicleChassisBody(VehicleId id) const;
    std::size_t vehicleWheelCount(VehicleId id) const;
    // Wheel pose with steering and spin, world space and relative to the chassis frame.
    PhysPose vehicleWheelPose(VehicleId id, std::size_t wheel) const;
    PhysPose vehicleWheelLocalPose(VehicleId id, std::size_t wheel) const;
    bool vehicleWheelOnGround(VehicleId id, std::size_t wheel) const;
    // How much the vehicle's wheels on the ground slide in the last step: 0 while every one
    // grips, toward 1 as the worst one slides (braking or turning past the tyres' grip).
    float vehicleWheelSlip(VehicleId id) const;
    // Moves the vehicle and its trailer (keeping their relative pose), zeroing all velocities.
    void teleportVehicle(VehicleId id, const PhysPose& chassisPose);

    // Trailers: one per vehicle.
    TrailerId createTrailer(VehicleId vehicle, const TrailerDesc& desc);
    void destroyTrailer(TrailerId id);
    TrailerId vehicleTrailer(VehicleId id) const;
    BodyId trailerBody(TrailerId id) const;
    std::size_t trailerWheelCount(TrailerId id) const;
    PhysPose trailerWheelPose(TrailerId id, std::size_t wheel) const;
    PhysPose trailerWheelLocalPose(TrailerId id, std::size_t wheel) const;

    struct Impl;

  private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace rh
