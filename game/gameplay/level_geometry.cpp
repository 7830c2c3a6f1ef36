#include "game/gameplay/level_geometry.hpp"

#include <algorithm>
#include <cmath>

using rh::Vec3;

rh::MeshRef makeTerrainMesh(const rh::content::HeightField& field, int stride) {
    auto mesh = std::make_shared<rh::Mesh>();
    if (field.size < 2) return mesh;
    stride = std::max(1, stride);
    std::vector<int> samples;
    for (int i = 0; i < field.size; i += stride) samples.push_back(i);
    if (samples.back() != field.size - 1) samples.push_back(field.size - 1);
    const int n = static_cast<int>(samples.size());
    for (int jz = 0; jz < n; ++jz)
        for (int ix = 0; ix < n; ++ix) {
            int sx = samples[static_cast<std::size_t>(ix)],
                sz = samples[static_cast<std::size_t>(jz)];
            Vec3 p{field.originX + sx * field.cellSize, field.at(sx, sz),
                   field.originZ + sz * field.cellSize};
            mesh->vertices.push_back({p, {0, 1, 0}, {p.x / 8.f, p.z / 8.f}});
        }
    for (int jz = 0; jz + 1 < n; ++jz)
        for (int ix = 0; ix + 1 < n; ++ix) {
            auto i0 = static_cast<std::uint32_t>(jz * n + ix);
            auto i1 = i0 + 1, i2 = i0 + static_cast<std::uint32_t>(n), i3 = i2 + 1;
            mesh->indices.insert(mesh->indices.end(), {i0, i2, i1, i1, i2, i3});
        }
    // Vertices stay shared: the renderer shades each face flat from its own slope, and a grid that
    // shares its vertices is a sixth of the size and lets the clusters' levels of detail meet.
    mesh->faceted = true;
    mesh->computeBounds();
    return mesh;
}

rh::ColliderDesc makeTerrainCollider(const rh::content::HeightField& field) {
    rh::ColliderDesc c;
    c.kind = rh::ColliderKind::HeightField;
    c.samplesX = c.samplesZ = field.size;
    c.spacingX = c.spacingZ = field.cellSize;
    c.heights = field.heights;
    auto [lo, hi] = std::minmax_element(field.heights.begin(), field.heights.end());
    c.minHeight = field.heights.empty() ? 0 : *lo;
    c.maxHeight = field.heights.empty() ? 0 : *hi;
    // The grid is centred on the collider origin in x and z.
    float half = (field.size - 1) * field.cellSize * 0.5f;
    c.offset.position = {field.originX + half, 0, field.originZ + half};
    return c;
}

rh::MeshRef makeRoadMesh(const rh::content::Road& road, float lift) {
    auto mesh = std::make_shared<rh::Mesh>();
    const auto& pts = road.points;
    if (pts.size() < 2) return mesh;
    float half = road.width * 0.5f, v = 0;
    for (std::size_t i = 0; i < pts.size(); ++i) {
        Vec3 p = pts[i];
        Vec3 a = pts[i == 0 ? 0 : i - 1], b = pts[std::min(i + 1, pts.size() - 1)];
        Vec3 dir = b - a;
        dir.y = 0;
        dir = rh::normalize(dir);
        Vec3 side{dir.z, 0, -dir.x};  // to the left of the direction of travel
        if (i > 0) v += rh::length(p - pts[i - 1]) / road.width;
        Vec3 up{0, lift, 0};
        // Up from the surface: square to the slope along the road, level across it.
        Vec3 normal = rh::normalize(rh::cross(b - a, side));
        if (normal.y < 0) normal = -normal;
        mesh->vertices.push_back({p + side * half + up, normal, {0, v}});
        mesh->vertices.push_back({p - side * half + up, normal, {1, v}});
    }
    for (std::uint32_t i = 0; i + 1 < pts.size(); ++i) {
        std::uint32_t l0 = 2 * i, r0 = l0 + 1, l1 = l0 + 2, r1 = l0 + 3;
        mesh->indices.insert(mesh->indices.end(), {l0, r0, l1, r0, r1, l1});
    }
    // Keep the winding facing up.
    for (std::size_t t = 0; t + 2 < mesh->indices.size(); t += 3) {
        auto& A = mesh->vertices[mesh->indices[t]].position;
        auto& B = mesh->vertices[mesh->indices[t + 1]].position;
        auto& C = mesh->vertices[mesh->indices[t + 2]].position;
        if (rh::cross(B - A, C - A).y < 0) std::swap(mesh->indices[t + 1], mesh->indices[t + 2]);
    }
    mesh->computeBounds();
    return mesh;
}
