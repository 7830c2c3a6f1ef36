// Easing curves over t in [0, 1]; every curve maps 0 to 0 and 1 to 1.
#pragma once

#include <optional>
#include <string_view>

namespace rh {

enum class Ease { Linear, EaseInOutQuad, EaseOutSine, EaseOutCubic, EaseOutBack, EaseOutExpo };

// The easing used when a tween names none.
constexpr Ease kDefaultEase = Ease::EaseOutExpo;

float applyEase(Ease ease, float t);
std::string_view easeName(Ease ease);
std::optional<Ease> easeFromName(std::string_view name);

// Punch curve: starts and ends at 0, overshoots to 1 early and rings down.
float punchCurve(float t);

}  // namespace rh
