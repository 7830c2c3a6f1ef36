#include "scenes/more_games_popup.hpp"

#include <algorithm>
#include <string>

#include "engine/scene/scene_object.hpp"
#include "game/frontend/button_effects.hpp"
#include "game/remoteconfig/more_games_popup_handler.hpp"
#include "scenes/ui_kit.hpp"

namespace {

constexpr rh::Colour kCard{0.16f, 0.3f, 0.46f, 1};
constexpr float kPad = 12;
constexpr float kRoomForGlyph = 420;

// Anchored to the left edge of its parent, middle high, at `x` from it; `widthLess` less wide
// than the parent (a zero width keeps `size`).
rh::SceneObject& leftAligned(ui::Kit& kit, const std::string& name, rh::SceneObject& parent,
                             float x, float y, rh::Vec2 size, float widthLess = -1) {
    rh::SceneObject& o = kit.node(name, &parent, {0, 0.5f}, {x, y}, size, {0, 0.5f});
    if (widthLess >= 0) {
        o.ui().anchorMax = {1, 0.5f};
        o.ui().size.x = -widthLess;
    }
    return o;
}

}  // namespace

rh::SceneObject& addMoreGamesPopup(rh::World& world, rh::SceneObject& page, rh::Vec2 centre,
                                   rh::Vec2 size) {
    ui::Kit kit(world);
    rh::SceneObject& root = kit.box("MoreGamesPopup", page, centre, size);
    auto& popup = root.add<MoreGamesPopupHandler>();

    // Fills the card's place in either shape, so the page sizes it by giving the root a size.
    rh::SceneObject& offer = kit.stretched("MoreGamesOffer", &root);
    kit.sliced(offer, "panel", kCard, true);
    offer.add<rh::UiButton>().handler = rh::Ref<rh::Component>(&popup);
    offer.add<ButtonClickAnimation>();

    const float pictureSide = std::min(size.y - 2 * kPad, 64.f);
    auto& picture =
        kit.image(leftAligned(kit, "Picture", offer, kPad, 0, {pictureSide, pictureSide}),
                  ui::kWhite, "", false);
    // The texts beside the picture; a card with room to spare points on with a glyph.
    const float textLeft = kPad + pictureSide + kPad, glyph = 36;
    const bool pointsOn = size.x >= kRoomForGlyph;
    if (pointsOn)
        kit.image(
            kit.node("PlayIcon", &offer, {1, 0.5f}, {-kPad - 8 - glyph / 2, 0}, {glyph, glyph}),
            ui::kGold, "play");
    const float textLess = textLeft + kPad + (pointsOn ? glyph + 16 : 0);
    rh::SceneObject& texts = leftAligned(kit, "Texts", offer, textLeft, 0, {0, size.y}, textLess);
    kit.oneTextSize(texts);
    rh::UiLabel& caption = kit.text(texts, "Caption", "INSTALL_AND_EARN", 18, {}, {}, ui::kWhite,
                                    rh::UiLabel::Align::Left);
    caption.object().ui().anchorMin = {0, 0.5f};
    caption.object().ui().anchorMax = {1, 1};
    caption.object().ui().size = {0, -kPad};
    caption.object().ui().anchoredPosition = {0, -kPad / 2};
    auto& cost =
        kit.label(texts, "Cost", "", 28, {}, {}, {0.98f, 0.78f, 0.3f, 1}, rh::UiLabel::Align::Left);
    cost.bold = true;
    cost.object().ui().anchorMin = {0, 0};
    cost.object().ui().anchorMax = {1, 0.5f};
    cost.object().ui().size = {0, -kPad};
    cost.object().ui().anchoredPosition = {0, kPad / 2};

    popup._Cost = &cost;
    popup._DownloadImg = &picture;
    popup.DownloadButton = &offer;
    return root;
}
