#include "platform/gl/render_scale_governor.hpp"

#include <algorithm>
#include <cmath>

namespace rh {

void RenderScaleGovernor::reset(float scale) {
    scale_ = quantised(scale);
    recent_.clear();
    sinceChange_ = 0;
    lowerings_ = 0;
}

float RenderScaleGovernor::quantised(float scale) const {
    const float steps = std::round(scale / tuning_.step);
    return std::clamp(steps * tuning_.step, tuning_.minScale, tuning_.maxScale);
}

bool RenderScaleGovernor::note(double frameMs) {
    ++sinceChange_;
    recent_.push_back(frameMs);
    if (static_cast<int>(recent_.size()) < tuning_.window) return false;
    std::vector<double> sorted = recent_;
    std::nth_element(sorted.begin(), sorted.begin() + static_cast<long>(sorted.size() / 2),
                     sorted.end());
    const double median = sorted[sorted.size() / 2];
    recent_.erase(recent_.begin());

    float next = scale_;
    if (median > tuning_.budgetMs * tuning_.lowerAbove) {
        // Pixel work goes with the square of the scale; aim a little under the band's top.
        const double aim = tuning_.budgetMs * (tuning_.lowerAbove - 0.1);
        const float wanted = scale_ * static_cast<float>(std::sqrt(aim / median));
        next = std::floor(wanted / tuning_.step + 1e-3f) * tuning_.step;
        next = std::clamp(std::min(next, scale_ - tuning_.step), tuning_.minScale, scale_);
    } else if (median < tuning_.budgetMs * tuning_.raiseBelow &&
               sinceChange_ >= tuning_.raiseWait * (1 + std::min(lowerings_, 4))) {
        next = std::min(tuning_.maxScale, scale_ + tuning_.step);
    }
    if (std::fabs(next - scale_) < 1e-4f) return false;
    if (next < scale_) ++lowerings_;
    scale_ = next;
    recent_.clear();  // frames drawn at the old scale say nothing about the new one
    sinceChange_ = 0;
    return true;
}

}  // namespace rh
