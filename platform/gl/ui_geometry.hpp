// Triangles of UI quads in canvas units (y up). A picture's place in its texture is a UvRect:
// (u0, v0) at the picture's top-left and (u1, v1) at its bottom-right, as pictures are stored.
// Fills: Horizontal grows from the left edge, Vertical from the bottom edge, Radial clockwise
// from the top centre.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/ui/ui_rect.hpp"
#include "engine/ui/widgets.hpp"

namespace rh {

struct UiVertex {
    float x, y, u, v;
    float r, g, b, a;
};

struct UvRect {
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    // The texture coordinate of a point given as fractions of the picture (fy 0 at its top).
    float u(float fx) const { return u0 + (u1 - u0) * fx; }
    float v(float fy) const { return v0 + (v1 - v0) * fy; }
    // A part of this picture, given as fractions of it.
    UvRect part(float fx0, float fy0, float fx1, float fy1) const {
        return {u(fx0), v(fy0), u(fx1), v(fy1)};
    }
};

// The rectangle shrunk about its centre, keeping its shape, so that a picture `pixels` large
// drawn in it at `pixelsPerUnit` window pixels a canvas unit is not enlarged.
CanvasRect notEnlarged(CanvasRect rect, Vec2 pixels, float pixelsPerUnit);

// The whole rectangle with the picture at `uv`.
void appendQuad(std::vector<UiVertex>& out, CanvasRect rect, Colour c, UvRect uv = {});
// The filled part of an image; fillAmount is clamped to [0, 1] and ignored for Fill::None.
void appendFilledImage(std::vector<UiVertex>& out, CanvasRect rect, Colour c, UvRect uv,
                       UiImage::Fill fill, float fillAmount);

// Canvas-unit sizes of a nine-slice's borders in `rect`: the sprite-pixel borders times
// unitsPerPixel, all four shrunk by one factor where the rectangle cannot hold them.
struct SliceBorders {
    float left = 0, top = 0, right = 0, bottom = 0;
};
SliceBorders sliceBorders(CanvasRect rect, const UiImage::Slice& pixels, float unitsPerPixel);
// A nine-slice of a picture `picturePixels` large: corners keep their size, edges stretch along
// one axis and the middle along both. Horizontal and Vertical fills cut it at the fill line;
// other fills draw it whole.
void appendNineSlice(std::vector<UiVertex>& out, CanvasRect rect, Colour c, UvRect uv,
                     Vec2 picturePixels, const UiImage::Slice& pixels, float unitsPerPixel,
                     UiImage::Fill fill = UiImage::Fill::None, float fillAmount = 1);

// A line through `points` (canvas units), `width` wide, with a fringe `feather` wide on each side
// that fades to transparent. Joints are mitred (the mitre kept to twice the half-width).
// `white` is a picture of plain white.
void appendPolyline(std::vector<UiVertex>& out, const std::vector<Vec2>& points, float width,
                    float feather, Colour c, UvRect white);

// The points of a line less those nearer than `minStep` to the last one kept; the first and the
// last point always stay. (A mini-map's route has far more points than pixels: each costs
// triangles, and a line through the kept ones looks the same.)
void thinPolyline(std::vector<Vec2>& points, float minStep);

// An outline of `width` units drawn inside the rectangle's edge.
void appendOutline(std::vector<UiVertex>& out, CanvasRect rect, Colour c, float width,
                   UvRect white);

// Turns the vertices from `first` on by `radians` (counter-clockwise) about `centre`.
void rotateVertices(std::vector<UiVertex>& out, std::size_t first, Vec2 centre, float radians);

}  // namespace rh
