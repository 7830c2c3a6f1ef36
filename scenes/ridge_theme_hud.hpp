// The driving HUD of the gameplay scene, kept to the window's edges and corners at any shape: the
// station being driven to (leg and distance) and the countdown beside it at the top left, the
// pause button at the top right, the mini-map at the bottom left, the speed at the bottom right,
// and the five first-play instruction overlays in the free space between them.
#pragma once

namespace rh {
class World;
class SceneObject;
class UiLabel;
}  // namespace rh
class InGameUIHandler;

// The HUD's canvas with its figures and the mini-map; `timerLabel` gets the countdown's label.
rh::SceneObject& buildRidgeThemeHud(rh::World& world, rh::UiLabel*& timerLabel);
// The pause button and the instruction overlays, wired to the in-game UI.
void buildHudControls(rh::World& world, rh::SceneObject& hud, InGameUIHandler& ui);
