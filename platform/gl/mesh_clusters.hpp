// Splitting a large mesh (terrain) into clusters with coarser levels of detail, on upload.
//
// Triangles are grouped by centroid into a grid over the mesh's two widest axes; each cluster
// keeps its bounding sphere and one index range per level. Coarser levels come from vertex
// clustering: the cluster's vertices are snapped to a grid of kLodCellFactors[k] x the mean edge
// length, each cell keeping its first vertex, and triangles that collapse are dropped. Vertices
// shared with another cluster never move, so neighbouring clusters drawn at different levels
// still meet without cracks. Vertices at the same position count as one for all of this (copies
// that carry a face's own normal). The index buffer is laid out level by level, clusters in the
// same order within each level, so neighbouring clusters at one level merge into one draw.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/render/mesh.hpp"

namespace rh {

constexpr int kLodLevels = 3;
constexpr std::array<float, kLodLevels> kLodCellFactors{1, 3, 8};

struct IndexRange {
    std::uint32_t first = 0, count = 0;  // in indices
};

struct MeshCluster {
    Vec3 centre;  // local bounding sphere
    float radius = 0;
    std::array<IndexRange, kLodLevels> lods;
};

struct ClusteredMesh {
    std::vector<std::uint32_t> indices;
    std::vector<MeshCluster> clusters;
    float edgeLength = 0;  // mean triangle edge of the original mesh
};

// `trianglesPerCluster` sets the grid: about that many triangles fall in each cluster. The mesh's
// indices must be in range.
ClusteredMesh buildClusters(const Mesh& mesh, std::size_t trianglesPerCluster);

}  // namespace rh
