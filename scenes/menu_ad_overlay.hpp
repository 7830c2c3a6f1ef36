// The menu advert of the start-up scene: a full-screen picture over the title card with a close
// button, hidden until the launch flow shows it (see game/remoteconfig/menu_ad_handler.hpp).
#pragma once

namespace rh {
class World;
}

void buildMenuAdOverlay(rh::World& world);
