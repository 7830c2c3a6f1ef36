// The "LoadingPage" scene: a bar, a percentage and the running "Loading" label.
#pragma once

namespace rh {
class World;
}

void buildLoadingPageScene(rh::World& world);
