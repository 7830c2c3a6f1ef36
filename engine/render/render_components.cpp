/*
 * Describes cameras and mesh renderers as JSON for inspection, keeps a material's texture offsets
 * by property name, and makes a renderer's deferred mesh when the component is created.
 */
#include "engine/render/render_components.hpp"

#include "engine/core/json.hpp"

namespace rh {

std::string Camera::inspectJson() const {
    std::string cull = "[";
    for (int i = 0; i < kLayerCount; ++i)
        cull += (i ? "," : "") + jsonNumber(layerCullDistances[static_cast<std::size_t>(i)]);
    cull += "]";
    JsonWriter j;
    j.field("farClipPlane", farClipPlane)
        .field("fieldOfView", fieldOfView)
        .raw("layerCullDistances", cull);
    return j.str();
}

Vec2 Material::textureOffset(const std::string& property) const {
    for (auto& [name, offset] : textureOffsets)
        if (name == property) return offset;
    // A property that was never set has a zero offset.
    return {};
}

void Material::setTextureOffset(const std::string& property, Vec2 offset) {
    // Overwriting an existing entry keeps each name set here single, so the getter's first match
    // is the current value.
    for (auto& [name, o] : textureOffsets)
        if (name == property) {
            o = offset;
            return;
        }
    textureOffsets.emplace_back(property, offset);
}

void MeshRenderer::onCreate() {
    if (!mesh && makeMesh) mesh = makeMesh();
    // Dropped even when a mesh was already set, which releases whatever the function captured.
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
