/*
 * Ties each scene's name to the function that builds it; code that loads a scene by name must use
 * exactly the spelling given here.
 */
#include "scenes/scene_registry.hpp"

#include "engine/scene/world.hpp"
#include "scenes/loading_page_scene.hpp"
#include "scenes/menu_scene.hpp"
#include "scenes/ridge_theme_scene.hpp"
#include "scenes/startup_scene.hpp"

void registerGameScenes(rh::World& world) {
    world.registerScene("Startup", buildStartupScene);
    world.registerScene("RidgeTheme", buildRidgeThemeScene);
    world.registerScene("LoadingPage", buildLoadingPageScene);
    world.registerScene("MenuScene", buildMenuScene);
}
