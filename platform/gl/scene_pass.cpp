/*
 * Draws a frame in two stages. prepare() walks the world, settles camera, light and sky in frame_,
 * sorts the visible items into opaque, fading and blended lists, and digests what it found; draw()
 * then turns that state into GL calls without looking at the world again. The lists hold plain
 * pointers to meshes and materials, so draw() has to follow prepare() before either goes away.
 * Shader variants are built on demand, and current_ names the one whose frame uniforms are loaded,
 * so whatever binds another program has to clear it.
 */
#include "platform/gl/scene_pass.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/log.hpp"
#include "engine/render/render_components.hpp"
#include "engine/scene/world.hpp"
#include "platform/gl/frame_digest.hpp"

namespace rh {
namespace {

// Has no #version line, as withDefines() puts it in front with the variant's defines. The
// attribute locations are fixed because a mesh's one vertex array is drawn with whichever variant
// its item needs. vFog is the share of the surface's own colour left: at density 0.01 and distance
// 100 it is exp(-1), about 0.37. Ambient light is full on faces looking up, 0.8 of it on upright
// ones and 0.6 on those looking down.
const char* kVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec3 aNormal;
layout(location = 3) in vec4 aColour;
uniform mat4 uViewProj;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform vec4 uUvTransform;  // scale in xy, offset in zw
uniform vec3 uCameraPos;
uniform vec3 uLightDir;  // towards the light
uniform vec3 uLightColour;
uniform float uAmbient;
uniform float uFogDensity;
out vec4 vColour;
out float vFog;
#ifdef TEXTURED
out vec2 vUv;
#endif
#ifdef FACETED
out vec3 vWorld;
#else
flat out vec3 vLight;  // the last vertex's: a face is lit by one normal
#endif
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vColour = aColour;
    vFog = exp(-uFogDensity * distance(world.xyz, uCameraPos));
#ifdef TEXTURED
    vUv = aUv * uUvTransform.xy + uUvTransform.zw;
#endif
#ifdef FACETED
    vWorld = world.xyz;
#else
    vec3 n = normalize(uNormalMatrix * aNormal);
    vLight = uLightColour * max(dot(n, uLightDir), 0.0) + uAmbient * (0.8 + 0.2 * n.y);
#endif
    gl_Position = uViewProj * world;
}
)";

const char* kFragment = R"(
in vec4 vColour;
in float vFog;
#ifdef TEXTURED
in vec2 vUv;
uniform sampler2D uTexture;
#endif
#ifdef FACETED
in vec3 vWorld;
uniform vec3 uLightDir;
uniform vec3 uLightColour;
uniform float uAmbient;
#else
flat in vec3 vLight;
#endif
uniform vec4 uColour;
uniform vec3 uFogColour;
uniform float uFade;
out vec4 fragColour;
void main() {
    vec4 base = uColour * vColour;
#ifdef TEXTURED
    base *= texture(uTexture, vUv);
#endif
#ifdef FACETED
    // The face normal from screen-space derivatives: screen right x screen up points at the
    // viewer, whichever way the triangle is wound.
    vec3 n = normalize(cross(dFdx(vWorld), dFdy(vWorld)));
    vec3 light = uLightColour * max(dot(n, uLightDir), 0.0) + uAmbient * (0.8 + 0.2 * n.y);
#else
    vec3 light = vLight;
#endif
    fragColour = vec4(mix(uFogColour, base.rgb * light, vFog), base.a);
#ifdef FADING
    fragColour.a *= uFade;  // blended over what lies behind
#endif
}
)";

// The sky: a grid at the far plane, so it shades only the pixels no opaque item covered,
// coloured per vertex (the gradient and the glow round the sun change slowly across the
// screen); the sun's disc is a small quad of its own. Below the horizon the ground covers the
// view, and where it does not, the clear (the camera's background, the colour of the haze)
// shows: a camera without roll draws the grid from just under the horizon up.
constexpr int kSkyColumns = 16, kSkyRows = 9;

// Needs no vertex buffer: every six vertex numbers make one cell. Number 100 is corner 4 of cell
// 16, the first cell of the second row, so it lands on grid point (1, 2). With z equal to w the
// depth is exactly 1, the cleared value, which passes because draw() sets GL_LEQUAL.
const char* kSkyVertex = R"(#version 330 core
uniform vec3 uForward;  // view direction at the screen's centre
uniform vec3 uRight;    // added per unit of x across the screen (-1..1)
uniform vec3 uUp;       // added per unit of y
uniform vec3 uHorizon;
uniform vec3 uZenith;
uniform vec3 uSunDir;
uniform vec3 uSunColour;
uniform ivec2 uCells;
uniform float uBottom;  // the grid covers the screen from this y (-1..1) up
out vec3 vColour;
void main() {
    const ivec2 corners[6] = ivec2[6](ivec2(0, 0), ivec2(1, 0), ivec2(1, 1),
                                      ivec2(0, 0), ivec2(1, 1), ivec2(0, 1));
    int cell = gl_VertexID / 6;
    ivec2 at = ivec2(cell % uCells.x, cell / uCells.x) + corners[gl_VertexID % 6];
    vec2 t = vec2(at) / vec2(uCells);
    vec2 p = vec2(t.x * 2.0 - 1.0, mix(uBottom, 1.0, t.y));
    vec3 d = normalize(uForward + uRight * p.x + uUp * p.y);
    vec3 sky = mix(uHorizon, uZenith, sqrt(clamp(d.y, 0.0, 1.0)));
    vColour = sky + uSunColour * 0.35 * pow(max(dot(d, uSunDir), 0.0), 10.0);
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* kSkyFragment = R"(#version 330 core
in vec3 vColour;
out vec4 fragColour;
void main() {
    fragColour = vec4(vColour, 1.0);
}
)";

const char* kSunVertex = R"(#version 330 core
uniform vec2 uCentre;  // on the screen, -1..1
uniform vec2 uSize;    // half the quad's size, same units
out vec2 vAt;
void main() {
    const vec2 corners[6] = vec2[6](vec2(-1, -1), vec2(1, -1), vec2(1, 1),
                                    vec2(-1, -1), vec2(1, 1), vec2(-1, 1));
    vAt = corners[gl_VertexID];
    gl_Position = vec4(uCentre + vAt * uSize, 1.0, 1.0);
}
)";

// The halo is squared for its alpha, so it peaks at 0.09 (0.3 * 0.3) beside the disc's 1, and it
// reaches 0 at radius 1, before the quad's corners at 1.41, so no square edge shows.
const char* kSunFragment = R"(#version 330 core
in vec2 vAt;
uniform vec3 uSunColour;
out vec4 fragColour;
void main() {
    // A bright disc with a soft rim, in a faint halo.
    float r = length(vAt);
    float disc = 1.0 - smoothstep(0.22, 0.27, r);
    float halo = 0.3 * (1.0 - smoothstep(0.27, 1.0, r));
    fragColour = vec4(mix(uSunColour, vec3(1.0), 0.5), max(disc, halo * halo));
}
)";

// Where a program's source puts the defines of its variant.
std::string withDefines(const char* source, bool textured, bool faceted, bool fading) {
    std::string s = "#version 330 core\n";
    if (textured) s += "#define TEXTURED\n";
    if (faceted) s += "#define FACETED\n";
    if (fading) s += "#define FADING\n";
    return s + source;
}

const std::string kMainTex = "_MainTex";
// Items wider than this are the scene's ground and road: drawn after everything they lie under.
constexpr float kWideRadius = 150;
// Items on a layer with a cull distance fade over this last share of it.
constexpr float kFadeShare = 0.1f;

// A negative (mirroring) scale counts by its size: (1, -3, 2) gives 3. Radii grown by the largest
// axis still enclose a mesh stretched unevenly.
float maxAbs(Vec3 v) {
    return std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)});
}

// The inverse transpose of rotation * scale, column by column: what turns normals to world space.
std::array<float, 9> normalMatrix(Quat rotation, Vec3 scale) {
    // An axis scaled to nothing adds zero instead of an infinite column. Otherwise a scale of 2
    // along x halves that column, which keeps normals square to the stretched surface.
    auto inv = [](float s) { return std::fabs(s) > 1e-8f ? 1.f / s : 0.f; };
    Vec3 axes[3] = {rotation.rotate({1, 0, 0}) * inv(scale.x),
                    rotation.rotate({0, 1, 0}) * inv(scale.y),
                    rotation.rotate({0, 0, 1}) * inv(scale.z)};
    std::array<float, 9> m{};
    for (std::size_t c = 0; c < 3; ++c)
        for (std::size_t r = 0; r < 3; ++r) m[c * 3 + r] = axes[c][static_cast<int>(r)];
    return m;
}

}  // namespace

ScenePass::ScenePass() = default;

ScenePass::~ScenePass() {
    if (skyVao_) glDeleteVertexArrays(1, &skyVao_);
}

bool ScenePass::ready(std::string* error) {
    if (sky_.valid()) return true;
    if (failed_) return false;
    // The plain program and the sky are built at once, so a shader that cannot be built is
    // reported on the first 3D frame; the other variants follow when first drawn.
    std::string why;
    // program(0) logs its own failure and leaves why empty, so the log line below is for the sky
    // and sun alone.
    if (!program(0) || !sky_.build("sky", kSkyVertex, kSkyFragment, &why, programCache_) ||
        !sun_.build("sun", kSunVertex, kSunFragment, &why, programCache_)) {
        failed_ = true;
        if (!why.empty()) Log::error("3D drawing is off: " + why);
        if (error) *error = why.empty() ? "the scene shader cannot be built" : why;
        return false;
    }
    // A core profile refuses to draw with no vertex array bound, even when the shader reads no
    // attributes, so the sky and the sun share this empty one.
    glGenVertexArrays(1, &skyVao_);
    return true;
}

// Builds a variant the first time it is asked for. A failed build is stored as well, so later
// calls return null at once instead of compiling and logging again for each item.
ScenePass::Program* ScenePass::program(unsigned variant) {
    if (programs_[variant])
        return programs_[variant]->gl.valid() ? programs_[variant].get() : nullptr;
    auto p = std::make_unique<Program>();
    const bool textured = variant & kTextured, faceted = variant & kFaceted,
               fading = variant & kFading;
    std::string vs = withDefines(kVertex, textured, faceted, fading);
    std::string fs = withDefines(kFragment, textured, faceted, fading);
    std::string error;
    std::string name = "scene-" + std::to_string(variant);
    if (!p->gl.build(name.c_str(), vs.c_str(), fs.c_str(), &error, programCache_)) {
        Log::error("3D drawing: " + error);
        programs_[variant] = std::move(p);
        return nullptr;
    }
    GLuint id = p->gl.id();
    // A uniform the variant's defines leave out gets location -1, which glUniform calls ignore, so
    // drawItems() can upload the full set without asking which variant is bound.
    p->viewProj = glGetUniformLocation(id, "uViewProj");
    p->model = glGetUniformLocation(id, "uModel");
    p->normalMatrix = glGetUniformLocation(id, "uNormalMatrix");
    p->uvTransform = glGetUniformLocation(id, "uUvTransform");
    p->colour = glGetUniformLocation(id, "uColour");
    p->cameraPos = glGetUniformLocation(id, "uCameraPos");
    p->lightDir = glGetUniformLocation(id, "uLightDir");
    p->lightColour = glGetUniformLocation(id, "uLightColour");
    p->ambient = glGetUniformLocation(id, "uAmbient");
    p->fogColour = glGetUniformLocation(id, "uFogColour");
    p->fogDensity = glGetUniformLocation(id, "uFogDensity");
    p->texture = glGetUniformLocation(id, "uTexture");
    p->fade = glGetUniformLocation(id, "uFade");
    programs_[variant] = std::move(p);
    return programs_[variant].get();
}

// Binds the variant and loads the frame's values once per switch, not per item. If a fading
// variant cannot be built, the item is drawn by its unfading twin: whole rather than missing.
void ScenePass::useProgram(unsigned variant) {
    Program* p = program(variant);
    if (!p) p = program(variant & ~static_cast<unsigned>(kFading));
    if (!p || p == current_) return;
    current_ = p;
    const Frame& f = frame_;
    glUseProgram(p->gl.id());
    glUniformMatrix4fv(p->viewProj, 1, GL_FALSE, f.viewProj.data());
    glUniform3f(p->cameraPos, f.eye.x, f.eye.y, f.eye.z);
    glUniform3f(p->lightDir, f.towardsLight.x, f.towardsLight.y, f.towardsLight.z);
    glUniform3f(p->lightColour, f.lightColour.x, f.lightColour.y, f.lightColour.z);
    glUniform1f(p->ambient, f.ambient);
    glUniform3f(p->fogColour, f.fogColour.x, f.fogColour.y, f.fogColour.z);
    glUniform1f(p->fogDensity, f.fogDensity);
    glUniform1i(p->texture, 0);
}

// Anything that changes the picture has to reach the digest, or two different pictures would share
// one. The returns without a camera or shaders come before any item is listed, so draw() then just
// clears to the background digested so far.
std::uint64_t ScenePass::prepare(World& world, int width, int height) {
    Frame& f = frame_;
    f = Frame{};
    f.width = width;
    f.height = height;
    opaque_.clear();
    fading_.clear();
    blended_.clear();
    FrameDigest digest;
    digest.add(width);
    digest.add(height);
    // One walk over the active components: the enabled camera with the highest depth (the
    // first one on a tie), the first light, and the mesh renderers.
    Camera* camera = nullptr;
    DirectionalLight* light = nullptr;
    renderers_.clear();
    world.forEachActiveComponent([&](Component& c) {
        if (auto* r = dynamic_cast<MeshRenderer*>(&c)) {
            renderers_.push_back(r);
        } else if (auto* cam = dynamic_cast<Camera*>(&c)) {
            if (!camera || cam->depth > camera->depth) camera = cam;
        } else if (auto* l = dynamic_cast<DirectionalLight*>(&c)) {
            if (!light) light = l;
        }
    });
    if (camera) {
        f.background[0] = camera->background.r;
        f.background[1] = camera->background.g;
        f.background[2] = camera->background.b;
        f.background[3] = camera->background.a;
    }
    digest.add(f.background);
    f.camera = camera && width > 0 && height > 0;
    if (!f.camera) return digest.value();
    if (!ready(nullptr)) {
        f.camera = false;
        return digest.value();
    }

    const SceneObject& eye = camera->object();
    f.eye = eye.worldPosition();
    const Quat rotation = eye.worldRotation();
    const float nearZ = std::max(camera->nearClip, 0.01f);
    const float farZ = std::max(camera->farClipPlane, nearZ + 0.01f);
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    const float fov = camera->viewFieldOfView(aspect);
    f.viewProj = perspectiveMatrix(fov, aspect, nearZ, farZ) * viewMatrix(f.eye, rotation);
    frustum_ = Frustum::fromViewProjection(f.viewProj);
    const float tanY = std::tan(fov * kDegToRad * 0.5f);
    // For 720 lines and a 60 degree view this is 360 / 0.577, about 624: an edge 1 unit long at
    // distance 10 covers some 62 pixels.
    focalPixels_ = static_cast<float>(height) * 0.5f / tanY;
    // Forward is local +z and up is +y; in these right-handed axes forward cross up gives -x for
    // the screen's right.
    const Vec3 forward = rotation.rotate({0, 0, 1}), up = rotation.rotate({0, 1, 0}),
               right = rotation.rotate({-1, 0, 0});
    f.skyForward = forward;
    f.skyRight = right * (tanY * aspect);
    f.skyUp = up * tanY;
    // Where the view's horizon crosses the screen (a little under it: the gradient there is the
    // haze's colour), for a camera without roll looking not straight up or down.
    f.skyBottom = -1;
    if (std::fabs(right.y) < 1e-3f && std::fabs(up.y) > 1e-3f) {
        // Solves forward.y + up.y * tanY * y = 0 for the screen height y where the view is level.
        // Pitched 10 degrees down with a 60 degree view it gives about 0.31, so the grid starts
        // near 0.25. With roll the horizon is slanted and the grid keeps the whole screen.
        const float horizon = -forward.y / (up.y * tanY);
        f.skyBottom = std::clamp(horizon - 0.06f, -1.f, 1.f);
    }
    // Without a light in the scene: a default sun, no fog and no sky.
    f.towardsLight = light ? -light->object().forward() : normalize(Vec3{-0.3f, 1, -0.4f});
    const Colour sun = light ? light->colour : Colour{1, 0.97f, 0.9f, 1};
    const float intensity = light ? light->intensity : 1.f;
    f.lightColour = {sun.r * intensity, sun.g * intensity, sun.b * intensity};
    f.ambient = light ? light->ambient : 0.35f;
    const Colour fog = light ? light->fogColour : camera->background;
    f.fogColour = {fog.r, fog.g, fog.b};
    f.fogDensity = light ? std::max(0.f, light->fogDensity) : 0.f;
    f.sky = light && light->skyColour.a > 0;
    // The sun's disc, when it is ahead: 1.5 degrees across, in a halo six times that.
    const float ahead = dot(f.towardsLight, forward);
    // The 0.05 floor drops a sun behind the camera or nearly square to the view, where the
    // divisions below would blow up.
    f.sunShown = f.sky && ahead > 0.05f;
    if (f.sunShown) {
        // Dividing by ahead projects the direction, and dividing by the view's half extents scales
        // it to -1..1. A sun 30 degrees to the right in a 16:9 view 60 degrees tall lands at x =
        // 0.56.
        f.sunCentre = {dot(f.towardsLight, right) / (ahead * tanY * aspect),
                       dot(f.towardsLight, up) / (ahead * tanY)};
        const float size = std::tan(4.5f * kDegToRad) / tanY;
        f.sunSize = {size / aspect, size};
    }
    if (light) f.zenith = {light->skyColour.r, light->skyColour.g, light->skyColour.b};
    // The eye, the sky vectors and the sun's place are not added: they follow from the matrix, the
    // size and the light's direction.
    digest.add(f.viewProj);
    digest.add(f.towardsLight);
    digest.add(f.lightColour);
    digest.add(f.ambient);
    digest.add(f.fogColour);
    digest.add(f.fogDensity);
    digest.add(f.zenith);
    digest.add(f.sky);

    for (MeshRenderer* r : renderers_) {
        if (!r->mesh || r->materials.empty()) continue;
        const SceneObject* o = &r->object();
        int layer = o->layer();
        float cull = (layer >= 0 && layer < kLayerCount)
                         ? camera->layerCullDistances[static_cast<std::size_t>(layer)]
                         : 0.f;
        Vec3 position = o->worldPosition();
        float toCamera = distance(position, f.eye);
        if (cull > 0 && toCamera > cull) continue;
        const GpuMesh& mesh = meshes_.get(r->mesh);
        if (mesh.indexCount == 0) continue;
        Vec3 scale = o->worldScale();
        Quat rot = o->worldRotation();
        Mat4 model = modelMatrix(position, rot, scale);
        Vec3 centre = transformPoint(model, mesh.boundsCentre);
        float s = maxAbs(scale);
        if (!frustum_.intersectsSphere(centre, mesh.boundsRadius * s)) continue;
        const Material& m = r->materials.front();
        // With a cull distance of 100 the fade is 1 up to 90, 0.5 at 95 and 0 at 100.
        float fade = cull > 0 ? std::clamp((cull - toCamera) / (cull * kFadeShare), 0.f, 1.f) : 1.f;
        if (fade <= 0) continue;
        if (!blendFades_) fade = 1;  // drawn whole up to where its layer ends
        GLuint texture = textures_.get(m.texture);
        unsigned variant = 0;
        if (texture != textures_.white()) variant |= kTextured;
        if (mesh.faceted) variant |= kFaceted;
        if (fade < 1) variant |= kFading;
        Item item{&mesh,
                  &m,
                  model,
                  normalMatrix(rot, scale),
                  distance(centre, f.eye),
                  mesh.boundsRadius * s,
                  s,
                  fade,
                  variant,
                  texture};
        // A see-through item near its layer's end belongs here and not in fading_, as it must not
        // write depth; it keeps the fading variant, so an alpha of 0.5 at fade 0.5 is drawn at
        // 0.25.
        const bool blended =
            m.colour.a < 0.999f || ((variant & kTextured) && textures_.seeThrough(m.texture));
        (blended ? blended_ : fade < 1 ? fading_ : opaque_).push_back(item);
        Vec2 offset = m.textureOffsets.empty() ? Vec2{} : m.textureOffset(kMainTex);
        digest.add(r->mesh.get());
        digest.add(model);
        digest.add(m.colour);
        digest.add(m.textureScale);
        digest.add(offset);
        digest.add(texture);
        digest.add(fade);
    }
    // Near to far for opaque (fewer shaded pixels), far to near for blended. What spans the
    // whole scene (ground, road) goes after the rest, the smaller first: the road lies on the
    // ground, and both lie under everything else.
    std::sort(opaque_.begin(), opaque_.end(), [](const Item& a, const Item& b) {
        const bool aWide = a.radius > kWideRadius, bWide = b.radius > kWideRadius;
        if (aWide != bWide) return bWide;
        return aWide ? a.radius < b.radius : a.distance < b.distance;
    });
    auto farFirst = [](const Item& a, const Item& b) { return a.distance > b.distance; };
    std::sort(fading_.begin(), fading_.end(), farFirst);
    std::sort(blended_.begin(), blended_.end(), farFirst);
    digest.add(blendFades_);
    // The edge limit is read as late as drawMesh(), where it picks cluster levels, so nothing
    // digested above would show a change of it.
    digest.add(maxEdgePixels_);
    return digest.value();
}

// Draws in list order and leaves blending and depth writes to draw(), so one routine serves all
// three lists.
void ScenePass::drawItems(const std::vector<Item>& items, SceneStats& stats) {
    bool culling = true;
    glEnable(GL_CULL_FACE);
    for (const Item& it : items) {
        useProgram(it.variant);
        if (!current_) continue;
        const Material& m = *it.material;
        Vec2 offset = m.textureOffsets.empty() ? Vec2{} : m.textureOffset(kMainTex);
        glUniformMatrix4fv(current_->model, 1, GL_FALSE, it.model.data());
        glUniformMatrix3fv(current_->normalMatrix, 1, GL_FALSE, it.normalMatrix.data());
        glUniform4f(current_->uvTransform, m.textureScale.x, m.textureScale.y, offset.x, offset.y);
        glUniform4f(current_->colour, m.colour.r, m.colour.g, m.colour.b, m.colour.a);
        glUniform1f(current_->fade, it.fade);
        if (it.variant & kTextured) glBindTexture(GL_TEXTURE_2D, it.texture);
        // Equal flags mean the state is wrong for this mesh: culling on for a two-sided one, or
        // off for a closed one.
        if (culling == it.mesh->twoSided) {
            culling = !it.mesh->twoSided;
            culling ? glEnable(GL_CULL_FACE) : glDisable(GL_CULL_FACE);
        }
        glBindVertexArray(it.mesh->vao);
        drawMesh(it, stats);
    }
    glDisable(GL_CULL_FACE);
}

void ScenePass::drawMesh(const Item& it, SceneStats& stats) {
    auto draw = [&](GLsizei first, GLsizei count) {
        // With an index buffer bound in the vertex array, the pointer argument is a byte offset:
        // index 300 with 2-byte indices starts at byte 600.
        glDrawElements(GL_TRIANGLES, count, it.mesh->indexType,
                       reinterpret_cast<const void*>(static_cast<std::uintptr_t>(first) *
                                                     it.mesh->indexBytes));
        ++stats.drawCalls;
        stats.triangles += static_cast<std::uint64_t>(count / 3);
    };
    const GpuMesh& mesh = *it.mesh;
    if (mesh.clusters.empty()) {
        draw(0, mesh.indexCount);
        return;
    }
    // Visible clusters at the coarsest level whose edges stay under the edge limit on screen,
    // near to far (hills in front hide the ones behind before they are shaded); ranges that
    // follow each other in the index buffer merge into one draw.
    clusterDraws_.clear();
    for (const MeshCluster& c : mesh.clusters) {
        Vec3 centre = transformPoint(it.model, c.centre);
        float radius = c.radius * it.scale;
        if (!frustum_.intersectsSphere(centre, radius)) continue;
        // Measured to the near side of the sphere, so the whole cluster meets the limit. Inside
        // the sphere the floor makes the edges come out huge, which selects level 0.
        float away = std::max(distance(centre, frame_.eye) - radius, 1e-3f);
        float edgePixels = mesh.edgeLength * it.scale * focalPixels_ / away;
        std::size_t level = 0;
        // Tries the coarsest level first and takes level 0 untested when none fits. At 25 pixels
        // an edge with a limit of 64, a factor of 2 gives 50 and fits, while 4 gives 100 and does
        // not.
        for (std::size_t k = kLodLevels - 1; k > 0; --k)
            if (edgePixels * kLodCellFactors[k] <= maxEdgePixels_) {
                level = k;
                break;
            }
        const IndexRange& r = c.lods[level];
        if (r.count > 0) clusterDraws_.push_back({away, r});
    }
    std::sort(clusterDraws_.begin(), clusterDraws_.end(),
              [](const ClusterDraw& a, const ClusterDraw& b) { return a.away < b.away; });
    // Sorted ranges starting at 0, 300 and 900, each of 300 indices, become two draws: 0 to 600
    // and 900 to 1200. The last run is still open when the loop ends, hence the draw after it.
    GLsizei first = 0, count = 0;
    for (const ClusterDraw& d : clusterDraws_) {
        const auto rFirst = static_cast<GLsizei>(d.range.first),
                   rCount = static_cast<GLsizei>(d.range.count);
        if (count > 0 && first + count == rFirst) {
            count += rCount;
            continue;
        }
        if (count > 0) draw(first, count);
        first = rFirst;
        count = rCount;
    }
    if (count > 0) draw(first, count);
}

void ScenePass::drawSky() {
    const Frame& f = frame_;
    // The sky's programs replace the bound scene program, so the next useProgram() must bind and
    // load afresh.
    current_ = nullptr;
    glDepthMask(GL_FALSE);
    glBindVertexArray(skyVao_);
    GLuint p = sky_.id();
    glUseProgram(p);
    auto vec3 = [](GLuint program, const char* name, Vec3 v) {
        glUniform3f(glGetUniformLocation(program, name), v.x, v.y, v.z);
    };
    vec3(p, "uForward", f.skyForward);
    vec3(p, "uRight", f.skyRight);
    vec3(p, "uUp", f.skyUp);
    vec3(p, "uHorizon", f.fogColour);
    vec3(p, "uZenith", f.zenith);
    vec3(p, "uSunDir", f.towardsLight);
    vec3(p, "uSunColour", f.lightColour);
    glUniform2i(glGetUniformLocation(p, "uCells"), kSkyColumns, kSkyRows);
    glUniform1f(glGetUniformLocation(p, "uBottom"), f.skyBottom);
    glDrawArrays(GL_TRIANGLES, 0, kSkyColumns * kSkyRows * 6);
    if (f.sunShown) {
        p = sun_.id();
        glUseProgram(p);
        vec3(p, "uSunColour", f.lightColour);
        glUniform2f(glGetUniformLocation(p, "uCentre"), f.sunCentre.x, f.sunCentre.y);
        glUniform2f(glGetUniformLocation(p, "uSize"), f.sunSize.x, f.sunSize.y);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDrawArrays(GL_TRIANGLES, 0, 6);
        glDisable(GL_BLEND);
    }
    glDepthMask(GL_TRUE);
}

void ScenePass::draw(SceneStats& stats) {
    const Frame& f = frame_;
    glClearColor(f.background[0], f.background[1], f.background[2], f.background[3]);
    // glClear obeys the depth mask, so depth writes have to be on here; drawSky() and the blended
    // list both turn them back on when done.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    stats.cameraFound = f.camera;
    if (!f.camera) return;
    // Values loaded last frame are stale and another pass may have bound its own program, so the
    // first item has to load again.
    current_ = nullptr;
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    drawItems(opaque_, stats);
    if (f.sky) drawSky();
    if (!fading_.empty() || !blended_.empty()) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // Fading solids keep writing depth: each hides its own far side and what it passes in
        // front of stays behind it.
        drawItems(fading_, stats);
        // Blended items are still tested against depth but do not write it, so a near one does not
        // cut away parts of another that overlaps it.
        glDepthMask(GL_FALSE);
        drawItems(blended_, stats);
        glDepthMask(GL_TRUE);
    }
    // Index buffer bindings are stored in the bound vertex array, so leaving a mesh's bound would
    // let later GL code change it.
    glBindVertexArray(0);
    glDisable(GL_DEPTH_TEST);
}

}  // namespace rh
