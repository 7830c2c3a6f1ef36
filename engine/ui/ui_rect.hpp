// Layout of a UI element on the reference canvas (1280 x 720 units, y up, origin at the centre;
// 720 x 1280 in a window taller than wide). Anchors are fractions of the parent rectangle; when
// min == max the element has a fixed `size`, otherwise it stretches between the anchors and
// `size` is added to the stretched extent. The element's pivot sits at the anchor reference point
// plus `anchoredPosition`.
//
// A UI object without a UI parent lays out against the reference canvas, centred in the window
// whatever its shape. One marked `screenSpace` lays out against the whole window instead (its
// parent's rectangle and scale are ignored; opacity and draw order still follow the tree): full
// window backdrops and dimmers, and the HUD and corner buttons that keep to the window's edges.
//
// `tall` is the element's shape in a window taller than wide, where set: it replaces the anchors,
// pivot, size and screen-space flag there. `anchoredPosition` is shared by both shapes (it is what
// page animations move); the tall shape's `shift` is added to its anchor point instead.
#pragma once

#include <optional>

#include "engine/core/math.hpp"

namespace rh {

struct UiShape {
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 size{100, 100};
    Vec2 shift{};
    bool screenSpace = false;
};

struct UiRect {
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{};
    Vec2 size{100, 100};
    bool screenSpace = false;
    std::optional<UiShape> tall;
    // A decoration placed across other elements on purpose (a badge on a card's corner, a
    // ribbon over a panel's edge): the layout check does not count its overlaps.
    bool overlapsOnPurpose = false;

    // The shape in the wide (landscape) layout.
    UiShape wide() const { return {anchorMin, anchorMax, pivot, size, {}, screenSpace}; }
    // The shape in force: the tall one in a tall window where one is set.
    UiShape shape(bool tallWindow) const { return tallWindow && tall ? *tall : wide(); }
    // The tall shape, made from the wide one the first time it is asked for.
    UiShape& tallShape() {
        if (!tall) tall = wide();
        return *tall;
    }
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
