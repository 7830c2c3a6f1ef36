#include "platform/gl/ui_geometry.hpp"

#include <algorithm>
#include <cmath>

namespace rh {
namespace {

UiVertex vertex(CanvasRect rect, Vec2 p, Colour c) {
    Vec2 e = rect.extent();
    float u = e.x > 0 ? (p.x - rect.min.x) / e.x : 0;
    float v = e.y > 0 ? (rect.max.y - p.y) / e.y : 0;
    return {p.x, p.y, u, v, c.r, c.g, c.b, c.a};
}

}  // namespace

void appendQuad(std::vector<UiVertex>& out, CanvasRect r, Colour c, float u0, float v0, float u1,
                float v1) {
    UiVertex tl{r.min.x, r.max.y, u0, v0, c.r, c.g, c.b, c.a};
    UiVertex tr{r.max.x, r.max.y, u1, v0, c.r, c.g, c.b, c.a};
    UiVertex bl{r.min.x, r.min.y, u0, v1, c.r, c.g, c.b, c.a};
    UiVertex br{r.max.x, r.min.y, u1, v1, c.r, c.g, c.b, c.a};
    out.insert(out.end(), {tl, bl, br, tl, br, tr});
}

void appendQuad(std::vector<UiVertex>& out, CanvasRect rect, Colour c) {
    appendQuad(out, rect, c, 0, 0, 1, 1);
}

void appendFilledImage(std::vector<UiVertex>& out, CanvasRect rect, Colour c, UiImage::Fill fill,
                       float amount) {
    amount = std::clamp(amount, 0.f, 1.f);
    Vec2 e = rect.extent();
    switch (fill) {
        case UiImage::Fill::None:
            appendQuad(out, rect, c);
            return;
        case UiImage::Fill::Horizontal: {
            if (amount <= 0) return;
            CanvasRect part{rect.min, {rect.min.x + e.x * amount, rect.max.y}};
            appendQuad(out, part, c, 0, 0, amount, 1);
            return;
        }
        case UiImage::Fill::Vertical: {
            if (amount <= 0) return;
            CanvasRect part{rect.min, {rect.max.x, rect.min.y + e.y * amount}};
            appendQuad(out, part, c, 0, 1 - amount, 1, 1);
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
        float t = std::min(std::fabs(dx) > 1e-6f ? half.x / std::fabs(dx) : 1e30f,
                           std::fabs(dy) > 1e-6f ? half.y / std::fabs(dy) : 1e30f);
        return Vec2{centre.x + dx * t, centre.y + dy * t};
    };
    float corner = std::atan2(half.x, half.y);
    const float stops[] = {corner, kPi - corner, kPi + corner, 2 * kPi - corner};
    float end = 2 * kPi * amount;
    Vec2 previous = edgePoint(0);
    auto fan = [&](Vec2 next) {
        out.push_back(vertex(rect, centre, c));
        out.push_back(vertex(rect, previous, c));
        out.push_back(vertex(rect, next, c));
        previous = next;
    };
    for (float s : stops)
        if (s < end) fan(edgePoint(s));
    fan(edgePoint(end));
}

void appendOutline(std::vector<UiVertex>& out, CanvasRect r, Colour c, float w) {
    appendQuad(out, {{r.min.x, r.max.y - w}, r.max}, c);
    appendQuad(out, {r.min, {r.max.x, r.min.y + w}}, c);
    appendQuad(out, {{r.min.x, r.min.y + w}, {r.min.x + w, r.max.y - w}}, c);
    appendQuad(out, {{r.max.x - w, r.min.y + w}, {r.max.x, r.max.y - w}}, c);
}

}  // namespace rh
