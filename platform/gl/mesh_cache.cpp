/*
 * Keeps GPU buffers for meshes, keyed by the mesh's address, with a weak reference that tells
 * whether the entry still belongs to a living mesh. A first request checks the indices, measures
 * the bounds, splits a large mesh into clusters, packs the vertices and fills the buffers; later
 * requests return the stored entry. Geometry of meshes not marked readable is freed after the
 * upload, so the buffers are then the cache's only copy. Entries of dead meshes go when
 * dropExpired runs or when their address is used again.
 */
#include "platform/gl/mesh_cache.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/log.hpp"

namespace rh {
namespace {

// A vertex as the GPU keeps it (the driver holds it in ordinary memory): the normal packed in
// 2_10_10_10 (lighting is per face, low-poly), 28 bytes instead of 36.
struct GpuVertex {
    Vec3 position;
    Vec2 uv;
    std::uint32_t normal;
    VertexColour colour;
};

// Each component becomes a signed 10-bit integer, x in the lowest bits: 1 gives 511, and -1 gives
// -511, which the mask turns into 0x201. The top two bits stay 0.
std::uint32_t packNormal(Vec3 n) {
    auto bits = [](float v) {
        const int q = static_cast<int>(std::lround(std::clamp(v, -1.f, 1.f) * 511.f));
        return static_cast<std::uint32_t>(q) & 0x3ffu;
    };
    return bits(n.x) | bits(n.y) << 10 | bits(n.z) << 20;
}

// The one change made to a shared mesh (meshes are made mutable and shared as const): one that
// is only drawn gives up its geometry once the buffers hold it.
void letGoOfGeometry(const Mesh& mesh) {
    // Swapping with an empty vector gives the memory back, where clear() would keep the capacity.
    auto& m = const_cast<Mesh&>(mesh);
    std::vector<MeshVertex>().swap(m.vertices);
    std::vector<std::uint32_t>().swap(m.indices);
}

}  // namespace

// Deletes GL objects, so the context must still be current when the cache is destroyed.
MeshCache::~MeshCache() {
    for (auto& [key, m] : entries_) release(m);
}

// Resetting the whole entry clears the names, clusters and source together, so a second release
// does nothing.
void MeshCache::release(GpuMesh& m) {
    if (m.ebo) glDeleteBuffers(1, &m.ebo);
    if (m.vbo) glDeleteBuffers(1, &m.vbo);
    if (m.vao) glDeleteVertexArrays(1, &m.vao);
    m = GpuMesh{};
}

const GpuMesh& MeshCache::get(const MeshRef& mesh) {
    auto it = entries_.find(mesh.get());
    // An expired entry at this address belonged to a mesh that has since been freed.
    if (it != entries_.end() && !it->second.source.expired()) return it->second;
    if (it == entries_.end()) it = entries_.emplace(mesh.get(), GpuMesh{}).first;
    GpuMesh& g = it->second;
    // This must come before the source is set, because release wipes the entry. Setting the source
    // ahead of the early returns below means an empty or faulty mesh is remembered and not checked
    // or logged on each draw.
    release(g);
    g.source = mesh;

    const std::size_t vertexCount = mesh->vertices.size();
    bool inRange = std::all_of(mesh->indices.begin(), mesh->indices.end(),
                               [&](std::uint32_t i) { return i < vertexCount; });
    if (!inRange) {
        Log::error("mesh with " + std::to_string(vertexCount) +
                   " vertices has an index out of range; not drawn");
        return g;
    }
    const std::size_t indexCount = mesh->indices.size() / 3 * 3;  // whole triangles only
    if (indexCount == 0) return g;
    Bounds bounds;
    for (const MeshVertex& v : mesh->vertices) bounds.add(v.position);
    g.boundsCentre = bounds.centre();
    g.boundsRadius = bounds.radius();
    g.faceted = mesh->faceted;
    g.twoSided = mesh->twoSided;

    ClusteredMesh clustered;
    if (indexCount / 3 > 2 * kClusterTriangles) {
        clustered = buildClusters(*mesh, kClusterTriangles);
        g.clusters = std::move(clustered.clusters);
        g.edgeLength = clustered.edgeLength;
    }
    const bool whole = g.clusters.empty();
    const std::uint32_t* indices = whole ? mesh->indices.data() : clustered.indices.data();
    // The clustered list holds all levels one after another, so it is usually longer than
    // indexCount.
    const std::size_t uploaded = whole ? indexCount : clustered.indices.size();

    std::vector<GpuVertex> vertices;
    vertices.reserve(vertexCount);
    for (const MeshVertex& v : mesh->vertices)
        vertices.push_back({v.position, v.uv, packNormal(v.normal), v.colour});
    glGenVertexArrays(1, &g.vao);
    glBindVertexArray(g.vao);
    glGenBuffers(1, &g.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexCount * sizeof(GpuVertex)),
                 vertices.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &g.ebo);
    // The element buffer binding is recorded in the bound VAO, so the VAO has to be bound first.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
    const void* indexData = indices;
    std::vector<std::uint16_t> narrow;  // indices as 16 bits when they fit
    // With 65535 vertices the highest index is 65534, which still fits 16 bits.
    if (vertexCount <= 0xffff) {
        narrow.assign(indices, indices + uploaded);
        indexData = narrow.data();
        g.indexType = GL_UNSIGNED_SHORT;
        g.indexBytes = 2;
    }
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(uploaded * g.indexBytes),
                 indexData, GL_STATIC_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(GpuVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(GpuVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(GpuVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_INT_2_10_10_10_REV, GL_TRUE, stride,
                          reinterpret_cast<const void*>(offsetof(GpuVertex, normal)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<const void*>(offsetof(GpuVertex, colour)));
    glBindVertexArray(0);
    // Counts the full-detail triangles only. Level 0 of all clusters comes first in the buffer, so
    // this many indices from the start draw the whole mesh even when it is clustered.
    g.indexCount = static_cast<GLsizei>(indexCount);
    // Must stay after the uploads: the vertices are read from the mesh, and `indices` may point
    // straight into it.
    if (!mesh->readable) letGoOfGeometry(*mesh);
    return g;
}

void MeshCache::dropExpired() {
    // erase returns the next entry, so the iterator advances by hand only when nothing is removed.
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.source.expired()) {
            release(it->second);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace rh
