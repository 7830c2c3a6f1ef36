// The levels and trucks of the game, read once from the assets folder and kept by the world.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/gameplay/content/level_file.hpp"
#include "game/gameplay/content/truck_file.hpp"

namespace rh {
class World;
}

namespace rh::content {

struct GameContent {
    std::vector<LevelData> levels;  // index = level number - 1; see LevelData::unplayable
    std::vector<TruckData> trucks;  // index = truck number - 1
};

// Loads on first use; null (and *error set) when the truck file is missing or bad.
const GameContent* gameContent(World& world, std::string* error);

}  // namespace rh::content
