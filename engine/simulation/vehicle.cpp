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

void FollowCamera::place(float blend) {
    SceneObject* t = target.get();
    if (!t) return;
    Vec3 fwd = t->forward();
    fwd.y = 0;
    fwd = length(fwd) > 1e-4f ? normalize(fwd) : Vec3{0, 0, 1};
    Vec3 desired = t->worldPosition() - fwd * distance + Vec3{0, height, 0};
    Vec3 pos = lerp(object().worldPosition(), desired, blend);
    object().setWorldPosition(pos);
    Vec3 dir = normalize(t->worldPosition() + Vec3{0, lookHeight, 0} - pos);
    float yaw = std::atan2(dir.x, dir.z) * kRadToDeg;
    float pitch = -std::asin(std::clamp(dir.y, -1.f, 1.f)) * kRadToDeg;
    object().setWorldRotation(Quat::fromEuler({pitch, yaw, 0}));
}

void FollowCamera::snap() {
    place(1);
}

void FollowCamera::lateTick() {
    float dt = world().time().deltaTime;
    place(1 - std::exp(-stiffness * dt));
}

}  // namespace rh
