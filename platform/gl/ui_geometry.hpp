// Triangles of UI quads in canvas units (y up). Texture v runs from 0 at the top edge to 1 at the
// bottom, as pictures are stored. Fills: Horizontal grows from the left edge, Vertical from the
// bottom edge, Radial clockwise from the top centre.
#pragma once

#include <vector>

#include "engine/ui/ui_rect.hpp"
#include "engine/ui/widgets.hpp"

namespace rh {

struct UiVertex {
    float x, y, u, v;
    float r, g, b, a;
};

// The whole rectangle with its full picture.
void appendQuad(std::vector<UiVertex>& out, CanvasRect rect, Colour c);
// The picture with texture coordinates (u0, v0) at the top-left and (u1, v1) at the bottom-right.
void appendQuad(std::vector<UiVertex>& out, CanvasRect rect, Colour c, float u0, float v0, float u1,
                float v1);
// The filled part of an image; fillAmount is clamped to [0, 1] and ignored for Fill::None.
void appendFilledImage(std::vector<UiVertex>& out, CanvasRect rect, Colour c, UiImage::Fill fill,
                       float fillAmount);
// An outline of `width` units drawn inside the rectangle's edge.
void appendOutline(std::vector<UiVertex>& out, CanvasRect rect, Colour c, float width);

}  // namespace rh
