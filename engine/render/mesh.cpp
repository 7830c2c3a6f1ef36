/*
 * Builds box, cylinder and flat quad meshes centred on the origin, and derives bounds and per-face
 * normals from vertex and index lists. Triangles wind counter-clockwise seen from their front, and
 * the cylinder's normals are taken from that winding. Each builder fills positions and indices
 * first and computes bounds last, so they match the final vertices.
 */
#include "engine/render/mesh.hpp"

#include <algorithm>
#include <cmath>

namespace rh {

// Not updated automatically: call it again after changing positions. A mesh without vertices gets
// zero for both corners.
void Mesh::computeBounds() {
    Bounds b;
    for (auto& v : vertices) b.add(v.position);
    boundsMin = b.empty() ? Vec3{} : b.min;
    boundsMax = b.empty() ? Vec3{} : b.max;
}

// Gives every triangle its own three vertices, since a shared vertex can hold only one normal. The
// old lists stay intact until the end because the loop still reads them. Vertices that no index
// uses are dropped, as is an incomplete last triple.
void Mesh::computeFlatNormals() {
    std::vector<MeshVertex> flat;
    std::vector<std::uint32_t> idx;
    flat.reserve(indices.size());
    for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
        MeshVertex a = vertices[indices[t]], b = vertices[indices[t + 1]],
                   c = vertices[indices[t + 2]];
        Vec3 n = normalize(cross(b.position - a.position, c.position - a.position));
        for (MeshVertex* v : {&a, &b, &c}) {
            v->normal = n;
            idx.push_back(static_cast<std::uint32_t>(flat.size()));
            flat.push_back(*v);
        }
    }
    vertices = std::move(flat);
    indices = std::move(idx);
}

MeshRef makeBoxMesh(Vec3 size) {
    auto m = std::make_shared<Mesh>();
    Vec3 h = size * 0.5f;
    const Vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const Vec3& n : normals) {
        // Two axes spanning the face, ordered so the winding faces outwards.
        Vec3 u = std::fabs(n.y) > 0.5f ? Vec3{1, 0, 0} : Vec3{0, 1, 0};
        // u is perpendicular to n, so v has unit length and the corners reach exactly one
        // half-size along each axis.
        Vec3 v = cross(n, u);
        auto base = static_cast<std::uint32_t>(m->vertices.size());
        const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (auto& c : corners) {
            Vec3 p = mul(n + u * c[0] + v * c[1], h);
            m->vertices.push_back({p, n, {(c[0] + 1) * 0.5f, (c[1] + 1) * 0.5f}});
        }
        for (std::uint32_t i : {0u, 2u, 1u, 0u, 3u, 2u}) m->indices.push_back(base + i);
    }
    // Fix the winding per face so it is counter-clockwise from outside.
    for (std::size_t t = 0; t < m->indices.size(); t += 3) {
        auto& a = m->vertices[m->indices[t]];
        auto& b = m->vertices[m->indices[t + 1]];
        auto& c = m->vertices[m->indices[t + 2]];
        // For a unit box's +X face, triangle 0, 2, 1 has edges (0,1,1) and (0,1,0), whose cross
        // product is (-1,0,0); the dot is -1, so it becomes 0, 1, 2.
        if (dot(cross(b.position - a.position, c.position - a.position), a.normal) < 0)
            std::swap(m->indices[t + 1], m->indices[t + 2]);
    }
    m->computeBounds();
    return m;
}

MeshRef makeCylinderMesh(float radius, float height, int segments) {
    auto m = std::make_shared<Mesh>();
    segments = std::max(3, segments);
    float h = height * 0.5f;
    for (int i = 0; i < segments; ++i) {
        float a0 = 2 * kPi * i / segments, a1 = 2 * kPi * (i + 1) / segments;
        Vec3 p0{std::cos(a0) * radius, 0, std::sin(a0) * radius};
        Vec3 p1{std::cos(a1) * radius, 0, std::sin(a1) * radius};
        auto quad = [&](Vec3 a, Vec3 b, Vec3 c, Vec3 d) {
            auto base = static_cast<std::uint32_t>(m->vertices.size());
            // Normals stay empty here because computeFlatNormals fills them; texture coordinates
            // stay zero.
            for (Vec3 p : {a, b, c, d}) m->vertices.push_back({p, {}, {}});
            for (std::uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) m->indices.push_back(base + k);
        };
        quad(p0 + Vec3{0, -h, 0}, p0 + Vec3{0, h, 0}, p1 + Vec3{0, h, 0}, p1 + Vec3{0, -h, 0});
        auto tri = [&](Vec3 a, Vec3 b, Vec3 c) {
            auto base = static_cast<std::uint32_t>(m->vertices.size());
            for (Vec3 p : {a, b, c}) m->vertices.push_back({p, {}, {}});
            for (std::uint32_t k : {0u, 1u, 2u}) m->indices.push_back(base + k);
        };
        // The caps take p0 and p1 in opposite orders so that the top faces up and the bottom down.
        tri({0, h, 0}, p1 + Vec3{0, h, 0}, p0 + Vec3{0, h, 0});
        tri({0, -h, 0}, p0 + Vec3{0, -h, 0}, p1 + Vec3{0, -h, 0});
    }
    m->computeFlatNormals();
    m->computeBounds();
    return m;
}

MeshRef makeQuadMesh(float width, float depth, float uvRepeatX, float uvRepeatZ) {
    auto m = std::make_shared<Mesh>();
    float w = width * 0.5f, d = depth * 0.5f;
    m->vertices = {{{-w, 0, -d}, {0, 1, 0}, {0, 0}},
                   {{w, 0, -d}, {0, 1, 0}, {uvRepeatX, 0}},
                   {{w, 0, d}, {0, 1, 0}, {uvRepeatX, uvRepeatZ}},
                   {{-w, 0, d}, {0, 1, 0}, {0, uvRepeatZ}}};
    // Both triangles face +Y, matching the stored normals.
    m->indices = {0, 2, 1, 0, 3, 2};
    m->computeBounds();
    return m;
}

}  // namespace rh
