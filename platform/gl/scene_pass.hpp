// Draws the 3D scene: every active MeshRenderer seen by the highest-depth active Camera, lit by
// the first active DirectionalLight (its forward is the direction the light travels) with ambient
// light and exponential fog, under a sky that fades from the fog colour at the horizon to the
// light's sky colour overhead, with a sun towards the light (a transparent sky colour draws no
// sky: the camera's background, alpha included, shows instead, as for pictures of a model).
//
// What a software rasteriser pays for is shaded pixels and triangles, so the pass keeps both
// down: back faces of closed meshes are culled; opaque items draw near to far (the wide ground
// and road last, a clustered mesh's clusters near to far) with the depth test before any pixel
// is shaded (only cut-out textures discard, in their own program); the sky then fills only the
// pixels left uncovered; transparent items draw last, far to near, blended. Each face is lit by
// its last vertex's normal and fogged per vertex (faceted meshes alone are lit per pixel from
// their slope); plain-coloured materials fetch no texture; far clusters are drawn coarser. Items
// on a layer with a cull distance fade out over its last tenth, blended over what lies behind
// them (after the sky, far to near), or are cut where the layer ends when fades are off; a window
// narrower than 16:9 keeps the view's width.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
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
class DirectionalLight;
class MeshRenderer;

struct SceneStats {
    int drawCalls = 0;
    std::uint64_t triangles = 0;
    bool cameraFound = false;
};

class ScenePass {
  public:
    ScenePass();
    ~ScenePass();
    ScenePass(const ScenePass&) = delete;
    ScenePass& operator=(const ScenePass&) = delete;

    // Works out what the frame shows (camera, light, visible items) and returns a digest of it:
    // two frames with the same digest draw the same picture.
    std::uint64_t prepare(World& world, int width, int height);
    // Clears the frame to the camera's background (or a dark grey without a camera) and draws
    // what prepare() found.
    void draw(SceneStats& stats);
    MeshCache& meshes() { return meshes_; }
    // The shaders are built on first use: a UI-only scene never pays for them.
    bool ready(std::string* error);
    // Props at the end of their layer's distance fade out blended (true) or are cut there.
    void setBlendFades(bool on) { blendFades_ = on; }
    // Clustered meshes are drawn at the coarsest level whose edges stay this short on screen: far
    // terrain (in the haze) looks the same with a third of its triangles, and triangles cost a
    // software rasteriser as much as pixels do.
    void setMaxEdgePixels(float pixels) { maxEdgePixels_ = pixels; }
    // Where built programs are kept between runs (may be null; must outlive the pass).
    void setProgramCache(const ProgramBinaryCache* cache) { programCache_ = cache; }

  private:
    // Program variants, a bit each.
    enum Variant : unsigned {
        kTextured = 1,  // samples the material's texture
        kFaceted = 2,   // faces lit per pixel from their slope, normals ignored
        kFading = 4,    // its alpha multiplied by the item's fade
        kVariantCount = 8,
    };
    struct Program {
        GlProgram gl;
        GLint viewProj = -1, model = -1, normalMatrix = -1, uvTransform = -1, colour = -1,
              cameraPos = -1, lightDir = -1, lightColour = -1, ambient = -1, fogColour = -1,
              fogDensity = -1, texture = -1, fade = -1;
    };
    struct Item {
        const GpuMesh* mesh;
        const Material* material;
        Mat4 model;
        std::array<float, 9> normalMatrix;
        float distance;
        float radius;  // of the bounding sphere
        float scale;   // largest axis scale, for bounding spheres
        float fade;    // 1 drawn whole, towards 0 see-through
        unsigned variant;
        GLuint texture;
    };
    Program* program(unsigned variant);
    void useProgram(unsigned variant);
    void drawItems(const std::vector<Item>& items, SceneStats& stats);
    void drawMesh(const Item& item, SceneStats& stats);
    void drawSky();

    std::array<std::unique_ptr<Program>, kVariantCount> programs_;
    GlProgram sky_, sun_;
    GLuint skyVao_ = 0;  // the sky draws from vertex numbers alone
    Program* current_ = nullptr;
    const ProgramBinaryCache* programCache_ = nullptr;
    bool failed_ = false;
    MeshCache meshes_;
    TextureLibrary textures_;
    std::vector<Item> opaque_, fading_, blended_;  // reused every frame
    bool blendFades_ = true;
    float maxEdgePixels_ = 64;
    std::vector<MeshRenderer*> renderers_;
    struct ClusterDraw {
        float away;
        IndexRange range;
    };
    std::vector<ClusterDraw> clusterDraws_;  // reused every frame

    // The frame prepare() found.
    struct Frame {
        bool camera = false;
        int width = 0, height = 0;
        float background[4] = {0.05f, 0.06f, 0.08f, 1};
        Mat4 viewProj;
        Vec3 eye, towardsLight, lightColour, fogColour, zenith;
        float ambient = 0.35f, fogDensity = 0;
        bool sky = false;
        Vec3 skyForward, skyRight, skyUp;  // view directions: centre, per unit across and up
        float skyBottom = -1;              // the sky grid's lowest screen y
        bool sunShown = false;
        Vec2 sunCentre, sunSize;  // on the screen, -1..1
    } frame_;
    Frustum frustum_;
    float focalPixels_ = 1;  // pixels per unit of height at distance 1
};

}  // namespace rh
