// The UI layer of the desktop device stand-ins: one root object that survives scene loads and
// draws above every canvas, with four full-screen groups in drawing order: advert overlays, the
// loading spinner, the alert, toasts. Everything on it is plain UI (images, labels, buttons), so
// headless runs and the console can see and press it like any page.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/math.hpp"
#include "engine/scene/component.hpp"
#include "engine/ui/widgets.hpp"

namespace rh {
class SceneObject;
class World;
}  // namespace rh

namespace services_ui {

constexpr int kLayerSortOrder = 10000;  // above every canvas of the game

enum class Group { Adverts, Spinner, Alert, Toasts };

// The group's object, creating the layer on first use.
rh::SceneObject& group(rh::World& world, Group g);

// Building blocks, in reference canvas units.
rh::SceneObject& stretched(rh::World& world, const std::string& name, rh::SceneObject& parent);
rh::SceneObject& box(rh::World& world, const std::string& name, rh::SceneObject& parent,
                     rh::Vec2 centre, rh::Vec2 size);
rh::UiImage& image(rh::SceneObject& o, rh::Colour colour, const std::string& sprite = {},
                   bool raycast = false);
rh::UiLabel& label(rh::World& world, const std::string& name, rh::SceneObject& parent,
                   rh::Vec2 centre, rh::Vec2 size, const std::string& text, float fontSize,
                   rh::Colour colour = {1, 1, 1, 1});
// A button that sends `name` to `handler`, with a caption.
rh::SceneObject& button(rh::World& world, const std::string& name, rh::SceneObject& parent,
                        rh::Vec2 centre, rh::Vec2 size, const std::string& caption,
                        rh::Component& handler, rh::Colour colour);

// Passes the clicks of a layer's buttons on to the stand-in that owns them.
class ButtonRelay : public rh::Component {
  public:
    RH_COMPONENT(ServicesButtonRelay)
    std::function<void(std::string_view)> onPress;
    void onButton(std::string_view name) override {
        if (onPress) onPress(name);
    }
};

// Shared colours of the layer (the game's pages' palette).
constexpr rh::Colour kDim{0.02f, 0.03f, 0.06f, 0.62f};
constexpr rh::Colour kPanel{0.106f, 0.141f, 0.212f, 1};
constexpr rh::Colour kAccent{0.969f, 0.580f, 0.141f, 1};
constexpr rh::Colour kQuiet{0.28f, 0.36f, 0.48f, 1};
constexpr rh::Colour kText{1, 1, 1, 1};
constexpr rh::Colour kSubtle{0.78f, 0.82f, 0.88f, 1};

}  // namespace services_ui
