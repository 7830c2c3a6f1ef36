// The height field of a level, made from the level file's terrain parameters: fractal value
// noise from the seed, ponds carved under the water areas, and the road corridor flattened to
// the road's height (flat across width / 2 + shoulder, then blended into the relief). A pure
// function of its inputs: the same level gives the same samples on every run.
#pragma once

#include <span>
#include <vector>

#include "game/gameplay/content/level_file.hpp"

namespace rh::content {

struct HeightField {
    int size = 0;  // samples per side
    float cellSize = 0;
    float originX = 0;  // world x, z of sample (0, 0)
    float originZ = 0;
    std::vector<float> heights;  // size * size, index = iz * size + ix

    float at(int ix, int iz) const { return heights[static_cast<std::size_t>(iz) * size + ix]; }
    // Bilinear height at a world point, clamped to the grid's edge; 0 for an empty field.
    float heightAt(float x, float z) const;
};

// Parameters out of range (as a loaded level never has) give an empty field.
HeightField generateTerrain(const TerrainParams& params, const Road& road,
                            std::span<const WaterArea> water);
HeightField generateTerrain(const LevelData& level);

}  // namespace rh::content
