/*
 * Builds the driving HUD in two steps. The first makes the canvas with the countdown, station,
 * speed and map, and links the changing labels to the HudDisplay on that canvas; the second takes
 * the finished canvas and adds the pause button and the hidden hints, whose addresses go to the
 * in-game UI handler. Groups hang from window corners and edges, so offsets are measured inwards
 * from there, with y growing upwards. Several hint positions repeat the plate sizes of the first
 * step as plain numbers, so the two must be changed together.
 */
#include "scenes/ridge_theme_hud.hpp"

#include "engine/scene/world.hpp"
#include "engine/ui/widgets.hpp"
#include "game/gameplay/hud_display.hpp"
#include "game/gameplay/in_game_ui_handler.hpp"
#include "game/gameplay/mini_map.hpp"
#include "scenes/ui_kit.hpp"

namespace {

using rh::SceneObject;
using rh::Vec2;
using namespace ui;

constexpr float kMapSize = 230;
constexpr Vec2 kHint{360, 64};  // an instruction overlay

}  // namespace

// Returns the canvas that buildHudControls later takes as its parent. The countdown label goes out
// through the reference parameter because HudDisplay is given no link to it here; the leg,
// distance and speed labels are linked to the display directly.
SceneObject& buildRidgeThemeHud(rh::World& world, rh::UiLabel*& timerLabel) {
    Kit kit(world);
    SceneObject& canvas = kit.stretched("GameCanvas", nullptr);
    canvas.add<rh::UiCanvas>().sortOrder = 0;
    auto& display = canvas.add<HudDisplay>();

    // The countdown, top centre (its label stays "GameCanvas/TimerText" for scripts).
    const Vec2 plate{240, 64};
    // The 32 is half the plate's height of 64, which leaves its top edge kMargin below the
    // window's top.
    SceneObject& timerPlate = kit.node("TimerPlate", &canvas, kTop, {0, -kMargin - 32}, plate);
    timerPlate.ui().screenSpace = true;
    kit.sliced(timerPlate, "pill", kPlate);
    kit.icon(timerPlate, "clock", {-84, 0}, 38, kGold, "ClockIcon");
    // The text hangs from the canvas beside its plate, not inside it, and must come after the
    // plate to draw over it. Shifted 22 to the right it spans -58 to 102, clear of the clock icon,
    // which ends at -65.
    SceneObject& timerText = kit.node("TimerText", &canvas, kTop, {22, -kMargin - 32}, {160, 60});
    timerText.ui().screenSpace = true;
    rh::UiLabel& timer = kit.textOn(timerText, "00:00", 44);
    timer.bold = true;
    timerLabel = &timer;

    // The station being driven to, top left.
    SceneObject& topLeft = kit.holder("TopLeft", canvas, kTopLeft, {kMargin + 130, -kMargin - 46});
    SceneObject& leg = kit.box("StationPlate", topLeft, {0, 0}, {260, 92});
    kit.sliced(leg, "panel", kPlate);
    kit.icon(leg, "pin", {-92, 0}, 48, kOrange, "PinIcon");
    display.txt_Leg = &kit.label(leg, "LegText", "1/1", kSmallSize, {86, 22}, {70, 28}, kText,
                                 rh::UiLabel::Align::Right);
    display.txt_Distance = &kit.label(leg, "DistanceText", "0 m", kHeadingSize, {30, -14},
                                      {180, 50}, kText, rh::UiLabel::Align::Left);
    display.txt_Distance->bold = true;

    // The speed, bottom right.
    SceneObject& bottomRight =
        kit.holder("BottomRight", canvas, kBottomRight, {-kMargin - 100, kMargin + 50});
    SceneObject& speed = kit.box("SpeedPlate", bottomRight, {0, 0}, {200, 100});
    kit.sliced(speed, "panel", kPlate);
    display.txt_Speed = &kit.label(speed, "SpeedText", "0", 56, {0, 12}, {180, 66});
    display.txt_Speed->bold = true;
    kit.text(speed, "SpeedUnit", "KMH", kSmallSize - 2, {0, -32}, {120, 26}, kTextMuted);

    // The mini-map, bottom left.
    SceneObject& bottomLeft = kit.holder("BottomLeft", canvas, kBottomLeft, {kMargin, kMargin});
    // The last pair puts the map's lower left corner on the holder, so the holder's offset is the
    // bare margin, where the other corners add half their plate's size.
    SceneObject& map =
        kit.node("MapCanvas", &bottomLeft, kCentre, {0, 0}, {kMapSize, kMapSize}, {0, 0});
    kit.sliced(map, "panel", kPlate);
    map.add<::MiniMap>();
    return canvas;
}

namespace {

// Makes one overlay and hands it back switched off, for the caller to store. With the width of 360
// the icon is centred at -144 and ends at -124; the caption is 268 wide around 26 and starts at
// -108, so the two don't touch.
SceneObject& hint(Kit& kit, const std::string& name, SceneObject& holder, Vec2 pos,
                  const std::string& captionKey, const std::string& glyph) {
    SceneObject& o = kit.box(name, holder, pos, kHint);
    kit.sliced(o, "pill", kPlate);
    auto& group = o.add<rh::UiOpacityGroup>();
    group.blocksPointer = false;  // the overlays never take a press from the HUD
    group.interactable = false;
    kit.icon(o, glyph, {-kHint.x / 2 + 36, 0}, 40, kGold);
    kit.text(o, "Label", captionKey, kBodySize - 4, {26, 0}, {kHint.x - 92, 56});
    o.setActive(false);
    return o;
}

}  // namespace

void buildHudControls(rh::World& world, SceneObject& hud, InGameUIHandler& ui) {
    Kit kit(world);
    SceneObject& corner = kit.holder("PauseCorner", hud, kTopRight,
                                     {-kMargin - kIconButton / 2, -kMargin - kIconButton / 2});
    kit.iconButton("Pause", corner, kCentre, {0, 0}, kIconButton, "pause", ui);

    // Each in free space: the clock's under the countdown, the pedals' above the speed, the
    // steering's side by side at the bottom between the map and the speed.
    SceneObject& layer = kit.stretched("Instructions", &hud);
    // These holders sit exactly on the window's edge or corner, so the hint positions below have
    // to include the margin themselves.
    SceneObject& top = kit.holder("TopHints", layer, kTop, {0, 0});
    SceneObject& right = kit.holder("PedalHints", layer, kBottomRight, {0, 0});
    SceneObject& bottom = kit.holder("SteerHints", layer, kBottom, {0, 0});
    const float pedalX = -kMargin - kHint.x / 2;
    // Stacks up from the window's bottom: the margin, the speed plate's height of 100, a gap, then
    // half a hint. A taller speed plate needs the 100 raised too.
    const float pedalY = kMargin + 100 + kGap + kHint.y / 2;
    ui.obj_AccIns = &hint(kit, "AccIns", right, {pedalX, pedalY + kHint.y + 12}, "HINT_ACCELERATE",
                          "accelerate");
    ui.obj_BreakIns = &hint(kit, "BreakIns", right, {pedalX, pedalY}, "HINT_BRAKE", "brake");
    // The half width plus 8 on either side of the middle leaves 16 units between the two steering
    // hints.
    ui.obj_LeftIns = &hint(kit, "LeftIns", bottom, {-kHint.x / 2 - 8, kMargin + kHint.y / 2},
                           "HINT_LEFT", "arrow_left");
    ui.obj_RightIns = &hint(kit, "RightIns", bottom, {kHint.x / 2 + 8, kMargin + kHint.y / 2},
                            "HINT_RIGHT", "arrow_right");
    // The 64 is the countdown plate's height, so this hint starts kGap below the plate.
    ui.obj_TimerIns =
        &hint(kit, "TimerIns", top, {0, -kMargin - 64 - kGap - kHint.y / 2}, "HINT_TIMER", "clock");
}
