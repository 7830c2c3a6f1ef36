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
// (its heading when slow or reversing), lagging a little, and aims ahead of it along the way it
// goes now, so a bend shows before the target is in it and the rig moves across the view as it
// turns; in a turn it also swings out a little. A target with a car controller is framed whole,
// trailer included: the camera backs off (and climbs) until the chassis and trailer boxes fit in
// the view of the camera on its object, at the window's shape. A window taller than wide is
// framed for a tall view: higher, aiming further ahead. Every part of the move is smoothed.
// Disable the component to hold the camera where it is.
class FollowCamera : public Component {
  public:
    RH_COMPONENT(FollowCamera)
    Ref<SceneObject> target;
    float distance = 28;        // metres behind the target, the nearest it comes
    float height = 14;          // metres above it at that distance
    float lookHeight = 2;       // the aim point's height above the target
    float lookAhead = 16;       // metres ahead of the target the camera aims at full speed
    float lookAheadSpeed = 15;  // m/s from which the look-ahead is full
    float stiffness = 5;        // 1/s: how fast it closes on its place and aim
    float turnStiffness = 2;    // 1/s: how fast it swings round behind a turning target
    float sideOffset = 0;       // metres to the target's left it sits, growing as it backs off
    float sway = 0;             // metres it swings out of a turn per radian a second of turning
    float turnLead = 0;         // seconds of turning it aims ahead into a bend
    // The framed rig stays within this share of the view's half-width and half-height, and this
    // much less of it below the centre (clear of controls along the bottom).
    float frameShare = 0.8f;
    float frameBottomMargin = 0;
    void snap();  // jumps to its place at once
    // Enabled again (after a fixed view), it glides back from wherever it is.
    void onActivate() override;
    void lateTick() override;
    std::string inspectJson() const override;

  private:
    struct Place {
        Vec3 eye, look;
    };
    void follow(float dt);
    void aim();
    // Where it would sit and aim for the target at `pos` going along `travel` and aiming along
    // `aimWay`, `ahead` metres on, swung `out` metres to the right, backed off by `back` (1: not).
    Place placeFor(Vec3 pos, Vec3 travel, Vec3 aimWay, float ahead, float out, float back) const;
    // How far it must back off to frame the rig from there (1 when it fits as it is).
    float backOffFor(Vec3 pos, Vec3 travel, Vec3 aimWay, float ahead, float out) const;
    float aspect() const;    // the window's width / height
    float tallness() const;  // 0 for a window 16:9 or wider, 1 for 9:16 or narrower
    Vec3 travel_{0, 0, 1};   // smoothed flat direction of travel
    Vec3 look_;              // smoothed aim point
    Vec3 lastTarget_;
    float speed_ = 0;        // smoothed flat speed, m/s
    float back_ = 1;         // smoothed back-off
    float fit_ = 1;          // the last back-off found, before easing
    float returned_ = 1e6f;  // seconds since enabled again (large: settled in its place)
};

}  // namespace rh
