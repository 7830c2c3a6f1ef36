// Looks at the UI as it would be drawn now in the world's window and lists what a player would
// see as a layout fault:
// - an element cut by the window's edge (backdrops and dimmers that cover the window, and the
//   entries of a carousel, which scroll past its edges, excepted), or a button nearer to the
//   edge than kEdgeClearance;
// - two elements that overlap in part, or a later picture that hides an earlier element whole,
//   where neither belongs to the other (an element and its descendants are one composite) and
//   no dimmer or backdrop drawn between them covers the earlier one;
// - a popup's picture that cuts a text beneath its dimmer in half (unless the dimmer is nearly
//   opaque), which leaves a broken word in view;
// - where the renderer said how it drew a label: its text leaving its box, set below
//   kSmallestTextShare of its font size, or a caption of a button or of a row of one text size
//   (rh::UiTextGroup) broken onto several lines.
// Elements marked overlapsOnPurpose (and what lies under them) only count for the window's edge.
// Visible means active and not faded out; elements wholly outside the window cannot be seen and
// are left out, and so are those under a nearly opaque dimmer or backdrop (a page put away
// behind an advert or a popup's heavy dimmer).
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/ui/ui_rect.hpp"

namespace rh {

class World;
class SceneObject;

constexpr float kEdgeClearance = 12;  // canvas units

// How a renderer drew a label's text.
struct UiDrawnText {
    CanvasRect rect;  // where, in canvas units
    float size = 0;   // the size it was set at after fitting, in canvas units
    int lines = 1;    // on how many lines
};

struct UiLayoutCheckInput {
    // Labels the renderer drew; labels it does not name are judged by their boxes.
    std::unordered_map<const SceneObject*, UiDrawnText> drawnText;
};

// A label drawn below this share of its font size has too small a box for its text.
constexpr float kSmallestTextShare = 0.75f;

std::vector<std::string> uiLayoutFaults(const World& world, const UiLayoutCheckInput& input = {});

}  // namespace rh
