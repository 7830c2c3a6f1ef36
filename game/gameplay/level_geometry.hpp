// Meshes and colliders built from level data: terrain, road ribbon, simple props.
#pragma once

#include "engine/physics/physics_types.hpp"
#include "engine/render/mesh.hpp"
#include "game/gameplay/content/level_file.hpp"
#include "game/gameplay/content/terrain_generator.hpp"

// A render mesh of the height field in world space, sampled every `stride` samples.
rh::MeshRef makeTerrainMesh(const rh::content::HeightField& field, int stride);
// A static height-field collider matching the field, placed in world space by its offset.
rh::ColliderDesc makeTerrainCollider(const rh::content::HeightField& field);
// A flat ribbon along the road's centreline, `lift` metres above it, in world space; its v
// coordinate runs along the road (one unit per road width) for the dashed centre line.
rh::MeshRef makeRoadMesh(const rh::content::Road& road, float lift);
