/*
 * Works out a camera's vertical view angle for a window shape, keeps texture offsets by name,
 * builds meshes on creation and reports state as JSON. Offsets stored by setTextureOffset are read
 * back through textureOffset, also by the mesh renderer's JSON. Only setTextureOffset and onCreate
 * change any state.
 */
#include "engine/render/render_components.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/json.hpp"

namespace rh {

float Camera::viewFieldOfView(float aspect) const {
    constexpr float kMostVertical = 120, kReferenceAspect = 16.f / 9.f;
    const float fovY = std::clamp(fieldOfView, 1.f, 179.f);
    // Written negated so that NaN is caught along with zero and negatives, before the division by
    // aspect.
    if (!(aspect > 0)) return fovY;
    const float tanY = std::tan(fovY * kDegToRad / 2);
    const float tanX =
        minHorizontalFieldOfView > 0
            ? std::tan(std::clamp(minHorizontalFieldOfView, 1.f, 179.f) * kDegToRad / 2)
            : tanY * kReferenceAspect;
    if (tanY * aspect >= tanX) return fovY;
    // With 60 degrees and no minimum, aspect 1 gives tanX of about 1.026 and so about 91.5
    // degrees; below about 0.59 the cap wins and the width shrinks.
    return std::min(2 * std::atan(tanX / aspect) * kRadToDeg, kMostVertical);
}

std::string Camera::inspectJson() const {
    std::string cull = "[";
    for (int i = 0; i < kLayerCount; ++i)
        cull += (i ? "," : "") + jsonNumber(layerCullDistances[static_cast<std::size_t>(i)]);
    cull += "]";
    JsonWriter j;
    j.field("farClipPlane", farClipPlane)
        .field("fieldOfView", fieldOfView)
        .field("minHorizontalFieldOfView", minHorizontalFieldOfView)
        .raw("layerCullDistances", cull);
    return j.str();
}

Vec2 Material::textureOffset(const std::string& property) const {
    for (auto& [name, offset] : textureOffsets)
        if (name == property) return offset;
    return {};
}

void Material::setTextureOffset(const std::string& property, Vec2 offset) {
    for (auto& [name, o] : textureOffsets)
        if (name == property) {
            o = offset;
            return;
        }
    // Reached only when no entry has the name, so names added here stay unique.
    textureOffsets.emplace_back(property, offset);
}

void MeshRenderer::onCreate() {
    if (!mesh && makeMesh) mesh = makeMesh();
    // Dropped even when unused, which frees whatever the function captured.
    makeMesh = nullptr;
}

std::string MeshRenderer::inspectJson() const {
    JsonWriter j;
    j.field("enabled", enabled()).field("materials", static_cast<int>(materials.size()));
    if (!materials.empty()) {
        Vec2 o = materials[0].textureOffset("_MainTex");
        JsonWriter off;
        off.field("x", o.x).field("y", o.y);
        j.raw("mainTexOffset", off.str());
    }
    return j.str();
}

}  // namespace rh
