/*
 * Builds roadside props as vertex-coloured meshes out of lumps, cylinders, boxes and
 * eight-cornered blocks. sceneryModel picks a builder by its kind string; the natural kinds and
 * the shed draw their variation from one Dice made from the caller's seed, so the order of the
 * draws is part of how a prop looks. Models stand on y = 0 around their footprint's middle, with
 * the fronts of buildings and road signs towards -z; the guard rail instead follows the points it
 * is given. SceneryShapes keeps unit-sized models by kind and reduced seed for reuse, while the
 * other public builders make a new mesh on each call.
 */
#include "game/gameplay/scenery_models.hpp"

#include <algorithm>
#include <cmath>

#include "engine/render/mesh_builder.hpp"

namespace {

using rh::MeshBuilder;
using rh::Vec2;
using rh::Vec3;
using rh::VertexColour;

// Channels must lie in 0 to 255, as the casts wrap anything outside that range; alpha is fixed at
// opaque.
constexpr VertexColour rgb(int r, int g, int b) {
    return {static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g),
            static_cast<std::uint8_t>(b), 255};
}

constexpr VertexColour kBark = rgb(104, 74, 52);
constexpr VertexColour kPine = rgb(46, 96, 62);
constexpr VertexColour kLeaf = rgb(86, 140, 58);
constexpr VertexColour kBush = rgb(70, 118, 52);
constexpr VertexColour kStone = rgb(142, 138, 130);
constexpr VertexColour kMoss = rgb(104, 128, 70);
constexpr VertexColour kWhite = rgb(236, 234, 226);
constexpr VertexColour kRed = rgb(196, 58, 44);
constexpr VertexColour kBarnRed = rgb(150, 58, 44);
constexpr VertexColour kRoofGrey = rgb(82, 84, 90);
constexpr VertexColour kDark = rgb(48, 50, 56);
constexpr VertexColour kGlass = rgb(92, 128, 150);
constexpr VertexColour kSteel = rgb(170, 174, 180);
constexpr VertexColour kYellow = rgb(240, 190, 40);
constexpr VertexColour kOrange = rgb(238, 128, 34);
constexpr VertexColour kGreen = rgb(52, 140, 72);
constexpr VertexColour kConcrete = rgb(170, 168, 160);
constexpr VertexColour kCream = rgb(226, 214, 186);

// A small deterministic generator: the same seed gives the same prop.
class Dice {
  public:
    // The added 1 starts seed 0 at state 1: a state of 0 would stay 0 through every shift and xor
    // in next(). The multiplication spreads neighbouring seeds far apart.
    explicit Dice(std::uint32_t seed) : s_(seed * 2654435761u + 1) {}
    float next() {  // [0, 1)
        s_ ^= s_ << 13;
        s_ ^= s_ >> 17;
        s_ ^= s_ << 5;
        // Only the low 24 bits are used, which a float holds exactly, so the largest result is
        // 16777215 / 16777216 and can't round up to 1.
        return static_cast<float>(s_ & 0xffffff) / 16777216.f;
    }
    float range(float lo, float hi) { return lo + (hi - lo) * next(); }
    // Advances the state once, like next(), but hands out all 32 bits; the builders use it to seed
    // each lump and to pick a colour.
    std::uint32_t bits() {
        next();
        return s_;
    }

  private:
    std::uint32_t s_;
};

// Takes exactly one draw. Adding, dropping or moving a draw in a builder changes everything drawn
// after it, and so the look of existing props with the same seed.
VertexColour vary(VertexColour c, Dice& d, float amount) {
    return rh::shade(c, d.range(-amount, amount));
}

void rock(MeshBuilder& b, Vec3 s, Dice& d) {
    VertexColour c = vary(kStone, d, 0.12f);
    b.lump({0, s.y * 0.42f, 0}, {s.x, s.y * 1.1f, s.z}, 0.35f, d.bits(), c);
    // About six rocks in ten get a second, smaller lump. Its two draws happen only inside the
    // branch, so the moss and pebble that follow depend on which way this went.
    if (d.next() < 0.6f)
        b.lump({s.x * 0.38f, s.y * 0.2f, s.z * d.range(-0.3f, 0.3f)}, s * 0.5f, 0.4f, d.bits(),
               rh::shade(c, -0.1f));
    // Moss on its crown and a pebble at its foot.
    b.lump({s.x * d.range(-0.1f, 0.1f), s.y * 0.88f, s.z * d.range(-0.1f, 0.1f)},
           {s.x * 0.55f, s.y * 0.2f, s.z * 0.5f}, 0.3f, d.bits(), vary(kMoss, d, 0.1f));
    b.lump({-s.x * 0.5f, s.y * 0.06f, s.z * d.range(-0.4f, 0.4f)}, s * 0.2f, 0.4f, d.bits(),
           rh::shade(c, 0.08f));
}

void bush(MeshBuilder& b, Vec3 s, Dice& d) {
    const int n = 3;
    for (int i = 0; i < n; ++i) {
        // Spaces the three lumps a third of a turn apart and turns each on by up to half a step,
        // so they can't bunch up on one side: lump 1 lies between 120 and 180 degrees.
        float a = 2 * rh::kPi * (static_cast<float>(i) + d.next() * 0.5f) / n;
        Vec3 at{std::cos(a) * s.x * 0.2f, s.y * d.range(0.32f, 0.45f), std::sin(a) * s.z * 0.2f};
        b.lump(at, {s.x * 0.62f, s.y * 0.8f, s.z * 0.62f}, 0.3f, d.bits(), vary(kBush, d, 0.12f));
    }
    // A few blossoms (or berries) on top, one colour a bush.
    static constexpr VertexColour kBlossoms[] = {rgb(244, 236, 200), rgb(236, 196, 70),
                                                 rgb(200, 60, 70)};
    const VertexColour bloom = kBlossoms[d.bits() % 3];
    for (int i = 0; i < 4; ++i) {
        // The radius stays within 0.1 to 0.36 of the size, which keeps the blossoms over the
        // foliage, clear of both the centre and the rim.
        const float a = d.range(0, 2 * rh::kPi), r = d.range(0.1f, 0.36f);
        b.lump({std::cos(a) * s.x * r, s.y * d.range(0.68f, 0.8f), std::sin(a) * s.z * r}, s * 0.1f,
               0.2f, d.bits(), bloom);
    }
}

// Stacks three cones that overlap, each starting 0.45 of the previous cone's height above its
// base. With s.y = 10 the cones start at 2.2, 4.05 and 5.67, and the last one's tip is at about
// 8.85.
void pine(MeshBuilder& b, Vec3 s, Dice& d) {
    const float trunk = s.y * 0.22f;
    // The trunk runs a fifth past the lowest cone's base, so no gap shows where they meet.
    b.cylinder({0, 0, 0}, s.x * 0.08f, s.x * 0.06f, trunk * 1.2f, 5, kBark);
    VertexColour c = vary(kPine, d, 0.1f);
    const int tiers = 3;
    float bottom = trunk, height = (s.y - trunk) / 1.9f;
    for (int i = 0; i < tiers; ++i) {
        // The radii come to 0.5, 0.39 and 0.28 of s.x. More than four tiers would make this factor
        // negative.
        float radius = s.x * 0.5f * (1 - 0.22f * static_cast<float>(i));
        b.cylinder({0, bottom, 0}, radius, 0, height, 7, rh::shade(c, 0.06f * i));
        bottom += height * 0.45f;
        height *= 0.88f;
    }
}

void tree(MeshBuilder& b, Vec3 s, Dice& d) {
    const float trunk = s.y * 0.4f;
    // The trunk ends at 0.55 of the height, inside the main crown lump centred at 0.66.
    b.cylinder({0, 0, 0}, s.x * 0.07f, s.x * 0.05f, trunk + s.y * 0.15f, 6, kBark);
    VertexColour c = vary(kLeaf, d, 0.1f);
    b.lump({0, s.y * 0.66f, 0}, {s.x * 0.85f, s.y * 0.55f, s.z * 0.85f}, 0.25f, d.bits(), c);
    for (int i = 0; i < 2; ++i) {
        float a = d.range(0, 2 * rh::kPi);
        b.lump({std::cos(a) * s.x * 0.25f, s.y * d.range(0.5f, 0.75f), std::sin(a) * s.z * 0.25f},
               {s.x * 0.5f, s.y * 0.35f, s.z * 0.5f}, 0.3f, d.bits(), rh::shade(c, -0.08f));
    }
}

// A gable roof over x in [-w/2, w/2], z in [-l/2, l/2], eaves at `eaves`, ridge along z.
void gableRoof(MeshBuilder& b, float w, float l, float eaves, float rise, VertexColour c) {
    const float hw = w / 2, hl = l / 2;
    // The upper four corners fall together in pairs on the ridge, which turns the block into a
    // prism. They keep the order of the lower four, as in the other blocks here.
    b.block({Vec3{-hw, eaves, -hl}, Vec3{hw, eaves, -hl}, Vec3{hw, eaves, hl}, Vec3{-hw, eaves, hl},
             Vec3{0, eaves + rise, -hl}, Vec3{0, eaves + rise, -hl}, Vec3{0, eaves + rise, hl},
             Vec3{0, eaves + rise, hl}},
            c);
}

// A slab in the x-y plane from `from` to `to` (from.x < to.x), `thickness` under that line,
// `length` along z: a roof's pitch.
void pitch(MeshBuilder& b, Vec2 from, Vec2 to, float thickness, float length, VertexColour c) {
    // The thickness is measured straight down, not at right angles to the slope, so both ends of
    // the slab are upright and two pitches meet flush at the ridge.
    const float hl = length / 2;
    b.block({Vec3{from.x, from.y - thickness, -hl}, Vec3{to.x, to.y - thickness, -hl},
             Vec3{to.x, to.y - thickness, hl}, Vec3{from.x, from.y - thickness, hl},
             Vec3{from.x, from.y, -hl}, Vec3{to.x, to.y, -hl}, Vec3{to.x, to.y, hl},
             Vec3{from.x, from.y, hl}},
            c);
}

// A box standing in the x-y plane at depth z, turned `degrees` about z (a door's brace).
void turnedBox(MeshBuilder& b, Vec3 centre, Vec3 size, float degrees, VertexColour c) {
    // The frame moves the origin to `centre`, hence the box at {}. Each pushFrame needs its
    // popFrame, or all later parts would be turned too.
    b.pushFrame(centre, rh::Quat::axisAngle({0, 0, 1}, degrees));
    b.box({}, size, c);
    b.popFrame();
}

// Mixes fractions of the size with fixed measures in metres, such as the windows and trims, so it
// has to be built at its real size rather than scaled up from a unit model.
void shed(MeshBuilder& b, Vec3 s, Dice& d) {
    const float wall = s.y * 0.62f, rise = s.y - wall;
    const float hw = s.x / 2, hz = s.z / 2;
    VertexColour c = vary(kBarnRed, d, 0.1f);
    b.box({0, 0.1f, 0}, {s.x + 0.3f, 0.2f, s.z + 0.3f}, kConcrete);
    b.box({0, wall / 2, 0}, {s.x, wall, s.z}, c);
    // Gable walls under the roof, the roof's two pitches overhanging them, and a ridge cap.
    gableRoof(b, s.x, s.z, wall, rise * 0.96f, c);
    const VertexColour roof = vary(kRoofGrey, d, 0.08f);
    // Carries the roof's slope on for the 0.35 overhang, so the pitch passes 0.06 above the wall's
    // top. For a shed 8 wide and 6 high, wall is 3.72 and rise 2.28: the slope is 2.28 / 4 = 0.57,
    // and the eaves end at 3.78 - 0.2 = 3.58. The width must be above zero.
    const float eaves = wall + 0.06f - 0.35f * rise / hw, ridge = s.y + 0.06f;
    pitch(b, {-hw - 0.35f, eaves}, {0, ridge}, 0.16f, s.z + 0.6f, roof);
    pitch(b, {0, ridge}, {hw + 0.35f, eaves}, 0.16f, s.z + 0.6f, rh::shade(roof, -0.1f));
    b.box({0, ridge, 0}, {0.3f, 0.14f, s.z + 0.64f}, kDark);
    // White corner boards and eaves trim.
    for (float x : {-hw, hw})
        for (float z : {-hz, hz}) b.box({x, wall / 2, z}, {0.2f, wall, 0.2f}, kWhite);
    for (float z : {-hz - 0.02f, hz + 0.02f}) b.box({0, wall, z}, {s.x, 0.14f, 0.06f}, kWhite);
    // The front (-z): a barn door, white-framed and braced, between two framed windows.
    const float front = -hz - 0.03f, doorW = s.x * 0.34f, doorH = wall * 0.82f;
    // From here on, each layer of the front sits a little further towards -z than the one it
    // covers. Surfaces at equal depth would flicker or hide one another.
    b.box({0, doorH / 2, front}, {doorW, doorH, 0.08f}, rh::shade(c, -0.25f));
    const float trimZ = front - 0.05f;
    for (float x : {-doorW / 2, doorW / 2})
        b.box({x, doorH / 2, trimZ}, {0.14f, doorH, 0.06f}, kWhite);
    b.box({0, doorH, trimZ}, {doorW + 0.14f, 0.14f, 0.06f}, kWhite);
    // Dividing by kDegToRad turns radians into the degrees that turnedBox takes. A door 2.72 wide
    // and 3.05 high gives a brace at about 48 degrees, and its mirror image makes the cross.
    const float brace = std::atan2(doorH, doorW) / rh::kDegToRad;
    // Taking 0.2 off the diagonal keeps the brace's square ends from sticking out past the corners
    // of the door's frame.
    const float diagonal = std::hypot(doorW, doorH) - 0.2f;
    for (float sign : {-1.f, 1.f})
        turnedBox(b, {0, doorH / 2, trimZ}, {diagonal, 0.12f, 0.05f}, sign * brace, kWhite);
    // The windows are 1.1 wide whatever the shed's size, so they clear the door's frame only when
    // s.x is above about 3.65.
    for (float x : {-s.x * 0.34f, s.x * 0.34f}) {
        b.box({x, wall * 0.6f, front}, {1.1f, 1.0f, 0.08f}, kWhite);
        b.box({x, wall * 0.6f, front - 0.03f}, {0.85f, 0.75f, 0.06f}, kGlass);
        b.box({x, wall * 0.6f, front - 0.06f}, {0.08f, 0.75f, 0.04f}, kWhite);
    }
    // A loft hatch in the gable.
    b.box({0, wall + rise * 0.35f, front + 0.01f}, {0.8f, 0.7f, 0.08f}, kWhite);
    b.box({0, wall + rise * 0.35f, front - 0.02f}, {0.6f, 0.5f, 0.06f}, rh::shade(c, -0.25f));
}

void barrier(MeshBuilder& b, Vec3 s) {
    for (float x : {-s.x / 2 + 0.2f, s.x / 2 - 0.2f}) {
        b.box({x, s.y * 0.45f, 0}, {0.12f, s.y * 0.9f, 0.12f}, kSteel);
        // The feet are at least 0.9 deep even when the barrier itself is thin.
        b.box({x, 0.06f, 0}, {0.24f, 0.12f, std::max(s.z, 0.9f)}, kDark);
    }
    // Rounds down to whole stripes of at least 0.8, then stretches them to fill the width: s.x = 5
    // gives 6 stripes of 0.83. The minimum of two keeps both colours on a narrow barrier.
    const int stripes = std::max(2, static_cast<int>(s.x / 0.8f));
    const float w = s.x / static_cast<float>(stripes);
    for (int i = 0; i < stripes; ++i) {
        const float x = -s.x / 2 + w * (static_cast<float>(i) + 0.5f);
        // The two rails swap colours at each stripe, so red always stands over white and white
        // over red.
        b.box({x, s.y * 0.72f, 0}, {w, s.y * 0.26f, 0.08f}, i % 2 ? kWhite : kRed);
        b.box({x, s.y * 0.36f, 0}, {w, s.y * 0.14f, 0.06f}, i % 2 ? kRed : kWhite);
    }
    // A warning lamp on one post.
    b.box({s.x / 2 - 0.2f, s.y * 0.9f + 0.05f, 0}, {0.16f, 0.1f, 0.16f}, kDark);
    b.box({s.x / 2 - 0.2f, s.y * 0.9f + 0.18f, 0}, {0.2f, 0.16f, 0.2f}, kOrange);
}

// A station's sign on a pole: an orange board framed in dark grey with a white band and a fuel
// pump on it, both faces alike (it turns).
void stationSign(MeshBuilder& b, Vec3 s) {
    // The board's top edge is at s.y: for s.y = 8 the board is 2.4 high around 6.8, and the pole
    // stops at its lower edge, 5.6. The parts laid on the board are centred on z = 0 and made
    // deeper than what they cover, which is how one box shows on both faces.
    const float depth = std::max(0.2f, s.z), h = s.y * 0.3f, mid = s.y - h / 2;
    b.cylinder({0, 0, 0}, 0.3f, 0.26f, 0.3f, 8, kConcrete);
    b.cylinder({0, 0, 0}, 0.12f, 0.1f, s.y - h, 8, kSteel);
    b.box({0, mid, 0}, {s.x + 0.16f, h + 0.16f, depth}, kDark);
    b.box({0, mid, 0}, {s.x, h, depth + 0.04f}, kOrange);
    b.box({0, s.y + 0.12f, 0}, {s.x + 0.24f, 0.1f, depth + 0.1f}, kDark);
    b.box({0, mid - h * 0.28f, 0}, {s.x * 0.84f, h * 0.2f, depth + 0.08f}, kWhite);
    // The pump: body, screen and hose.
    const float pump = h * 0.42f, py = mid + h * 0.12f;
    b.box({-s.x * 0.12f, py, 0}, {pump * 0.6f, pump, depth + 0.08f}, kWhite);
    b.box({-s.x * 0.12f, py + pump * 0.2f, 0}, {pump * 0.36f, pump * 0.22f, depth + 0.1f}, kOrange);
    b.box({-s.x * 0.12f + pump * 0.42f, py + pump * 0.1f, 0},
          {pump * 0.1f, pump * 0.7f, depth + 0.08f}, kWhite);
    b.box({s.x * 0.2f, py, 0}, {s.x * 0.3f, h * 0.1f, depth + 0.08f}, kWhite);
}

// A wind turbine turning about its mast: a tapered tower on a footing, and above it a rotor of
// three bowed blades between two hubs, banded red where they bow out furthest.
void windmill(MeshBuilder& b, Vec3 s) {
    // Rotor heights are fractions of s.y and radii fractions of s.x, but hubs, footing and door
    // have fixed heights, so the model needs its real size.
    const float bottom = s.y * 0.42f, top = s.y * 0.97f, reach = s.x * 0.46f;
    b.cylinder({0, 0, 0}, s.x * 0.2f, s.x * 0.18f, 0.35f, 8, kConcrete);
    b.cylinder({0, 0.35f, 0}, s.x * 0.075f, s.x * 0.05f, bottom - 0.35f, 8, kWhite);
    b.box({0, 1.1f, -s.x * 0.07f}, {0.6f, 1.8f, 0.12f}, kDark);
    b.cylinder({0, bottom - 0.6f, 0}, s.x * 0.056f, s.x * 0.056f, 0.6f, 8, kRed);
    b.cylinder({0, bottom, 0}, s.x * 0.035f, s.x * 0.035f, top - bottom, 6, kSteel);
    for (float y : {bottom, top - 0.5f})
        b.cylinder({0, y, 0}, s.x * 0.08f, s.x * 0.08f, 0.5f, 8, kDark);
    b.cylinder({0, top, 0}, s.x * 0.08f, 0, 0.5f, 8, kDark);
    constexpr int kSegments = 8;
    // Both are half measures, since the corners below are offset by them to either side; a blade
    // is therefore 2 * chord wide along z.
    const float chord = std::max(0.25f, s.x * 0.06f), thick = chord * 0.35f;  // halves
    for (int blade = 0; blade < 3; ++blade) {
        // The frame turns about the mast, so one blade's profile in the x-y plane serves for all
        // three, at 0, 120 and 240 degrees.
        b.pushFrame({}, rh::Quat::axisAngle({0, 1, 0}, 120.f * static_cast<float>(blade)));
        auto at = [&](int i) {
            const float t = static_cast<float>(i) / kSegments;
            // The sine is 0 at both ends and 1 halfway, so a blade leaves the mast, bows out to
            // `reach` and comes back. With s.x = 10 and s.y = 20, point 4 of 8 lies 4.6 out at
            // height 14.15.
            return Vec2{reach * std::sin(rh::kPi * t), bottom + 0.25f + (top - bottom) * t};
        };
        for (int i = 0; i < kSegments; ++i) {
            const Vec2 p = at(i), q = at(i + 1);
            const float len = std::hypot(q.x - p.x, q.y - p.y);
            // At right angles to the segment and `thick` long, pointing away from the mast; it
            // keeps the blade equally thick where it runs steeply and where it leans.
            const Vec2 n{(q.y - p.y) / len * thick, -(q.x - p.x) / len * thick};
            // Segments 3 and 4 meet at the halfway point, so the red band is centred on the widest
            // part. A different kSegments needs different indices here.
            const VertexColour c = i == 3 || i == 4 ? kRed : kWhite;
            b.block({Vec3{p.x - n.x, p.y - n.y, -chord}, Vec3{p.x + n.x, p.y + n.y, -chord},
                     Vec3{p.x + n.x, p.y + n.y, chord}, Vec3{p.x - n.x, p.y - n.y, chord},
                     Vec3{q.x - n.x, q.y - n.y, -chord}, Vec3{q.x + n.x, q.y + n.y, -chord},
                     Vec3{q.x + n.x, q.y + n.y, chord}, Vec3{q.x - n.x, q.y - n.y, chord}},
                    c);
        }
        b.popFrame();
    }
}

}  // namespace

// The 32-bit FNV-1a hash, so a name gives the same seed in every run and on every platform, which
// std::hash does not promise. The cast to unsigned char keeps bytes above 127 from being
// sign-extended. An empty name gives the starting value.
std::uint32_t seedOf(std::string_view name) {
    std::uint32_t h = 2166136261u;
    for (char c : name) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    return h;
}

// An unknown kind gives a plain concrete block of the given size standing on the ground, not an
// error. Barrier, sign and windmill ignore the seed.
rh::MeshRef sceneryModel(std::string_view kind, rh::Vec3 size, std::uint32_t seed) {
    MeshBuilder b;
    Dice d(seed);
    if (kind == "rock")
        rock(b, size, d);
    else if (kind == "bush")
        bush(b, size, d);
    else if (kind == "pine")
        pine(b, size, d);
    else if (kind == "tree")
        tree(b, size, d);
    else if (kind == "shed")
        shed(b, size, d);
    else if (kind == "barrier")
        barrier(b, size);
    else if (kind == "sign")
        stationSign(b, size);
    else if (kind == "windmill")
        windmill(b, size);
    else
        b.box({0, size.y / 2, 0}, size, kConcrete);
    return b.build();
}

// These four builders use nothing but fractions of the size, so a unit model can be stretched to
// fit. A kind with any fixed measure must stay out, or its trims and posts would be stretched
// along with it. Keep this in step with the chain in sceneryModel.
bool scalesWithSize(std::string_view kind) {
    return kind == "rock" || kind == "bush" || kind == "pine" || kind == "tree";
}

// Reduces the seed to one of kShapesPerKind shapes, so props whose seeds leave the same remainder
// share one mesh, built on first use. It doesn't check the kind: ask scalesWithSize first, as a
// unit shed would still get windows 1.1 wide.
rh::MeshRef SceneryShapes::unitModel(std::string_view kind, std::uint32_t seed) {
    const std::uint32_t shape = seed % kShapesPerKind;
    auto key = std::make_pair(std::string(kind), shape);
    auto it = made_.find(key);
    if (it == made_.end())
        it = made_.emplace(std::move(key), sceneryModel(kind, {1, 1, 1}, shape + 1)).first;
    return it->second;
}

rh::MeshRef stationShopModel() {
    MeshBuilder b;
    const float w = 9, l = 6.5f, h = 3.4f;
    b.box({0, 0.1f, 0}, {w + 1.5f, 0.2f, l + 2.5f}, kConcrete);
    b.box({0, h / 2 + 0.2f, 0}, {w, h, l}, kCream);
    // A flat roof behind an orange fascia, and a plinth round the walls.
    b.box({0, h + 0.3f, 0}, {w + 0.6f, 0.2f, l + 0.6f}, kDark);
    b.box({0, h + 0.45f, 0}, {w + 0.7f, 0.5f, l + 0.7f}, kOrange);
    // Slightly smaller than the fascia but 0.01 higher, so it covers the orange top and leaves a
    // rim 0.15 wide.
    b.box({0, h + 0.45f, 0}, {w + 0.4f, 0.52f, l + 0.4f}, kRoofGrey);
    b.box({0, 0.45f, 0}, {w + 0.08f, 0.5f, l + 0.08f}, rh::shade(kCream, -0.25f));
    for (float x : {-w / 2, w / 2})
        for (float z : {-l / 2, l / 2}) b.box({x, h / 2 + 0.2f, z}, {0.3f, h, 0.3f}, kWhite);
    // The front towards the road: a glazed door, two framed windows under a green awning.
    const float front = -l / 2 - 0.03f;
    b.box({-1.6f, 1.3f, front}, {1.4f, 2.3f, 0.1f}, kWhite);
    b.box({-1.6f, 1.25f, front - 0.03f}, {1.1f, 2.05f, 0.08f}, kGlass);
    b.box({-1.2f, 1.2f, front - 0.07f}, {0.08f, 0.35f, 0.05f}, kDark);
    // Pairs of centre and width. The windows span -0.2 to 3.0 and -4.1 to -2.7, leaving room for
    // the door's frame at -2.3 to -0.9; the awning's -4.3 to 3.3 has to cover them all.
    for (auto [x, width] : {std::pair{1.4f, 3.2f}, std::pair{-3.4f, 1.4f}}) {
        b.box({x, 1.7f, front}, {width + 0.2f, 1.5f, 0.1f}, kWhite);
        b.box({x, 1.7f, front - 0.03f}, {width, 1.3f, 0.08f}, kGlass);
        b.box({x, 1.7f, front - 0.06f}, {0.08f, 1.3f, 0.05f}, kWhite);
    }
    // A wedge whose top falls from 3.0 at the wall to 2.78 at its outer edge, 1.1 out, where it
    // runs to a point.
    b.block({Vec3{-4.3f, 2.7f, front - 0.05f}, Vec3{3.3f, 2.7f, front - 0.05f},
             Vec3{3.3f, 2.95f, front}, Vec3{-4.3f, 2.95f, front}, Vec3{-4.3f, 2.78f, front - 1.1f},
             Vec3{3.3f, 2.78f, front - 1.1f}, Vec3{3.3f, 3.0f, front}, Vec3{-4.3f, 3.0f, front}},
            kGreen);
    // The sign on the roof, on two legs, with a white band.
    for (float x : {-1.8f, 1.8f}) b.box({x, h + 0.9f, -l / 2 + 0.3f}, {0.12f, 0.6f, 0.12f}, kSteel);
    b.box({0, h + 1.35f, -l / 2 + 0.3f}, {5.2f, 1.2f, 0.3f}, kDark);
    b.box({0, h + 1.35f, -l / 2 + 0.3f}, {5, 1.05f, 0.34f}, kOrange);
    b.box({0, h + 1.35f, -l / 2 + 0.3f}, {4.2f, 0.3f, 0.38f}, kWhite);
    // A cool box and a bin by the door.
    b.box({3.8f, 0.7f, front - 0.6f}, {1.0f, 1.0f, 0.7f}, kWhite);
    b.box({3.8f, 0.95f, front - 0.97f}, {0.8f, 0.35f, 0.04f}, kGlass);
    b.cylinder({0.1f, 0.2f, front - 0.5f}, 0.25f, 0.25f, 0.8f, 8, kGreen);
    return b.build();
}

rh::MeshRef fuelStandModel() {
    MeshBuilder b;
    // The island, its kerb's ends painted yellow.
    b.box({0, 0.12f, 0}, {1.6f, 0.24f, 4.2f}, kConcrete);
    for (float z : {-2.05f, 2.05f}) b.box({0, 0.13f, z}, {1.62f, 0.26f, 0.14f}, kYellow);
    // The 0.24 in the heights below is the island's top, so the second number is the height above
    // the island.
    for (float z : {-1.0f, 1.0f}) {
        b.box({0, 0.24f + 0.8f, z}, {0.7f, 1.6f, 0.55f}, kWhite);
        b.box({0, 0.24f + 1.35f, z}, {0.74f, 0.35f, 0.59f}, kRed);
        // A screen and a nozzle on each face, the hose hanging down.
        for (float side : {-1.f, 1.f}) {
            b.box({side * 0.36f, 0.24f + 1.05f, z}, {0.04f, 0.3f, 0.4f}, kDark);
            b.box({side * 0.37f, 0.24f + 1.1f, z}, {0.03f, 0.18f, 0.3f}, kGlass);
            b.box({side * 0.38f, 0.24f + 0.7f, z + 0.15f}, {0.06f, 0.25f, 0.1f}, kDark);
            b.box({side * 0.4f, 0.24f + 0.45f, z + 0.15f}, {0.04f, 0.5f, 0.05f}, kDark);
        }
    }
    // The canopy on four posts, with an orange fascia, a white stripe and lights underneath.
    for (float x : {-2.2f, 2.2f})
        for (float z : {-3.0f, 3.0f}) {
            b.box({x, 2.4f, z}, {0.25f, 4.8f, 0.25f}, kSteel);
            b.box({x, 0.3f, z}, {0.4f, 0.6f, 0.4f}, kYellow);
        }
    // The slab rests on the posts' tops at 4.8. The fascia below it is a solid box down to 4.575,
    // not a hollow frame.
    b.box({0, 4.95f, 0}, {6, 0.3f, 8}, kWhite);
    b.box({0, 4.75f, 0}, {6.1f, 0.35f, 8.1f}, kOrange);
    b.box({0, 4.75f, 0}, {6.14f, 0.1f, 8.14f}, kWhite);
    // The lights reach down to 4.535, just under the fascia's solid underside; set any higher they
    // would vanish inside it. They are the lowest point of the canopy for a truck passing beneath.
    for (float x : {-1.4f, 1.4f})
        for (float z : {-2.5f, 0.f, 2.5f}) b.box({x, 4.56f, z}, {0.8f, 0.05f, 0.8f}, kCream);
    return b.build();
}

rh::MeshRef parkingBayModel(float width, float length) {
    MeshBuilder b;
    const float t = 0.02f;
    b.box({0, t / 2, 0}, {width, t, length}, kConcrete);
    // The stripes lie on top of the slab and are set in by half their width, so the bay's outline
    // stays exactly width by length.
    for (float x : {-width / 2 + 0.15f, width / 2 - 0.15f})
        b.box({x, t + 0.005f, 0}, {0.3f, 0.01f, length}, kYellow);
    for (float z : {-length / 2 + 0.15f, length / 2 - 0.15f})
        b.box({0, t + 0.005f, z}, {width, 0.01f, 0.3f}, kYellow);
    return b.build();
}

rh::MeshRef guardRailModel(const rh::Vec3* points, std::size_t count) {
    MeshBuilder b;
    constexpr float kRailY = 0.75f, kPostSpacing = 4;
    float travelled = 0, nextPost = 0;
    // Writing i + 1 < count, rather than count - 1, keeps an unsigned count of 0 from wrapping
    // round; fewer than two points give an empty mesh and none is read.
    for (std::size_t i = 0; i + 1 < count; ++i) {
        Vec3 a = points[i], c = points[i + 1];
        float len = rh::length(c - a);
        // Skips repeated points, which have no direction and would divide by zero below.
        if (len < 1e-3f) continue;
        Vec3 dir = (c - a) / len;
        // Level and square to the segment, so the rail stays upright on a slope. A segment running
        // straight up has no such direction, so the points must not contain one.
        Vec3 side = rh::normalize(rh::cross({0, 1, 0}, dir)) * 0.06f;
        // The rail: a thin upright strip along the segment.
        Vec3 low{0, kRailY - 0.16f, 0}, high{0, kRailY + 0.16f, 0};
        b.block({a + low - side, a + low + side, c + low + side, c + low - side, a + high - side,
                 a + high + side, c + high + side, c + high - side},
                kSteel);
        // The rail's groove, darker, along both faces.
        const Vec3 gLow{0, kRailY - 0.05f, 0}, gHigh{0, kRailY + 0.05f, 0}, wide = side * 1.4f;
        // At 1.4 times the rail's half width, 0.084 against 0.06, the strip stands out on both
        // faces instead of being buried in the rail.
        b.block({a + gLow - wide, a + gLow + wide, c + gLow + wide, c + gLow - wide,
                 a + gHigh - wide, a + gHigh + wide, c + gHigh + wide, c + gHigh - wide},
                rh::shade(kSteel, -0.3f));
        // Both distances count from the rail's start, so the spacing carries on across bends.
        // Segments of 6 and 5 get posts at 0, 4 and 8, the last one 2 into the second segment. A
        // post falling exactly on a joint is placed once, as nextPost has already moved on.
        for (; nextPost <= travelled + len; nextPost += kPostSpacing)
            b.box(a + dir * (nextPost - travelled) + Vec3{0, kRailY / 2, 0}, {0.14f, kRailY, 0.14f},
                  kDark);
        // Has to come after the posts, which need the distance at the segment's start.
        travelled += len;
    }
    return b.build();
}

// Any value other than Fuel gets the yellow bend board, and any other than BendLeft points right.
rh::MeshRef roadSignModel(RoadSign sign) {
    MeshBuilder b;
    b.box({0, 1.1f, 0.05f}, {0.1f, 2.2f, 0.1f}, kSteel);
    b.box({0, 0.05f, 0.05f}, {0.3f, 0.1f, 0.3f}, kConcrete);
    const float y = 2.5f;
    if (sign == RoadSign::Fuel) {
        b.box({0, y, 0.01f}, {1.22f, 1.22f, 0.05f}, kWhite);
        b.box({0, y, 0}, {1.1f, 1.1f, 0.06f}, kGreen);
        b.box({-0.1f, y - 0.05f, -0.04f}, {0.4f, 0.6f, 0.04f}, kWhite);
        b.box({0.2f, y + 0.05f, -0.04f}, {0.1f, 0.45f, 0.04f}, kWhite);
        return b.build();
    }
    // The dark plate is larger but set back, so from the front it shows only as a rim, while from
    // behind it covers the yellow.
    b.box({0, y, 0.01f}, {1.52f, 0.92f, 0.05f}, kDark);
    b.box({0, y, 0}, {1.4f, 0.8f, 0.06f}, kYellow);
    // Two chevrons pointing the way of the bend (seen from the road, facing -z, screen left is +x).
    const float dirX = sign == RoadSign::BendLeft ? 1.f : -1.f;
    // The offsets are mirrored along with the arrow, so the chevron at 0.15 leads in either
    // direction.
    for (float off : {-0.3f, 0.15f}) {
        float x = off * dirX;
        Vec3 tip{x + 0.22f * dirX, y, -0.035f};
        Vec3 top{x - 0.08f * dirX, y + 0.3f, -0.035f}, bottom{x - 0.08f * dirX, y - 0.3f, -0.035f};
        Vec3 back{0.16f * dirX, 0, 0};
        // Each chevron is two slanted bars meeting at the tip, this one rising to it from below.
        // They start 0.005 in front of the board's face at -0.03, so they don't flicker against
        // it.
        b.block({bottom, bottom + back, tip + back, tip, bottom + Vec3{0, 0, -0.01f},
                 bottom + back + Vec3{0, 0, -0.01f}, tip + back + Vec3{0, 0, -0.01f},
                 tip + Vec3{0, 0, -0.01f}},
                kDark);
        b.block({tip, tip + back, top + back, top, tip + Vec3{0, 0, -0.01f},
                 tip + back + Vec3{0, 0, -0.01f}, top + back + Vec3{0, 0, -0.01f},
                 top + Vec3{0, 0, -0.01f}},
                kDark);
    }
    return b.build();
}
