// What the frame loop draws with. The headless build uses NullRenderer; the windowed build's
// OpenGL renderer lives in platform/.
#pragma once

namespace rh {

class World;

class FrameRenderer {
  public:
    virtual ~FrameRenderer() = default;
    virtual void render(World& world) = 0;
};

class NullRenderer final : public FrameRenderer {
  public:
    void render(World&) override {}
};

}  // namespace rh
