// Drives the truck along the level's road: steers at a point ahead on the centreline and holds a
// cruising speed that reaches each station well inside its leg's budget. It plays levels in
// tests, benchmarks and `--autoplay`.
#pragma once

#include <vector>

#include "engine/core/math.hpp"
#include "engine/scene/component.hpp"
#include "engine/simulation/vehicle.hpp"

class Autopilot : public rh::Component {
  public:
    RH_COMPONENT(Autopilot)
    std::vector<rh::Vec3> route;  // the road centreline, start to end
    float cruiseKmh = 45;
    float lookAhead = 12;  // metres ahead on the centreline to steer at

    void onCreate() override;
    void onDeactivate() override;
    void fixedTick() override;
    std::string inspectJson() const override;

  private:
    std::size_t nearest_ = 0;
    rh::Ref<rh::CarController> car_;
    float lastSteer_ = 0;
};
