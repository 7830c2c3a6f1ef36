/*
 * Builds the offer card as two nested objects: a root that carries the handler, and a child of the
 * same size that draws the panel and takes the click. The child's button reports to the handler on
 * the root, and the handler gets pointers to the coin label, the picture and the child itself.
 */
#include "scenes/more_games_popup.hpp"

#include <string>

#include "engine/scene/scene_object.hpp"
#include "game/frontend/button_effects.hpp"
#include "game/remoteconfig/more_games_popup_handler.hpp"
#include "scenes/ui_kit.hpp"

rh::SceneObject& addMoreGamesPopup(rh::World& world, rh::SceneObject& page, rh::Vec2 centre) {
    ui::Kit kit(world);
    rh::SceneObject& root = kit.box("MoreGamesPopup", page, centre, {300, 116});
    auto& popup = root.add<MoreGamesPopupHandler>();

    rh::SceneObject& offer = kit.box("MoreGamesOffer", root, {0, 0}, {300, 116});
    kit.sliced(offer, "panel", {0.16f, 0.3f, 0.46f, 1}, true);
    offer.add<rh::UiButton>().handler = rh::Ref<rh::Component>(&popup);
    offer.add<ButtonClickAnimation>();

    auto& picture = kit.image(kit.box("Picture", offer, {-92, 0}, {96, 96}), ui::kWhite, "", false);
    kit.text(offer, "Caption", "INSTALL_AND_EARN", 20, {52, 22}, {184, 36}, ui::kWhite,
             rh::UiLabel::Align::Left);
    auto& cost = kit.label(offer, "Cost", "", 28, {52, -20}, {184, 40}, {0.98f, 0.78f, 0.3f, 1},
                           rh::UiLabel::Align::Left);

    // The handler's links are filled last, once their targets exist. DownloadButton is the child,
    // not the root, so switching it off leaves the handler's own object active.
    popup._Cost = &cost;
    popup._DownloadImg = &picture;
    popup.DownloadButton = &offer;
    return root;
}
