/*
 * Turns linear progress into eased progress, converts easing kinds to names and back, and shapes
 * the punch. The functions depend on their arguments alone; both name lookups scan one table, so a
 * new Ease needs an entry there as well as a case in applyEase().
 */
#include "engine/tween/easing.hpp"

#include <array>
#include <cmath>
#include <utility>

#include "engine/core/math.hpp"

namespace rh {

float applyEase(Ease ease, float t) {
    // Gives exact ends: EaseOutExpo at t = 1 would otherwise yield 1 - 2^-10, about 0.999.
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::EaseInOutQuad:
            return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
        case Ease::EaseOutSine:
            return std::sin(t * kPi * 0.5f);
        case Ease::EaseOutCubic:
            return 1 - (1 - t) * (1 - t) * (1 - t);
        case Ease::EaseOutBack: {
            constexpr float overshoot = 1.70158f;
            float u = t - 1;
            // u runs from -1 to 0; t = 0.5 gives about 1.088, past the target before it settles on
            // 1.
            return 1 + (overshoot + 1) * u * u * u + overshoot * u * u;
        }
        case Ease::EaseOutExpo:
            return 1 - std::pow(2.f, -10 * t);
    }
    return t;
}

namespace {
constexpr std::array<std::pair<Ease, std::string_view>, 6> kEaseNames = {{
    {Ease::Linear, "linear"},
    {Ease::EaseInOutQuad, "easeInOutQuad"},
    {Ease::EaseOutSine, "easeOutSine"},
    {Ease::EaseOutCubic, "easeOutCubic"},
    {Ease::EaseOutBack, "easeOutBack"},
    {Ease::EaseOutExpo, "easeOutExpo"},
}};
}

std::string_view easeName(Ease ease) {
    for (auto& [e, n] : kEaseNames)
        if (e == ease) return n;
    return "linear";
}

std::optional<Ease> easeFromName(std::string_view name) {
    for (auto& [e, n] : kEaseNames)
        if (n == name) return e;
    return std::nullopt;
}

float punchCurve(float t) {
    if (t <= 0 || t >= 1) return 0;
    // A damped sine with its first peak near t = 0.11, fading to rest at t = 1.
    float decay = (1 - t) * (1 - t);
    // At t = 1/9 the sine is 1 and decay about 0.79, so the division brings the first peak to
    // about 1.
    return std::sin(t * kPi * 4.5f) * decay / 0.79f;
}

}  // namespace rh
