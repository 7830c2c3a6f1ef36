// The UI layer of the desktop device stand-ins: one root object that survives scene loads and
// draws above every canvas, with four full-screen groups in drawing order: advert overlays, the
// loading spinner, the alert, toasts. Everything on it is plain UI (images, labels, buttons), so
// headless runs and the console can see and press it like any page.
//
// It is drawn in the game's own style: the palette, text sizes and grid of the scenes' kit
// (scenes/ui_kit.hpp, which this layer cannot include; a test keeps the two equal), the same
// nine-slice panels, pills and buttons, bold captions. Each group fills the window, so elements
// anchored to a corner keep kMargin from the window's edges at any shape; `tall` gives an element
// its place in a window taller than wide.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/math.hpp"
#include "engine/scene/component.hpp"
#include "engine/ui/ui_rect.hpp"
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

// --- the kit's palette, text sizes and grid ------------------------------------------------
constexpr rh::Colour kGreen{0.12f, 0.76f, 0.24f, 1};      // go on: claim, get the game
constexpr rh::Colour kOrange{0.969f, 0.580f, 0.141f, 1};  // the other actions
constexpr rh::Colour kSlate{0.28f, 0.36f, 0.48f, 1};      // quiet actions: skip, cancel
constexpr rh::Colour kPanel{0.106f, 0.141f, 0.212f, 1};
constexpr rh::Colour kPanelInset{0.161f, 0.208f, 0.294f, 1};
constexpr rh::Colour kDimmer{0.02f, 0.03f, 0.06f, 0.62f};
constexpr rh::Colour kText{1, 1, 1, 1};
constexpr rh::Colour kTextMuted{0.72f, 0.78f, 0.86f, 1};
constexpr rh::Colour kGold{1.0f, 0.8f, 0.3f, 1};

constexpr float kTitleSize = 52;
constexpr float kHeadingSize = 38;
constexpr float kBodySize = 28;
constexpr float kSmallSize = 22;

constexpr float kMargin = 32;
constexpr float kGap = 16;
constexpr float kButtonHeight = 76;
constexpr float kSmallButtonHeight = 60;

// The layer's own: its modal pages stand over any page of the game, whose texts they may cross,
// so their dimmer covers it (the layout check counts this as covering); an advert hides the game.
constexpr rh::Colour kHeavyDimmer{0.02f, 0.03f, 0.06f, 0.88f};
constexpr rh::Colour kAdvertBlack{0.02f, 0.03f, 0.04f, 1};
constexpr rh::Colour kToast{0.05f, 0.07f, 0.11f, 0.94f};

// Corners and edge middles, as anchors.
constexpr rh::Vec2 kTopLeft{0, 1}, kTopRight{1, 1}, kTop{0.5f, 1}, kCentre{0.5f, 0.5f},
    kBottom{0.5f, 0};

// --- building blocks, in reference canvas units ------------------------------------------
rh::SceneObject& stretched(rh::World& world, const std::string& name, rh::SceneObject& parent);
// Fixed size, its pivot `pos` from `anchor` of the parent.
rh::SceneObject& node(rh::World& world, const std::string& name, rh::SceneObject& parent,
                      rh::Vec2 anchor, rh::Vec2 pos, rh::Vec2 size, rh::Vec2 pivot = kCentre);
rh::SceneObject& box(rh::World& world, const std::string& name, rh::SceneObject& parent,
                     rh::Vec2 centre, rh::Vec2 size);
// In a window taller than wide `o` rests `pos` from `anchor` of its parent, with `size` (zero
// keeps the wide one) and `pivot`; its anchored position is shared with the wide shape.
rh::UiShape& tall(rh::SceneObject& o, rh::Vec2 anchor, rh::Vec2 pos, rh::Vec2 size = {},
                  rh::Vec2 pivot = kCentre);
// A picture: the kit's nine-slices ("panel", "button", "pill", "card") get their borders.
rh::UiImage& image(rh::SceneObject& o, rh::Colour colour, const std::string& sprite = {},
                   bool raycast = false);
// Gives `o` its label: every text of the device layer is made here.
rh::UiLabel& textOn(rh::SceneObject& o, const std::string& text, float fontSize,
                    rh::Colour colour = kText,
                    rh::UiLabel::Align align = rh::UiLabel::Align::Centre);
rh::UiLabel& label(rh::World& world, const std::string& name, rh::SceneObject& parent,
                   rh::Vec2 centre, rh::Vec2 size, const std::string& text, float fontSize,
                   rh::Colour colour = kText);
// A button that sends `name` to `handler`: the kit's button picture in `colour`, a bold caption
// on its face (the label "Label"), and a glyph left of it where `icon` names one.
rh::SceneObject& button(rh::World& world, const std::string& name, rh::SceneObject& parent,
                        rh::Vec2 centre, rh::Vec2 size, const std::string& caption,
                        rh::Component& handler, rh::Colour colour, const std::string& icon = {},
                        float fontSize = kBodySize);
// The labels under `row` share one text size (rh::UiTextGroup).
void oneTextSize(rh::SceneObject& row);

// Passes the clicks of a layer's buttons on to the stand-in that owns them.
class ButtonRelay : public rh::Component {
  public:
    RH_COMPONENT(ServicesButtonRelay)
    std::function<void(std::string_view)> onPress;
    void onButton(std::string_view name) override {
        if (onPress) onPress(name);
    }
};

}  // namespace services_ui
