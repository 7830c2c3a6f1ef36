// The gameplay scene "RidgeTheme": all 15 levels and 5 trucks built from the content files,
// the follow camera, the light, the HUD and the level set-up.
#pragma once

namespace rh {
class World;
}

void buildRidgeThemeScene(rh::World& world);
