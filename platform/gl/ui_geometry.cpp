/*
 * Builds the triangles of the UI as a flat vertex list, with each function appending to the
 * caller's vector and leaving what is already there. Canvas y runs upwards while picture v runs
 * downwards, so a rectangle's max.y goes with v0. Filled and sliced pictures are cut in canvas and
 * texture space together, so a partial fill reveals the picture rather than squeezing it. Strokes
 * and outlines sample the middle of a white area, which lets them use the same vertex format as
 * pictures. rotateVertices works afterwards on the vertices appended since a noted index.
 */
#include "platform/gl/ui_geometry.hpp"

#include <algorithm>
#include <cmath>

namespace rh {
namespace {

UiVertex at(Vec2 p, float u, float v, Colour c) {
    return {p.x, p.y, u, v, c.r, c.g, c.b, c.a};
}

// A vertex whose texture coordinate follows its place in the rectangle.
UiVertex inRect(CanvasRect rect, UvRect uv, Vec2 p, Colour c) {
    Vec2 e = rect.extent();
    // A rectangle with no width or height would divide by zero, so its fraction is taken as 0.
    float fx = e.x > 0 ? (p.x - rect.min.x) / e.x : 0;
    float fy = e.y > 0 ? (rect.max.y - p.y) / e.y : 0;
    return at(p, uv.u(fx), uv.v(fy), c);
}

void quad(std::vector<UiVertex>& out, UiVertex tl, UiVertex tr, UiVertex bl, UiVertex br) {
    // Two triangles sharing the diagonal from top left to bottom right, six vertices in all, as no
    // index buffer is used.
    out.insert(out.end(), {tl, bl, br, tl, br, tr});
}

}  // namespace

CanvasRect notEnlarged(CanvasRect rect, Vec2 pixels, float pixelsPerUnit) {
    const Vec2 e = rect.extent();
    if (e.x <= 0 || e.y <= 0 || pixelsPerUnit <= 0) return rect;
    // One factor serves both axes, so the proportions stay. A 100 by 50 rectangle at 2 pixels per
    // unit covers 200 by 100 pixels; a 100 by 80 picture gives min(1, 0.5, 0.8) = 0.5, hence 50 by
    // 25 about the same centre.
    const float k =
        std::min({1.f, pixels.x / (e.x * pixelsPerUnit), pixels.y / (e.y * pixelsPerUnit)});
    if (k >= 1) return rect;
    const Vec2 c = rect.centre(), half{e.x * k * 0.5f, e.y * k * 0.5f};
    return {{c.x - half.x, c.y - half.y}, {c.x + half.x, c.y + half.y}};
}

void appendQuad(std::vector<UiVertex>& out, CanvasRect r, Colour c, UvRect uv) {
    quad(out, at({r.min.x, r.max.y}, uv.u0, uv.v0, c), at({r.max.x, r.max.y}, uv.u1, uv.v0, c),
         at({r.min.x, r.min.y}, uv.u0, uv.v1, c), at({r.max.x, r.min.y}, uv.u1, uv.v1, c));
}

void appendFilledImage(std::vector<UiVertex>& out, CanvasRect rect, Colour c, UvRect uv,
                       UiImage::Fill fill, float amount) {
    amount = std::clamp(amount, 0.f, 1.f);
    Vec2 e = rect.extent();
    switch (fill) {
        case UiImage::Fill::None:
            appendQuad(out, rect, c, uv);
            return;
        case UiImage::Fill::Horizontal: {
            if (amount <= 0) return;
            CanvasRect part{rect.min, {rect.min.x + e.x * amount, rect.max.y}};
            appendQuad(out, part, c, uv.part(0, 0, amount, 1));
            return;
        }
        case UiImage::Fill::Vertical: {
            if (amount <= 0) return;
            CanvasRect part{rect.min, {rect.max.x, rect.min.y + e.y * amount}};
            // The fill rises from the bottom, which is the high end of v: an amount of 0.25 shows
            // the picture's fractions 0.75 to 1.
            appendQuad(out, part, c, uv.part(0, 1 - amount, 1, 1));
            return;
        }
        case UiImage::Fill::Radial:
            break;
    }
    if (amount <= 0 || e.x <= 0 || e.y <= 0) return;
    // A fan from the centre to points on the rectangle's edge: its corners in clockwise order,
    // then the point at the fill angle. Angles run clockwise from straight up.
    Vec2 centre = rect.centre();
    Vec2 half = e * 0.5f;
    auto edgePoint = [&](float angle) {
        float dx = std::sin(angle), dy = std::cos(angle);
        // The ray leaves the rectangle at whichever side it meets first. A ray parallel to a pair
        // of sides never meets them, so that distance is set huge instead of dividing by nearly
        // zero.
        float t = std::min(std::fabs(dx) > 1e-6f ? half.x / std::fabs(dx) : 1e30f,
                           std::fabs(dy) > 1e-6f ? half.y / std::fabs(dy) : 1e30f);
        return Vec2{centre.x + dx * t, centre.y + dy * t};
    };
    float corner = std::atan2(half.x, half.y);
    // These must stay in ascending order, since each fan triangle starts where the previous one
    // ended.
    const float stops[] = {corner, kPi - corner, kPi + corner, 2 * kPi - corner};
    float end = 2 * kPi * amount;
    Vec2 previous = edgePoint(0);
    auto fan = [&](Vec2 next) {
        out.push_back(inRect(rect, uv, centre, c));
        out.push_back(inRect(rect, uv, previous, c));
        out.push_back(inRect(rect, uv, next, c));
        previous = next;
    };
    // Corners at or past the fill angle are left out. Half of a square ends at 180 degrees, so the
    // corners at 45 and 135 are used and the last call closes the shape with a third triangle.
    for (float s : stops)
        if (s < end) fan(edgePoint(s));
    fan(edgePoint(end));
}

SliceBorders sliceBorders(CanvasRect rect, const UiImage::Slice& px, float unitsPerPixel) {
    const float k = std::max(0.f, unitsPerPixel);
    SliceBorders b{px.left * k, px.top * k, px.right * k, px.bottom * k};
    Vec2 e = rect.extent();
    // All four borders shrink by the same factor so the corners keep their shape: left and right
    // of 40 each in a width of 60 give 0.75, making them 30, and top and bottom are scaled by 0.75
    // too.
    float shrink = 1;
    if (b.left + b.right > e.x) shrink = std::min(shrink, e.x / (b.left + b.right));
    if (b.top + b.bottom > e.y) shrink = std::min(shrink, e.y / (b.top + b.bottom));
    shrink = std::max(0.f, shrink);
    return {b.left * shrink, b.top * shrink, b.right * shrink, b.bottom * shrink};
}

void appendNineSlice(std::vector<UiVertex>& out, CanvasRect rect, Colour c, UvRect uv,
                     Vec2 picturePixels, const UiImage::Slice& px, float unitsPerPixel,
                     UiImage::Fill fill, float amount) {
    if (picturePixels.x <= 0 || picturePixels.y <= 0) return;
    const SliceBorders b = sliceBorders(rect, px, unitsPerPixel);
    // Column and row edges in canvas units (x left to right, y top to bottom) and as fractions
    // of the picture.
    const float xs[4] = {rect.min.x, rect.min.x + b.left, rect.max.x - b.right, rect.max.x};
    const float ys[4] = {rect.max.y, rect.max.y - b.top, rect.min.y + b.bottom, rect.min.y};
    // The fractions come from the unshrunk slice sizes, so when borders shrink on the canvas the
    // corner art is scaled down, not cropped.
    const float fx[4] = {0, px.left / picturePixels.x, 1 - px.right / picturePixels.x, 1};
    const float fy[4] = {0, px.top / picturePixels.y, 1 - px.bottom / picturePixels.y, 1};

    amount = std::clamp(amount, 0.f, 1.f);
    // Fills other than horizontal and vertical leave both limits at the far edges, so the whole
    // picture is drawn.
    float clipX = rect.max.x, clipY = rect.max.y;  // right edge / top edge kept
    if (fill == UiImage::Fill::Horizontal) clipX = rect.min.x + rect.extent().x * amount;
    if (fill == UiImage::Fill::Vertical) clipY = rect.min.y + rect.extent().y * amount;
    if ((fill == UiImage::Fill::Horizontal || fill == UiImage::Fill::Vertical) && amount <= 0)
        return;

    for (int row = 0; row < 3; ++row) {
        float top = ys[row], bottom = ys[row + 1];
        // Borders that meet leave no middle, and a zero border leaves no edge strip; skipping them
        // also keeps the divisions below away from zero.
        if (top - bottom <= 0) continue;
        float fTop = fy[row], fBottom = fy[row + 1];
        if (bottom >= clipY) continue;
        if (top > clipY) {  // cut at the fill line, the picture cut with it
            // A row from 0 to 40 with the fill line at 10 keeps the lowest quarter of its share of
            // the picture.
            fTop = fBottom - (fBottom - fTop) * (clipY - bottom) / (top - bottom);
            top = clipY;
        }
        for (int col = 0; col < 3; ++col) {
            float left = xs[col], right = xs[col + 1];
            if (right - left <= 0 || left >= clipX) continue;
            float fLeft = fx[col], fRight = fx[col + 1];
            if (right > clipX) {
                fRight = fLeft + (fRight - fLeft) * (clipX - left) / (right - left);
                right = clipX;
            }
            appendQuad(out, {{left, bottom}, {right, top}}, c,
                       uv.part(fLeft, fTop, fRight, fBottom));
        }
    }
}

void thinPolyline(std::vector<Vec2>& points, float minStep) {
    if (points.size() < 3) return;
    const float minSquared = minStep * minStep;
    // Index of the last point kept. It always stays behind i, so compacting in place never
    // overwrites a point still to be read.
    std::size_t kept = 0;
    for (std::size_t i = 1; i + 1 < points.size(); ++i) {
        // Distance is taken from the last kept point rather than the previous one, so many tiny
        // steps still add up to a kept point.
        const Vec2 d{points[i].x - points[kept].x, points[i].y - points[kept].y};
        if (d.x * d.x + d.y * d.y >= minSquared) points[++kept] = points[i];
    }
    // The end stays where it is; a kept point just before it gives way to it.
    const Vec2 last = points.back();
    const Vec2 d{last.x - points[kept].x, last.y - points[kept].y};
    // With a step of 2, x positions 0, 1, 2, 3, 3.5 first keep 0 and 2; the end is only 1.5 from
    // 2, so 2 is dropped and 0 and 3.5 remain. The first point never gives way.
    if (kept > 0 && d.x * d.x + d.y * d.y < minSquared) --kept;
    points[++kept] = last;
    points.resize(kept + 1);
}

void appendPolyline(std::vector<UiVertex>& out, const std::vector<Vec2>& input, float width,
                    float feather, Colour c, UvRect white) {
    std::vector<Vec2> pts;
    pts.reserve(input.size());
    // Points that nearly coincide are merged, because normalOf divides by the segment's length.
    for (Vec2 p : input)
        if (pts.empty() || std::hypot(p.x - pts.back().x, p.y - pts.back().y) > 1e-3f)
            pts.push_back(p);
    if (pts.size() < 2 || width <= 0) return;
    const float half = width * 0.5f;
    feather = std::max(0.f, feather);

    auto normalOf = [&](std::size_t i) {  // of the segment from point i to point i + 1
        Vec2 d{pts[i + 1].x - pts[i].x, pts[i + 1].y - pts[i].y};
        float len = std::hypot(d.x, d.y);
        return Vec2{-d.y / len, d.x / len};
    };
    // Per point: the offset direction scaled so the stroke keeps its width through a joint.
    std::vector<Vec2> offsets(pts.size());
    for (std::size_t i = 0; i < pts.size(); ++i) {
        // The ends use the normal of their only segment. An inner point starts with that of the
        // segment before it and keeps it when the line turns straight back, as the two normals
        // then cancel out.
        Vec2 n = i == 0 ? normalOf(0) : normalOf(i - 1);
        if (i > 0 && i + 1 < pts.size()) {
            Vec2 a = normalOf(i - 1), b = normalOf(i);
            Vec2 m{a.x + b.x, a.y + b.y};
            float len = std::hypot(m.x, m.y);
            if (len > 1e-4f) {
                m = {m.x / len, m.y / len};
                // At a right-angle turn the cosine is about 0.71, so the offset grows to about
                // 1.41 times. The limit of 0.5 is reached at a turn of 120 degrees; sharper joints
                // become narrower instead of growing long spikes.
                float cosHalf = std::max(0.5f, m.x * a.x + m.y * a.y);  // mitre at most 2x
                n = {m.x / cosHalf, m.y / cosHalf};
            }
        }
        offsets[i] = n;
    }
    const float cu = white.u(0.5f), cv = white.v(0.5f);
    // The outer edge keeps the stroke's colour and only loses alpha, so the fade does not drift
    // towards another colour.
    Colour clear = c;
    clear.a = 0;
    auto v = [&](std::size_t i, float distance, Colour col) {
        Vec2 p{pts[i].x + offsets[i].x * distance, pts[i].y + offsets[i].y * distance};
        return at(p, cu, cv, col);
    };
    for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
        const std::size_t j = i + 1;
        quad(out, v(i, half, c), v(j, half, c), v(i, -half, c), v(j, -half, c));
        if (feather <= 0) continue;
        // The feather lies outside the given width, so a straight stroke covers width + 2 *
        // feather in all.
        quad(out, v(i, half + feather, clear), v(j, half + feather, clear), v(i, half, c),
             v(j, half, c));
        quad(out, v(i, -half, c), v(j, -half, c), v(i, -half - feather, clear),
             v(j, -half - feather, clear));
    }
}

void appendOutline(std::vector<UiVertex>& out, CanvasRect r, Colour c, float w, UvRect white) {
    const UvRect dot = white.part(0.5f, 0.5f, 0.5f, 0.5f);
    // The border lies inside the rectangle. Top and bottom take the full width and the sides fit
    // between them, so a translucent colour is not laid twice at the corners; this holds while w
    // is at most half of either side.
    appendQuad(out, {{r.min.x, r.max.y - w}, r.max}, c, dot);
    appendQuad(out, {r.min, {r.max.x, r.min.y + w}}, c, dot);
    appendQuad(out, {{r.min.x, r.min.y + w}, {r.min.x + w, r.max.y - w}}, c, dot);
    appendQuad(out, {{r.max.x - w, r.min.y + w}, {r.max.x, r.max.y - w}}, c, dot);
}

void rotateVertices(std::vector<UiVertex>& out, std::size_t first, Vec2 centre, float radians) {
    const float cs = std::cos(radians), sn = std::sin(radians);
    // The caller notes out.size() before appending a shape and passes it as first, so earlier
    // shapes stay put. Positive angles turn counter-clockwise with y upwards, and texture
    // coordinates are untouched.
    for (std::size_t i = first; i < out.size(); ++i) {
        float x = out[i].x - centre.x, y = out[i].y - centre.y;
        out[i].x = centre.x + x * cs - y * sn;
        out[i].y = centre.y + x * sn + y * cs;
    }
}

}  // namespace rh
