// The live 3D scene behind the menu: a truck on a ridge road at dusk, under a sunset sky, seen by
// the menu's camera (the main menu page's obj_Camera, whose height its entry animation sets). The
// camera drifts slowly round the truck, leaving its height alone, and comes to rest a few seconds
// after the last input, so a still menu draws nothing new; input sets it drifting again.
#pragma once

#include "engine/scene/world.hpp"

class MenuPageHandler;

// Call once the menu's pages are built: hands the camera to the main menu page's animator and
// takes the place of the menu canvas' flat backdrop.
void buildMenuBackdrop(rh::World& world, MenuPageHandler& menu);
