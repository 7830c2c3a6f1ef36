// The driving HUD's figures besides the countdown: the truck's speed in km/h, the leg being
// driven ("1/3") and the distance left to its station along the road (in the current language's
// units). Each label is written only when its text changes.
#pragma once

#include <string>

#include "engine/core/math.hpp"
#include "engine/scene/component.hpp"
#include "engine/ui/widgets.hpp"

namespace rh::content {
struct LevelData;
}

class HudDisplay : public rh::Component {
  public:
    RH_COMPONENT(HudDisplay)
    rh::Ref<rh::UiLabel> txt_Speed, txt_Leg, txt_Distance;

    void onFirstFrame() override { lateTick(); }
    void lateTick() override;
    std::string inspectJson() const override;

    static std::string SpeedText(float kmh);
    static std::string LegText(int leg, int legs);
    static std::string DistanceText(float metres);
    // Metres left on leg `legIndex` (from 0): along the road from the point of the leg nearest
    // the truck to the station's point, plus the way from the truck to that point.
    static float RoadDistanceToStation(const rh::content::LevelData& level, int legIndex,
                                       rh::Vec3 truck);
};
