#include "scenes/startup_scene.hpp"

#include <string>

#include "engine/core/json.hpp"
#include "engine/scene/world.hpp"
#include "engine/ui/widgets.hpp"
#include "scenes/services_bootstrap.hpp"
#include "scenes/ui_kit.hpp"

namespace {

// Moves on from the title card to the menu once the services are up.
class StartupSceneHandler : public rh::Component {
  public:
    RH_COMPONENT(StartupSceneHandler)

    float nextSceneLoadingDelay = 0.5f;
    std::string nextScene = "MenuScene";

    void onCreate() override {
        schedule(&StartupSceneHandler::LoadNextScene, nextSceneLoadingDelay);
    }
    void LoadNextScene() { world().loadScene(nextScene); }

    std::string inspectJson() const override {
        rh::JsonWriter j;
        j.field("nextSceneLoadingDelay", nextSceneLoadingDelay).field("nextScene", nextScene);
        return j.str();
    }
};

}  // namespace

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
    rh::UiLabel& name = kit.label(canvas, "Title", "RIDGE HAUL", 96, {0, -118}, {900, 120});
    name.bold = true;
    name.shadow = true;
    kit.label(canvas, "Tagline", "Deliver across the ridges before the clock runs out", kBodySize,
              {0, -196}, {900, 44}, kTextMuted)
        .shadow = true;
}

}  // namespace

void buildStartupScene(rh::World& world) {
    ensureSurvivingServices(world);
    buildTitleCard(world);
    world.createObject("StartupSceneHandler").add<StartupSceneHandler>();
}
