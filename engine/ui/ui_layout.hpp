// Resolves UI rectangles to canvas units. The reference canvas is 1280 x 720, y up, origin at its
// centre; a UI object without a UI parent lays out against it. The screen is the whole window in
// the same units, centred on the same origin (at least as large as the reference canvas on both
// axes, larger on the axis where the window is relatively longer); objects marked screenSpace lay
// out against it. Without a window the screen is the reference canvas.
#pragma once

#include "engine/ui/ui_rect.hpp"

namespace rh {

class SceneObject;
class World;

constexpr Vec2 kReferenceCanvasSize{1280, 720};

// The window's extent in canvas units (the reference size until a window says otherwise).
Vec2 uiScreenSize(const World& world);
void setUiScreenSize(World& world, Vec2 canvasUnits);

// Unscaled size of the element in its own units.
Vec2 uiSize(const SceneObject& obj);
// The anchor reference point relative to the parent's pivot (the position with a zero
// anchoredPosition).
Vec2 uiAnchorReference(const SceneObject& obj);
// Accumulated x/y scale of the element and its UI ancestors.
Vec2 uiScale(const SceneObject& obj);
// Canvas position of the element's pivot.
Vec2 uiPivotOnCanvas(const SceneObject& obj);
// The element's rectangle on the canvas, scales applied.
CanvasRect uiCanvasRect(const SceneObject& obj);

}  // namespace rh
