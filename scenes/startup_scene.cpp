#include "scenes/startup_scene.hpp"

#include "engine/scene/world.hpp"
#include "engine/ui/widgets.hpp"
#include "game/localisation/observers.hpp"
#include "scenes/menu_ad_overlay.hpp"
#include "scenes/services_bootstrap.hpp"

void buildStartupScene(rh::World& world) {
    ensureSurvivingServices(world);

    rh::SceneObject& canvas = world.createUiObject("StartupCanvas");
    canvas.add<rh::UiCanvas>();
    canvas.ui().anchorMin = {0, 0};
    canvas.ui().anchorMax = {1, 1};
    canvas.ui().size = {0, 0};

    rh::SceneObject& background = world.createUiObject("Background", &canvas);
    background.ui().anchorMin = {0, 0};
    background.ui().anchorMax = {1, 1};
    background.ui().size = {0, 0};
    auto& image = background.add<rh::UiImage>();
    image.colour = {0.13f, 0.17f, 0.22f, 1};
    image.raycastTarget = false;

    rh::SceneObject& title = world.createUiObject("Title", &canvas);
    title.ui().size = {800, 120};
    auto& label = title.add<rh::UiLabel>();
    localize(label, "GAME_TITLE");
    label.fontSize = 72;

    // The launch flow (on the ads manager) moves on from here, after the menu advert if any.
    buildMenuAdOverlay(world);
}
