// The first scene of a run: a title card over which the long-lived services start.
#pragma once

namespace rh {
class World;
}

void buildStartupScene(rh::World& world);
