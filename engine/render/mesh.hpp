// Triangle meshes built in code (terrain, roads, trucks, props). Shared between renderers.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/math.hpp"

namespace rh {

struct MeshVertex {
    Vec3 position;
    Vec3 normal{0, 1, 0};
    Vec2 uv;
};

struct Mesh {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;  // triangles, counter-clockwise seen from outside
    Vec3 boundsMin, boundsMax;           // local bounds, filled by computeBounds()
    void computeBounds();
    void computeFlatNormals();  // one normal per triangle's vertices (low-poly look)
};

using MeshRef = std::shared_ptr<const Mesh>;

// Basic shapes in local space: a box centred at the origin, a cylinder along y, a flat quad in xz.
MeshRef makeBoxMesh(Vec3 size);
MeshRef makeCylinderMesh(float radius, float height, int segments);
MeshRef makeQuadMesh(float width, float depth, float uvRepeatX = 1, float uvRepeatZ = 1);

}  // namespace rh
