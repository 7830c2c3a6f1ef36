// The mini-map on the "MapCanvas" object: the level's road as a smooth line, the current station
// as a pin and the truck as an arrow that turns with it, seen from above with the level's map
// rectangle fitted into the panel. Everything is in place on the first frame.
#pragma once

#include <vector>

#include "engine/core/math.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/scene_object.hpp"

namespace rh::content {
struct LevelData;
}

// How a level's map rectangle is fitted into a panel, seen from above with +z up the panel (the
// world's +x runs to the panel's left, as the chase camera sees it when driving towards +z). The
// mini-map and the level cards share it.
struct MapProjection {
    rh::Vec2 centre;  // world x, z at the panel's centre
    float scale = 0;  // panel units per metre
    // Fits the rectangle into `panel` units, keeping `margin` free on every side.
    static MapProjection fit(const rh::content::LevelData& level, rh::Vec2 panel, float margin);
    // A world point in panel units from the panel's centre.
    rh::Vec2 toPanel(rh::Vec3 world) const;
};

// The level's road as fractions of a `panel`-sized rectangle (for a UiPolyline), thinned to about
// `maxPoints` points.
std::vector<rh::Vec2> RouteLine(const rh::content::LevelData& level, const MapProjection& map,
                                rh::Vec2 panel, int maxPoints);

class MiniMap : public rh::Component {
  public:
    RH_COMPONENT(MiniMap)
    void onFirstFrame() override;
    void lateTick() override;
    std::string inspectJson() const override;

  private:
    rh::SceneObject& marker(const char* name, const char* sprite, rh::Vec2 size, rh::Vec2 pivot);
    rh::Ref<rh::SceneObject> truckMarker_, stationMarker_;
    MapProjection map_;
};
