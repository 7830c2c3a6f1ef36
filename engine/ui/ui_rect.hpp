// Layout of a UI element on the reference canvas (1280 x 720 units, y up, origin at the centre).
// Anchors are fractions of the parent rectangle; when min == max the element has a fixed `size`,
// otherwise it stretches between the anchors and `size` is added to the stretched extent. The
// element's pivot sits at the anchor reference point plus `anchoredPosition`.
//
// A UI object without a UI parent lays out against the reference canvas, centred in the window
// whatever its shape. One marked `screenSpace` lays out against the whole window instead (its
// parent's rectangle and scale are ignored; opacity and draw order still follow the tree): full
// window backdrops and dimmers, and the HUD and corner buttons that keep to the window's edges.
#pragma once

#include "engine/core/math.hpp"

namespace rh {

struct UiRect {
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{};
    Vec2 size{100, 100};
    bool screenSpace = false;
};

// A resolved rectangle in canvas units.
struct CanvasRect {
    Vec2 min, max;
    Vec2 centre() const { return {(min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f}; }
    Vec2 extent() const { return {max.x - min.x, max.y - min.y}; }
    bool contains(Vec2 p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
    }
};

}  // namespace rh
