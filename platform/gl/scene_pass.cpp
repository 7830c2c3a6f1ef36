#include "platform/gl/scene_pass.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/log.hpp"
#include "engine/render/render_components.hpp"
#include "engine/scene/world.hpp"

namespace rh {
namespace {

const char* kVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
uniform mat4 uViewProj;
uniform mat4 uModel;
uniform vec4 uUvTransform;  // scale in xy, offset in zw
out vec3 vWorld;
out vec2 vUv;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vUv = aUv * uUvTransform.xy + uUvTransform.zw;
    gl_Position = uViewProj * world;
}
)";

const char* kFragment = R"(#version 330 core
in vec3 vWorld;
in vec2 vUv;
uniform vec4 uColour;
uniform vec3 uCameraPos;
uniform vec3 uLightDir;  // towards the light
uniform vec3 uLightColour;
uniform float uAmbient;
uniform vec3 uFogColour;
uniform float uFogDensity;
uniform sampler2D uTexture;
out vec4 fragColour;
void main() {
    vec4 texel = texture(uTexture, vUv);
    if (texel.a < 0.5) discard;  // cut-out textures (arrows)
    // The face normal from screen-space derivatives: screen right x screen up points at the
    // viewer, whichever way the triangle is wound.
    vec3 n = normalize(cross(dFdx(vWorld), dFdy(vWorld)));
    float diffuse = max(dot(n, uLightDir), 0.0);
    float sky = 0.8 + 0.2 * n.y;
    vec3 lit = uColour.rgb * texel.rgb * (uLightColour * diffuse + uAmbient * sky);
    float fog = exp(-uFogDensity * distance(vWorld, uCameraPos));
    fragColour = vec4(mix(uFogColour, lit, fog), uColour.a);
}
)";

// The enabled active camera with the highest depth (the first one on a tie).
Camera* pickCamera(World& world) {
    Camera* best = nullptr;
    for (auto& o : world.objects()) {
        if (o->destroyed() || !o->activeInHierarchy()) continue;
        for (auto& c : o->components())
            if (auto* cam = dynamic_cast<Camera*>(c.get());
                cam && cam->isActive() && (!best || cam->depth > best->depth))
                best = cam;
    }
    return best;
}

DirectionalLight* pickLight(World& world) {
    for (auto& o : world.objects()) {
        if (o->destroyed() || !o->activeInHierarchy()) continue;
        for (auto& c : o->components())
            if (auto* l = dynamic_cast<DirectionalLight*>(c.get()); l && l->isActive()) return l;
    }
    return nullptr;
}

// Coarser levels of a clustered mesh are used while their edges stay this short on screen.
constexpr float kMaxEdgePixels = 24;

float maxAbs(Vec3 v) {
    return std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)});
}

}  // namespace

bool ScenePass::ready(std::string* error) {
    if (program_.valid()) return true;
    if (failed_) return false;
    if (!program_.build("scene", kVertex, kFragment, error, programCache_)) {
        failed_ = true;
        return false;
    }
    GLuint p = program_.id();
    u_.viewProj = glGetUniformLocation(p, "uViewProj");
    u_.model = glGetUniformLocation(p, "uModel");
    u_.uvTransform = glGetUniformLocation(p, "uUvTransform");
    u_.colour = glGetUniformLocation(p, "uColour");
    u_.cameraPos = glGetUniformLocation(p, "uCameraPos");
    u_.lightDir = glGetUniformLocation(p, "uLightDir");
    u_.lightColour = glGetUniformLocation(p, "uLightColour");
    u_.ambient = glGetUniformLocation(p, "uAmbient");
    u_.fogColour = glGetUniformLocation(p, "uFogColour");
    u_.fogDensity = glGetUniformLocation(p, "uFogDensity");
    u_.texture = glGetUniformLocation(p, "uTexture");
    return true;
}

void ScenePass::collect(World& world, Vec3 cameraPos, const Camera& camera,
                        const Frustum& frustum) {
    opaque_.clear();
    blended_.clear();
    for (auto& o : world.objects()) {
        if (o->destroyed() || !o->activeInHierarchy()) continue;
        for (auto& c : o->components()) {
            auto* r = dynamic_cast<MeshRenderer*>(c.get());
            if (!r || !r->enabled() || !r->created() || !r->mesh || r->materials.empty()) continue;
            int layer = o->layer();
            float cull = (layer >= 0 && layer < kLayerCount)
                             ? camera.layerCullDistances[static_cast<std::size_t>(layer)]
                             : 0.f;
            Vec3 position = o->worldPosition();
            float toCamera = distance(position, cameraPos);
            if (cull > 0 && toCamera > cull) continue;
            const GpuMesh& mesh = meshes_.get(r->mesh);
            if (mesh.indexCount == 0) continue;
            Vec3 scale = o->worldScale();
            Mat4 model = modelMatrix(position, o->worldRotation(), scale);
            Vec3 centre = transformPoint(model, mesh.boundsCentre);
            float s = maxAbs(scale);
            if (!frustum.intersectsSphere(centre, mesh.boundsRadius * s)) continue;
            const Material& m = r->materials.front();
            Item item{&mesh, &m, model, distance(centre, cameraPos), s};
            (m.colour.a < 0.999f ? blended_ : opaque_).push_back(item);
        }
    }
    // Near to far for opaque (fewer shaded pixels), far to near for blended.
    std::sort(opaque_.begin(), opaque_.end(),
              [](const Item& a, const Item& b) { return a.distance < b.distance; });
    std::sort(blended_.begin(), blended_.end(),
              [](const Item& a, const Item& b) { return a.distance > b.distance; });
}

void ScenePass::drawItems(const std::vector<Item>& items, SceneStats& stats) {
    static const std::string kMainTex = "_MainTex";
    for (const Item& it : items) {
        const Material& m = *it.material;
        Vec2 offset = m.textureOffsets.empty() ? Vec2{} : m.textureOffset(kMainTex);
        glUniformMatrix4fv(u_.model, 1, GL_FALSE, it.model.data());
        glUniform4f(u_.uvTransform, m.textureScale.x, m.textureScale.y, offset.x, offset.y);
        glUniform4f(u_.colour, m.colour.r, m.colour.g, m.colour.b, m.colour.a);
        glBindTexture(GL_TEXTURE_2D, textures_.get(m.texture));
        glBindVertexArray(it.mesh->vao);
        drawMesh(it, stats);
    }
}

void ScenePass::drawMesh(const Item& it, SceneStats& stats) {
    auto draw = [&](GLsizei first, GLsizei count) {
        glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(static_cast<std::uintptr_t>(first) *
                                                     sizeof(std::uint32_t)));
        ++stats.drawCalls;
        stats.triangles += static_cast<std::uint64_t>(count / 3);
    };
    const GpuMesh& mesh = *it.mesh;
    if (mesh.clusters.empty()) {
        draw(0, mesh.indexCount);
        return;
    }
    // Visible clusters at the coarsest level whose edges stay under kMaxEdgePixels on screen;
    // ranges that follow each other in the index buffer merge into one draw.
    GLsizei first = 0, count = 0;
    for (const MeshCluster& c : mesh.clusters) {
        Vec3 centre = transformPoint(it.model, c.centre);
        float radius = c.radius * it.scale;
        if (!frustum_.intersectsSphere(centre, radius)) continue;
        float away = std::max(distance(centre, eye_) - radius, 1e-3f);
        float edgePixels = mesh.edgeLength * it.scale * focalPixels_ / away;
        std::size_t level = 0;
        for (std::size_t k = kLodLevels - 1; k > 0; --k)
            if (edgePixels * kLodCellFactors[k] <= kMaxEdgePixels) {
                level = k;
                break;
            }
        const IndexRange& r = c.lods[level];
        if (r.count == 0) continue;
        const auto rFirst = static_cast<GLsizei>(r.first), rCount = static_cast<GLsizei>(r.count);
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

void ScenePass::draw(World& world, int width, int height, SceneStats& stats) {
    Camera* camera = pickCamera(world);
    Colour bg = camera ? camera->background : Colour{0.05f, 0.06f, 0.08f, 1};
    glClearColor(bg.r, bg.g, bg.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    stats.cameraFound = camera != nullptr;
    if (!camera || width <= 0 || height <= 0) return;
    std::string error;
    if (!ready(&error)) {
        if (!error.empty()) Log::error("3D drawing is off: " + error);
        return;
    }

    const SceneObject& eye = camera->object();
    Vec3 eyePos = eye.worldPosition();
    float nearZ = std::max(camera->nearClip, 0.01f);
    float farZ = std::max(camera->farClipPlane, nearZ + 0.01f);
    const float fov = std::clamp(camera->fieldOfView, 1.f, 179.f);
    Mat4 viewProj = perspectiveMatrix(fov, static_cast<float>(width) / static_cast<float>(height),
                                      nearZ, farZ) *
                    viewMatrix(eyePos, eye.worldRotation());
    frustum_ = Frustum::fromViewProjection(viewProj);
    eye_ = eyePos;
    focalPixels_ = static_cast<float>(height) * 0.5f / std::tan(fov * kDegToRad * 0.5f);
    collect(world, eyePos, *camera, frustum_);

    // Without a light in the scene: a default sun and no fog.
    DirectionalLight* light = pickLight(world);
    Vec3 towardsLight = light ? -light->object().forward() : normalize(Vec3{-0.3f, 1, -0.4f});
    Colour sun = light ? light->colour : Colour{1, 0.97f, 0.9f, 1};
    float intensity = light ? light->intensity : 1.f;
    Colour fog = light ? light->fogColour : bg;

    glUseProgram(program_.id());
    glUniformMatrix4fv(u_.viewProj, 1, GL_FALSE, viewProj.data());
    glUniform3f(u_.cameraPos, eyePos.x, eyePos.y, eyePos.z);
    glUniform3f(u_.lightDir, towardsLight.x, towardsLight.y, towardsLight.z);
    glUniform3f(u_.lightColour, sun.r * intensity, sun.g * intensity, sun.b * intensity);
    glUniform1f(u_.ambient, light ? light->ambient : 0.35f);
    glUniform3f(u_.fogColour, fog.r, fog.g, fog.b);
    glUniform1f(u_.fogDensity, light ? std::max(0.f, light->fogDensity) : 0.f);
    glUniform1i(u_.texture, 0);
    glActiveTexture(GL_TEXTURE0);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    drawItems(opaque_, stats);
    if (!blended_.empty()) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        drawItems(blended_, stats);
        glDepthMask(GL_TRUE);
    }
    glBindVertexArray(0);
    glDisable(GL_DEPTH_TEST);
}

}  // namespace rh
