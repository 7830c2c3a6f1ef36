// Auto's render scale: follows the measured time of drawn frames so they stay under the frame
// budget. It judges the median of a window of frames (one slow frame moves nothing), lowers the
// scale at once by what the excess asks for when the median goes over the band's top, and raises
// it one step at a time, only while frames are well under the budget, only after a wait, and not
// back to a scale it had to leave for a long while: frames near the budget leave the scale as it
// is, so it does not flicker between two sizes.
#pragma once

#include <vector>

namespace rh {

class RenderScaleGovernor {
  public:
    struct Tuning {
        double budgetMs = 16.6;
        float minScale = 0.5f, maxScale = 1.f;
        float step = 0.05f;          // the scale moves in these steps
        int window = 24;             // frames whose median is judged
        double lowerAbove = 0.9;     // share of the budget: over it, lower
        double raiseBelow = 0.7;     // under it, raise one step
        int raiseWait = 90;          // frames after a change before a raise
        int rememberTooSlow = 1800;  // frames a scale that was too slow stays out of reach
    };
    RenderScaleGovernor() : RenderScaleGovernor(Tuning{}) {}
    explicit RenderScaleGovernor(Tuning tuning) : tuning_(tuning) {}

    // Starts over at `scale` (a new level or window size), with new steps and limits.
    void reset(float scale, float step, float minScale);
    // Folds in one drawn frame's time; true when the scale changed.
    bool note(double frameMs);
    float scale() const { return scale_; }

  private:
    float quantised(float scale) const;
    Tuning tuning_;
    float scale_ = 1;
    std::vector<double> recent_;
    int sinceChange_ = 0;
    float tooSlow_ = 2;  // the lowest scale left for being too slow, while remembered
    int tooSlowAge_ = 0;
};

}  // namespace rh
