/*
 * Holds a sliding window of frame times and turns its median into a scale on a grid of steps
 * counted down from the largest scale. reset() sets the step and the minimum before it snaps the
 * scale, since snapping uses both. note() judges nothing until the window is full, and each change
 * empties it.
 */
#include "platform/gl/render_scale_governor.hpp"

#include <algorithm>
#include <cmath>

namespace rh {

void RenderScaleGovernor::reset(float scale, float step, float minScale) {
    tuning_.step = step;
    tuning_.minScale = minScale;
    scale_ = quantised(scale);
    recent_.clear();
    sinceChange_ = 0;
    tooSlow_ = 2;
    tooSlowAge_ = 0;
}

float RenderScaleGovernor::quantised(float scale) const {
    // Steps count down from the largest scale.
    const float steps = std::round((tuning_.maxScale - scale) / tuning_.step);
    return std::clamp(tuning_.maxScale - steps * tuning_.step, tuning_.minScale, tuning_.maxScale);
}

bool RenderScaleGovernor::note(double frameMs) {
    ++sinceChange_;
    if (tooSlow_ <= tuning_.maxScale && ++tooSlowAge_ > tuning_.rememberTooSlow) tooSlow_ = 2;
    recent_.push_back(frameMs);
    if (static_cast<int>(recent_.size()) < tuning_.window) return false;
    std::vector<double> sorted = recent_;
    const auto middle = sorted.begin() + static_cast<long>(sorted.size() / 2);
    std::nth_element(sorted.begin(), middle, sorted.end());
    const double median = *middle;
    recent_.erase(recent_.begin());

    float next = scale_;
    if (median > tuning_.budgetMs * tuning_.lowerAbove && scale_ > tuning_.minScale) {
        // Pixel work goes with the square of the scale; aim into the band.
        const double aim = tuning_.budgetMs * (tuning_.lowerAbove - 0.1);
        const float wanted = scale_ * static_cast<float>(std::sqrt(aim / median));
        // With the default tuning, a 20 ms median at scale 1 aims for 13.28 ms: wanted is 0.815,
        // 3.7 steps down, rounded up to 4, so 0.8. The small subtraction keeps float error from
        // adding a step.
        const float steps = std::ceil((tuning_.maxScale - wanted) / tuning_.step - 1e-3f);
        next = std::min(quantised(tuning_.maxScale - steps * tuning_.step),
                        quantised(scale_ - tuning_.step));
        tooSlow_ = std::min(tooSlow_, scale_);
        tooSlowAge_ = 0;
    } else if (median < tuning_.budgetMs * tuning_.raiseBelow &&
               sinceChange_ >= tuning_.raiseWait) {
        const float up = quantised(scale_ + tuning_.step);
        // Stops short of the remembered scale: after leaving 0.9, raises end at 0.85.
        if (up < tooSlow_ - 1e-4f) next = up;
    }
    if (std::fabs(next - scale_) < 1e-4f) return false;
    scale_ = next;
    recent_.clear();  // frames drawn at the old scale say nothing about the new one
    sinceChange_ = 0;
    return true;
}

}  // namespace rh
