// The player's display choices: the quality level, fullscreen and the frame-time overlay. Every
// read comes from the preferences store and every change is written to it at once, whoever makes
// it (the settings page, the console, the command line, F11, F3). The windowed loop applies a
// change on its next frame (revision() tells it one happened) and reports back what the renderer
// then does: the level in effect (Auto's pick) and the 3D view's render scale. Headless runs keep
// the choices all the same; nothing applies them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rh {

class Prefs;

enum class QualityLevel { Low, Medium, High, Auto };

// "Low", "Medium", "High", "Auto".
std::string_view qualityName(QualityLevel level);
// Case-insensitive; nullopt for anything else.
std::optional<QualityLevel> qualityFromName(std::string_view name);

class DisplaySettings {
  public:
    // Stored keys.
    static constexpr std::string_view kQualityKey = "DisplayQuality";
    static constexpr std::string_view kFullscreenKey = "DisplayFullscreen";
    static constexpr std::string_view kFrameTimesKey = "DisplayFrameTimes";

    explicit DisplaySettings(Prefs& prefs) : prefs_(prefs) {}

    QualityLevel quality() const;  // Auto when nothing (or nothing readable) is stored
    bool fullscreen() const;
    bool frameTimes() const;
    void setQuality(QualityLevel level);
    void setFullscreen(bool on);
    void setFrameTimes(bool on);

    // Bumped by every change, so a loop applying the choices sees one without comparing values.
    std::uint64_t revision() const { return revision_; }

    // What the renderer does with the choices (empty level: nothing renders, as headless).
    struct Applied {
        std::optional<QualityLevel> level;  // Low, Medium or High: Auto's pick under Auto
        float renderScale = 1;              // of the 3D view; the UI is always drawn at 1
        std::string antiAliasing = "off";   // "off", "fxaa", "msaa4"
        std::string renderer;               // the GL renderer's name
        bool software = false;              // a software rasteriser draws the frames
    };
    const Applied& applied() const { return applied_; }
    void setApplied(Applied applied) { applied_ = std::move(applied); }

  private:
    Prefs& prefs_;
    std::uint64_t revision_ = 0;
    Applied applied_;
};

}  // namespace rh
