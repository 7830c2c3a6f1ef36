#include "scenes/ridge_theme_hud.hpp"

#include "engine/scene/world.hpp"
#include "engine/ui/widgets.hpp"
#include "game/gameplay/hud_display.hpp"
#include "game/gameplay/in_game_ui_handler.hpp"
#include "game/gameplay/mini_map.hpp"
#include "game/localisation/device_texts.hpp"
#include "scenes/ridge_theme_layout.hpp"
#include "scenes/ui_kit.hpp"

namespace {

using rh::SceneObject;
using rh::Vec2;
using namespace ui;
using namespace hud_layout;

// Dark enough that the route's light line reads over any ground, trees and water included.
constexpr rh::Colour kMapBackground{0.05f, 0.07f, 0.11f, 0.9f};

}  // namespace

SceneObject& buildRidgeThemeHud(rh::World& world, rh::UiLabel*& timerLabel) {
    Kit kit(world);
    SceneObject& canvas = kit.stretched("GameCanvas", nullptr);
    canvas.add<rh::UiCanvas>().sortOrder = 0;
    auto& display = canvas.add<HudDisplay>();

    // The top row from the top-left corner: the station being driven to, then the countdown (its
    // label stays "GameCanvas/TimerText" for scripts). The pause button closes the row at the
    // top right (buildHudControls); what lies between is the pages' coin slot.
    SceneObject& topLeft =
        kit.holder("TopLeft", canvas, kTopLeft, {kMargin + kStationPlate.x / 2, kRowY});
    SceneObject& leg = kit.box("StationPlate", topLeft, {0, 0}, kStationPlate);
    kit.sliced(leg, "panel", kPlate);
    kit.icon(leg, "pin", {-kStationPlate.x / 2 + 30, 0}, 44, kOrange, "PinIcon");
    // The leg above the distance left, both beside the pin.
    const float textX = -kStationPlate.x / 2 + 58, textW = kStationPlate.x - 58 - 12;
    display.txt_Leg = &kit.label(leg, "LegText", "1/1", kSmallSize, {textX + 45, 24}, {90, 26},
                                 kTextMuted, rh::UiLabel::Align::Left);
    display.txt_Leg->bold = true;
    display.txt_Distance =
        &kit.label(leg, "DistanceText", "0 m", kHeadingSize, {textX + textW / 2, -11}, {textW, 46},
                   kText, rh::UiLabel::Align::Left);
    display.txt_Distance->bold = true;

    SceneObject& timerPlate =
        kit.node("TimerPlate", &canvas, kTopLeft, {kTimerX, kRowY}, kTimerPlate);
    timerPlate.ui().screenSpace = true;
    kit.sliced(timerPlate, "pill", kPlate);
    kit.icon(timerPlate, "clock", {-kTimerPlate.x / 2 + 34, 0}, 36, kGold, "ClockIcon");
    SceneObject& timerText =
        kit.node("TimerText", &canvas, kTopLeft, {kTimerX + 24, kRowY}, {156, 58});
    timerText.ui().screenSpace = true;
    rh::UiLabel& timer = kit.textOn(timerText, "00:00", 44);
    timer.bold = true;
    timerLabel = &timer;

    // The speed, bottom right.
    SceneObject& bottomRight =
        kit.holder("BottomRight", canvas, kBottomRight,
                   {-kMargin - kSpeedPlate.x / 2, kMargin + kSpeedPlate.y / 2});
    SceneObject& speed = kit.box("SpeedPlate", bottomRight, {0, 0}, kSpeedPlate);
    kit.sliced(speed, "panel", kPlate);
    display.txt_Speed = &kit.label(speed, "SpeedText", "0", 56, {0, 13}, {kSpeedPlate.x - 20, 66});
    display.txt_Speed->bold = true;
    kit.text(speed, "SpeedUnit", "KMH", kSmallSize - 2, {0, -35}, {120, 22}, kTextMuted);

    // The mini-map, bottom left.
    SceneObject& bottomLeft = kit.holder("BottomLeft", canvas, kBottomLeft, {kMargin, kMargin});
    SceneObject& map =
        kit.node("MapCanvas", &bottomLeft, kCentre, {0, 0}, {kMapSize, kMapSize}, {0, 0});
    kit.sliced(map, "panel", kMapBackground);
    map.add<::MiniMap>();
    return canvas;
}

namespace {

SceneObject& hint(Kit& kit, const std::string& name, SceneObject& holder, Vec2 pos, Vec2 tallPos,
                  const std::string& captionKey, const std::string& glyph) {
    SceneObject& o = kit.box(name, holder, pos, kHint);
    kit.tall(o, kCentre, tallPos);
    kit.sliced(o, "pill", kPlate);
    auto& group = o.add<rh::UiOpacityGroup>();
    group.blocksPointer = false;  // the overlays never take a press from the HUD
    group.interactable = false;
    kit.icon(o, glyph, {-kHint.x / 2 + 34, 0}, 38, kGold);
    // The keys, or the controller's buttons while one is in use (the timer's hint has none).
    followDeviceKeys(kit.text(o, "Label", captionKey, kBodySize - 4, {24, 0}, {kHint.x - 88, 52}),
                     captionKey + "_PAD");
    o.setActive(false);
    return o;
}

}  // namespace

void buildHudControls(rh::World& world, SceneObject& hud, InGameUIHandler& ui) {
    Kit kit(world);
    SceneObject& corner =
        kit.holder("PauseCorner", hud, kTopRight, {-kMargin - kIconButton / 2, kRowY});
    kit.iconButton("Pause", corner, kCentre, {0, 0}, kIconButton, "pause", ui);

    // Each in free space, clear of the HUD and of the pause page's panel. Wide: the clock's under
    // the station plate, the pedals' above the speed, the steering's side by side at the bottom
    // between the map and the speed. Tall: the clock's under the pages' coin row, the pedals'
    // and the steering's in two rows above the map and the speed.
    SceneObject& layer = kit.stretched("Instructions", &hud);
    kit.oneTextSize(layer);
    SceneObject& top = kit.holder("TopHints", layer, kTopLeft, {0, 0});
    SceneObject& right = kit.holder("PedalHints", layer, kBottomRight, {0, 0});
    kit.tallHolder(right, kBottom, {0, 0});
    SceneObject& bottom = kit.holder("SteerHints", layer, kBottom, {0, 0});
    const float hintX = kMargin + kHint.x / 2, sideX = kHint.x / 2 + kGap / 2;
    const float pedalY = kMargin + kSpeedPlate.y + kGap + kHint.y / 2;
    const float steerY = kMargin + kHint.y / 2;
    const float tallSteerY = kMargin + kMapSize + kGap + kHint.y / 2;
    const float tallPedalY = tallSteerY + kHint.y + kGap;
    ui.obj_AccIns = &hint(kit, "AccIns", right, {-hintX, pedalY + kHint.y + 12},
                          {-sideX, tallPedalY}, "HINT_ACCELERATE", "accelerate");
    ui.obj_BreakIns =
        &hint(kit, "BreakIns", right, {-hintX, pedalY}, {sideX, tallPedalY}, "HINT_BRAKE", "brake");
    ui.obj_LeftIns = &hint(kit, "LeftIns", bottom, {-sideX, steerY}, {-sideX, tallSteerY},
                           "HINT_LEFT", "arrow_left");
    ui.obj_RightIns = &hint(kit, "RightIns", bottom, {sideX, steerY}, {sideX, tallSteerY},
                            "HINT_RIGHT", "arrow_right");
    ui.obj_TimerIns = &hint(kit, "TimerIns", top, {hintX, -kMargin - kRow - kGap - kHint.y / 2},
                            {hintX, kTallPagesTop - 640 - kHint.y / 2}, "HINT_TIMER", "clock");
}
