// How the reference canvas sits in the window: scaled by min(w / 1280, h / 720) and centred, with
// no bars; in a window taller than wide the tall canvas, by min(w / 720, h / 1280). The 3D view
// fills the whole window; UI laid out on the reference canvas stays inside the centred reference
// rectangle, and screen-space UI spans the window's whole extent in canvas units (see
// engine/ui/ui_layout.hpp).
#pragma once

#include "engine/core/math.hpp"

namespace rh {

struct CanvasViewport {
    int drawableWidth = 1280, drawableHeight = 720;  // GL pixels
    int windowWidth = 1280, windowHeight = 720;      // event coordinates (differ on high-DPI)

    // Drawable pixels per canvas unit.
    float scale() const;
    // The whole window in canvas units (the reference size on the axis that limits the scale).
    Vec2 canvasExtent() const;
    // A point in window event coordinates (origin top-left, y down) in canvas units.
    Vec2 windowToCanvas(float x, float y) const;
    // A point in normalised window coordinates (touch: 0..1, y down) in canvas units.
    Vec2 normalisedToCanvas(float x, float y) const;
    // A canvas point in drawable pixels (origin bottom-left, y up, as GL counts them).
    Vec2 canvasToPixels(Vec2 p) const;
    Vec2 pixelsToCanvas(Vec2 px) const;
};

}  // namespace rh
