// The "MenuScene": the main menu, level, truck, coin shop, free cash and settings pages, the
// daily bonus and rate pages and the restriction popup over them, the shared coin bar, and the
// MenuPageHandler that runs them. Laid out on the 1280 x 720 reference canvas; every page
// starts inactive and the controller opens the first one.
#pragma once

namespace rh {
class World;
}

void buildMenuScene(rh::World& world);
