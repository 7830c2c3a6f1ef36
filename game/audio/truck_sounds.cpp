/*
 * Keeps an engine loop and a tyre loop playing on the audio device and steers their volume and
 * rate from the car's state. Activation starts both loops with clips taken from the SoundsHandler,
 * and deactivation and destruction both end in stop(). In between, tick() works out targets from
 * speed, throttle, brake and wheel slip and eases the stored values towards them, so the sound
 * does not jump when the input does.
 */
#include "game/audio/truck_sounds.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/json.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/world.hpp"
#include "engine/simulation/vehicle.hpp"
#include "game/audio/sounds_handler.hpp"

namespace {

constexpr float kFallbackTopSpeedKmh = 100;
constexpr float kSkidFromKmh = 25;       // full brakes from here on are a full screech
constexpr float kEngineSeconds = 0.12f;  // how quickly the engine follows
constexpr float kTyreAttackSeconds = 0.05f;
constexpr float kTyreReleaseSeconds = 0.15f;

// Exponential easing that does not depend on the frame rate: over `seconds` about 63 % of the gap
// closes, however many steps that takes. A dt of 0 changes nothing.
float approach(float value, float target, float seconds, float dt) {
    return value + (target - value) * (1 - std::exp(-dt / seconds));
}

}  // namespace

rh::AudioDevice* TruckSounds::device() const {
    return world().service<rh::AudioDevice>();
}

void TruckSounds::onActivate() {
    SoundsHandler* sounds = SoundsHandler::Instance();
    rh::AudioDevice* dev = device();
    // A running engine loop is kept, because starting again would overwrite its handle and leave
    // nothing to stop it with.
    if (!sounds || !dev || engine_ != rh::kNoLoop) return;
    engine_ = dev->startLoop(sounds->_EngineSound);
    tyres_ = dev->startLoop(sounds->_TyreSound);
    engineRate_ = kIdleRate;
    engineVolume_ = tyreVolume_ = 0;
}

void TruckSounds::onDeactivate() {
    stop();
}

void TruckSounds::onDestroy() {
    stop();
}

void TruckSounds::stop() {
    if (rh::AudioDevice* dev = device()) {
        dev->stopLoop(engine_);
        dev->stopLoop(tyres_);
    }
    // Clearing the handles lets the next activation start new loops and stops tick() from driving
    // old ones.
    engine_ = tyres_ = rh::kNoLoop;
}

void TruckSounds::tick() {
    rh::AudioDevice* dev = device();
    const rh::CarController* car = object().get<rh::CarController>();
    if (!dev || !car || (engine_ == rh::kNoLoop && tyres_ == rh::kNoLoop)) return;
    const float dt = world().time().deltaTime;
    // A top speed of 0 or less falls back to 100 km/h, which also keeps the division below
    // defined.
    const float top =
        car->vehicle.maxSpeedKmh > 0 ? car->vehicle.maxSpeedKmh : kFallbackTopSpeedKmh;
    const float speed = std::fabs(car->speedKmh());
    const float share = std::clamp(speed / top, 0.f, 1.f);
    const rh::CarController::Drive& drive = car->lastDrive();
    const float throttle = car->canControl ? std::fabs(drive.throttle) : 0.f;

    // At half the top speed and full throttle this is 0.8 + 1.3 * 0.5 + 0.12 = 1.57.
    const float rate = kIdleRate + (kTopSpeedRate - kIdleRate) * share + kThrottleRate * throttle;
    const float volume =
        car->canControl ? kIdleVolume + 0.35f * share + 0.25f * throttle : kStandbyVolume;
    engineRate_ = approach(engineRate_, rate, kEngineSeconds, dt);
    engineVolume_ = approach(engineVolume_, volume, kEngineSeconds, dt);
    dev->setLoop(engine_, engineVolume_, engineRate_);

    // Full brakes at 12.5 km/h count as 0.5, and from 25 km/h as 1.
    const float braking = drive.brake * std::clamp(speed / kSkidFromKmh, 0.f, 1.f);
    const float skid = std::clamp(std::max(braking, 1.5f * car->wheelSlip()), 0.f, 1.f);
    // At 1 km/h or less the tyres fall silent, even with the brakes held.
    const float tyreTarget = speed > 1 ? 0.8f * skid : 0.f;
    tyreVolume_ = approach(tyreVolume_, tyreTarget,
                           tyreTarget > tyreVolume_ ? kTyreAttackSeconds : kTyreReleaseSeconds, dt);
    tyreRate_ = 0.9f + 0.25f * share;
    dev->setLoop(tyres_, tyreVolume_, tyreRate_);
}

std::string TruckSounds::inspectJson() const {
    rh::JsonWriter j;
    j.field("engineRate", engineRate_)
        .field("engineVolume", engineVolume_)
        .field("tyreVolume", tyreVolume_)
        .field("playing", engine_ != rh::kNoLoop);
    return j.str();
}
