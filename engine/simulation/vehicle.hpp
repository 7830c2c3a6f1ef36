// The vehicle package: a raycast-wheel car controller with an optional hitched trailer, and a
// follow camera. The truck object carries a RigidBody for its chassis; the trailer is a child
// object with its own RigidBody; wheel objects are children that turn with the wheels.
#pragma once

#include <optional>
#include <vector>

#include "engine/simulation/physics_scene.hpp"

namespace rh {

class CarController : public Component {
  public:
    RH_COMPONENT(CarController)
    VehicleDesc vehicle;                         // pose is taken from the object when created
    std::optional<TrailerDesc> trailer;          // hitched when set
    Ref<SceneObject> trailerObject;              // carries the trailer's RigidBody
    std::vector<Ref<SceneObject>> wheelObjects;  // one per vehicle wheel, children of the truck
    std::vector<Ref<SceneObject>> trailerWheelObjects;  // children of the trailer object

    bool canControl = true;  // false blocks the driver's input (and holds the brakes)
    // When set, these replace the driver's input (autopilot, tests).
    struct Drive {
        float throttle = 0, brake = 0, steer = 0;
    };
    std::optional<Drive> externalDrive;

    float speedKmh() const;
    float wheelSlip() const;  // 0 while the wheels grip, toward 1 as they slide
    const Drive& lastDrive() const { return last_; }  // what the last fixed step applied
    VehicleId vehicleId() const { return id_; }

    void onCreate() override;
    void onDestroy() override;
    void fixedTick() override;
    void lateTick() override;
    std::string inspectJson() const override;

  private:
    void placeTrailerAtHitch(const PhysPose& trailerPose);
    PhysicsScene* scene_ = nullptr;
    VehicleId id_;
    TrailerId trailerId_;
    Drive last_;
};

// Chases its target from behind and above. It swings round behind the way the target travels
// (its heading when slow or reversing) and aims ahead of it along that way, so a bend shows
// before the target is in it; every part of the move is smoothed. Disable the component to hold
// the camera where it is.
class FollowCamera : public Component {
  public:
    RH_COMPONENT(FollowCamera)
    Ref<SceneObject> target;
    float distance = 28;        // metres behind the target
    float height = 14;          // metres above it
    float lookHeight = 2;       // the aim point's height above the target
    float lookAhead = 16;       // metres ahead of the target the camera aims at full speed
    float lookAheadSpeed = 15;  // m/s from which the look-ahead is full
    float stiffness = 5;        // 1/s: how fast it closes on its place and aim
    float turnStiffness = 2;    // 1/s: how fast it swings round behind a turning target
    void snap();                // jumps to its place at once
    // Enabled again (after a fixed view), it glides back from wherever it is.
    void onActivate() override;
    void lateTick() override;

  private:
    void follow(float dt);
    void aim();
    Vec3 travel_{0, 0, 1};  // smoothed flat direction of travel
    Vec3 look_;             // smoothed aim point
    Vec3 lastTarget_;
    float speed_ = 0;        // smoothed flat speed, m/s
    float returned_ = 1e6f;  // seconds since enabled again (large: settled in its place)
};

}  // namespace rh
