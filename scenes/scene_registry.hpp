// Registers every scene the game has with the world's scene registry.
#pragma once

namespace rh {
class World;
}

void registerGameScenes(rh::World& world);
