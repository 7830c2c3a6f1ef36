// UI geometry without a GL context: nine-slices keep their corners whole at any size, fills cut
// them, polylines keep their width with a soft edge.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/gl/ui_geometry.hpp"

namespace {

using rh::CanvasRect;
using rh::UiVertex;

struct Bounds {
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
};

// The quads of a nine-slice, each as its canvas bounds and picture fractions.
struct Quad {
    Bounds at;
    float u0, v0, u1, v1;
};

std::vector<Quad> quads(const std::vector<UiVertex>& v) {
    std::vector<Quad> out;
    for (std::size_t i = 0; i + 5 < v.size(); i += 6) {
        Quad q{{}, 1e9f, 1e9f, -1e9f, -1e9f};
        for (std::size_t k = i; k < i + 6; ++k) {
            q.at.minX = std::min(q.at.minX, v[k].x);
            q.at.maxX = std::max(q.at.maxX, v[k].x);
            q.at.minY = std::min(q.at.minY, v[k].y);
            q.at.maxY = std::max(q.at.maxY, v[k].y);
            q.u0 = std::min(q.u0, v[k].u);
            q.u1 = std::max(q.u1, v[k].u);
            q.v0 = std::min(q.v0, v[k].v);
            q.v1 = std::max(q.v1, v[k].v);
        }
        out.push_back(q);
    }
    return out;
}

// A 100 x 120 pixel picture with borders of 20 (left, right), 30 (top) and 40 (bottom) pixels.
const rh::UiImage::Slice kBorders{20, 30, 20, 40};
const rh::Vec2 kPicture{100, 120};

TEST(UiGeometry, NineSliceCornersKeepTheirSizeAtEveryScale) {
    struct Case {
        CanvasRect rect;
        float unitsPerPixel;
        float left, top, bottom;  // border sizes in canvas units
    } cases[] = {
        {{{0, 0}, {400, 300}}, 0.5f, 10, 15, 20},     // stretched both ways
        {{{0, 0}, {40, 300}}, 0.5f, 10, 15, 20},      // narrow: the middle column has 20 units
        {{{0, 0}, {1000, 80}}, 1.0f, 20, 30, 40},     // wide pill-like bar at full detail
        {{{0, 0}, {30, 300}}, 1.0f, 15, 22.5f, 30},   // too narrow: every border shrinks by 3/4
        {{{0, 0}, {200, 17.5f}}, 0.5f, 5, 7.5f, 10},  // too low: every border halves
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rect.max.x);
        std::vector<UiVertex> v;
        rh::appendNineSlice(v, c.rect, {1, 1, 1, 1}, {}, kPicture, kBorders, c.unitsPerPixel);
        auto q = quads(v);
        ASSERT_GE(q.size(), 4u);
        const Quad& topLeft = q.front();
        EXPECT_NEAR(topLeft.at.maxX - topLeft.at.minX, c.left, 1e-3f);
        EXPECT_NEAR(topLeft.at.maxY - topLeft.at.minY, c.top, 1e-3f);
        // The corner shows the whole corner of the picture, and only it.
        EXPECT_FLOAT_EQ(topLeft.u0, 0);
        EXPECT_FLOAT_EQ(topLeft.v0, 0);
        EXPECT_NEAR(topLeft.u1, 20 / kPicture.x, 1e-6f);
        EXPECT_NEAR(topLeft.v1, 30 / kPicture.y, 1e-6f);
        const Quad& bottomRight = q.back();
        EXPECT_NEAR(bottomRight.at.maxY - bottomRight.at.minY, c.bottom, 1e-3f);
        EXPECT_FLOAT_EQ(bottomRight.at.maxX, c.rect.max.x);
        EXPECT_FLOAT_EQ(bottomRight.at.minY, c.rect.min.y);
        EXPECT_NEAR(bottomRight.v0, 1 - 40 / kPicture.y, 1e-6f);
        // Together the quads cover the rectangle once: no gaps, no overlaps.
        float area = 0;
        for (const Quad& k : q) area += (k.at.maxX - k.at.minX) * (k.at.maxY - k.at.minY);
        EXPECT_NEAR(area, c.rect.extent().x * c.rect.extent().y, 1e-2f);
    }
}

TEST(UiGeometry, AHorizontalFillCutsANineSliceAndItsPicture) {
    std::vector<UiVertex> v;
    rh::appendNineSlice(v, {{0, 0}, {400, 100}}, {1, 1, 1, 1}, {}, kPicture, kBorders, 0.5f,
                        rh::UiImage::Fill::Horizontal, 0.5f);
    float right = -1e9f, uAtRight = 0;
    for (const UiVertex& p : v)
        if (p.x >= right) right = p.x, uAtRight = p.u;
    EXPECT_FLOAT_EQ(right, 200);
    EXPECT_GT(uAtRight, 0.2f);  // in the middle column of the picture
    EXPECT_LT(uAtRight, 0.8f);

    v.clear();
    rh::appendNineSlice(v, {{0, 0}, {400, 100}}, {1, 1, 1, 1}, {}, kPicture, kBorders, 0.5f,
                        rh::UiImage::Fill::Horizontal, 0.01f);
    for (const UiVertex& p : v) EXPECT_LE(p.x, 4.0001f) << "inside the left border";
    v.clear();
    rh::appendNineSlice(v, {{0, 0}, {400, 100}}, {1, 1, 1, 1}, {}, kPicture, kBorders, 0.5f,
                        rh::UiImage::Fill::Horizontal, 0);
    EXPECT_TRUE(v.empty());
}

TEST(UiGeometry, PolylinesKeepTheirWidthThroughBendsAndFadeAtTheirEdges) {
    std::vector<UiVertex> v;
    // An L: along x, then up. Half width 3, feather 1.
    rh::appendPolyline(v, {{0, 0}, {100, 0}, {100, 0}, {100, 100}}, 6, 1, {1, 1, 1, 1}, {});
    ASSERT_FALSE(v.empty());
    float nearest = 1e9f;
    for (const UiVertex& p : v) {
        // Distance from the path, measured along the leg the vertex belongs to (the mitre at the
        // bend sits at the corner of the square around it).
        float d = std::max(std::fabs(p.y), std::fabs(p.x - 100));
        if (p.x < 100 - 4.001f) d = std::fabs(p.y);
        if (p.y > 4.001f) d = std::fabs(p.x - 100);
        EXPECT_LE(d, 4.0001f) << p.x << ", " << p.y;
        if (p.a == 0) {
            EXPECT_NEAR(d, 4, 1e-3f) << "the fringe's outer edge is clear";
        }
        if (p.a == 1) nearest = std::min(nearest, d);
    }
    EXPECT_NEAR(nearest, 3, 1e-3f) << "the opaque core is the width asked for";
    v.clear();
    rh::appendPolyline(v, {{5, 5}, {5, 5}}, 6, 1, {1, 1, 1, 1}, {});
    EXPECT_TRUE(v.empty()) << "no length, nothing drawn";
}

TEST(UiGeometry, ThinningAPolylineKeepsItsEndsAndDropsPointsCloserThanAStep) {
    struct Case {
        std::vector<rh::Vec2> points, kept;
    };
    const Case cases[] = {
        // Dense points along a line: every second one is far enough from the last kept.
        {{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}},
         {{0, 0}, {2, 0}, {4, 0}, {6, 0}}},
        // A last point just past the last kept one takes its place.
        {{{0, 0}, {2, 0}, {4, 0}, {4.5f, 0}}, {{0, 0}, {2, 0}, {4.5f, 0}}},
        // A corner sharper than the step survives as long as its points are a step apart.
        {{{0, 0}, {0, 3}, {3, 3}}, {{0, 0}, {0, 3}, {3, 3}}},
        // Two points stay two points, however close.
        {{{0, 0}, {0.1f, 0}}, {{0, 0}, {0.1f, 0}}},
        // All within one step of the start: the start and the end.
        {{{0, 0}, {0.5f, 0}, {1, 0}, {1.5f, 0}}, {{0, 0}, {1.5f, 0}}},
    };
    for (const Case& c : cases) {
        std::vector<rh::Vec2> p = c.points;
        rh::thinPolyline(p, 2);
        ASSERT_EQ(p.size(), c.kept.size());
        for (std::size_t i = 0; i < p.size(); ++i) {
            EXPECT_FLOAT_EQ(p[i].x, c.kept[i].x) << i;
            EXPECT_FLOAT_EQ(p[i].y, c.kept[i].y) << i;
        }
    }
}

}  // namespace

TEST(UiGeometry, APictureThatMustNotBeEnlargedShrinksAboutItsCentre) {
    const CanvasRect box{{-100, -50}, {100, 50}};  // 200 x 100 units
    struct Case {
        rh::Vec2 pixels;
        float pixelsPerUnit;
        CanvasRect drawn;
    } cases[] = {
        {{400, 200}, 1.5f, box},                    // 300 x 150 pixels shown: the picture has more
        {{200, 100}, 2.f, {{-50, -25}, {50, 25}}},  // 400 x 200 pixels shown: drawn at half
        {{300, 100}, 2.f, {{-50, -25}, {50, 25}}},  // the tighter side decides, shape kept
    };
    for (const Case& c : cases) {
        const CanvasRect r = rh::notEnlarged(box, c.pixels, c.pixelsPerUnit);
        EXPECT_NEAR(r.min.x, c.drawn.min.x, 1e-3f);
        EXPECT_NEAR(r.max.y, c.drawn.max.y, 1e-3f);
    }
}
