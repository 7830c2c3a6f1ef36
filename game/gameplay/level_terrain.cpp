#include "game/gameplay/level_terrain.hpp"

#include <algorithm>
#include <cmath>

#include "engine/render/render_components.hpp"
#include "engine/scene/world.hpp"
#include "engine/simulation/physics_scene.hpp"
#include "game/gameplay/level_geometry.hpp"

namespace {
// The terrain's render mesh has at most 160 x 160 cells and none under 8 m across (low-poly
// hills; a software rasteriser pays for every triangle); the collider uses every sample.
constexpr int kRenderCells = 160;
constexpr float kSmallestRenderCell = 8;
}  // namespace

void LevelTerrain::onCreate() {
    if (!level) return;
    field_ = rh::content::generateTerrain(*level);
    const rh::content::HeightField& field = field_;

    // Configured while inactive: components added to a live active object are created at once.
    rh::SceneObject& ground = world().createObject("Terrain", &object());
    ground.setActive(false);
    ground.setLayer(0);
    auto& mr = ground.add<rh::MeshRenderer>();
    const int stride =
        std::max({1, (field.size + kRenderCells - 1) / kRenderCells,
                  static_cast<int>(std::ceil(kSmallestRenderCell / field.cellSize))});
    mr.mesh = makeTerrainMesh(field, stride, level->water);
    auto& collider = ground.add<rh::StaticCollider>();
    collider.colliders.push_back(makeTerrainCollider(field));
    collider.friction = 0.9f;
    ground.setActive(true);

    for (const WaterSurface& w : waterSurfaces)
        if (rh::SceneObject* o = w.object.get(); o && w.area)
            if (auto* surface = o->get<rh::MeshRenderer>())
                surface->mesh = makeWaterMesh(field, *w.area, level->terrain.basinDepth);

    for (auto& p : groundProps)
        if (rh::SceneObject* o = p.object.get()) {
            rh::Vec3 pos = o->worldPosition();
            pos.y = groundHeight(pos.x, pos.z) + p.lift;
            o->setWorldPosition(pos);
        }
}

float LevelTerrain::groundHeight(float x, float z) const {
    return field_.heightAt(x, z);
}
