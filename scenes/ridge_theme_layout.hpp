// Where the gameplay scene's HUD and pages sit, shared by the two builders so that a page never
// lands on a HUD piece: the HUD keeps to the window's corners (its top row: the station plate,
// the countdown and the pause button; the mini-map and the speed at the bottom), and the pages
// keep to the area the HUD leaves free, with their coin pill and free coins button in a slot of
// their own beside the pause button (under it in a tall window, where the top row is full).
//
// Units are canvas units; "from the top" and the like are distances from the window's edges.
#pragma once

#include "scenes/ui_kit.hpp"

namespace hud_layout {

using rh::Vec2;

// --- the HUD ----------------------------------------------------------------------------------
inline constexpr float kRow = 88;                          // the top row's height
inline constexpr float kRowY = -(ui::kMargin + kRow / 2);  // its centre line, from the top
inline constexpr Vec2 kStationPlate{260, 88};
inline constexpr Vec2 kTimerPlate{220, 64};
inline constexpr float kTimerX = ui::kMargin + kStationPlate.x + ui::kGap + kTimerPlate.x / 2;
inline constexpr Vec2 kSpeedPlate{190, 100};
inline constexpr float kMapSize = 230;
// An instruction overlay; the five share one text size.
inline constexpr Vec2 kHint{320, 64};

// --- the pages' coin slot ---------------------------------------------------------------------
// The menu's coin pill (without the coin shop's "+", as on the menu's pages that hide it) and its
// free coins button, wide enough for the longest caption.
inline constexpr Vec2 kCoinPill{180, 62};
inline constexpr Vec2 kFreeCoins{320, 62};
inline constexpr float kPillGap = 12;
// Centre lines from the top: the top row in a wide window, a row of its own under it in a tall.
inline constexpr float kCoinSlotY = kRowY;
inline constexpr float kTallCoinSlotY = -(ui::kMargin + kRow + ui::kGap + kCoinPill.y / 2);
// Free coins button centres from the right edge: left of the pause button, or under it.
inline constexpr float kFreeCoinsX = -(ui::kMargin + ui::kIconButton + ui::kGap + kFreeCoins.x / 2);
inline constexpr float kTallFreeCoinsX = -(ui::kMargin + kFreeCoins.x / 2);
// The coin pill's centre from the free coins button's.
inline constexpr float kCoinPillOffset = -(kFreeCoins.x / 2 + kPillGap + kCoinPill.x / 2);

// --- the pages' area, on the reference canvas -------------------------------------------------
// Wide: under the top row, above the bottom margin, and narrow enough to clear the speed plate
// in a 16:9 window.
inline constexpr float kPagesTop = 360 - ui::kMargin - kRow - ui::kGap;  // 224
inline constexpr float kPagesBottom = -360 + ui::kMargin;                // -328
inline constexpr float kPagesY = (kPagesTop + kPagesBottom) / 2;         // -52
inline constexpr float kPagesWidth = 800;
// Tall: under the coin row, above the speed plate, the window's width less the margins.
inline constexpr float kTallPagesTop = 640 - ui::kMargin - kRow - ui::kGap - kCoinPill.y - ui::kGap;
inline constexpr float kTallPagesBottom = -640 + ui::kMargin + kSpeedPlate.y + ui::kGap;
inline constexpr float kTallPagesY = (kTallPagesTop + kTallPagesBottom) / 2;
inline constexpr float kTallPagesWidth = 720 - 2 * ui::kMargin;

// The first-play overlays beside which the pause page opens: the pause panel keeps between them.
// Wide: the timer's overlay under the station plate, the pedals' above the speed plate, the
// steering's side by side at the bottom. Tall: the timer's under the coin row, the four others
// in two rows above the mini-map.
inline constexpr float kHintsTallTop = kTallPagesTop - kHint.y - ui::kGap;  // under the timer's
inline constexpr float kHintsTallBottom = -640 + ui::kMargin + kMapSize + ui::kGap + 2 * kHint.y +
                                          ui::kGap + ui::kGap;  // above the four others
inline constexpr float kHintsWideBottom = kPagesBottom + kHint.y + ui::kGap;  // over the steering's
inline constexpr float kHintsWideSide = 640 - ui::kMargin - kHint.x - ui::kGap;  // beside the rest

}  // namespace hud_layout
