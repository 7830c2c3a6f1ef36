// Meshes and colliders built from level data: terrain, road ribbon, water surfaces.
#pragma once

#include <functional>
#include <span>

#include "engine/physics/physics_types.hpp"
#include "engine/render/mesh.hpp"
#include "game/gameplay/content/level_file.hpp"
#include "game/gameplay/content/terrain_generator.hpp"

// A render mesh of the height field in world space, sampled every `stride` samples, in vertex
// colours: grass in patches, bare earth and stone on steep slopes, and sand on the banks of the
// given ponds, wet below their surface.
rh::MeshRef makeTerrainMesh(const rh::content::HeightField& field, int stride,
                            std::span<const rh::content::WaterArea> water = {});
// A pond's surface in the space of its trigger box (origin at the box's centre, x across, z
// along) at the surface height: a grid reaching past the footprint to where the carved banks
// rise above the water, so the water meets the ground at a shore. Alpha (in the vertex colours)
// follows the depth below, so the water thins out to a soft edge.
rh::MeshRef makeWaterMesh(const rh::content::HeightField& field, const rh::content::WaterArea& area,
                          float basinDepth);
// A static height-field collider matching the field, placed in world space by its offset.
rh::ColliderDesc makeTerrainCollider(const rh::content::HeightField& field);
// The ground's height at (x, z).
using GroundHeight = std::function<float(float x, float z)>;
// A flat ribbon along the road's centreline, `lift` metres above it, in world space; its v
// coordinate runs along the road (one unit per road width) for the dashed centre line. Given the
// ground, both ends run on along the road's first and last stretches, laid on the ground, until
// they would near a pond or the road itself: seen from behind the start (or past the end) the
// road comes from somewhere instead of stopping short in the grass.
rh::MeshRef makeRoadMesh(const rh::content::Road& road, float lift, const GroundHeight& ground = {},
                         std::span<const rh::content::WaterArea> water = {});
