// GPU copies of runtime meshes: one VAO with its vertex and index buffers per Mesh, uploaded on
// first draw and freed once the last MeshRef to it is gone. Meshes are treated as immutable once
// drawn; a scene that changes geometry hands the renderer a new MeshRef.
//
// Large meshes (terrain) are split into clusters with levels of detail on upload (see
// mesh_clusters.hpp), so the scene pass can skip the parts outside the view and draw far parts
// coarser: a software rasteriser pays for every submitted triangle on the submitting thread.
#pragma once

#include <epoxy/gl.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/mesh.hpp"
#include "platform/gl/mesh_clusters.hpp"

namespace rh {

struct GpuMesh {
    GLuint vao = 0, vbo = 0, ebo = 0;
    GLsizei indexCount = 0;              // 0 when the mesh is empty or its indices are out of range
    GLenum indexType = GL_UNSIGNED_INT;  // GL_UNSIGNED_SHORT when every index fits 16 bits
    GLsizei indexBytes = 4;
    Vec3 boundsCentre;  // local bounding sphere
    float boundsRadius = 0;
    std::vector<MeshCluster> clusters;       // empty for meshes drawn whole
    float edgeLength = 0;                    // mean edge of a clustered mesh
    bool faceted = false, twoSided = false;  // as the Mesh says
    std::weak_ptr<const Mesh> source;
};

class MeshCache {
  public:
    MeshCache() = default;
    ~MeshCache();
    MeshCache(const MeshCache&) = delete;
    MeshCache& operator=(const MeshCache&) = delete;

    // The GPU copy of the mesh, uploading it the first time it is seen; a mesh that is not
    // readable is left without its vertices and indices then.
    const GpuMesh& get(const MeshRef& mesh);
    // Frees the copies of meshes that no longer exist.
    void dropExpired();
    std::size_t size() const { return entries_.size(); }

    // Meshes with more than twice this many triangles are clustered, about this many triangles a
    // cluster: small enough (a level's terrain: about 160 m across) that the view skips most of
    // what it does not see and far parts are drawn coarser.
    static constexpr std::size_t kClusterTriangles = 512;

  private:
    static void release(GpuMesh& m);
    std::unordered_map<const Mesh*, GpuMesh> entries_;
};

}  // namespace rh
