#include "scenes/display_settings_section.hpp"

#include "engine/scene/scene_object.hpp"
#include "game/frontend/display_settings_handler.hpp"
#include "scenes/ui_kit.hpp"

using namespace ui;

void buildDisplaySettingsSection(Kit& kit, rh::SceneObject& group) {
    // Under the sound and language panel (centre y 10, 330 high), a gap apart.
    const Vec2 button{164, 84};
    SceneObject& panel = kit.box("DisplayOptions", group, {0, -232}, {560, 116});
    kit.panel(panel);
    auto& handler = panel.add<DisplaySettingsHandler>();

    ButtonLook look;
    look.colour = kSlate;
    auto choice = [&](std::string_view name, const char* caption, float x) {
        SceneObject& b =
            kit.button(std::string(name), panel, kCentre, {x, 0}, button, "", handler, look);
        // The caption over the value, their boxes apart.
        kit.text(b, "Caption", caption, kSmallSize - 4, {0, 22}, {button.x - 8, 24}, kTextMuted);
        rh::UiLabel& value =
            kit.label(b, "Value", "", kBodySize - 2, {0, -12}, {button.x - 16, 36});
        value.bold = true;
        return rh::Ref<rh::UiLabel>(&value);
    };
    const float step = button.x + kGap;
    handler.txt_QualityValue = choice(DisplaySettingsHandler::kQualityButton, "QUALITY", -step);
    handler.txt_FullscreenValue =
        choice(DisplaySettingsHandler::kFullscreenButton, "FULLSCREEN", 0);
    handler.txt_FrameTimesValue =
        choice(DisplaySettingsHandler::kFrameTimesButton, "FRAME_TIMES", step);
}
