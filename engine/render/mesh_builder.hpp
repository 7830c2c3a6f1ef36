// Builds low-poly models out of coloured parts (boxes, tapered blocks, cylinders, cones, lumps)
// in one mesh: every face gets its own vertices and normal (the faceted look, lit per vertex) and
// every vertex its part's colour, so a whole model is one plain-coloured draw.
//
// Parts are placed in the model's space through the current frame (push/pop a translation,
// rotation and scale); all parts are closed and wound counter-clockwise seen from outside.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/render/mesh.hpp"

namespace rh {

struct Colour;

VertexColour toVertexColour(const Colour& c);
// The colour a little lighter (t > 0, towards white) or darker (t < 0, towards black).
VertexColour shade(VertexColour c, float t);

class MeshBuilder {
  public:
    MeshBuilder();

    // The frame parts are placed in: pushFrame composes onto the current one.
    void pushFrame(Vec3 position, Quat rotation = {}, Vec3 scale = {1, 1, 1});
    void popFrame();

    // A box centred at `centre`.
    void box(Vec3 centre, Vec3 size, VertexColour c);
    // A six-sided block from its eight corners: bottom face (y low) then top face, each in the
    // order (-x,-z), (+x,-z), (+x,+z), (-x,+z). Tapered and sloped blocks (cab noses, roofs).
    void block(const std::array<Vec3, 8>& corners, VertexColour c);
    // A cylinder along y between two radii (a cone when `topRadius` is 0), base centre at `base`.
    void cylinder(Vec3 base, float bottomRadius, float topRadius, float height, int segments,
                  VertexColour c);
    // The same along x (wheels, tanks lying down), centred at `centre`.
    void cylinderX(Vec3 centre, float radius, float length, int segments, VertexColour c);
    // A rough ball: an icosahedron with its corners pushed in and out by `roughness` (0..1),
    // stretched to `size` (a rock, a bush, a canopy). The same seed gives the same lump.
    void lump(Vec3 centre, Vec3 size, float roughness, std::uint32_t seed, VertexColour c);
    // One triangle as given (counter-clockwise seen from the side it faces).
    void triangle(Vec3 a, Vec3 b, Vec3 c, VertexColour colour);

    bool empty() const { return mesh_.indices.empty(); }
    // The model, only drawn (not readable) unless `readable`; the builder is left empty.
    MeshRef build(bool readable = false);

  private:
    struct Frame {
        Vec3 position;
        Quat rotation;
        Vec3 scale{1, 1, 1};
    };
    Vec3 place(Vec3 p) const;
    void quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, VertexColour colour);

    std::vector<Frame> frames_;
    Mesh mesh_;
};

}  // namespace rh
