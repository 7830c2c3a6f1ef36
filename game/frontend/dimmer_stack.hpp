// Pages that open over one another each bring a dimmer over the whole window. Only the top one
// should darken what lies below, or a page opened over another (the fail page over the resume
// offer) sits on a doubly dark screen. The stack knows the pages' dimmers from the bottom up;
// after every frame each dimmer gives way to the darkness of the open pages above it, so the
// window is as dark as its darkest open page, also while the upper one fades in.
#pragma once

#include <vector>

#include "engine/scene/component.hpp"
#include "engine/scene/ref.hpp"
#include "engine/ui/widgets.hpp"

class DimmerStack : public rh::Component {
  public:
    RH_COMPONENT(DimmerStack)

    // A page above the ones added before it: its root, the opacity group it fades in through,
    // and its dimmer (whose alpha now is its full strength).
    void add(rh::SceneObject& page, rh::UiOpacityGroup& fade, rh::UiImage& dimmer);

    void lateTick() override;

  private:
    struct Layer {
        rh::Ref<rh::SceneObject> page;
        rh::Ref<rh::UiOpacityGroup> fade;
        rh::Ref<rh::UiImage> dimmer;
        float alpha;
    };
    std::vector<Layer> layers_;
};
