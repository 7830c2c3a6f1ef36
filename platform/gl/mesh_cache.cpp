#include "platform/gl/mesh_cache.hpp"

#include <algorithm>
#include <cstddef>

#include "engine/core/log.hpp"

namespace rh {

MeshCache::~MeshCache() {
    for (auto& [key, m] : entries_) release(m);
}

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
    const std::size_t uploaded = whole ? indexCount : clustered.indices.size();

    glGenVertexArrays(1, &g.vao);
    glBindVertexArray(g.vao);
    glGenBuffers(1, &g.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexCount * sizeof(MeshVertex)),
                 mesh->vertices.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &g.ebo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(uploaded * sizeof(std::uint32_t)),
                 indices, GL_STATIC_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(MeshVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<const void*>(offsetof(MeshVertex, colour)));
    glBindVertexArray(0);
    g.indexCount = static_cast<GLsizei>(indexCount);
    return g;
}

void MeshCache::dropExpired() {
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
