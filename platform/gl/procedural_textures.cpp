/*
 * Paints 256 x 256 RGBA tiles on the CPU from one shading function per texture. generateTexture
 * looks a name up in a table and hands the matching function to paint, which calls it at the
 * centre of each texel and packs the colour into bytes. Several shaders take their variation from
 * hashed lattice noise with fixed seeds, so no random state is kept between calls.
 */
#include "platform/gl/procedural_textures.hpp"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/core/math.hpp"

namespace rh {
namespace {

constexpr int kSize = 256;

struct Rgb {
    float r, g, b;
};
Rgb mixRgb(Rgb a, Rgb b, float t) {
    return {lerp(a.r, b.r, t), lerp(a.g, b.g, t), lerp(a.b, b.b, t)};
}
Rgb scaled(Rgb c, float s) {
    return {c.r * s, c.g * s, c.b * s};
}

// The palette the art tool and these textures share (0..1).
constexpr Rgb kAsphalt{0.28f, 0.29f, 0.31f};
constexpr Rgb kLineWhite{0.92f, 0.92f, 0.88f};
constexpr Rgb kGold{0.95f, 0.71f, 0.20f};
constexpr Rgb kWaterDeep{0.16f, 0.40f, 0.60f};
constexpr Rgb kWaterLight{0.36f, 0.62f, 0.80f};
constexpr Rgb kGrass{0.38f, 0.62f, 0.30f};
constexpr Rgb kGrassDark{0.27f, 0.48f, 0.23f};
constexpr Rgb kDirt{0.52f, 0.40f, 0.28f};
constexpr Rgb kSand{0.86f, 0.78f, 0.58f};
constexpr Rgb kConcrete{0.70f, 0.70f, 0.68f};
constexpr Rgb kCheckLight{0.86f, 0.86f, 0.86f};
constexpr Rgb kCheckDark{0.35f, 0.35f, 0.40f};

// Unsigned arithmetic wraps, so overflow is harmless here. The shifts fold high bits into the low
// 16, the ones noise keeps.
std::uint32_t hash(std::uint32_t x, std::uint32_t y, std::uint32_t seed) {
    std::uint32_t h = x * 374761393u + y * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

// Value noise in [0, 1], tileable with `period` lattice cells across the texture.
float noise(float u, float v, int period, std::uint32_t seed) {
    float x = u * static_cast<float>(period), y = v * static_cast<float>(period);
    int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
    // Lattice indices wrap at the period, negative ones too: with period 8, i = 8 reads cell 0 and
    // i = -1 reads cell 7. The last cell therefore blends towards the first and the tile repeats
    // without a seam.
    auto at = [&](int i, int j) {
        auto wi = static_cast<std::uint32_t>(((i % period) + period) % period);
        auto wj = static_cast<std::uint32_t>(((j % period) + period) % period);
        return static_cast<float>(hash(wi, wj, seed) & 0xffff) / 65535.f;
    };
    // Smoothstep weights (0.25 becomes about 0.156) flatten the slope at lattice points, which
    // would otherwise show as creases.
    float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    return lerp(lerp(at(x0, y0), at(x0 + 1, y0), sx), lerp(at(x0, y0 + 1), at(x0 + 1, y0 + 1), sx),
                sy);
}

// The weights sum to 1, so the result stays in [0, 1]. Doubling the period keeps it whole, as the
// wrap in noise needs.
float fractal(float u, float v, int period, std::uint32_t seed) {
    return 0.5f * noise(u, v, period, seed) + 0.3f * noise(u, v, period * 2, seed + 1) +
           0.2f * noise(u, v, period * 4, seed + 2);
}

TexturePixels paint(const std::function<void(float u, float v, Rgb& c, float& a)>& shade) {
    TexturePixels t;
    t.width = t.height = kSize;
    t.rgba.resize(static_cast<std::size_t>(kSize * kSize * 4));
    for (int j = 0; j < kSize; ++j)
        for (int i = 0; i < kSize; ++i) {
            float u = (static_cast<float>(i) + 0.5f) / kSize;
            float v = (static_cast<float>(j) + 0.5f) / kSize;
            // Opaque white unless the shader writes otherwise, so those that ignore alpha give
            // opaque tiles.
            Rgb c{1, 1, 1};
            float a = 1;
            shade(u, v, c, a);
            auto* p = &t.rgba[static_cast<std::size_t>((j * kSize + i) * 4)];
            // Rounds to nearest, 0.5 giving 128; the clamp keeps the cast within a byte.
            auto byte = [](float x) {
                return static_cast<std::uint8_t>(std::clamp(x, 0.f, 1.f) * 255.f + 0.5f);
            };
            p[0] = byte(c.r);
            p[1] = byte(c.g);
            p[2] = byte(c.b);
            p[3] = byte(a);
        }
    return t;
}

void road(float u, float v, Rgb& c, float&) {
    c = scaled(kAsphalt, 0.85f + 0.3f * fractal(u, v, 16, 7));
    bool edge = (u > 0.03f && u < 0.06f) || (u > 0.94f && u < 0.97f);
    // The centre line fills half of v, so repeated tiles show dashes with equal gaps.
    bool centre = std::fabs(u - 0.5f) < 0.016f && v < 0.5f;
    if (edge || centre) c = scaled(kLineWhite, 0.94f + 0.06f * noise(u, v, 32, 9));
}

void water(float u, float v, Rgb& c, float&) {
    // Integer frequencies keep every wave periodic over the tile.
    float w = std::sin(2 * kPi * (2 * u + 3 * v)) + std::sin(2 * kPi * (5 * u - 2 * v)) * 0.6f +
              std::sin(2 * kPi * (u + 7 * v)) * 0.4f;
    // w lies within -2..2, so the sum can reach about -0.065 or 1.065 before the clamp.
    float t = std::clamp(0.5f + 0.22f * w + 0.25f * (fractal(u, v, 8, 3) - 0.5f), 0.f, 1.f);
    c = mixRgb(kWaterDeep, kWaterLight, t * t);
    // The highlight starts from nothing at 0.86 and reaches a share of 0.56 at t = 1, so crests
    // have no hard rim.
    if (t > 0.86f) c = mixRgb(c, {0.85f, 0.92f, 0.96f}, (t - 0.86f) * 4);
}

void arrow(float u, float v, Rgb& c, float& a) {
    // A chevron: a band offset along v by the distance from the centre line.
    float d = std::fabs(u - 0.5f);
    // At the centre the band spans v 0.62 to 0.84; at d = 0.38 it has slid down to about 0.28 to
    // 0.50.
    float band = v - (0.62f - d * 0.9f);
    bool inside = d < 0.38f && band > 0 && band < 0.22f;
    // Gold is set outside the shape too, so filtering across its edge mixes in no other colour.
    c = kGold;
    a = inside ? 1.f : 0.f;
}

void grass(float u, float v, Rgb& c, float&) {
    float n = fractal(u, v, 8, 11);
    c = mixRgb(kGrassDark, kGrass, n);
    // 128 cells make each one two texels wide: fine bright specks.
    if (noise(u, v, 128, 12) > 0.8f) c = scaled(c, 1.12f);
}

void dirt(float u, float v, Rgb& c, float&) {
    c = scaled(kDirt, 0.8f + 0.35f * fractal(u, v, 8, 21));
}

void sand(float u, float v, Rgb& c, float&) {
    c = scaled(kSand, 0.9f + 0.15f * fractal(u, v, 16, 31));
}

void concrete(float u, float v, Rgb& c, float&) {
    c = scaled(kConcrete, 0.9f + 0.15f * fractal(u, v, 16, 41));
    if (u < 0.01f || v < 0.01f) c = scaled(c, 0.7f);  // panel seams at the tile edges
}

void checker(float u, float v, Rgb& c, float&) {
    // Eight squares a side, an even number, so the pattern continues across repeats.
    bool odd = ((static_cast<int>(u * 8) + static_cast<int>(v * 8)) & 1) != 0;
    c = odd ? kCheckDark : kCheckLight;
}

}  // namespace

std::optional<TexturePixels> generateTexture(std::string_view name) {
    using Shade = void (*)(float, float, Rgb&, float&);
    static constexpr std::pair<std::string_view, Shade> kTable[] = {
        {"road", road}, {"water", water}, {"arrow", arrow},       {"grass", grass},
        {"dirt", dirt}, {"sand", sand},   {"concrete", concrete}, {"checker", checker},
    };
    // The match is exact and case-sensitive; an unknown name paints nothing.
    for (auto& [n, shade] : kTable)
        if (n == name) return paint(shade);
    return std::nullopt;
}

}  // namespace rh
