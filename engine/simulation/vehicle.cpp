#include "engine/simulation/vehicle.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/json.hpp"
#include "engine/core/log.hpp"
#include "engine/render/render_components.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/ui/ui_layout.hpp"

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

float yawOf(Vec3 flat) {
    return std::atan2(flat.x, flat.z);
}

// The signed angle from flat direction `from` to `to`, radians, left (towards +x from +z) positive.
float angleBetween(Vec3 from, Vec3 to) {
    float delta = yawOf(to) - yawOf(from);
    if (delta > kPi) delta -= 2 * kPi;
    if (delta < -kPi) delta += 2 * kPi;
    return delta;
}

// The flat unit direction `d` turned left by `radians`.
Vec3 turned(Vec3 d, float radians) {
    const float yaw = yawOf(d) + radians;
    return {std::sin(yaw), 0, std::cos(yaw)};
}

// Turns the flat unit direction `from` toward `to` by the share `t` of the angle between them.
Vec3 turnToward(Vec3 from, Vec3 to, float t) {
    return turned(from, angleBetween(from, to) * t);
}

Vec3 leftOf(Vec3 flat) {
    return {flat.z, 0, -flat.x};
}

// Past this in one frame the target was moved, not driven: start again from its new place.
constexpr float kJumpMetres = 40;
// Below this (m/s) the heading says where the target goes better than its motion does.
constexpr float kTravelSpeed = 2;
// The share of the look-ahead kept at a standstill, so the road ahead shows from the start.
constexpr float kRestLookAhead = 0.4f;
// Enabled again, the camera's pull toward its place grows from a tenth over this time; it climbs
// with at least this pull.
constexpr float kReturnSeconds = 1.5f;
constexpr float kClimbPull = 0.6f;
// In a tall window the camera sits this share higher and aims this share further ahead: the
// view's extra height goes to the road ahead instead of the ground under the camera.
constexpr float kTallClimb = 0.9f;
constexpr float kTallAhead = 1.2f;
// ... and keeps the rig this share further from the top and bottom edges, clear of the controls
// along the bottom.
constexpr float kTallFrameMargin = 0.12f;
// The swing out of a turn stays under this share of the distance, the aim into it under this
// angle (radians).
constexpr float kMaxSwayShare = 0.15f;
constexpr float kMostLead = 0.35f;
// The back-off to frame a rig: at most this many times the distance; it eases in again at this
// rate (1/s), slower than it backs off, so the view does not pump through a bend.
constexpr float kMostBackOff = 4;
constexpr float kBackOffEase = 0.6f;
// The back-off is found to this precision (about 5 cm at the usual distance; the easing smooths
// it further), searched first next to the last frame's answer: the fit moves little from one
// frame to the next, and every frame pays for the search, headless runs too.
constexpr float kBackOffPrecision = (kMostBackOff - 1) / 1024;
constexpr float kBackOffNear = 0.02f;  // share of the last back-off searched about it first
// Margins round the rig's boxes for what sticks out of them: wheels below, the cab above.
constexpr float kBelowBoxes = 0.6f, kAboveChassis = 1.2f;
constexpr float kDefaultFieldOfView = 60;

// The corners of the box of half extents `h` about `o`'s origin, stretched down by `below` and up
// by `above`, in world space.
void addBox(std::vector<Vec3>& out, const SceneObject& o, Vec3 h, float below, float above) {
    for (float x : {-h.x, h.x})
        for (float y : {-h.y - below, h.y + above})
            for (float z : {-h.z, h.z}) out.push_back(o.toWorld({x, y, z}));
}

// What has to stay in view: the target, and its chassis and trailer when it drives a rig.
std::vector<Vec3> framedPoints(const SceneObject& target) {
    std::vector<Vec3> points{target.worldPosition()};
    const auto* car = target.get<CarController>();
    if (!car) return points;
    addBox(points, target, fromPhys(car->vehicle.halfExtents), kBelowBoxes, kAboveChassis);
    const SceneObject* trailer = car->trailerObject.get();
    if (car->trailer && trailer && trailer->activeInHierarchy())
        addBox(points, *trailer, fromPhys(car->trailer->halfExtents), kBelowBoxes, 0);
    return points;
}

struct ViewShape {
    float tanX, tanY;
};

// Whether every point projects within the view's half extents, seen from `eye`
// aiming at `look`: across, `share.x` either way; up, `share.y`; down, `share.y - bottomMargin`.
bool inView(const std::vector<Vec3>& points, Vec3 eye, Vec3 look, ViewShape view, Vec2 share,
            float bottomMargin) {
    const Vec3 f = normalize(look - eye);
    const Vec3 r = normalize(cross(f, {0, 1, 0})), u = cross(r, f);
    for (const Vec3& p : points) {
        const Vec3 d = p - eye;
        const float depth = dot(d, f);
        if (depth < 1) return false;
        const float up = dot(d, u) / (depth * view.tanY);
        if (std::fabs(dot(d, r)) > share.x * depth * view.tanX || up > share.y ||
            up < bottomMargin - share.y)
            return false;
    }
    return true;
}

}  // namespace

float FollowCamera::aspect() const {
    const Vec2 screen = uiScreenSize(world());
    return screen.y > 0 ? screen.x / screen.y : 16.f / 9.f;
}

float FollowCamera::tallness() const {
    constexpr float kWide = 16.f / 9.f, kTall = 9.f / 16.f;
    return std::clamp((kWide - aspect()) / (kWide - kTall), 0.f, 1.f);
}

FollowCamera::Place FollowCamera::placeFor(Vec3 pos, Vec3 travel, Vec3 aimWay, float ahead,
                                           float out, float back) const {
    const float climb = 1 + kTallClimb * tallness();
    return {pos - travel * (distance * back) + Vec3{0, height * climb * back, 0} +
                leftOf(travel) * (sideOffset * back - out),
            pos + aimWay * ahead + Vec3{0, lookHeight, 0}};
}

float FollowCamera::backOffFor(Vec3 pos, Vec3 travel, Vec3 aimWay, float ahead, float out) const {
    const SceneObject* t = target.get();
    if (!t) return 1;
    const float shape = aspect();
    const auto* cam = object().get<Camera>();
    const float fovY = cam ? cam->viewFieldOfView(shape) : kDefaultFieldOfView;
    const float tanY = std::tan(fovY * kDegToRad / 2);
    const ViewShape view{tanY * shape, tanY};
    const std::vector<Vec3> points = framedPoints(*t);
    const Vec2 share{frameShare, frameShare * (1 - kTallFrameMargin * tallness())};
    auto fits = [&](float back) {
        const Place p = placeFor(pos, travel, aimWay, ahead, out, back);
        return inView(points, p.eye, p.look, view, share, frameBottomMargin);
    };
    if (fits(1)) return 1;
    float lo = 1, hi = kMostBackOff;
    const float last = std::clamp(fit_, 1.f, kMostBackOff);
    const float above = std::min(last * (1 + kBackOffNear), kMostBackOff);
    if (above < kMostBackOff && fits(above)) {
        hi = above;
        const float below = std::max(last * (1 - kBackOffNear), 1.f);
        if (below > 1 && !fits(below)) lo = below;
    } else {
        if (!fits(hi)) return hi;
        lo = std::max(lo, above < kMostBackOff ? above : lo);
    }
    while (hi - lo > kBackOffPrecision) {
        const float mid = (lo + hi) / 2;
        (fits(mid) ? hi : lo) = mid;
    }
    return hi;
}

void FollowCamera::snap() {
    SceneObject* t = target.get();
    if (!t) return;
    travel_ = flatDirection(t->forward(), {0, 0, 1});
    speed_ = 0;
    returned_ = kReturnSeconds;
    lastTarget_ = t->worldPosition();
    const float ahead = lookAhead * kRestLookAhead * (1 + kTallAhead * tallness());
    back_ = fit_ = backOffFor(lastTarget_, travel_, travel_, ahead, 0);
    const Place p = placeFor(lastTarget_, travel_, travel_, ahead, 0, back_);
    object().setWorldPosition(p.eye);
    look_ = p.look;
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

    // How far the smoothed way trails the way it goes says how fast the target turns.
    const float turning = angleBetween(travel_, way) * turnStiffness;
    const float most = kMaxSwayShare * distance;
    const float out = std::clamp(sway * turning, -most, most);
    const float share = std::clamp(speed_ / lookAheadSpeed, 0.f, 1.f);
    const float ahead =
        lookAhead * (kRestLookAhead + (1 - kRestLookAhead) * share) * (1 + kTallAhead * tallness());
    const Vec3 aimWay = turned(way, std::clamp(turning * turnLead, -kMostLead, kMostLead));
    const float back = fit_ = backOffFor(pos, travel_, aimWay, ahead, out);
    back_ = lerp(back_, back, back > back_ ? blend : 1 - std::exp(-kBackOffEase * dt));

    const Place p = placeFor(pos, travel_, aimWay, ahead, out, back_);
    // Back from a fixed view it climbs sooner than it closes in, so it rises over
    // whatever stands between (a station's canopy) instead of cutting through it.
    Vec3 eye = lerp(object().worldPosition(), p.eye, blend);
    if (p.eye.y > eye.y)
        eye.y = lerp(object().worldPosition().y, p.eye.y,
                     1 - std::exp(-stiffness * std::max(pull, kClimbPull) * dt));
    object().setWorldPosition(eye);
    look_ = lerp(look_, p.look, blend);
    aim();
}

std::string FollowCamera::inspectJson() const {
    JsonWriter j;
    j.field("enabled", enabled())
        .field("target", target ? target->path() : std::string())
        .field("backOff", back_)
        .field("tallness", tallness());
    return j.str();
}

void FollowCamera::aim() {
    const Vec3 dir = normalize(look_ - object().worldPosition());
    const float yaw = std::atan2(dir.x, dir.z) * kRadToDeg;
    const float pitch = -std::asin(std::clamp(dir.y, -1.f, 1.f)) * kRadToDeg;
    object().setWorldRotation(Quat::fromEuler({pitch, yaw, 0}));
}

}  // namespace rh
