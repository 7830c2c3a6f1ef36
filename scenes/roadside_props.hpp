// What a level shows beside its road that the level file does not list: at each station a marked
// bay on the road, a fuel stand where the parked truck's pipe reaches and a shop, "fuel ahead"
// signs before the stations, guard rails with chevron signs on the outside of sharp bends, and
// groups of trees, bushes and rocks along the way.
// Placed from the road and the stations alone, so every build of a level looks the same; all of
// it stands on the terrain through the level's ground props.
#pragma once

#include <memory>

#include "engine/scene/world.hpp"
#include "game/gameplay/content/level_file.hpp"

class LevelTerrain;
class SceneryShapes;

// The trees, bushes and rocks take their models from `shapes`, shared with the level's own.
void buildRoadsideProps(rh::World& world, rh::SceneObject& levelRoot, LevelTerrain& terrain,
                        const rh::content::LevelData& level,
                        const std::shared_ptr<SceneryShapes>& shapes);
