#include "engine/simulation/vehicle.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/json.hpp"
#include "engine/core/log.hpp"
#include "engine/scene/scene_object.hpp"

namespace rh {

namespace {

PhysPose objectPose(const SceneObject& o) {
    return {toPhys(o.worldPosition()), toPhys(o.worldRotation())};
}

void setLocalPose(SceneObject& o, const PhysPose& p) {
    o.setLocalPosition(fromPhys(p.position));
    o.setLocalRotation(fromPhys(p.rotation));
}

}  // namespace

void CarController::onCreate() {
    scene_ = &PhysicsScene::of(world());
    RigidBody* chassis = object().get<RigidBody>();
    if (!chassis) {
        Log::error("CarController on '" + object().path() + "' needs a RigidBody on its object");
        return;
    }
    VehicleDesc d = vehicle;
    d.pose = objectPose(object());
    d.userData = chassis->bindEarly();
    id_ = scene_->physics().createVehicle(d);
    if (!id_) return;
    chassis->attach(scene_->physics().vehicleChassisBody(id_));
    VehicleId vid = id_;
    PhysicsScene* sc = scene_;
    chassis->teleportHandler = [sc, vid](const PhysPose& pose) {
        sc->physics().teleportVehicle(vid, pose);
    };

    SceneObject* tObj = trailerObject.get();
    RigidBody* tBody = tObj ? tObj->get<RigidBody>() : nullptr;
    if (trailer && tBody) {
        TrailerDesc td = *trailer;
        td.userData = tBody->bindEarly();
        trailerId_ = scene_->physics().createTrailer(id_, td);
        if (trailerId_) {
            tBody->attach(scene_->physics().trailerBody(trailerId_));
            // The trailer's object pose follows the simulation; put it where the joint holds it.
            PhysPose tp = scene_->physics().bodyPose(tBody->body());
            tObj->setWorldPosition(fromPhys(tp.position));
            tObj->setWorldRotation(fromPhys(tp.rotation));
            tBody->teleportHandler = [this](const PhysPose& pose) { placeTrailerAtHitch(pose); };
        }
    }
}

void CarController::placeTrailerAtHitch(const PhysPose& trailerPose) {
    // Keep the hitch joined: the trailer turns as asked, about the hitch point.
    Quat rot = fromPhys(trailerPose.rotation);
    Vec3 hitchWorld = object().toWorld(fromPhys(trailer->truckHitch));
    Vec3 pos = hitchWorld - rot.rotate(fromPhys(trailer->trailerHitch));
    scene_->physics().setBodyPose(scene_->physics().trailerBody(trailerId_),
                                  {toPhys(pos), trailerPose.rotation});
    if (SceneObject* t = trailerObject.get()) {
        t->setWorldPosition(pos);
        t->setWorldRotation(rot);
    }
}

void CarController::onDestroy() {
    if (scene_ && id_) scene_->physics().destroyVehicle(id_);
    id_ = {};
    trailerId_ = {};
}

float CarController::speedKmh() const {
    return scene_ && id_ ? scene_->physics().vehicleSpeedKmh(id_) : 0.f;
}

float CarController::wheelSlip() const {
    return scene_ && id_ ? scene_->physics().vehicleWheelSlip(id_) : 0.f;
}

void CarController::fixedTick() {
    if (!id_) return;
    Drive d;
    if (!canControl) {
        d.brake = 1;
    } else if (externalDrive) {
        d = *externalDrive;
    } else {
        const Input& in = world().input();
        d.throttle = in.throttle();
        d.steer = in.steer();
        d.brake = in.held(Key::Brake) ? 1.f : 0.f;
    }
    last_ = d;
    scene_->physics().setVehicleInput(id_, d.throttle, d.brake, d.steer);
}

void CarController::lateTick() {
    if (!id_) return;
    PhysicsWorld& p = scene_->physics();
    std::size_t n = std::min(wheelObjects.size(), p.vehicleWheelCount(id_));
    for (std::size_t i = 0; i < n; ++i)
        if (SceneObject* w = wheelObjects[i].get())
            setLocalPose(*w, p.vehicleWheelLocalPose(id_, i));
    if (!trailerId_) return;
    n = std::min(trailerWheelObjects.size(), p.trailerWheelCount(trailerId_));
    for (std::size_t i = 0; i < n; ++i)
        if (SceneObject* w = trailerWheelObjects[i].get())
            setLocalPose(*w, p.trailerWheelLocalPose(trailerId_, i));
}

std::string CarController::inspectJson() const {
    JsonWriter j;
    j.field("canControl", canControl)
        .field("speedKmh", speedKmh())
        .field("throttle", last_.throttle)
        .field("brake", last_.brake)
        .field("steer", last_.steer)
        .field("autopilot", externalDrive.has_value());
    return j.str();
}

namespace {

// Flat unit direction of v, or `fallback` when v has no flat length.
Vec3 flatDirection(Vec3 v, Vec3 fallback) {
    v.y = 0;
    return length(v) > 1e-4f ? normalize(v) : fallback;
}

// Turns the flat unit direction `from` toward `to` by the share `t` of the angle between them.
Vec3 turnToward(Vec3 from, Vec3 to, float t) {
    const float a = std::atan2(from.x, from.z);
    float delta = std::atan2(to.x, to.z) - a;
    if (delta > kPi) delta -= 2 * kPi;
    if (delta < -kPi) delta += 2 * kPi;
    const float yaw = a + delta * t;
    return {std::sin(yaw), 0, std::cos(yaw)};
}

// Past this in one frame the target was moved, not driven: start again from its new place.
constexpr float kJumpMetres = 40;
// Below this (m/s) the heading says where the target goes better than its motion does.
constexpr float kTravelSpeed = 2;
// The share of the look-ahead kept at a standstill, so the road ahead shows from the start.
constexpr float kRestLookAhead = 0.4f;
// Enabled again, the camera's pull toward its place grows from a tenth over this time.
constexpr float kReturnSeconds = 1.5f;

}  // namespace

void FollowCamera::snap() {
    SceneObject* t = target.get();
    if (!t) return;
    travel_ = flatDirection(t->forward(), {0, 0, 1});
    speed_ = 0;
    returned_ = kReturnSeconds;
    lastTarget_ = t->worldPosition();
    object().setWorldPosition(lastTarget_ - travel_ * distance + Vec3{0, height, 0});
    look_ = lastTarget_ + travel_ * (lookAhead * kRestLookAhead) + Vec3{0, lookHeight, 0};
    aim();
}

void FollowCamera::onActivate() {
    SceneObject* t = target.get();
    if (!t) return;
    travel_ = flatDirection(t->forward(), travel_);
    speed_ = 0;
    lastTarget_ = t->worldPosition();
    // Aim on along its present line of sight, as far off as the target.
    const Vec3 from = object().worldPosition();
    look_ = from + object().forward() * length(lastTarget_ - from);
    returned_ = 0;
}

void FollowCamera::lateTick() {
    const float dt = world().time().deltaTime;
    SceneObject* t = target.get();
    if (!t || !(dt > 0)) return;
    if (length(t->worldPosition() - lastTarget_) > kJumpMetres) {
        snap();
        return;
    }
    follow(dt);
}

void FollowCamera::follow(float dt) {
    SceneObject& t = *target;
    const Vec3 pos = t.worldPosition();
    Vec3 moved = pos - lastTarget_;
    moved.y = 0;
    lastTarget_ = pos;
    const float speed = length(moved) / dt;
    const Vec3 heading = flatDirection(t.forward(), travel_);
    // Behind the way it goes; behind its nose while it creeps or reverses.
    const Vec3 way =
        speed > kTravelSpeed && dot(moved, heading) > 0 ? flatDirection(moved, heading) : heading;
    returned_ = std::min(returned_ + dt, kReturnSeconds);
    const float pull = 0.1f + 0.9f * returned_ / kReturnSeconds;
    const float blend = 1 - std::exp(-stiffness * pull * dt);
    travel_ = turnToward(travel_, way, 1 - std::exp(-turnStiffness * dt));
    speed_ = lerp(speed_, speed, blend);

    const Vec3 place = pos - travel_ * distance + Vec3{0, height, 0};
    object().setWorldPosition(lerp(object().worldPosition(), place, blend));
    const float share = std::clamp(speed_ / lookAheadSpeed, 0.f, 1.f);
    const float ahead = lookAhead * (kRestLookAhead + (1 - kRestLookAhead) * share);
    look_ = lerp(look_, pos + travel_ * ahead + Vec3{0, lookHeight, 0}, blend);
    aim();
}

void FollowCamera::aim() {
    const Vec3 dir = normalize(look_ - object().worldPosition());
    const float yaw = std::atan2(dir.x, dir.z) * kRadToDeg;
    const float pitch = -std::asin(std::clamp(dir.y, -1.f, 1.f)) * kRadToDeg;
    object().setWorldRotation(Quat::fromEuler({pitch, yaw, 0}));
}

}  // namespace rh
