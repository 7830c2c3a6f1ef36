// The running sounds of the truck it sits on: an engine loop whose pitch follows the speed (and
// rises a little under throttle) and a tyre loop that swells under hard braking and sliding. The
// clips are the sounds handler's; both loops play under the master volume, so the sound setting
// silences them with the music and effects.
#pragma once

#include "engine/audio/audio_device.hpp"
#include "engine/scene/component.hpp"

class TruckSounds : public rh::Component {
  public:
    RH_COMPONENT(TruckSounds)

    // Playback rates and volumes (0..1) the loops head for.
    static constexpr float kIdleRate = 0.8f;       // engine at a standstill
    static constexpr float kTopSpeedRate = 2.1f;   // engine at the truck's top speed
    static constexpr float kThrottleRate = 0.12f;  // added at full throttle
    static constexpr float kIdleVolume = 0.3f;
    static constexpr float kStandbyVolume = 0.15f;  // while the driver has no control

    void onActivate() override;
    void onDeactivate() override;
    void onDestroy() override;
    void tick() override;
    std::string inspectJson() const override;

  private:
    void stop();
    rh::AudioDevice* device() const;
    rh::LoopId engine_ = rh::kNoLoop;
    rh::LoopId tyres_ = rh::kNoLoop;
    float engineRate_ = kIdleRate;
    float engineVolume_ = 0;
    float tyreRate_ = 1;
    float tyreVolume_ = 0;
};
