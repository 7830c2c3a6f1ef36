// Resolves UI rectangles to canvas units. The reference canvas is 1280 x 720, y up, origin at its
// centre, or 720 x 1280 in a window taller than wide (a tall window); a UI object without a UI
// parent lays out against it. The screen is the whole window in the same units, centred on the
// same origin (at least as large as the reference canvas on both axes, larger on the axis where
// the window is relatively longer); objects marked screenSpace lay out against it. Without a
// window the screen is the wide reference canvas.
#pragma once

#include "engine/ui/ui_rect.hpp"

namespace rh {

class SceneObject;
class World;

constexpr Vec2 kReferenceCanvasSize{1280, 720};
constexpr Vec2 kTallReferenceCanvasSize{720, 1280};

// The window's extent in canvas units (the reference size until a window says otherwise).
Vec2 uiScreenSize(const World& world);
void setUiScreenSize(World& world, Vec2 canvasUnits);
// Window pixels per canvas unit (1 until a renderer says otherwise).
float uiPixelScale(const World& world);
void setUiPixelScale(World& world, float pixelsPerUnit);
// The largest window pixels per canvas unit the pages are laid out for (1080 pixels on the short
// side): what a picture is sized for before a window says.
constexpr float kLayoutPixelScale = 1.5f;
// The largest size of a picture `pixels` large, in its shape, that fits `box` and shows no more
// than its own pixels at `pixelsPerUnit` (never less than kLayoutPixelScale): a downloaded
// picture sized so is never blurred by enlarging.
Vec2 uiPictureFit(Vec2 pixels, Vec2 box, float pixelsPerUnit = kLayoutPixelScale);
// The window is taller than wide: elements take their tall shapes (see UiRect::tall).
bool uiTall(const World& world);
// The reference canvas in force: kReferenceCanvasSize, or kTallReferenceCanvasSize when tall.
Vec2 uiReferenceSize(const World& world);
// The shape of the element in force in its world's window.
UiShape uiShape(const SceneObject& obj);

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
