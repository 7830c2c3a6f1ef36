#include "platform/gl/quality_plan.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>
#include <thread>

namespace rh {
namespace {

// A software rasteriser's cost in ms of processor time, measured on level 15 (the busiest)
// with Mesa's llvmpipe: a little per frame, then per million pixels of the window: the 3D view
// drawn at that size, a half-size view doubled, and each smoothing pass.
constexpr double kFrameMs = 1.5, kScenePerMegapixel = 9.8, kDoublingPerMegapixel = 5;
constexpr double kSmoothPerMegapixel = 9.2, kFxaaPerMegapixel = 29;

double expectedMs(const QualityPlan& plan, int width, int height, int threads) {
    const double window = static_cast<double>(width) * height / 1e6;
    const double scale = plan.renderScale;
    double ms = kFrameMs + kScenePerMegapixel * window * scale * scale;
    if (scale < 0.999) ms += kDoublingPerMegapixel * window;
    if (plan.antiAliasing == AntiAliasing::Smooth) ms += kSmoothPerMegapixel * window;
    if (plan.antiAliasing == AntiAliasing::Fxaa) ms += kFxaaPerMegapixel * window;
    // Threads share the pixels, not quite evenly.
    return ms / std::pow(std::max(1, threads), 0.9);
}

}  // namespace

std::string_view antiAliasingName(AntiAliasing aa) {
    switch (aa) {
        case AntiAliasing::Off:
            return "off";
        case AntiAliasing::Smooth:
            return "smooth";
        case AntiAliasing::Fxaa:
            return "fxaa";
        case AntiAliasing::Msaa4:
            return "msaa4";
    }
    return "off";
}

bool isSoftwareRenderer(std::string_view rendererName) {
    std::string name(rendererName);
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const char* word : {"llvmpipe", "softpipe", "swrast", "software", "swiftshader"})
        if (name.find(word) != std::string::npos) return true;
    return false;
}

int softwareRasterThreads() {
    if (const char* env = std::getenv("LP_NUM_THREADS"); env && *env)
        return std::clamp(std::atoi(env), 1, 16);  // 0 draws on the calling thread: one
    return std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, 16);
}

QualityPlan planFor(QualityLevel level, bool software) {
    switch (level) {
        case QualityLevel::Low:
            return {QualityLevel::Low, 0.5f, AntiAliasing::Off, false, 96};
        case QualityLevel::Medium:
            if (software) return {QualityLevel::Medium, 1.f, AntiAliasing::Smooth, true, 64};
            return {QualityLevel::Medium, 0.75f, AntiAliasing::Fxaa, true, 64};
        case QualityLevel::High:
        case QualityLevel::Auto:
            break;
    }
    return {QualityLevel::High, 1.f, software ? AntiAliasing::Fxaa : AntiAliasing::Msaa4, true, 48};
}

QualityLevel autoLevel(bool software) {
    // A smoothing pass needs a copy of the window's picture and compiled code of its own: about
    // 6.5 MB at 1280 x 720 on llvmpipe, more than a level's memory budget leaves. Auto keeps to
    // Low there, at the scale that holds the frame; Medium and High smooth on request.
    return software ? QualityLevel::Low : QualityLevel::High;
}

float autoStartScale(const QualityPlan& plan, bool software, int width, int height, int threads) {
    if (!software) return kMaxRenderScale;
    QualityPlan full = plan;
    full.renderScale = kMaxRenderScale;
    return expectedMs(full, width, height, threads) <= kAutoBudgetMs ? kMaxRenderScale
                                                                     : kMinRenderScale;
}

float renderScaleStep(bool software) {
    return software ? kMaxRenderScale - kMinRenderScale : 0.05f;
}

}  // namespace rh
