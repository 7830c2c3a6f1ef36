/*
 * Builds a caption and three button rows in the slot and ties them to one DisplaySettingsHandler
 * added there. Every button reports to that handler, which in turn receives a reference to each
 * row's value label, created empty. Rows stack in the order choice is called, since each call
 * moves the shared y down.
 */
#include "scenes/display_settings_section.hpp"

#include "engine/scene/scene_object.hpp"
#include "game/frontend/display_settings_handler.hpp"
#include "scenes/ui_kit.hpp"

using namespace ui;

void buildDisplaySettingsSection(Kit& kit, rh::SceneObject& slot) {
    constexpr Vec2 row{460, 64};
    constexpr float captionHeight = 30, gap = 12;
    constexpr float height = captionHeight + 4 + 3 * row.y + 2 * gap;
    auto& handler = slot.add<DisplaySettingsHandler>();
    kit.text(slot, "DisplayCaption", "DISPLAY", kSmallSize, {0, height / 2 - captionHeight / 2},
             {row.x, captionHeight}, kTextMuted);

    ButtonLook look;
    look.colour = kSlate;
    // Height is 30 + 4 + 192 + 24 = 250, so the row centres fall at 59, -17 and -93, and the last
    // row ends at -125.
    float y = height / 2 - captionHeight - 4 - row.y / 2;
    // The choice's name on the left, its value on the right, both on the button's face.
    auto choice = [&](std::string_view name, const char* caption) {
        SceneObject& b =
            kit.button(std::string(name), slot, kCentre, {0, y}, row, "", handler, look);
        y -= row.y + gap;
        kit.text(b, "Caption", caption, kBodySize - 2, {-84, 3}, {260, 52}, kText,
                 rh::UiLabel::Align::Left);
        rh::UiLabel& value = kit.label(b, "Value", "", kBodySize - 2, {135, 3}, {158, 52}, kText,
                                       rh::UiLabel::Align::Right);
        value.bold = true;
        return rh::Ref<rh::UiLabel>(&value);
    };
    handler.txt_QualityValue = choice(DisplaySettingsHandler::kQualityButton, "QUALITY");
    handler.txt_FullscreenValue = choice(DisplaySettingsHandler::kFullscreenButton, "FULLSCREEN");
    handler.txt_FrameTimesValue = choice(DisplaySettingsHandler::kFrameTimesButton, "FRAME_TIMES");
}
