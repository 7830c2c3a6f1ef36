/*
 * Builds low-poly meshes for roadside props, station buildings and road furniture out of a
 * MeshBuilder's boxes, cylinders, lumps and eight-corner blocks. sceneryModel picks a builder by
 * kind and gives the varied ones a Dice made from the seed, which seedOf can derive from a name.
 * SceneryShapes::unitModel calls it for unit-sized models and keeps them for reuse, while the
 * station, guard rail and sign models are built afresh on each call. Where a building or sign has
 * a front, it faces -z. Details are set slightly proud of the surface behind them, so that the two
 * don't share a plane and flicker.
 */
#include "game/gameplay/scenery_models.hpp"

#include <algorithm>
#include <cmath>

#include "engine/render/mesh_builder.hpp"

namespace {

using rh::MeshBuilder;
using rh::Vec3;
using rh::VertexColour;

constexpr VertexColour rgb(int r, int g, int b) {
    return {static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g),
            static_cast<std::uint8_t>(b), 255};
}

constexpr VertexColour kBark = rgb(104, 74, 52);
constexpr VertexColour kPine = rgb(46, 96, 62);
constexpr VertexColour kLeaf = rgb(86, 140, 58);
constexpr VertexColour kBush = rgb(70, 118, 52);
constexpr VertexColour kStone = rgb(142, 138, 130);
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
    // The multiplication drives neighbouring seeds far apart. The shifts and xors in next() can
    // never leave a state of 0, so the + 1 matters for seed 0, which starts at 1.
    explicit Dice(std::uint32_t seed) : s_(seed * 2654435761u + 1) {}
    float next() {  // [0, 1)
        s_ ^= s_ << 13;
        s_ ^= s_ >> 17;
        s_ ^= s_ << 5;
        // Keeps the low 24 bits and divides by 2^24. A float holds 24 bits exactly, so the largest
        // result, 16777215 / 16777216, doesn't round up to 1.
        return static_cast<float>(s_ & 0xffffff) / 16777216.f;
    }
    float range(float lo, float hi) { return lo + (hi - lo) * next(); }
    // Steps the generator first, so two calls in a row don't return the same state. Each draw
    // shifts all later ones: adding or removing one in a prop's builder changes how existing seeds
    // look.
    std::uint32_t bits() {
        next();
        return s_;
    }

  private:
    std::uint32_t s_;
};

VertexColour vary(VertexColour c, Dice& d, float amount) {
    return rh::shade(c, d.range(-amount, amount));
}

void rock(MeshBuilder& b, Vec3 s, Dice& d) {
    VertexColour c = vary(kStone, d, 0.12f);
    b.lump({0, s.y * 0.42f, 0}, {s.x, s.y * 1.1f, s.z}, 0.35f, d.bits(), c);
    // About six rocks in ten get a second, half-size lump beside the first, in a darker shade.
    if (d.next() < 0.6f)
        b.lump({s.x * 0.38f, s.y * 0.2f, s.z * d.range(-0.3f, 0.3f)}, s * 0.5f, 0.4f, d.bits(),
               rh::shade(c, -0.1f));
}

void bush(MeshBuilder& b, Vec3 s, Dice& d) {
    const int n = 3;
    for (int i = 0; i < n; ++i) {
        // The lumps sit a third of a turn apart with up to half a step of jitter: 0 to 60 degrees,
        // 120 to 180 and 240 to 300. The ranges don't meet, so no two lumps fall in the same
        // direction.
        float a = 2 * rh::kPi * (static_cast<float>(i) + d.next() * 0.5f) / n;
        Vec3 at{std::cos(a) * s.x * 0.2f, s.y * d.range(0.32f, 0.45f), std::sin(a) * s.z * 0.2f};
        b.lump(at, {s.x * 0.62f, s.y * 0.8f, s.z * 0.62f}, 0.3f, d.bits(), vary(kBush, d, 0.12f));
    }
}

void pine(MeshBuilder& b, Vec3 s, Dice& d) {
    const float trunk = s.y * 0.22f;
    b.cylinder({0, 0, 0}, s.x * 0.08f, s.x * 0.06f, trunk * 1.2f, 5, kBark);
    VertexColour c = vary(kPine, d, 0.1f);
    const int tiers = 3;
    // Each tier starts 45% of the way up the one below and is 12% shorter, so the cones overlap.
    // For a pine 10 high the tiers start at 2.2, 4.05 and 5.67 and the last tip is at about 8.85.
    // The trunk, 2.64 high, ends inside the lowest cone.
    float bottom = trunk, height = (s.y - trunk) / 1.9f;
    for (int i = 0; i < tiers; ++i) {
        float radius = s.x * 0.5f * (1 - 0.22f * static_cast<float>(i));
        b.cylinder({0, bottom, 0}, radius, 0, height, 7, rh::shade(c, 0.06f * i));
        bottom += height * 0.45f;
        height *= 0.88f;
    }
}

void tree(MeshBuilder& b, Vec3 s, Dice& d) {
    const float trunk = s.y * 0.4f;
    // The trunk runs on to 55% of the height so that its top is hidden in the crown, which is
    // centred at 66%.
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
    // The block's four upper corners coincide in pairs on the ridge, which turns the box into a
    // prism. The corners go round the base first and then round the top in the same order. With w
    // 4, eaves 3 and rise 2, the base spans x -2 to 2 at y 3 and the ridge lies at x 0, y 5.
    b.block({Vec3{-hw, eaves, -hl}, Vec3{hw, eaves, -hl}, Vec3{hw, eaves, hl}, Vec3{-hw, eaves, hl},
             Vec3{0, eaves + rise, -hl}, Vec3{0, eaves + rise, -hl}, Vec3{0, eaves + rise, hl},
             Vec3{0, eaves + rise, hl}},
            c);
}

void shed(MeshBuilder& b, Vec3 s, Dice& d) {
    const float wall = s.y * 0.62f;
    VertexColour c = vary(kBarnRed, d, 0.1f);
    b.box({0, wall / 2, 0}, {s.x, wall, s.z}, c);
    // The rise is whatever height the walls leave, so the ridge ends at s.y: a shed 5 high has
    // walls of 3.1 and a roof of 1.9. The extra 0.5 makes an overhang of 0.25 on each side.
    gableRoof(b, s.x + 0.5f, s.z + 0.5f, wall, s.y - wall, kRoofGrey);
    b.box({0, wall * 0.4f, -s.z / 2 - 0.02f}, {s.x * 0.32f, wall * 0.8f, 0.1f}, kDark);
    b.box({0, wall * 0.4f, -s.z / 2 - 0.05f}, {s.x * 0.36f, 0.12f, 0.1f}, kWhite);
    for (float x : {-s.x * 0.33f, s.x * 0.33f})
        b.box({x, wall * 0.6f, -s.z / 2 - 0.02f}, {0.9f, 0.8f, 0.1f}, kGlass);
}

void barrier(MeshBuilder& b, Vec3 s) {
    for (float x : {-s.x / 2 + 0.2f, s.x / 2 - 0.2f}) {
        b.box({x, s.y * 0.4f, 0}, {0.12f, s.y * 0.8f, 0.12f}, kSteel);
        b.box({x, 0.05f, 0}, {0.2f, 0.1f, s.z}, kDark);
    }
    // At least two stripes, so both colours appear. The width is then worked out again to fill the
    // board exactly: 3 metres give 3 stripes of 1 metre rather than 0.8.
    const int stripes = std::max(2, static_cast<int>(s.x / 0.8f));
    const float w = s.x / static_cast<float>(stripes);
    for (int i = 0; i < stripes; ++i)
        b.box({-s.x / 2 + w * (static_cast<float>(i) + 0.5f), s.y * 0.75f, 0},
              {w, s.y * 0.3f, 0.08f}, i % 2 ? kWhite : kRed);
}

void stationSign(MeshBuilder& b, Vec3 s) {
    b.cylinder({0, 0, 0}, 0.12f, 0.1f, s.y * 0.72f, 6, kSteel);
    const float h = s.y * 0.28f;
    b.box({0, s.y - h / 2, 0}, {s.x, h, std::max(0.2f, s.z)}, kOrange);
    // The white strips are 0.04 deeper than the board and so stand out 0.02 on both faces.
    b.box({0, s.y - h * 0.62f, 0}, {s.x * 0.8f, h * 0.22f, std::max(0.2f, s.z) + 0.04f}, kWhite);
    b.box({0, s.y - h * 0.25f, 0}, {s.x * 0.4f, h * 0.16f, std::max(0.2f, s.z) + 0.04f}, kWhite);
}

void windmill(MeshBuilder& b, Vec3 s) {
    b.cylinder({0, 0, 0}, s.x * 0.09f, s.x * 0.05f, s.y * 0.9f, 6, kWhite);
    b.cylinder({0, 0, 0}, s.x * 0.2f, s.x * 0.18f, 0.4f, 6, kConcrete);
    // A turbine turning about its mast: three upright blades on arms.
    const float r = s.x * 0.42f, top = s.y, bottom = s.y * 0.55f;
    for (int i = 0; i < 3; ++i) {
        float a = 2 * rh::kPi * static_cast<float>(i) / 3;
        Vec3 dir{std::cos(a), 0, std::sin(a)};
        // Turning by -a about y points the frame's x axis along dir, so a blade's thin side faces
        // the mast and its 0.9 width runs along the circle. axisAngle takes degrees, hence the
        // division.
        b.pushFrame(dir * r, rh::Quat::axisAngle({0, 1, 0}, -a / rh::kDegToRad));
        b.box({0, (top + bottom) / 2, 0}, {0.18f, top - bottom, 0.9f}, kWhite);
        b.popFrame();
        for (float y : {bottom + 0.6f, top - 0.6f}) {
            // The arm is centred halfway out and is r long, so it reaches from the mast's axis to
            // the blade.
            b.pushFrame(dir * (r / 2) + Vec3{0, y, 0},
                        rh::Quat::axisAngle({0, 1, 0}, -a / rh::kDegToRad));
            b.box({}, {r, 0.12f, 0.12f}, kSteel);
            b.popFrame();
        }
    }
}

}  // namespace

// An FNV-1a hash, which gives a name the same seed on every run and platform; std::hash promises
// neither. The cast to unsigned char keeps bytes above 127 from being sign-extended where char is
// signed.
std::uint32_t seedOf(std::string_view name) {
    std::uint32_t h = 2166136261u;
    for (char c : name) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    return h;
}

// Only rock, bush, pine, tree and shed use the seed; the other kinds depend on size alone. An
// unknown kind becomes a concrete box of the given size standing on y = 0.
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

// These builders take every measurement as a fraction of the size, so a unit model can be scaled
// to fit. The others contain fixed measurements, such as the shed's 0.9 wide windows, which
// scaling would distort. A new kind belongs here only if its builder has none.
bool scalesWithSize(std::string_view kind) {
    return kind == "rock" || kind == "bush" || kind == "pine" || kind == "tree";
}

// Seeds with the same remainder share one mesh, colour included, so a kind costs at most
// kShapesPerKind models however many props use it. The first request builds the mesh and later
// ones find it in made_.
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
    // The parts stack without gaps: the floor ends at 0.2, the walls at 3.6, this roof slab at
    // 3.9, and the sign stands on it up to 5.0.
    b.box({0, h + 0.35f, 0}, {w + 0.8f, 0.3f, l + 0.8f}, kDark);
    // The front towards the road: a door, two windows, and the sign on the roof.
    const float front = -l / 2 - 0.03f;
    b.box({-1.6f, 1.25f, front}, {1.2f, 2.1f, 0.1f}, kDark);
    b.box({1.4f, 1.7f, front}, {3.2f, 1.3f, 0.1f}, kGlass);
    b.box({-3.4f, 1.7f, front}, {1.4f, 1.3f, 0.1f}, kGlass);
    b.box({0, h + 1.05f, -l / 2 + 0.3f}, {5, 1.1f, 0.25f}, kOrange);
    b.box({0, h + 1.05f, -l / 2 + 0.15f}, {4.2f, 0.3f, 0.1f}, kWhite);
    return b.build();
}

rh::MeshRef fuelStandModel() {
    MeshBuilder b;
    b.box({0, 0.12f, 0}, {1.6f, 0.24f, 4.2f}, kConcrete);
    for (float z : {-1.0f, 1.0f}) {
        // The pump stands on the 0.24 high plinth. The red band is 0.04 larger in x and z, so it
        // shows all round.
        b.box({0, 0.24f + 0.8f, z}, {0.7f, 1.6f, 0.55f}, kWhite);
        b.box({0, 0.24f + 1.35f, z}, {0.74f, 0.35f, 0.59f}, kRed);
        b.box({0, 0.24f + 0.95f, z - 0.3f}, {0.4f, 0.3f, 0.06f}, kDark);
    }
    // The canopy on four posts, with an orange fascia.
    for (float x : {-2.2f, 2.2f})
        for (float z : {-3.0f, 3.0f}) b.box({x, 2.4f, z}, {0.25f, 4.8f, 0.25f}, kSteel);
    b.box({0, 4.95f, 0}, {6, 0.3f, 8}, kWhite);
    // Reaches 0.05 past the roof slab on every side and hangs below it, hiding the edge where the
    // posts meet the slab at 4.8.
    b.box({0, 4.75f, 0}, {6.1f, 0.35f, 8.1f}, kOrange);
    return b.build();
}

rh::MeshRef parkingBayModel(float width, float length) {
    MeshBuilder b;
    const float t = 0.02f;
    b.box({0, t / 2, 0}, {width, t, length}, kConcrete);
    // The lines lie on the slab, from 0.02 to 0.03 high, with their outer edges flush with its
    // border.
    for (float x : {-width / 2 + 0.15f, width / 2 - 0.15f})
        b.box({x, t + 0.005f, 0}, {0.3f, 0.01f, length}, kYellow);
    for (float z : {-length / 2 + 0.15f, length / 2 - 0.15f})
        b.box({0, t + 0.005f, z}, {width, 0.01f, 0.3f}, kYellow);
    return b.build();
}

rh::MeshRef guardRailModel(const rh::Vec3* points, std::size_t count) {
    MeshBuilder b;
    constexpr float kRailY = 0.75f, kPostSpacing = 4;
    // Both distances run along the whole line, not per segment, so the post spacing carries over
    // the joints. With segments of 6 and 5 metres, posts stand at 0 and 4 on the first and at 8,
    // which is 2 metres into the second.
    float travelled = 0, nextPost = 0;
    // Written as i + 1 < count because count - 1 would wrap for 0; no points or a single one give
    // an empty mesh.
    for (std::size_t i = 0; i + 1 < count; ++i) {
        Vec3 a = points[i], c = points[i + 1];
        float len = rh::length(c - a);
        // Repeated points have no direction, and dividing by their length would spoil the
        // vertices.
        if (len < 1e-3f) continue;
        Vec3 dir = (c - a) / len;
        Vec3 side = rh::normalize(rh::cross({0, 1, 0}, dir)) * 0.06f;
        // The rail: a thin upright strip along the segment.
        Vec3 low{0, kRailY - 0.16f, 0}, high{0, kRailY + 0.16f, 0};
        b.block({a + low - side, a + low + side, c + low + side, c + low - side, a + high - side,
                 a + high + side, c + high + side, c + high - side},
                kSteel);
        for (; nextPost <= travelled + len; nextPost += kPostSpacing)
            b.box(a + dir * (nextPost - travelled) + Vec3{0, kRailY / 2, 0}, {0.14f, kRailY, 0.14f},
                  kDark);
        travelled += len;
    }
    return b.build();
}

rh::MeshRef roadSignModel(RoadSign sign) {
    MeshBuilder b;
    b.box({0, 1.1f, 0.05f}, {0.1f, 2.2f, 0.1f}, kSteel);
    const float y = 2.5f;
    if (sign == RoadSign::Fuel) {
        b.box({0, y, 0}, {1.1f, 1.1f, 0.06f}, kGreen);
        b.box({-0.1f, y - 0.05f, -0.04f}, {0.4f, 0.6f, 0.04f}, kWhite);
        b.box({0.2f, y + 0.05f, -0.04f}, {0.1f, 0.45f, 0.04f}, kWhite);
        return b.build();
    }
    b.box({0, y, 0}, {1.4f, 0.8f, 0.06f}, kYellow);
    // Two chevrons pointing the way of the bend (seen from the road, facing -z, screen left is +x).
    const float dirX = sign == RoadSign::BendLeft ? 1.f : -1.f;
    for (float off : {-0.3f, 0.15f}) {
        float x = off * dirX;
        Vec3 tip{x + 0.22f * dirX, y, -0.035f};
        Vec3 top{x - 0.08f * dirX, y + 0.3f, -0.035f}, bottom{x - 0.08f * dirX, y - 0.3f, -0.035f};
        Vec3 back{0.16f * dirX, 0, 0};
        // Each chevron is two slanted bars meeting at the tip, this one from the bottom and the
        // next to the top. They span z -0.035 to -0.045, just ahead of the board's face at -0.03.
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
