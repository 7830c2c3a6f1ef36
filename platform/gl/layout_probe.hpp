// The layout check of a windowed run (the automation console's `layout-check`): draws the world
// as it stands, at the window's shape or another one, without presenting it, and checks the UI
// with the places its texts were drawn at (see engine/ui/ui_layout_check.hpp). The app installs
// one as a world service in windowed mode; headless runs check without texts.
#pragma once

#include <string>
#include <vector>

#include "platform/window/canvas_viewport.hpp"

namespace rh {

class GlRenderer;
class World;

class LayoutProbe {
  public:
    LayoutProbe(GlRenderer& renderer, World& world) : renderer_(renderer), world_(world) {}
    // The faults of the UI laid out and drawn at `shape` (the window's own when null).
    std::vector<std::string> faults(const CanvasViewport* shape = nullptr);

  private:
    GlRenderer& renderer_;
    World& world_;
};

}  // namespace rh
