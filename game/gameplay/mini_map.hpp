// The mini-map on the "MapCanvas" object: the level's road as dots, the current station and the
// truck, seen from above with the level's map rectangle fitted into the panel.
#pragma once

#include "engine/core/math.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/scene_object.hpp"

class MiniMap : public rh::Component {
  public:
    RH_COMPONENT(MiniMap)
    void onFirstFrame() override;
    void lateTick() override;
    std::string inspectJson() const override;

  private:
    rh::Vec2 toPanel(rh::Vec3 world) const;
    rh::SceneObject& marker(const char* name, rh::Vec2 size, float r, float g, float b);
    rh::Ref<rh::SceneObject> truckMarker_, stationMarker_;
    rh::Vec2 centre_;
    float scale_ = 0;
};
