/*
 * Turns coloured parts into one list of triangles. Each shape works out its corners in the current
 * frame's space, winds its faces away from a point inside it and ends in triangle(), which applies
 * the frame and appends three vertices of its own per face. A frame affects parts added after its
 * push, so pushes and pops must pair up. build() hands over the mesh but leaves the frame stack as
 * it is.
 */
#include "engine/render/mesh_builder.hpp"

#include <algorithm>
#include <cmath>

#include "engine/ui/widgets.hpp"

namespace rh {
namespace {

std::uint8_t toByte(float v) {
    // Clamping first keeps out-of-range colours from wrapping round in the byte; 0.5 gives 127.5,
    // which rounds to 128.
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f));
}

// Orders a triangle so that it faces away from `inside`.
void faceAway(Vec3& a, Vec3& b, Vec3& c, Vec3 inside) {
    Vec3 n = cross(b - a, c - a);
    // The direction from `inside` to the triangle's centroid counts as outward, and swapping two
    // corners reverses the cross product.
    if (dot(n, (a + b + c) / 3.f - inside) < 0) std::swap(b, c);
}

// Each step can be undone (the multipliers are odd), so different inputs give different results; 0
// stays 0.
std::uint32_t hash(std::uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    return x ^ (x >> 16);
}

}  // namespace

VertexColour toVertexColour(const Colour& c) {
    return {toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a)};
}

VertexColour shade(VertexColour c, float t) {
    auto f = [t](std::uint8_t v) {
        float x = static_cast<float>(v) / 255.f;
        // Moves x by the fraction t of its distance to white or black: 102 is 0.4, so t = 0.25
        // gives 0.55 (140) and t = -0.5 gives 0.2 (51).
        return toByte(t >= 0 ? x + (1 - x) * t : x * (1 + t));
    };
    return {f(c.r), f(c.g), f(c.b), c.a};
}

MeshBuilder::MeshBuilder() {
    // The identity frame at the bottom is never popped, so frames_.back() is valid everywhere.
    frames_.push_back({});
}

void MeshBuilder::pushFrame(Vec3 position, Quat rotation, Vec3 scale) {
    const Frame& f = frames_.back();
    // The new origin goes through the current frame, so it is scaled and turned by it. Scales
    // multiply per axis and act before the rotation, so a frame never shears its parts.
    frames_.push_back({place(position), f.rotation * rotation, mul(f.scale, scale)});
}

void MeshBuilder::popFrame() {
    if (frames_.size() > 1) frames_.pop_back();
}

Vec3 MeshBuilder::place(Vec3 p) const {
    const Frame& f = frames_.back();
    return f.position + f.rotation.rotate(mul(p, f.scale));
}

void MeshBuilder::triangle(Vec3 a, Vec3 b, Vec3 c, VertexColour colour) {
    Vec3 pa = place(a), pb = place(b), pc = place(c);
    const Vec3 s = frames_.back().scale;
    // Only an odd number of negative axes mirrors: {-1, 1, 1} has product -1, while {-1, -1, 1} is
    // a half turn and keeps the winding.
    if (s.x * s.y * s.z < 0) std::swap(pb, pc);  // a mirroring frame turns the winding over
    Vec3 n = cross(pb - pa, pc - pa);
    // Twice the triangle's area; the test below also keeps the normal's division away from zero.
    float area = length(n);
    if (area < 1e-10f) return;  // collapsed corners (wedges, cones) leave no face
    n = n / area;
    auto base = static_cast<std::uint32_t>(mesh_.vertices.size());
    for (Vec3 p : {pa, pb, pc}) mesh_.vertices.push_back({p, n, {}, colour});
    mesh_.indices.insert(mesh_.indices.end(), {base, base + 1, base + 2});
}

void MeshBuilder::quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, VertexColour colour) {
    // Both halves share the diagonal a-c; if two neighbouring corners coincide, one half is
    // dropped and the other still closes the face.
    triangle(a, b, c, colour);
    triangle(a, c, d, colour);
}

void MeshBuilder::box(Vec3 centre, Vec3 size, VertexColour c) {
    Vec3 h = size * 0.5f;
    auto at = [&](float x, float y, float z) { return centre + Vec3{x * h.x, y * h.y, z * h.z}; };
    block({at(-1, -1, -1), at(1, -1, -1), at(1, -1, 1), at(-1, -1, 1), at(-1, 1, -1), at(1, 1, -1),
           at(1, 1, 1), at(-1, 1, 1)},
          c);
}

void MeshBuilder::block(const std::array<Vec3, 8>& p, VertexColour colour) {
    Vec3 inside{};
    // The mean of the corners lies inside a convex block, which the facing test below relies on.
    for (const Vec3& v : p) inside = inside + v / 8.f;
    const int faces[6][4] = {{0, 1, 2, 3}, {4, 5, 6, 7}, {0, 1, 5, 4},
                             {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
    for (auto& f : faces) {
        // Swapping b and d reverses the winding but keeps a-c as the diagonal along which quad()
        // splits.
        Vec3 a = p[f[0]], b = p[f[1]], c = p[f[2]], d = p[f[3]];
        // The diagonals' cross product is the quad's normal even with one corner collapsed.
        if (dot(cross(c - a, d - b), (a + b + c + d) / 4.f - inside) < 0) std::swap(b, d);
        quad(a, b, c, d, colour);
    }
}

void MeshBuilder::cylinder(Vec3 base, float bottomRadius, float topRadius, float height,
                           int segments, VertexColour c) {
    // Fewer than three sides would enclose no volume.
    segments = std::max(3, segments);
    const Vec3 inside = base + Vec3{0, height * 0.5f, 0};
    const Vec3 top = base + Vec3{0, height, 0};
    for (int i = 0; i < segments; ++i) {
        float a0 = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
        float a1 = 2 * kPi * static_cast<float>(i + 1) / static_cast<float>(segments);
        Vec3 d0{std::cos(a0), 0, std::sin(a0)}, d1{std::cos(a1), 0, std::sin(a1)};
        Vec3 b0 = base + d0 * bottomRadius, b1 = base + d1 * bottomRadius;
        Vec3 t0 = top + d0 * topRadius, t1 = top + d1 * topRadius;
        // The side is split along b0-t1. In a cone t0 and t1 coincide, so the second half
        // collapses and triangle() drops it.
        Vec3 x = b0, y = b1, z = t1;
        faceAway(x, y, z, inside);
        triangle(x, y, z, c);
        x = b0, y = t1, z = t0;
        faceAway(x, y, z, inside);
        triangle(x, y, z, c);
        x = base, y = b0, z = b1;
        faceAway(x, y, z, inside);
        triangle(x, y, z, c);
        if (topRadius > 0) {
            x = top, y = t0, z = t1;
            faceAway(x, y, z, inside);
            triangle(x, y, z, c);
        }
    }
}

void MeshBuilder::cylinderX(Vec3 centre, float radius, float length, int segments, VertexColour c) {
    // A cylinder along y, turned so that y runs along x.
    pushFrame(centre, Quat::axisAngle({0, 0, 1}, -90));
    // Starting half the length down centres it on the frame's origin: length 2 runs from -1 to 1.
    cylinder({0, -length * 0.5f, 0}, radius, radius, length, segments, c);
    popFrame();
}

void MeshBuilder::lump(Vec3 centre, Vec3 size, float roughness, std::uint32_t seed,
                       VertexColour c) {
    // The golden ratio: with it the twelve points below are the corners of a regular icosahedron.
    const float t = (1 + std::sqrt(5.f)) / 2;
    Vec3 v[12] = {{-1, t, 0},  {1, t, 0},  {-1, -t, 0}, {1, -t, 0}, {0, -1, t},  {0, 1, t},
                  {0, -1, -t}, {0, 1, -t}, {t, 0, -1},  {t, 0, 1},  {-t, 0, -1}, {-t, 0, 1}};
    for (int i = 0; i < 12; ++i) {
        // The low 16 bits become 0..1. Neighbouring seeds use separate inputs, as 31 is more than
        // the 12 corners.
        float r =
            static_cast<float>(hash(seed * 31u + static_cast<std::uint32_t>(i)) & 0xffff) / 65535.f;
        // Dividing by the corner's own length makes `size` a diameter: roughness 0 puts each
        // corner 0.5 from the centre before stretching, and 0.4 puts it between 0.3 and 0.7.
        float k = (1 + roughness * (r * 2 - 1)) * 0.5f / std::sqrt(1 + t * t);
        v[i] = centre + mul(v[i] * k, size);
    }
    const int faces[20][3] = {{0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11},
                              {1, 5, 9},  {5, 11, 4}, {11, 10, 2}, {10, 7, 6}, {7, 1, 8},
                              {3, 9, 4},  {3, 4, 2},  {3, 2, 6},   {3, 6, 8},  {3, 8, 9},
                              {4, 9, 5},  {2, 4, 11}, {6, 2, 10},  {8, 6, 7},  {9, 8, 1}};
    for (auto& f : faces) {
        Vec3 a = v[f[0]], b = v[f[1]], d = v[f[2]];
        faceAway(a, b, d, centre);
        triangle(a, b, d, c);
    }
}

MeshRef MeshBuilder::build(bool readable) {
    auto m = std::make_shared<Mesh>(std::move(mesh_));
    // A moved-from mesh has no promised contents, so a fresh one makes the builder empty and
    // resets the flags.
    mesh_ = Mesh{};
    m->readable = readable;
    m->computeBounds();
    return m;
}

}  // namespace rh
