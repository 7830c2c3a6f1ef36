#include "scenes/more_games_popup.hpp"

#include <string>

#include "engine/scene/world.hpp"
#include "engine/ui/widgets.hpp"
#include "game/frontend/button_effects.hpp"
#include "game/localisation/observers.hpp"
#include "game/remoteconfig/more_games_popup_handler.hpp"

namespace {

rh::SceneObject& box(rh::World& world, const std::string& name, rh::SceneObject& parent,
                     rh::Vec2 centre, rh::Vec2 size) {
    rh::SceneObject& o = world.createUiObject(name, &parent);
    o.ui().anchoredPosition = centre;
    o.ui().size = size;
    return o;
}

rh::UiLabel& label(rh::World& world, const std::string& name, rh::SceneObject& parent,
                   rh::Vec2 centre, rh::Vec2 size, const std::string& text, float fontSize,
                   rh::Colour colour) {
    auto& l = box(world, name, parent, centre, size).add<rh::UiLabel>();
    l.text = text;
    l.fontSize = fontSize;
    l.colour = colour;
    l.align = rh::UiLabel::Align::Left;
    return l;
}

}  // namespace

rh::SceneObject& addMoreGamesPopup(rh::World& world, rh::SceneObject& page, rh::Vec2 centre) {
    rh::SceneObject& root = box(world, "MoreGamesPopup", page, centre, {300, 116});
    auto& popup = root.add<MoreGamesPopupHandler>();

    rh::SceneObject& offer = box(world, "MoreGamesOffer", root, {0, 0}, {300, 116});
    auto& card = offer.add<rh::UiImage>();
    card.sprite = "panel";
    card.slice = {32, 32, 32, 32};  // the panel's nine-slice, drawn at the UI's detail
    card.slicePixelSize = 0.5f;
    card.colour = {0.16f, 0.3f, 0.46f, 1};
    offer.add<rh::UiButton>().handler = rh::Ref<rh::Component>(&popup);
    offer.add<ButtonClickAnimation>();

    auto& picture = box(world, "Picture", offer, {-92, 0}, {96, 96}).add<rh::UiImage>();
    picture.raycastTarget = false;
    localize(label(world, "Caption", offer, {52, 22}, {184, 36}, "", 20, {1, 1, 1, 1}),
             "INSTALL_AND_EARN");
    auto& cost = label(world, "Cost", offer, {52, -20}, {184, 40}, "", 28, {0.98f, 0.78f, 0.3f, 1});

    popup._Cost = &cost;
    popup._DownloadImg = &picture;
    popup.DownloadButton = &offer;
    return root;
}
