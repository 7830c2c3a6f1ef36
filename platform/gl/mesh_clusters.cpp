/*
 * Sorts a mesh's triangles into grid cells, makes each non-empty cell a cluster, and writes one
 * index list holding every cluster at every level of detail. Vertices at equal positions are first
 * welded, so that borders and open edges are found from the shape and not from duplicated
 * vertices; those vertices are locked. For the coarser levels the remaining vertices of a cluster
 * are merged per cell of a second, finer grid sized from the mean edge length. No vertices are
 * created or moved: the indices of every level refer to the mesh's own vertex array.
 */
#include "platform/gl/mesh_clusters.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <utility>

namespace rh {
namespace {

// Averages over evenly spaced triangles: 10000 of them give a stride of 2, so 5000 are measured.
// Without triangles the result is 0.
float meanEdge(const Mesh& mesh) {
    const std::size_t triangles = mesh.indices.size() / 3;
    const std::size_t stride = std::max<std::size_t>(1, triangles / 4096);  // a sample is enough
    double sum = 0;
    std::size_t n = 0;
    for (std::size_t t = 0; t < triangles; t += stride) {
        const std::uint32_t* i = &mesh.indices[t * 3];
        Vec3 a = mesh.vertices[i[0]].position, b = mesh.vertices[i[1]].position,
             c = mesh.vertices[i[2]].position;
        sum += (distance(a, b) + distance(b, c) + distance(c, a)) / 3.0;
        ++n;
    }
    return n ? static_cast<float>(sum / static_cast<double>(n)) : 0.f;
}

// Vertices on an open edge (used by one triangle) or a non-manifold one: around an inner
// vertex every neighbour is reached through exactly two triangles. `indices` are welded.
void markOpenEdges(std::size_t n, const std::vector<std::uint32_t>& indices,
                   std::vector<bool>& locked) {
    // Neighbour lists packed into one array: v's list runs from start[v] to start[v + 1]. Each
    // triangle corner adds two neighbours; counting them one place further on lets the running sum
    // turn counts into starts.
    std::vector<std::uint32_t> start(n + 1, 0);
    for (std::uint32_t v : indices) start[v + 1] += 2;
    for (std::size_t v = 0; v < n; ++v) start[v + 1] += start[v];
    // Write positions that move as the lists fill, while start keeps the borders.
    std::vector<std::uint32_t> fill(start.begin(), start.end() - 1);
    std::vector<std::uint32_t> neighbours(start[n]);
    for (std::size_t t = 0; t + 2 < indices.size(); t += 3)
        for (int k = 0; k < 3; ++k) {
            std::uint32_t v = indices[t + k];
            neighbours[fill[v]++] = indices[t + (k + 1) % 3];
            neighbours[fill[v]++] = indices[t + (k + 2) % 3];
        }
    for (std::size_t v = 0; v < n; ++v) {
        auto first = neighbours.begin() + start[v], last = neighbours.begin() + start[v + 1];
        // Sorting puts equal neighbours side by side, so the length of a run is the number of
        // triangles on that edge. A run of 1 is an outline and 2 an inner edge; odd runs lock the
        // vertex.
        std::sort(first, last);
        for (auto it = first; it != last;) {
            auto run = std::find_if(it, last, [&](std::uint32_t w) { return w != *it; });
            if ((run - it) % 2 != 0) locked[v] = true;
            it = run;
        }
    }
}

// Each vertex's first vertex at the same position: copies that only carry another normal (a
// face's own, through its last vertex) are one vertex to the mesh's shape.
std::vector<std::uint32_t> weldByPosition(const Mesh& mesh) {
    struct Key {
        float x, y, z;
        bool operator==(const Key& o) const { return x == o.x && y == o.y && z == o.z; }
    };
    struct Hash {
        std::size_t operator()(const Key& k) const {
            std::uint32_t b[3];
            std::memcpy(b, &k, sizeof b);
            return (b[0] * 73856093u) ^ (b[1] * 19349663u) ^ (b[2] * 83492791u);
        }
    };
    std::unordered_map<Key, std::uint32_t, Hash> first;
    first.reserve(mesh.vertices.size());
    std::vector<std::uint32_t> weld(mesh.vertices.size());
    for (std::uint32_t v = 0; v < mesh.vertices.size(); ++v) {
        const Vec3 p = mesh.vertices[v].position;
        // try_emplace leaves an existing entry alone, so the lowest vertex number wins. Hence
        // weld[v] == v marks the vertex that stands for its position.
        weld[v] = first.try_emplace(Key{p.x, p.y, p.z}, v).first->second;
    }
    return weld;
}

}  // namespace

ClusteredMesh buildClusters(const Mesh& mesh, std::size_t trianglesPerCluster) {
    ClusteredMesh out;
    const std::size_t triangles = mesh.indices.size() / 3;
    if (triangles == 0) return out;
    Bounds bounds;
    for (const MeshVertex& v : mesh.vertices) bounds.add(v.position);
    Vec3 extent = bounds.max - bounds.min;
    // With extents of 100, 10 and 80 the narrow axis is 1, so the grid lies over axes 0 and 2.
    int narrow = 0;
    for (int i = 1; i < 3; ++i)
        if (extent[i] < extent[narrow]) narrow = i;
    const int a = narrow == 0 ? 1 : 0, b = narrow == 2 ? 1 : 2;  // the two widest axes
    // 8192 triangles at 512 a cluster ask for 16 cells, so the side is 4. At least one cell
    // remains for small meshes.
    const int side = std::max(
        1, static_cast<int>(std::lround(std::sqrt(static_cast<double>(triangles) /
                                                  static_cast<double>(trianglesPerCluster)))));
    auto cell = [&](float v, int axis) {
        // A flat axis has no extent; dividing by 1 instead puts everything in cell 0. A value on
        // the far border would give cell `side`, which the clamp brings back to the last one.
        float span = extent[axis] > 0 ? extent[axis] : 1;
        int c = static_cast<int>((v - bounds.min[axis]) / span * static_cast<float>(side));
        return std::clamp(c, 0, side - 1);
    };

    // Each triangle's grid cell; the triangles sorted by cell (empty cells make no cluster).
    std::vector<std::uint32_t> cellOf(triangles);
    // Holds the triangle count of cell c at c + 1; it is not summed up, as the starts are built
    // per cluster below.
    std::vector<std::uint32_t> cellStart(static_cast<std::size_t>(side * side) + 1, 0);
    for (std::size_t t = 0; t < triangles; ++t) {
        const std::uint32_t* tri = &mesh.indices[t * 3];
        Vec3 c = (mesh.vertices[tri[0]].position + mesh.vertices[tri[1]].position +
                  mesh.vertices[tri[2]].position) /
                 3.f;
        cellOf[t] = static_cast<std::uint32_t>(cell(c[b], b) * side + cell(c[a], a));
        ++cellStart[cellOf[t] + 1];
    }
    std::vector<std::uint32_t> clusterOfCell(cellStart.size() - 1);
    std::vector<std::uint32_t> clusterStart{0};
    // Counts of 3, 0 and 2 give clusterStart 0, 3, 5 and clusters 0, 1, 1. The empty cell's number
    // is not looked up, since no triangle lies in it.
    for (std::size_t c = 0; c + 1 < cellStart.size(); ++c) {
        clusterOfCell[c] = static_cast<std::uint32_t>(clusterStart.size() - 1);
        if (cellStart[c + 1] > 0) clusterStart.push_back(clusterStart.back() + cellStart[c + 1]);
    }
    const std::size_t clusters = clusterStart.size() - 1;
    std::vector<std::uint32_t> order(triangles);  // triangle numbers, cluster by cluster
    std::vector<std::uint32_t> fill(clusterStart.begin(), clusterStart.end() - 1);
    for (std::size_t t = 0; t < triangles; ++t) {
        cellOf[t] = clusterOfCell[cellOf[t]];  // from here on: the triangle's cluster
        // Triangles keep their original order within a cluster.
        order[fill[cellOf[t]]++] = static_cast<std::uint32_t>(t);
    }

    // Locked vertices keep their place at every level: those shared by two clusters (so
    // neighbours at different levels meet) and those on open edges (outlines, thin ribbons).
    // The shape is worked out on welded vertices; owner and locked are kept per welded vertex.
    const std::size_t vertexCount = mesh.vertices.size();
    const std::vector<std::uint32_t> weld = weldByPosition(mesh);
    std::vector<std::uint32_t> welded(
        mesh.indices.begin(), mesh.indices.begin() + static_cast<std::ptrdiff_t>(triangles * 3));
    for (std::uint32_t& i : welded) i = weld[i];
    // UINT32_MAX marks a vertex no triangle uses, and also copies, since only welded numbers are
    // entered here.
    std::vector<std::uint32_t> owner(vertexCount, UINT32_MAX);
    std::vector<bool> locked(vertexCount, false);
    for (std::size_t t = 0; t < triangles; ++t)
        for (int k = 0; k < 3; ++k) {
            std::uint32_t v = welded[t * 3 + k];
            if (owner[v] == UINT32_MAX)
                owner[v] = cellOf[t];
            else if (owner[v] != cellOf[t])
                locked[v] = true;
        }
    markOpenEdges(vertexCount, welded, locked);

    out.edgeLength = meanEdge(mesh);
    out.clusters.resize(clusters);
    for (std::size_t c = 0; c < clusters; ++c) {
        // The sphere around the box holds for the coarser levels too, because a merged corner
        // lands on another vertex of the same cluster.
        Bounds box;
        for (std::uint32_t i = clusterStart[c]; i < clusterStart[c + 1]; ++i)
            for (int k = 0; k < 3; ++k)
                box.add(mesh.vertices[mesh.indices[order[i] * 3 + k]].position);
        out.clusters[c].centre = (box.min + box.max) * 0.5f;
        out.clusters[c].radius = length(box.max - box.min) * 0.5f;
    }
    out.indices.reserve(mesh.indices.size() * 3 / 2);

    std::vector<std::uint32_t> representative(vertexCount);
    std::vector<std::pair<std::uint64_t, std::uint32_t>> cells;
    for (int level = 0; level < kLodLevels; ++level) {
        const float size = out.edgeLength * kLodCellFactors[static_cast<std::size_t>(level)];
        // Level 0 copies the triangles unchanged. So do the others when the mean edge is 0, where
        // a cell size of 0 could not be divided by.
        const bool original = level == 0 || size <= 0;
        if (!original) {
            // Free vertices grouped by (cluster, cell); the lowest-numbered one stands for all.
            cells.clear();
            for (std::uint32_t v = 0; v < vertexCount; ++v) {
                representative[v] = v;
                // Copies, locked vertices and unused ones take no part in the grouping; for now
                // they stand for themselves.
                if (weld[v] != v || locked[v] || owner[v] == UINT32_MAX) continue;
                Vec3 p = (mesh.vertices[v].position - bounds.min) / size;
                auto q = [](float x) {
                    return static_cast<std::uint64_t>(std::clamp(x, 0.f, 65535.f));
                };
                // The cluster number in the top 16 bits keeps vertices of different clusters apart
                // even in the same cell. Each coordinate is clamped to 16 bits so that it cannot
                // spill into the next field.
                cells.emplace_back(static_cast<std::uint64_t>(owner[v]) << 48 | q(p.x) << 32 |
                                       q(p.y) << 16 | q(p.z),
                                   v);
            }
            // Equal keys are ordered by vertex number, so each group starts with its lowest
            // vertex. The loop below hands that one down the group: 7, 9 and 12 all end at 7.
            std::sort(cells.begin(), cells.end());
            for (std::size_t i = 0; i < cells.size(); ++i)
                if (i > 0 && cells[i].first == cells[i - 1].first)
                    representative[cells[i].second] = representative[cells[i - 1].second];
            // A copy that stays keeps its own normal; one that moves goes where its original does.
            for (std::uint32_t v = 0; v < vertexCount; ++v)
                if (weld[v] != v && !locked[weld[v]]) representative[v] = representative[weld[v]];
        }
        for (std::size_t c = 0; c < clusters; ++c) {
            IndexRange& range = out.clusters[c].lods[static_cast<std::size_t>(level)];
            range.first = static_cast<std::uint32_t>(out.indices.size());
            for (std::uint32_t i = clusterStart[c]; i < clusterStart[c + 1]; ++i) {
                const std::uint32_t* tri = &mesh.indices[order[i] * 3];
                std::uint32_t i0 = tri[0], i1 = tri[1], i2 = tri[2];
                if (!original) {
                    i0 = representative[i0];
                    i1 = representative[i1];
                    i2 = representative[i2];
                    // Compared by position, since locked copies can have different numbers at one
                    // place and still span no area.
                    const std::uint32_t w0 = weld[i0], w1 = weld[i1], w2 = weld[i2];
                    if (w0 == w1 || w1 == w2 || w0 == w2) continue;  // collapsed
                }
                out.indices.insert(out.indices.end(), {i0, i1, i2});
            }
            // May be 0 when all of a cluster's triangles collapsed at this level.
            range.count = static_cast<std::uint32_t>(out.indices.size()) - range.first;
        }
    }
    return out;
}

}  // namespace rh
