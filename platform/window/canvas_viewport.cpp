/*
 * Converts points between window events, drawable pixels and canvas units. Both input conversions
 * first make bottom-left-origin pixels, flipping y, and pass them to pixelsToCanvas, which
 * measures from the drawable's centre, so canvas (0, 0) is mid-window. Scale is recomputed from
 * the size fields on each call.
 */
#include "platform/window/canvas_viewport.hpp"

#include <algorithm>

#include "engine/ui/ui_layout.hpp"

namespace rh {

float CanvasViewport::scale() const {
    const Vec2 reference =
        drawableHeight > drawableWidth ? kTallReferenceCanvasSize : kReferenceCanvasSize;
    // The smaller ratio keeps the whole reference canvas visible: 1920 x 1200 gives min(1.5, 1.67)
    // = 1.5, hence an extent of 1280 x 800.
    return std::min(static_cast<float>(drawableWidth) / reference.x,
                    static_cast<float>(drawableHeight) / reference.y);
}

Vec2 CanvasViewport::canvasExtent() const {
    float s = scale();
    // A drawable with a zero side has scale 0, which must not become a divisor.
    if (s <= 0) return kReferenceCanvasSize;
    return {static_cast<float>(drawableWidth) / s, static_cast<float>(drawableHeight) / s};
}

Vec2 CanvasViewport::windowToCanvas(float x, float y) const {
    float sx = windowWidth > 0 ? static_cast<float>(drawableWidth) / windowWidth : 1;
    float sy = windowHeight > 0 ? static_cast<float>(drawableHeight) / windowHeight : 1;
    return pixelsToCanvas({x * sx, static_cast<float>(drawableHeight) - y * sy});
}

Vec2 CanvasViewport::normalisedToCanvas(float x, float y) const {
    return pixelsToCanvas(
        {x * static_cast<float>(drawableWidth), (1 - y) * static_cast<float>(drawableHeight)});
}

Vec2 CanvasViewport::canvasToPixels(Vec2 p) const {
    float s = scale();
    return {static_cast<float>(drawableWidth) * 0.5f + p.x * s,
            static_cast<float>(drawableHeight) * 0.5f + p.y * s};
}

Vec2 CanvasViewport::pixelsToCanvas(Vec2 px) const {
    float s = scale();
    if (s <= 0) return {};
    return {(px.x - static_cast<float>(drawableWidth) * 0.5f) / s,
            (px.y - static_cast<float>(drawableHeight) * 0.5f) / s};
}

}  // namespace rh
