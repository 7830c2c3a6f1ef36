#include "game/gameplay/content/terrain_generator.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace rh::content {
namespace {

constexpr int kMaxSize = 2049;
constexpr float kPi = 3.14159265358979f;
// Slope of a pond's bank beyond its footprint (height per metre), so ponds sit in hollows.
constexpr float kBankSlope = 0.5f;

// Integer hash of a lattice point: identical on every platform, unlike std distributions.
std::uint32_t hash(std::int32_t x, std::int32_t z, std::uint32_t seed) {
    std::uint32_t h = seed * 0x9E3779B1u;
    h ^= static_cast<std::uint32_t>(x) * 0x85EBCA77u;
    h = (h ^ (h >> 15)) * 0x2C1B3C6Du;
    h ^= static_cast<std::uint32_t>(z) * 0xC2B2AE3Du;
    h = (h ^ (h >> 13)) * 0x297A2D39u;
    return h ^ (h >> 16);
}

float lattice(std::int32_t x, std::int32_t z, std::uint32_t seed) {
    return static_cast<float>(hash(x, z, seed) >> 8) * (2.0f / 16777215.0f) - 1.0f;
}

float fade(float t) {
    return t * t * t * (t * (t * 6 - 15) + 10);
}

// Value noise in [-1, 1] with unit lattice spacing.
float valueNoise(float x, float z, std::uint32_t seed) {
    const float fx = std::floor(x), fz = std::floor(z);
    const auto ix = static_cast<std::int32_t>(fx), iz = static_cast<std::int32_t>(fz);
    const float u = fade(x - fx), v = fade(z - fz);
    const float a = lattice(ix, iz, seed), b = lattice(ix + 1, iz, seed);
    const float c = lattice(ix, iz + 1, seed), d = lattice(ix + 1, iz + 1, seed);
    return (a + (b - a) * u) + ((c + (d - c) * u) - (a + (b - a) * u)) * v;
}

float relief(const TerrainParams& p, float x, float z) {
    float sum = 0, weight = 0, amp = 1, freq = 1.0f / p.featureSize;
    for (int o = 0; o < p.octaves; ++o) {
        sum += amp * valueNoise(x * freq, z * freq, p.seed + static_cast<std::uint32_t>(o) * 7919u);
        weight += amp;
        amp *= p.persistence;
        freq *= 2;
    }
    return weight > 0 ? p.baseHeight + p.amplitude * sum / weight : p.baseHeight;
}

// Keeps noise lattice coordinates far inside the int range; a checked level file is always
// well within these bounds.
bool usable(const TerrainParams& p) {
    const auto within = [](float v, float lo, float hi) { return v >= lo && v <= hi; };
    return p.size >= 2 && p.size <= kMaxSize && within(p.cellSize, 0.01f, 64) &&
           within(p.featureSize, 1, 1e5f) && p.octaves >= 0 && p.octaves <= 8 &&
           within(p.originX, -1e5f, 1e5f) && within(p.originZ, -1e5f, 1e5f) &&
           within(p.shoulder, 0, 1e4f) && within(p.blend, 0, 1e4f) &&
           within(p.amplitude, -1e4f, 1e4f) && within(p.baseHeight, -1e5f, 1e5f) &&
           within(p.persistence, 0, 1) && within(p.basinDepth, 0, 1e4f);
}

// Grid index range [lo, hi] of samples whose coordinate lies within [a, b].
// Clamped before the conversion so that far-off or non-finite input cannot overflow an int;
// an empty range has lo > hi.
void cellRange(float a, float b, float origin, float cell, int size, int& lo, int& hi) {
    const float top = static_cast<float>(size);
    const float ga = (a - origin) / cell, gb = (b - origin) / cell;
    if (!(ga <= gb)) {  // also catches NaN
        lo = 1;
        hi = 0;
        return;
    }
    lo = static_cast<int>(std::ceil(std::clamp(ga, -1.0f, top)));
    hi = static_cast<int>(std::floor(std::clamp(gb, -1.0f, top)));
    lo = std::max(lo, 0);
    hi = std::min(hi, size - 1);
}

// Ponds are carved after the corridor so that its blend does not fill them; samples on the flat
// corridor keep the road height (a checked level keeps water beyond it anyway).
void carvePonds(HeightField& f, const TerrainParams& p, std::span<const WaterArea> water,
                const std::vector<float>& roadDistance, float flat) {
    for (const WaterArea& w : water) {
        const float floorY = w.surfaceY - p.basinDepth;
        const float hx = w.trigger.size.x / 2, hz = w.trigger.size.z / 2;
        const float c = std::cos(w.trigger.yaw * kPi / 180),
                    s = std::sin(w.trigger.yaw * kPi / 180);
        // The bank reaches until it meets ground well above the surface.
        const float bank = (p.basinDepth + p.amplitude + 1) / kBankSlope;
        const float reach = std::hypot(hx, hz) + bank;
        int x0, x1, z0, z1;
        cellRange(w.trigger.center.x - reach, w.trigger.center.x + reach, f.originX, f.cellSize,
                  f.size, x0, x1);
        cellRange(w.trigger.center.z - reach, w.trigger.center.z + reach, f.originZ, f.cellSize,
                  f.size, z0, z1);
        for (int iz = z0; iz <= z1; ++iz) {
            for (int ix = x0; ix <= x1; ++ix) {
                const float dx = f.originX + ix * f.cellSize - w.trigger.center.x;
                const float dz = f.originZ + iz * f.cellSize - w.trigger.center.z;
                const float lx = dx * c - dz * s, lz = dx * s + dz * c;
                const float out = std::hypot(std::max(std::fabs(lx) - hx, 0.0f),
                                             std::max(std::fabs(lz) - hz, 0.0f));
                const std::size_t k = static_cast<std::size_t>(iz) * f.size + ix;
                if (roadDistance[k] <= flat) continue;
                f.heights[k] = std::min(f.heights[k], floorY + out * kBankSlope);
            }
        }
    }
}

// Nearest distance to the centreline and the road height there, for every sample within reach
// of the road; the corridor then overrides the relief. Returns the distances (infinite beyond
// reach).
std::vector<float> flattenCorridor(HeightField& f, const TerrainParams& p, const Road& road,
                                   float flat) {
    const std::size_t n = f.heights.size();
    std::vector<float> dist(n, std::numeric_limits<float>::infinity());
    if (road.points.size() < 2 || flat < 0) return dist;
    const float reach = flat + p.blend;
    std::vector<float> roadY(n, 0.0f);
    for (std::size_t i = 0; i + 1 < road.points.size(); ++i) {
        const Vec3& a = road.points[i];
        const Vec3& b = road.points[i + 1];
        const float dx = b.x - a.x, dz = b.z - a.z;
        const float len2 = dx * dx + dz * dz;
        int x0, x1, z0, z1;
        cellRange(std::min(a.x, b.x) - reach, std::max(a.x, b.x) + reach, f.originX, f.cellSize,
                  f.size, x0, x1);
        cellRange(std::min(a.z, b.z) - reach, std::max(a.z, b.z) + reach, f.originZ, f.cellSize,
                  f.size, z0, z1);
        for (int iz = z0; iz <= z1; ++iz) {
            for (int ix = x0; ix <= x1; ++ix) {
                const float px = f.originX + ix * f.cellSize, pz = f.originZ + iz * f.cellSize;
                float t = len2 > 0 ? ((px - a.x) * dx + (pz - a.z) * dz) / len2 : 0.0f;
                t = std::clamp(t, 0.0f, 1.0f);
                const float d = std::hypot(px - (a.x + dx * t), pz - (a.z + dz * t));
                const std::size_t k = static_cast<std::size_t>(iz) * f.size + ix;
                if (d < dist[k]) {
                    dist[k] = d;
                    roadY[k] = a.y + (b.y - a.y) * t;
                }
            }
        }
    }
    for (std::size_t k = 0; k < n; ++k) {
        if (dist[k] > reach) continue;
        if (dist[k] <= flat || p.blend <= 0) {
            f.heights[k] = roadY[k];
            continue;
        }
        const float u = (dist[k] - flat) / p.blend;
        const float s = u * u * (3 - 2 * u);
        f.heights[k] = roadY[k] + (f.heights[k] - roadY[k]) * s;
    }
    return dist;
}

}  // namespace

float HeightField::heightAt(float x, float z) const {
    if (size < 2 || heights.size() != static_cast<std::size_t>(size) * size) return 0;
    const float gx = std::clamp((x - originX) / cellSize, 0.0f, static_cast<float>(size - 1));
    const float gz = std::clamp((z - originZ) / cellSize, 0.0f, static_cast<float>(size - 1));
    const int ix = std::min(static_cast<int>(gx), size - 2);
    const int iz = std::min(static_cast<int>(gz), size - 2);
    const float u = gx - ix, v = gz - iz;
    const float a = at(ix, iz), b = at(ix + 1, iz), c = at(ix, iz + 1), d = at(ix + 1, iz + 1);
    return (a + (b - a) * u) + ((c + (d - c) * u) - (a + (b - a) * u)) * v;
}

HeightField generateTerrain(const TerrainParams& params, const Road& road,
                            std::span<const WaterArea> water) {
    HeightField f;
    if (!usable(params)) return f;
    f.size = params.size;
    f.cellSize = params.cellSize;
    f.originX = params.originX;
    f.originZ = params.originZ;
    f.heights.resize(static_cast<std::size_t>(f.size) * f.size);
    for (int iz = 0; iz < f.size; ++iz) {
        for (int ix = 0; ix < f.size; ++ix) {
            f.heights[static_cast<std::size_t>(iz) * f.size + ix] =
                relief(params, f.originX + ix * f.cellSize, f.originZ + iz * f.cellSize);
        }
    }
    // Half width of the flat corridor; negative (no corridor) for an unusable road width.
    const bool roadUsable = road.width >= 0 && road.width < 1e4f;
    const float flat = roadUsable ? road.width / 2 + params.shoulder : -1.0f;
    const std::vector<float> roadDistance = flattenCorridor(f, params, road, flat);
    carvePonds(f, params, water, roadDistance, flat);
    return f;
}

HeightField generateTerrain(const LevelData& level) {
    return generateTerrain(level.terrain, level.road, level.water);
}

}  // namespace rh::content
