// Low-poly models of the scenery, each one mesh in vertex colours (one draw, no texture). A model
// stands on y = 0 and fills the size box it is given (x across, y up, z along); `seed` varies
// shapes and shades between props of one kind.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "engine/render/mesh.hpp"

// The level files' scenery kinds: rock, bush, pine, tree, shed and barrier (roadworks); spinner
// models sign (a station sign on a pole) and windmill (a turbine turning about its mast). An
// unknown kind gets a plain block.
rh::MeshRef sceneryModel(std::string_view kind, rh::Vec3 size, std::uint32_t seed);

// Rocks, bushes, pines and trees are made in proportion to their size along each axis (trunks
// and tiers round, as wide along z as along x), so one model made at unit size and scaled by its
// object shows them at any size.
bool scalesWithSize(std::string_view kind);

// Unit-size models of the kinds that scale, a few shapes (and shades) of each, every prop of one
// shape sharing its model: a level's trees cost a handful of meshes instead of one each.
class SceneryShapes {
  public:
    static constexpr std::uint32_t kShapesPerKind = 5;
    // The shape `seed` picks for `kind`, made on first use.
    rh::MeshRef unitModel(std::string_view kind, std::uint32_t seed);

  private:
    std::map<std::pair<std::string, std::uint32_t>, rh::MeshRef> made_;
};

// A station's buildings, facing -z (towards the road): the shop with its sign, and the fuel
// stand under its canopy.
rh::MeshRef stationShopModel();
rh::MeshRef fuelStandModel();
// A marked parking bay on the road, `width` across and `length` along.
rh::MeshRef parkingBayModel(float width, float length);

// A guard rail along a polyline (posts and a rail, the rail facing both ways), in the space the
// points are given in.
rh::MeshRef guardRailModel(const rh::Vec3* points, std::size_t count);

// Road signs on a post, facing -z: a chevron pointing left or right (a bend), or a fuel pump
// (a station ahead).
enum class RoadSign { BendLeft, BendRight, Fuel };
rh::MeshRef roadSignModel(RoadSign sign);

// A stable seed from a name.
std::uint32_t seedOf(std::string_view name);
