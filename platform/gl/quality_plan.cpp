#include "platform/gl/quality_plan.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>
#include <thread>

namespace rh {
namespace {

// Frame cost on a software rasteriser, measured on level 15 (the busiest): about 3 ms that do
// not depend on the size, plus 13 ms per million 3D pixels on one thread; a second thread takes
// off less than half (the rasteriser's set-up does not spread), hence the square root.
constexpr double kFixedMs = 3, kMsPerMegapixel = 13;
// What a level may expect to take: the rest of 16.6 ms is kept for the UI and a busy machine.
constexpr double kAutoBudgetMs = 13;

double expectedMs(const QualityPlan& plan, int width, int height, int threads) {
    const double megapixels = static_cast<double>(width) * height / 1e6;
    const double scaled = megapixels * plan.renderScale * plan.renderScale;
    // The smoothing pass reads five texels at each window pixel, a share of a 3D pixel's cost.
    const double smoothing = plan.antiAliasing == AntiAliasing::Off ? 0 : 0.25 * megapixels;
    return kFixedMs + kMsPerMegapixel * (scaled + smoothing) / std::sqrt(std::max(1, threads));
}

}  // namespace

std::string_view antiAliasingName(AntiAliasing aa) {
    switch (aa) {
        case AntiAliasing::Off:
            return "off";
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
    if (const char* env = std::getenv("LP_NUM_THREADS"); env && *env) {
        const int n = std::atoi(env);
        if (n >= 0) return std::clamp(n, 1, 16);  // 0 draws on the calling thread alone
    }
    return std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, 16);
}

QualityLevel autoLevel(bool software, int width, int height, int threads) {
    if (!software) return QualityLevel::High;
    for (QualityLevel level : {QualityLevel::High, QualityLevel::Medium})
        if (expectedMs(planFor(level, true), width, height, threads) <= kAutoBudgetMs) return level;
    return QualityLevel::Low;
}

QualityPlan planFor(QualityLevel level, bool software) {
    QualityPlan p;
    switch (level) {
        case QualityLevel::Low:
            p = {QualityLevel::Low, 0.5f, AntiAliasing::Off, false, 96};
            break;
        case QualityLevel::Medium:
            p = {QualityLevel::Medium, 0.75f, AntiAliasing::Fxaa, true, 64};
            break;
        case QualityLevel::High:
        case QualityLevel::Auto:
            // A GPU resolves four samples a pixel for about nothing; a software rasteriser
            // would shade four times the pixels, so it smooths the picture afterwards.
            p = {QualityLevel::High, 1.f, software ? AntiAliasing::Fxaa : AntiAliasing::Msaa4, true,
                 64};
            break;
    }
    return p;
}

}  // namespace rh
