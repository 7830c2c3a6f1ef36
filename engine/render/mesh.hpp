// Triangle meshes built in code (terrain, roads, trucks, props). Shared between renderers.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/math.hpp"

namespace rh {

// A vertex colour, multiplied into the material colour (alpha too).
struct VertexColour {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
};

struct MeshVertex {
    MeshVertex(Vec3 p = {}, Vec3 n = {0, 1, 0}, Vec2 t = {}, VertexColour c = {})
        : position(p), normal(n), uv(t), colour(c) {}
    Vec3 position;
    Vec3 normal;
    Vec2 uv;
    VertexColour colour;
};

struct Mesh {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;  // triangles, counter-clockwise seen from outside
    Vec3 boundsMin, boundsMax;           // local bounds, filled by computeBounds()
    // Lighting: each face by the normal of its last vertex, worked out per vertex (give faces
    // their own vertices for the low-poly look, or a copy of the last one). A faceted mesh
    // ignores its normals and lights every face from its own slope, per pixel, at a price.
    bool faceted = false;
    // Back faces are culled unless the mesh is open and seen from both sides.
    bool twoSided = false;
    // Off for geometry that is only drawn: the renderer that uploads it first lets go of the
    // vertices and indices (the bounds and flags stay), so a level's models are not held twice.
    bool readable = true;
    void computeBounds();
    void computeFlatNormals();  // one normal per triangle's vertices (low-poly look)
};

using MeshRef = std::shared_ptr<const Mesh>;

// Basic shapes in local space: a box centred at the origin, a cylinder along y, a flat quad in xz.
MeshRef makeBoxMesh(Vec3 size);
MeshRef makeCylinderMesh(float radius, float height, int segments);
MeshRef makeQuadMesh(float width, float depth, float uvRepeatX = 1, float uvRepeatZ = 1);

}  // namespace rh
