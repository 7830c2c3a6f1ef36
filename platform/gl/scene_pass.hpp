// Draws the 3D scene: every active MeshRenderer seen by the highest-depth active Camera, lit by
// the first active DirectionalLight (its forward is the direction the light travels) with ambient
// light and exponential fog. Faces are shaded flat from screen-space derivatives, so every mesh
// gets the low-poly look whatever normals it carries, and either winding draws. Materials are
// opaque unless their colour's alpha is below 1; those draw after, back to front, blended.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/gl/gl_math.hpp"
#include "platform/gl/gl_program.hpp"
#include "platform/gl/mesh_cache.hpp"
#include "platform/gl/texture_library.hpp"

namespace rh {

class ProgramBinaryCache;

class World;
struct Material;
class Camera;

struct SceneStats {
    int drawCalls = 0;
    std::uint64_t triangles = 0;
    bool cameraFound = false;
};

class ScenePass {
  public:
    // Clears the frame to the camera's background (or `noCamera`) and draws the scene.
    void draw(World& world, int width, int height, SceneStats& stats);
    MeshCache& meshes() { return meshes_; }
    // The shader is built on first use: a UI-only scene never pays for it.
    bool ready(std::string* error);
    // Where built programs are kept between runs (may be null; must outlive the pass).
    void setProgramCache(const ProgramBinaryCache* cache) { programCache_ = cache; }

  private:
    struct Item {
        const GpuMesh* mesh;
        const Material* material;
        Mat4 model;
        float distance;
        float scale;  // largest axis scale, for bounding spheres
    };
    void collect(World& world, Vec3 cameraPos, const Camera& camera, const Frustum& frustum);
    void drawItems(const std::vector<Item>& items, SceneStats& stats);
    void drawMesh(const Item& item, SceneStats& stats);

    GlProgram program_;
    const ProgramBinaryCache* programCache_ = nullptr;
    bool failed_ = false;
    struct {
        GLint viewProj, model, uvTransform, colour, cameraPos, lightDir, lightColour, ambient,
            fogColour, fogDensity, texture;
    } u_{};
    MeshCache meshes_;
    TextureLibrary textures_;
    std::vector<Item> opaque_, blended_;  // reused every frame
    Frustum frustum_;
    Vec3 eye_;
    float focalPixels_ = 1;  // pixels per unit of height at distance 1
};

}  // namespace rh
