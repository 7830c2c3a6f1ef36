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

// Chases its target from behind and above, smoothly. Disable the component to hold the camera.
class FollowCamera : public Component {
  public:
    RH_COMPONENT(FollowCamera)
    Ref<SceneObject> target;
    float distance = 24;
    float height = 9;
    float lookHeight = 1.5f;
    float stiffness = 4;  // 1/s: how fast it closes on its place behind the target
    void snap();          // jumps to its place at once
    void lateTick() override;

  private:
    void place(float blend);
};

}  // namespace rh
