#include "scenes/startup_scene.hpp"

#include <string>

#include "engine/core/json.hpp"
#include "engine/scene/world.hpp"
#include "engine/ui/widgets.hpp"
#include "game/localisation/observers.hpp"
#include "scenes/services_bootstrap.hpp"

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

    world.createObject("StartupSceneHandler").add<StartupSceneHandler>();
}
