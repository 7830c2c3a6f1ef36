// Small in-level effects: scrolling texture arrows, spinning objects, short draw distances for the
// scenery layers.
#pragma once

#include "engine/core/math.hpp"
#include "engine/render/render_components.hpp"
#include "engine/scene/component.hpp"

// Scrolls a texture across the object's surface; the offset keeps growing (textures repeat) and
// advances while the renderer is hidden, so the arrows keep their phase.
class ArrowUVAnimation : public rh::Component {
  public:
    RH_COMPONENT(ArrowUVAnimation)
    int materialIndex = 0;
    rh::Vec2 uvAnimationRate{1, 0};
    std::string textureName = "_MainTex";
    rh::Vec2 uvOffset{0, 0};
    rh::Ref<rh::MeshRenderer> _renderer;

    void onFirstFrame() override;
    void lateTick() override;
    std::string inspectJson() const override;
};

// Spins the object about its own up axis.
class RotateObject : public rh::Component {
  public:
    RH_COMPONENT(RotateObject)
    float RoteationSpeed = 0;  // degrees per second
    void tick() override;
};

// Gives the camera on its object short cull distances for layers 25 to 31.
class CameraRenderingScript : public rh::Component {
  public:
    RH_COMPONENT(CameraRenderingScript)
    void onFirstFrame() override;
};
