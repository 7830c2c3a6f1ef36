// The F3 overlay's figures: FPS and the cost of each frame phase, averaged over a quarter of a
// second so the text stays readable (and the text cache sees four strings a second, not sixty).
#pragma once

#include <cstdint>
#include <string>

namespace rh {

struct FrameTimes {
    double frameMs = 0;    // whole frame, event pump to presented
    double worldMs = 0;    // World::frame without the renderer
    double renderMs = 0;   // renderer CPU time (scene and UI submission)
    double presentMs = 0;  // buffer swap (a software rasteriser finishes drawing here)
    int drawCalls = 0;
    std::uint64_t triangles = 0;
};

class FrameOverlay {
  public:
    bool visible() const { return visible_; }
    void setVisible(bool v) { visible_ = v; }
    void toggle() { visible_ = !visible_; }

    // Physics time of the current frame in ms (the windowed loop feeds the physics scene's last
    // step time when there is one).
    void setPhysicsMs(double ms) { physicsMs_ = ms; }
    // Closes the frame: folds its times (and the physics time given so far) into the averages.
    void recordFrame(const FrameTimes& t);

    const std::string& text() const { return text_; }

  private:
    bool visible_ = false;
    double physicsMs_ = 0;
    FrameTimes sum_;
    double physicsSum_ = 0;
    int frames_ = 0;
    std::string text_ = "measuring...";
};

}  // namespace rh
