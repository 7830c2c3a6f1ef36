#include "scenes/startup_scene.hpp"

#include "engine/scene/world.hpp"
#include "engine/ui/widgets.hpp"
#include "scenes/menu_ad_overlay.hpp"
#include "scenes/services_bootstrap.hpp"
#include "scenes/ui_kit.hpp"

namespace {

// The title card shown while the services start: the game's logo and name over the backdrop.
void buildTitleCard(rh::World& world) {
    using namespace ui;
    Kit kit(world);
    rh::SceneObject& canvas = kit.stretched("StartupCanvas", nullptr);
    canvas.add<rh::UiCanvas>();
    // Opaque over the whole window: it stands in for the clear.
    kit.image(kit.screen("Background", &canvas), kWhite, "backdrop").cover = true;
    kit.icon(canvas, "logo", {0, 86}, 280, kWhite, "Logo");
    rh::UiLabel& name = kit.text(canvas, "Title", "GAME_TITLE", 96, {0, -118}, {900, 120});
    name.bold = true;
    name.shadow = true;
    kit.tall(name.object(), kCentre, {0, -118}, {kTallContentWidth, 120});
    rh::UiLabel& tagline =
        kit.text(canvas, "Tagline", "TAGLINE", kBodySize, {0, -196}, {900, 44}, kTextMuted);
    tagline.shadow = true;
    // Two lines across a tall window.
    kit.tall(tagline.object(), kCentre, {0, -214}, {kTallContentWidth, 80});
}

}  // namespace

void buildStartupScene(rh::World& world) {
    ensureSurvivingServices(world);
    buildTitleCard(world);
    // The launch flow (on the ads manager) moves on from here, after the menu advert if any.
    buildMenuAdOverlay(world);
}
