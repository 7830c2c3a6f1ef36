// The settings page's display section: three buttons that show and change the display choices,
// stored at once through DisplaySettings (the window applies them on its next frame):
// "DisplayQuality" steps Auto -> Low -> Medium -> High -> Auto, "DisplayFullscreen" and
// "DisplayFrameTimes" switch on and off. Each caption reads "<what>" over "<value>" in the
// current language, renewed when the language changes and when the choice changes elsewhere
// (the console, F3, F11).
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/core/event.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/ref.hpp"

namespace rh {
class UiLabel;
}

class DisplaySettingsHandler : public rh::Component {
  public:
    RH_COMPONENT(DisplaySettingsHandler)
    static constexpr std::string_view kQualityButton = "DisplayQuality";
    static constexpr std::string_view kFullscreenButton = "DisplayFullscreen";
    static constexpr std::string_view kFrameTimesButton = "DisplayFrameTimes";

    rh::Ref<rh::UiLabel> txt_QualityValue, txt_FullscreenValue, txt_FrameTimesValue;

    void onButton(std::string_view name) override;
    void onActivate() override;
    void onDeactivate() override;
    void tick() override;
    std::string inspectJson() const override;

  private:
    void showChoices();
    rh::Event<>::Id languageChanged_{};
    std::uint64_t shownRevision_ = UINT64_MAX;
};
