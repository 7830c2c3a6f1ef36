// Level-of-detail clusters of large meshes: coarser levels shed triangles, and clusters drawn at
// different levels still close up (no crack opens between neighbours).
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <utility>

#include "platform/gl/mesh_clusters.hpp"

namespace {

// A 64 x 64 cell height field, 1 unit cells.
rh::Mesh hills() {
    rh::Mesh m;
    const int n = 65;
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            float x = static_cast<float>(i), z = static_cast<float>(j);
            m.vertices.push_back({{x, 2 * std::sin(x * 0.3f) * std::cos(z * 0.2f), z}, {}, {}});
        }
    for (int j = 0; j + 1 < n; ++j)
        for (int i = 0; i + 1 < n; ++i) {
            auto a = static_cast<std::uint32_t>(j * n + i), b = a + 1, c = a + n, d = c + 1;
            m.indices.insert(m.indices.end(), {a, c, b, b, c, d});
        }
    return m;
}

std::size_t triangles(const rh::ClusteredMesh& c, int level) {
    std::size_t n = 0;
    for (auto& cl : c.clusters) n += cl.lods[static_cast<std::size_t>(level)].count / 3;
    return n;
}

TEST(MeshClusters, CoarserLevelsShedTrianglesAndNeighboursStillMeet) {
    rh::Mesh mesh = hills();
    rh::ClusteredMesh c = rh::buildClusters(mesh, 512);
    ASSERT_EQ(c.clusters.size(), 16u);
    EXPECT_EQ(triangles(c, 0), mesh.indices.size() / 3);
    EXPECT_LT(triangles(c, 1), triangles(c, 0) / 2);
    EXPECT_LT(triangles(c, 2), triangles(c, 1));
    EXPECT_NEAR(c.edgeLength, (1 + 1 + std::sqrt(2.f)) / 3, 0.2f);

    // Clusters at levels 0 and 2 in a checkerboard, then 1 and 2: every edge used by a single
    // triangle must lie on the mesh's outer rim, or a crack has opened inside.
    for (auto [even, odd] : {std::pair{0, 2}, std::pair{1, 2}, std::pair{2, 0}}) {
        std::map<std::pair<std::uint32_t, std::uint32_t>, int> uses;
        for (std::size_t k = 0; k < c.clusters.size(); ++k) {
            const rh::IndexRange& r =
                c.clusters[k].lods[static_cast<std::size_t>(((k + k / 4) % 2) ? odd : even)];
            for (std::uint32_t t = r.first; t < r.first + r.count; t += 3)
                for (int e = 0; e < 3; ++e) {
                    std::uint32_t a = c.indices[t + e], b = c.indices[t + (e + 1) % 3];
                    ++uses[{std::min(a, b), std::max(a, b)}];
                }
        }
        auto onRim = [&](std::uint32_t v) {
            rh::Vec3 p = mesh.vertices[v].position;
            return p.x == 0 || p.x == 64 || p.z == 0 || p.z == 64;
        };
        int cracks = 0;
        for (auto& [edge, count] : uses)
            if (count == 1 && !(onRim(edge.first) && onRim(edge.second))) ++cracks;
        EXPECT_EQ(cracks, 0) << "levels " << even << " and " << odd;
    }
}

TEST(MeshClusters, ThinRibbonsKeepEveryTriangleAtEveryLevel) {
    // A road-like strip, 8 wide and 2000 long: every vertex is on its outline.
    rh::Mesh road;
    for (int s = 0; s <= 4000; ++s) {
        float z = 0.5f * static_cast<float>(s);
        road.vertices.push_back({{-4, 0, z}, {}, {}});
        road.vertices.push_back({{4, 0, z}, {}, {}});
    }
    for (std::uint32_t s = 0; s < 4000; ++s)
        road.indices.insert(road.indices.end(),
                            {2 * s, 2 * s + 2, 2 * s + 1, 2 * s + 1, 2 * s + 2, 2 * s + 3});
    rh::ClusteredMesh c = rh::buildClusters(road, 512);
    for (int level = 0; level < rh::kLodLevels; ++level)
        EXPECT_EQ(triangles(c, level), 8000u) << "level " << level;
    EXPECT_TRUE(rh::buildClusters(rh::Mesh{}, 512).clusters.empty());
}

}  // namespace
