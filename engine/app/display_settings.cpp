/*
 * Converts quality levels to names and back, and keeps the display choices as preference entries:
 * quality by name, the two switches as 0 or 1. Getters go to the store each time and cache
 * nothing. Setters write first and then bump the revision, even when the value is unchanged.
 */
#include "engine/app/display_settings.hpp"

#include <array>

#include "engine/prefs/prefs.hpp"

namespace rh {
namespace {

// Indexed by the enum's value in both directions, so the order must match QualityLevel: High is 2
// and kNames[2] is "High".
constexpr std::array<std::string_view, 4> kNames = {"Low", "Medium", "High", "Auto"};

bool sameLetters(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Folds ASCII letters only, independent of locale: 'H' (72) becomes 'h' (104).
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

}  // namespace

std::string_view qualityName(QualityLevel level) {
    return kNames[static_cast<std::size_t>(level)];
}

std::optional<QualityLevel> qualityFromName(std::string_view name) {
    for (std::size_t i = 0; i < kNames.size(); ++i)
        if (sameLetters(name, kNames[i])) return static_cast<QualityLevel>(i);
    return std::nullopt;
}

QualityLevel DisplaySettings::quality() const {
    return qualityFromName(prefs_.getString(kQualityKey, "Auto")).value_or(QualityLevel::Auto);
}

bool DisplaySettings::fullscreen() const {
    return prefs_.getInt(kFullscreenKey, 0) != 0;
}

bool DisplaySettings::frameTimes() const {
    return prefs_.getInt(kFrameTimesKey, 0) != 0;
}

void DisplaySettings::setQuality(QualityLevel level) {
    prefs_.setString(kQualityKey, qualityName(level));
    ++revision_;
}

void DisplaySettings::setFullscreen(bool on) {
    prefs_.setInt(kFullscreenKey, on ? 1 : 0);
    ++revision_;
}

void DisplaySettings::setFrameTimes(bool on) {
    prefs_.setInt(kFrameTimesKey, on ? 1 : 0);
    ++revision_;
}

}  // namespace rh
