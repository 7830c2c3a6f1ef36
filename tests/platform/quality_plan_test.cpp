// The quality levels and Auto's choices: the level and the starting render scale picked for a
// renderer and a window, and the render scale's governor on recorded frame times.
#include "platform/gl/quality_plan.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "platform/gl/render_scale_governor.hpp"

using rh::AntiAliasing;
using rh::QualityLevel;

TEST(QualityPlan, AutoPicksHighOnAGpuAndOnASoftwareRasteriserTheScaleThatHoldsTheFrame) {
    struct Case {
        const char* renderer;
        int width, height, threads;
        QualityLevel level;
        float startScale;
    };
    const Case cases[] = {
        {"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49)", 2560, 1440, 0,
         QualityLevel::High, 1},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", 1280, 720, 0, QualityLevel::High, 1},
        {"llvmpipe (LLVM 15.0.6, 256 bits)", 1280, 720, 1, QualityLevel::Low, 1},
        {"llvmpipe (LLVM 15.0.6, 256 bits)", 1920, 1080, 2, QualityLevel::Low, 1},
        {"llvmpipe (LLVM 15.0.6, 256 bits)", 2560, 1440, 2, QualityLevel::Low, 0.5f},
        {"llvmpipe (LLVM 15.0.6, 256 bits)", 3840, 2160, 16, QualityLevel::Low, 1},
        {"softpipe", 3840, 2160, 4, QualityLevel::Low, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.renderer) + " " + std::to_string(c.width) + "x" +
                     std::to_string(c.height) + " threads " + std::to_string(c.threads));
        const bool software = rh::isSoftwareRenderer(c.renderer);
        EXPECT_EQ(software, c.threads > 0);
        const QualityLevel level = rh::autoLevel(software);
        EXPECT_EQ(level, c.level);
        const rh::QualityPlan plan = rh::planFor(level, software);
        EXPECT_FLOAT_EQ(rh::autoStartScale(plan, software, c.width, c.height, c.threads),
                        c.startScale);
    }
}

TEST(QualityPlan, LowDrawsHalfSizeUnsmoothedAndTheOthersSmoothTheirEdges) {
    for (bool software : {true, false}) {
        SCOPED_TRACE(software ? "software" : "gpu");
        const rh::QualityPlan low = rh::planFor(QualityLevel::Low, software),
                              medium = rh::planFor(QualityLevel::Medium, software),
                              high = rh::planFor(QualityLevel::High, software);
        EXPECT_FLOAT_EQ(low.renderScale, 0.5f);
        EXPECT_EQ(low.antiAliasing, AntiAliasing::Off);
        EXPECT_FALSE(low.blendFades);
        EXPECT_NE(medium.antiAliasing, AntiAliasing::Off);
        EXPECT_TRUE(medium.blendFades);
        EXPECT_FLOAT_EQ(high.renderScale, 1.f);
        EXPECT_EQ(high.antiAliasing, software ? AntiAliasing::Fxaa : AntiAliasing::Msaa4);
        EXPECT_TRUE(high.blendFades);
    }
}

namespace {

// Feeds `count` frames of `ms` and returns the scales seen after each.
std::vector<float> feed(rh::RenderScaleGovernor& g, double ms, int count) {
    std::vector<float> scales;
    for (int i = 0; i < count; ++i) {
        g.note(ms);
        scales.push_back(g.scale());
    }
    return scales;
}

int changes(const std::vector<float>& scales, float from) {
    int n = 0;
    for (float s : scales) {
        if (s != from) ++n;
        from = s;
    }
    return n;
}

}  // namespace

TEST(RenderScaleGovernor, LowersOnceForSlowFramesAndHoldsNearTheBudget) {
    rh::RenderScaleGovernor g;
    g.reset(1, 0.05f, 0.5f);
    // A window of 24 frames at 22 ms, one of them a 60 ms hitch (one frame moves nothing).
    std::vector<float> seen = feed(g, 22, 12);
    g.note(60);
    for (float s : feed(g, 22, 11)) seen.push_back(s);
    EXPECT_EQ(changes(seen, 1), 1);
    const float lowered = g.scale();
    EXPECT_LE(lowered, 0.8f) << "22 ms asks for about two thirds of the pixels";
    EXPECT_GE(lowered, 0.7f);
    // Frames in the band (between 70 % and 90 % of 16.6 ms), and a wobble across it, for ten
    // seconds: the scale stays put.
    EXPECT_EQ(changes(feed(g, 13.5, 300), lowered), 0);
    std::vector<double> wobble;
    for (int i = 0; i < 600; ++i) wobble.push_back(i % 2 ? 14.5 : 12);
    for (double ms : wobble) g.note(ms);
    EXPECT_EQ(g.scale(), lowered);
}

TEST(RenderScaleGovernor, RaisesSlowlyAndNotBackToAScaleThatWasTooSlow) {
    rh::RenderScaleGovernor g;
    g.reset(1, 0.5f, 0.5f);  // a software rasteriser's two scales
    feed(g, 20, 24);
    ASSERT_FLOAT_EQ(g.scale(), 0.5f);
    // Fast frames at half size: the full size was too slow a moment ago, so it is not tried
    // again for a long while (no flicker between the two) ...
    EXPECT_EQ(changes(feed(g, 8, 1500), 0.5f), 0);
    // ... but once that is long past, it is.
    feed(g, 8, 400);
    EXPECT_FLOAT_EQ(g.scale(), 1.f);

    // On a GPU's fine steps a raise waits, and comes one step at a time.
    g.reset(0.6f, 0.05f, 0.5f);
    const std::vector<float> seen = feed(g, 6, 200);
    EXPECT_NEAR(seen[88], 0.6f, 1e-5) << "no raise before the wait";
    EXPECT_NEAR(seen[89], 0.65f, 1e-5);
    EXPECT_NEAR(seen[178], 0.65f, 1e-5);
    EXPECT_NEAR(seen[179], 0.7f, 1e-5);
}
