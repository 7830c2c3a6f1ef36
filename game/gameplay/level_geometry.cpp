#include "game/gameplay/level_geometry.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

using rh::Vec3;

namespace {

using rh::content::HeightField;
using rh::content::WaterArea;

struct Rgb {
    float r, g, b;
};
Rgb mix(Rgb a, Rgb b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
float smoothstep(float lo, float hi, float x) {
    float t = std::clamp((x - lo) / (hi - lo), 0.f, 1.f);
    return t * t * (3 - 2 * t);
}
rh::VertexColour vertexColour(Rgb c, float alpha = 1) {
    auto b = [](float v) {
        return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255));
    };
    return {b(c.r), b(c.g), b(c.b), b(alpha)};
}

constexpr Rgb kGrassLight{0.47f, 0.66f, 0.31f};
constexpr Rgb kGrassDark{0.33f, 0.53f, 0.24f};
constexpr Rgb kGrassDry{0.62f, 0.64f, 0.34f};
constexpr Rgb kEarth{0.52f, 0.42f, 0.31f};
constexpr Rgb kStone{0.55f, 0.53f, 0.50f};
constexpr Rgb kSand{0.87f, 0.79f, 0.57f};
constexpr Rgb kWetSand{0.60f, 0.54f, 0.40f};

std::uint32_t hash(std::int32_t x, std::int32_t z) {
    std::uint32_t h =
        static_cast<std::uint32_t>(x) * 0x8da6b343u ^ static_cast<std::uint32_t>(z) * 0xd8163841u;
    h = (h ^ (h >> 13)) * 0x85ebca6bu;
    return h ^ (h >> 16);
}
float unit(std::int32_t x, std::int32_t z) {
    return static_cast<float>(hash(x, z) & 0xffff) / 65535.f;
}
// Smooth value noise in [0, 1] over a lattice of `cell` metres: patches of lighter and darker
// grass.
float patches(float x, float z, float cell) {
    float gx = x / cell, gz = z / cell;
    auto ix = static_cast<std::int32_t>(std::floor(gx)),
         iz = static_cast<std::int32_t>(std::floor(gz));
    float u = smoothstep(0, 1, gx - static_cast<float>(ix)),
          v = smoothstep(0, 1, gz - static_cast<float>(iz));
    float a = unit(ix, iz), b = unit(ix + 1, iz), c = unit(ix, iz + 1), d = unit(ix + 1, iz + 1);
    return (a + (b - a) * u) * (1 - v) + (c + (d - c) * u) * v;
}

// How far a point lies outside the pond's footprint (0 inside), as the ponds are carved.
float outsidePond(const WaterArea& w, float x, float z) {
    const float yaw = w.trigger.yaw * rh::kDegToRad;
    const float c = std::cos(yaw), s = std::sin(yaw);
    const float dx = x - w.trigger.center.x, dz = z - w.trigger.center.z;
    const float lx = dx * c - dz * s, lz = dx * s + dz * c;
    return std::hypot(std::max(std::fabs(lx) - w.trigger.size.x / 2, 0.f),
                      std::max(std::fabs(lz) - w.trigger.size.z / 2, 0.f));
}

Rgb groundColour(float x, float z, float height, float slope, std::span<const WaterArea> water) {
    Rgb c =
        mix(kGrassDark, kGrassLight,
            patches(x, z, 23) * 0.7f +
                unit(static_cast<std::int32_t>(x * 3), static_cast<std::int32_t>(z * 3)) * 0.3f);
    c = mix(c, kGrassDry, smoothstep(0.55f, 0.9f, patches(x + 500, z - 300, 61)) * 0.6f);
    c = mix(c, kEarth, smoothstep(0.35f, 0.7f, slope));
    c = mix(c, kStone, smoothstep(0.75f, 1.2f, slope));
    for (const WaterArea& w : water) {
        const float above = height - w.surfaceY, out = outsidePond(w, x, z);
        if (above > 1.5f || out > 16) continue;
        // A beach on the banks, narrowing away from the water.
        const float beach = (1 - smoothstep(0.4f, 1.5f, above)) * (1 - smoothstep(7, 16, out));
        c = mix(c, kSand, beach);
        if (above < 0) c = mix(c, kWetSand, smoothstep(0, 1.2f, -above));
    }
    return c;
}

}  // namespace

rh::MeshRef makeTerrainMesh(const rh::content::HeightField& field, int stride,
                            std::span<const rh::content::WaterArea> water) {
    auto mesh = std::make_shared<rh::Mesh>();
    mesh->readable = false;  // only drawn
    if (field.size < 2) return mesh;
    stride = std::max(1, stride);
    std::vector<int> samples;
    for (int i = 0; i < field.size; i += stride) samples.push_back(i);
    if (samples.back() != field.size - 1) samples.push_back(field.size - 1);
    const int n = static_cast<int>(samples.size());
    auto at = [&](int ix, int jz) {
        const int sx = samples[static_cast<std::size_t>(ix)],
                  sz = samples[static_cast<std::size_t>(jz)];
        return Vec3{field.originX + sx * field.cellSize, field.at(sx, sz),
                    field.originZ + sz * field.cellSize};
    };
    auto faceNormal = [](Vec3 a, Vec3 b, Vec3 c) { return rh::normalize(rh::cross(b - a, c - a)); };
    // Each cell is two triangles, (0, 2, 1) and (1, 2, 3) of its corners 0 (x, z), 1 (x + 1, z),
    // 2 (x, z + 1) and 3 (x + 1, z + 1). A face is lit by the normal of its last vertex, so every
    // grid point comes twice: once with the normal of the first triangle of the cell to its
    // left, once with that of the second triangle of the cell below that one.
    for (int jz = 0; jz < n; ++jz)
        for (int ix = 0; ix < n; ++ix) {
            const Vec3 p = at(ix, jz);
            const int sx = samples[static_cast<std::size_t>(ix)],
                      sz = samples[static_cast<std::size_t>(jz)];
            // Slope from the neighbouring samples drawn (height per metre).
            const int x0 = std::max(sx - stride, 0), x1 = std::min(sx + stride, field.size - 1);
            const int z0 = std::max(sz - stride, 0), z1 = std::min(sz + stride, field.size - 1);
            const float gx = (field.at(x1, sz) - field.at(x0, sz)) /
                             (static_cast<float>(std::max(x1 - x0, 1)) * field.cellSize);
            const float gz = (field.at(sx, z1) - field.at(sx, z0)) /
                             (static_cast<float>(std::max(z1 - z0, 1)) * field.cellSize);
            const rh::VertexColour c =
                vertexColour(groundColour(p.x, p.z, p.y, std::hypot(gx, gz), water));
            const Vec3 first = ix > 0 && jz + 1 < n
                                   ? faceNormal(at(ix - 1, jz), at(ix - 1, jz + 1), p)
                                   : Vec3{0, 1, 0};
            const Vec3 second =
                ix > 0 && jz > 0 ? faceNormal(at(ix, jz - 1), at(ix - 1, jz), p) : Vec3{0, 1, 0};
            mesh->vertices.push_back({p, first, {p.x / 8.f, p.z / 8.f}, c});
            mesh->vertices.push_back({p, second, {p.x / 8.f, p.z / 8.f}, c});
        }
    for (int jz = 0; jz + 1 < n; ++jz)
        for (int ix = 0; ix + 1 < n; ++ix) {
            auto k0 = static_cast<std::uint32_t>(jz * n + ix);
            const std::uint32_t k1 = k0 + 1, k2 = k0 + static_cast<std::uint32_t>(n), k3 = k2 + 1;
            mesh->indices.insert(mesh->indices.end(),
                                 {2 * k0, 2 * k2, 2 * k1, 2 * k1, 2 * k2, 2 * k3 + 1});
        }
    mesh->computeBounds();
    return mesh;
}

rh::ColliderDesc makeTerrainCollider(const rh::content::HeightField& field) {
    rh::ColliderDesc c;
    c.kind = rh::ColliderKind::HeightField;
    c.samplesX = c.samplesZ = field.size;
    c.spacingX = c.spacingZ = field.cellSize;
    c.heights = std::make_shared<const std::vector<float>>(field.heights);
    auto [lo, hi] = std::minmax_element(field.heights.begin(), field.heights.end());
    c.minHeight = field.heights.empty() ? 0 : *lo;
    c.maxHeight = field.heights.empty() ? 0 : *hi;
    // The grid is centred on the collider origin in x and z.
    float half = (field.size - 1) * field.cellSize * 0.5f;
    c.offset.position = {field.originX + half, 0, field.originZ + half};
    return c;
}

namespace {

// How far each end of the road runs on, in steps of this length, and how much higher than the
// road it lies over the ground (the drawn terrain is coarser than the height field).
constexpr float kRunOnLength = 70, kRunOnStep = 5, kRunOnLift = 0.12f;

struct RibbonPoint {
    Vec3 left, right, normal;
    float v;
};

// The points of a road end's run-on, from its end point outward along `out` (flat, unit).
std::vector<RibbonPoint> runOn(const rh::content::Road& road, std::size_t end, Vec3 out,
                               float vAtEnd, float vSign, float lift, const GroundHeight& ground,
                               std::span<const WaterArea> water) {
    std::vector<RibbonPoint> points;
    const auto& pts = road.points;
    const float half = road.width * 0.5f;
    const Vec3 side{out.z, 0, -out.x};
    for (float d = kRunOnStep; d <= kRunOnLength + 1e-3f; d += kRunOnStep) {
        const Vec3 c = pts[end] + out * d;
        bool clear = true;
        for (const WaterArea& w : water) clear = clear && outsidePond(w, c.x, c.z) > half + 6;
        // Clear of the road's own stretches further along (a road that bends back past its end).
        for (std::size_t i = 0; i < pts.size() && clear; ++i) {
            const std::size_t apart = i > end ? i - end : end - i;
            const Vec3 gap = pts[i] - c;
            clear = apart < 4 || std::hypot(gap.x, gap.z) > road.width + 4;
        }
        if (!clear) break;
        const float share = d / kRunOnLength;
        const float up = lift + (kRunOnLift - lift) * std::min(1.f, share * 4);
        Vec3 l = c + side * half, r = c - side * half;
        l.y = ground(l.x, l.z) + up;
        r.y = ground(r.x, r.z) + up;
        Vec3 normal = rh::normalize(rh::cross(out, l - r));
        if (normal.y < 0) normal = -normal;
        points.push_back({l, r, normal, vAtEnd + vSign * d / road.width});
    }
    return points;
}

}  // namespace

rh::MeshRef makeRoadMesh(const rh::content::Road& road, float lift, const GroundHeight& ground,
                         std::span<const WaterArea> water) {
    auto mesh = std::make_shared<rh::Mesh>();
    mesh->readable = false;  // only drawn
    const auto& pts = road.points;
    if (pts.size() < 2) return mesh;
    float half = road.width * 0.5f, v = 0;
    std::vector<RibbonPoint> ribbon;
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
        ribbon.push_back({p + side * half + up, p - side * half + up, normal, v});
    }
    if (ground) {
        auto flat = [](Vec3 d) {
            d.y = 0;
            return rh::normalize(d);
        };
        const std::size_t last = pts.size() - 1;
        std::vector<RibbonPoint> before =
            runOn(road, 0, flat(pts[0] - pts[1]), 0, -1, lift, ground, water);
        // Seen along the way back the sides swap: keep left on the road's left.
        for (RibbonPoint& p : before) std::swap(p.left, p.right);
        std::vector<RibbonPoint> after = runOn(road, last, flat(pts[last] - pts[last - 1]),
                                               ribbon.back().v, 1, lift, ground, water);
        ribbon.insert(ribbon.begin(), before.rbegin(), before.rend());
        ribbon.insert(ribbon.end(), after.begin(), after.end());
    }
    for (const RibbonPoint& p : ribbon) {
        mesh->vertices.push_back({p.left, p.normal, {0, p.v}});
        mesh->vertices.push_back({p.right, p.normal, {1, p.v}});
    }
    for (std::uint32_t i = 0; i + 1 < ribbon.size(); ++i) {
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

rh::MeshRef makeWaterMesh(const rh::content::HeightField& field, const rh::content::WaterArea& area,
                          float basinDepth) {
    auto mesh = std::make_shared<rh::Mesh>();
    mesh->readable = false;  // only drawn
    // The banks rise at half a metre a metre from the footprint's edge to meet the surface.
    const float reach = 2 * basinDepth + 4;
    const float hx = area.trigger.size.x / 2 + reach, hz = area.trigger.size.z / 2 + reach;
    constexpr float kStep = 4;
    const int nx = std::max(1, static_cast<int>(std::ceil(2 * hx / kStep)));
    const int nz = std::max(1, static_cast<int>(std::ceil(2 * hz / kStep)));
    const float yaw = area.trigger.yaw * rh::kDegToRad;
    const float c = std::cos(yaw), s = std::sin(yaw);
    std::vector<float> depth(static_cast<std::size_t>((nx + 1) * (nz + 1)));
    for (int j = 0; j <= nz; ++j)
        for (int i = 0; i <= nx; ++i) {
            const float lx = -hx + 2 * hx * static_cast<float>(i) / static_cast<float>(nx);
            const float lz = -hz + 2 * hz * static_cast<float>(j) / static_cast<float>(nz);
            // Local x is (cos yaw, 0, -sin yaw) and local z (sin yaw, 0, cos yaw) in the world.
            const float x = area.trigger.center.x + lx * c + lz * s;
            const float z = area.trigger.center.z - lx * s + lz * c;
            const float d = area.surfaceY - field.heightAt(x, z);
            depth[static_cast<std::size_t>(j * (nx + 1) + i)] = d;
            const float t = smoothstep(0, 1.5f, d);
            const Rgb shallow{1, 1, 1}, deep{0.72f, 0.84f, 1};
            mesh->vertices.push_back({{lx, 0, lz},
                                      {0, 1, 0},
                                      {lx / 8.f, lz / 8.f},
                                      vertexColour(mix(shallow, deep, t), 0.4f + 0.52f * t)});
        }
    for (int j = 0; j < nz; ++j)
        for (int i = 0; i < nx; ++i) {
            const auto i0 = static_cast<std::uint32_t>(j * (nx + 1) + i);
            const std::uint32_t i1 = i0 + 1, i2 = i0 + static_cast<std::uint32_t>(nx + 1),
                                i3 = i2 + 1;
            // Only cells with water in them: the rest lies under the banks.
            if (std::max({depth[i0], depth[i1], depth[i2], depth[i3]}) < -0.2f) continue;
            mesh->indices.insert(mesh->indices.end(), {i0, i2, i1, i1, i2, i3});
        }
    mesh->computeBounds();
    return mesh;
}
