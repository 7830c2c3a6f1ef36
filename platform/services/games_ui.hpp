// What the games service's pages share: their layer (above the game's canvases, under the
// device layer's adverts, alerts and toasts), the page frame (a full-window dimmer that takes
// the pointer and a panel in the middle, sized for wide and for tall windows), the header with
// its close button with the key cap of the back key.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/math.hpp"
#include "platform/services/services_layer.hpp"

namespace rh {
class SceneObject;
class World;
}  // namespace rh

namespace games_ui {

constexpr int kLayerSortOrder = services_ui::kLayerSortOrder - 1;
constexpr const char* kCloseButton = "GamesClose";

constexpr rh::Colour kCard{0.161f, 0.208f, 0.294f, 1};
constexpr rh::Colour kGold{1.0f, 0.8f, 0.3f, 1};
constexpr rh::Colour kGreen{0.12f, 0.76f, 0.24f, 1};
constexpr rh::Colour kEarnedText{0.55f, 0.92f, 0.6f, 1};
constexpr rh::Colour kPageDim{0.02f, 0.03f, 0.06f, 0.88f};

// The layer's root, made on first use; it survives scene loads.
rh::SceneObject& layer(rh::World& world);

// A text of the language table in the current language (its built-in English when the table
// lacks it), with its numbered places filled.
std::string text(std::string_view key, std::initializer_list<std::string> args = {});

// Where `o` rests in a tall window: `pos` from the same anchor (and `size` when given).
void tallAt(rh::SceneObject& o, rh::Vec2 pos, rh::Vec2 size = {});
// `o` fills its parent across, less `left` and `right`; `y` and `height` from its anchor row.
void across(rh::SceneObject& o, float anchorY, float left, float right, float y, float height);
rh::UiLabel& textLine(rh::World& world, const std::string& name, rh::SceneObject& parent,
                      float anchorY, float left, float right, float y, float height,
                      const std::string& text, float fontSize, rh::Colour colour,
                      rh::UiLabel::Align align = rh::UiLabel::Align::Left);

struct Page {
    rh::SceneObject* root = nullptr;
    rh::SceneObject* panel = nullptr;
    services_ui::ButtonRelay* relay = nullptr;
};
// A page named `name` on the layer; its close button and the back key reach `onPress`.
Page page(rh::World& world, const std::string& name, rh::Vec2 wideSize, rh::Vec2 tallSize);
// The page's heading row: icon, title, subtitle and the close button.
void header(rh::World& world, const Page& page, const std::string& icon, const std::string& title,
            const std::string& subtitle);

}  // namespace games_ui
