// What a scene shows: cameras, mesh renderers with materials, and the directional light. They are
// plain runtime components, readable when headless; the windowed renderer draws them.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/mesh.hpp"
#include "engine/scene/component.hpp"
#include "engine/ui/widgets.hpp"

namespace rh {

constexpr int kLayerCount = 32;

class Camera : public Component {
  public:
    RH_COMPONENT(Camera)
    // Vertical, degrees, in a window wide enough to see minHorizontalFieldOfView across; a
    // narrower one keeps that width and sees more above and below instead (up to 120 degrees).
    float fieldOfView = 60;
    // Degrees across; 0 is what fieldOfView sees across a 16:9 window.
    float minHorizontalFieldOfView = 0;
    // The vertical field of view the camera draws with in a window of this width / height.
    float viewFieldOfView(float aspect) const;
    float nearClip = 0.3f;
    float farClipPlane = 1000;
    // Per-layer cull distances; 0 means the layer uses farClipPlane.
    std::array<float, kLayerCount> layerCullDistances{};
    Colour background{0.62f, 0.78f, 0.90f, 1};
    int depth = 0;  // the highest enabled camera is the one drawn
    std::string inspectJson() const override;
};

struct Material {
    std::string name;
    std::string texture;  // procedural texture name; empty is plain colour
    Colour colour;
    Vec2 textureScale{1, 1};
    // Texture offsets by property name ("_MainTex" is the base texture).
    std::vector<std::pair<std::string, Vec2>> textureOffsets;
    Vec2 textureOffset(const std::string& property) const;
    void setTextureOffset(const std::string& property, Vec2 offset);
};

class MeshRenderer : public Component {
  public:
    RH_COMPONENT(MeshRenderer)
    MeshRef mesh;
    // Makes the mesh when the component is created (its object first active), if none is set:
    // content that may never be shown (the levels not played) costs no memory until it is.
    std::function<MeshRef()> makeMesh;
    std::vector<Material> materials{Material{}};
    void onCreate() override;
    std::string inspectJson() const override;
};

class DirectionalLight : public Component {
  public:
    RH_COMPONENT(DirectionalLight)
    Colour colour{1, 0.97f, 0.9f, 1};
    float intensity = 1;
    float ambient = 0.35f;
    float fogDensity = 0.0025f;
    Colour fogColour{0.62f, 0.78f, 0.90f, 1};
    // The sky overhead; it fades to the fog colour at the horizon, with the sun towards the
    // light in the light's colour. Transparent: no sky, the camera's background shows.
    Colour skyColour{0.36f, 0.58f, 0.86f, 1};
};

}  // namespace rh
