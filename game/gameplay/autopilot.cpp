#include "game/gameplay/autopilot.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/json.hpp"
#include "engine/scene/scene_object.hpp"

void Autopilot::onCreate() {
    car_ = rh::Ref<rh::CarController>(object().get<rh::CarController>());
    if (car_) car_->externalDrive = rh::CarController::Drive{};
}

void Autopilot::onDeactivate() {
    if (car_) car_->externalDrive.reset();
}

void Autopilot::fixedTick() {
    rh::CarController* car = car_.get();
    if (!car || route.size() < 2) return;
    rh::Vec3 pos = object().worldPosition();
    // Squared: the nearest point is the same, without a square root per point and step.
    auto flatDistance2 = [&](rh::Vec3 p) {
        const float dx = p.x - pos.x, dz = p.z - pos.z;
        return dx * dx + dz * dz;
    };

    // Advance the nearest route point monotonically (the road may pass near itself).
    std::size_t limit = std::min(route.size(), nearest_ + 12);
    float nearest2 = flatDistance2(route[nearest_]);
    for (std::size_t i = nearest_ + 1; i < limit; ++i)
        if (const float d2 = flatDistance2(route[i]); d2 < nearest2) {
            nearest_ = i;
            nearest2 = d2;
        }

    // The steering target: lookAhead metres further along the route, between route points so
    // that it glides along instead of jumping from one point to the next.
    float ahead = lookAhead + std::abs(car->speedKmh()) / 3.6f * 0.4f;
    std::size_t t = nearest_;
    if (t + 1 < route.size()) {  // measured from where the truck is along the nearest segment
        rh::Vec3 seg = route[t + 1] - route[t], off = pos - route[t];
        seg.y = off.y = 0;
        const float len = rh::length(seg);
        if (len > 1e-3f) ahead += std::clamp(rh::dot(off, seg) / len, 0.f, len);
    }
    rh::Vec3 aim = route[t];
    while (t + 1 < route.size() && ahead > 0) {
        const float step = std::hypot(route[t + 1].x - route[t].x, route[t + 1].z - route[t].z);
        aim = step > ahead ? rh::lerp(route[t], route[t + 1], ahead / step) : route[t + 1];
        ahead -= step;
        ++t;
    }
    rh::Vec3 local = object().toLocal(aim);
    // +x is the truck's left; a positive steer turns right.
    float angle = std::atan2(local.x, std::max(local.z, 0.1f));
    float steer = std::clamp(-angle * 2.2f, -1.f, 1.f);
    lastSteer_ = steer;

    // Slow down in bends: the sharper the turn ahead, the lower the speed.
    float target = cruiseKmh * (1.f - 0.5f * std::min(1.f, std::abs(angle) * 1.5f));
    float speed = car->speedKmh();
    rh::CarController::Drive d;
    d.steer = steer;
    if (speed < target - 2)
        d.throttle = 1;
    else if (speed < target)
        d.throttle = 0.4f;
    else if (speed > target + 6)
        d.brake = 0.5f;
    car->externalDrive = d;
}

std::string Autopilot::inspectJson() const {
    rh::JsonWriter j;
    j.field("routePoint", static_cast<int>(nearest_))
        .field("routePoints", static_cast<int>(route.size()))
        .field("cruiseKmh", cruiseKmh)
        .field("steer", lastSteer_);
    return j.str();
}
