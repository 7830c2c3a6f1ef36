// Builds a level's terrain (render mesh and height-field collider) and its ponds' surfaces when
// the level object first becomes active, and stands the level's ground props on it. Only the
// chosen level pays for it.
#pragma once

#include <vector>

#include "engine/scene/component.hpp"
#include "engine/scene/scene_object.hpp"
#include "game/gameplay/content/terrain_generator.hpp"

class LevelTerrain : public rh::Component {
  public:
    RH_COMPONENT(LevelTerrain)
    const rh::content::LevelData* level = nullptr;  // owned by the world's content cache
    struct GroundProp {
        rh::Ref<rh::SceneObject> object;
        float lift = 0;
    };
    std::vector<GroundProp> groundProps;
    // The level's water surfaces (their MeshRenderer gets the pond's mesh), one per area.
    struct WaterSurface {
        rh::Ref<rh::SceneObject> object;
        const rh::content::WaterArea* area = nullptr;
    };
    std::vector<WaterSurface> waterSurfaces;

    void onCreate() override;
    float groundHeight(float x, float z) const;

  private:
    rh::content::HeightField field_;
};
