/*
 * Three independent effects, each working on components or the transform of its own object. The
 * arrow and spin effects scale their rate by deltaTime, so their speed does not depend on the
 * frame rate. The camera effect is applied once, on the first frame.
 */
#include "game/gameplay/level_effects.hpp"

#include <array>

#include "engine/core/json.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/world.hpp"

void ArrowUVAnimation::onFirstFrame() {
    _renderer = rh::Ref<rh::MeshRenderer>(object().get<rh::MeshRenderer>());
}

void ArrowUVAnimation::lateTick() {
    // Advanced before the early returns below, which is what keeps the phase while the renderer is
    // hidden.
    uvOffset = uvOffset + uvAnimationRate * world().time().deltaTime;
    rh::MeshRenderer* r = _renderer.get();
    if (!r || !r->enabled()) return;
    if (materialIndex < 0 || materialIndex >= static_cast<int>(r->materials.size())) return;
    r->materials[static_cast<std::size_t>(materialIndex)].setTextureOffset(textureName, uvOffset);
}

std::string ArrowUVAnimation::inspectJson() const {
    rh::JsonWriter off;
    off.field("x", uvOffset.x).field("y", uvOffset.y);
    rh::JsonWriter j;
    j.raw("uvOffset", off.str())
        .field("materialIndex", materialIndex)
        .field("textureName", textureName);
    return j.str();
}

void RotateObject::tick() {
    rh::SceneObject& o = object();
    float degrees = RoteationSpeed * world().time().deltaTime;
    // Multiplying on the right applies the turn in the object's own axes. At 90 degrees per
    // second, a 0.02 s frame adds 1.8 degrees.
    o.setLocalRotation(o.localRotation() * rh::Quat::axisAngle({0, 1, 0}, degrees));
}

void CameraRenderingScript::onFirstFrame() {
    rh::Camera* camera = object().get<rh::Camera>();
    if (!camera) return;
    std::array<float, rh::kLayerCount> distances{};
    distances[25] = 10;
    distances[26] = 15;
    distances[27] = 20;
    distances[28] = 30;
    distances[29] = 50;
    distances[30] = 75;
    distances[31] = 100;
    // Replaces the camera's whole array; layers not listed above get 0.
    camera->layerCullDistances = distances;
}
