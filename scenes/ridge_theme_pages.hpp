// The gameplay scene's pages on the reference canvas (one column across the window in a tall
// one), in the area the HUD leaves free (scenes/ridge_theme_layout.hpp): the HUD's pause button,
// the instruction overlays, and, on a canvas above the HUD, the pause, resume, level complete and
// level fail pages and the rate and share popups. Every button sends its name to the in-game UI,
// whose fields are wired to the pages here.
#pragma once

namespace rh {
class World;
class SceneObject;
}  // namespace rh
class InGameUIHandler;

// `hud` is the driving HUD's canvas; the pause button and the instructions go on it.
void buildRidgeThemePages(rh::World& world, rh::SceneObject& hud, InGameUIHandler& ui);
