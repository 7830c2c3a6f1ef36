// What each quality level draws, and the level Auto picks for a machine. A software rasteriser
// pays for every shaded pixel, so its levels trade the 3D view's resolution and the smoothing
// pass for speed; a GPU draws this game's frames in a fraction of the budget and gets High.
// No level changes how far any layer is drawn: cull distances are the scene's.
#pragma once

#include <string_view>

#include "engine/app/display_settings.hpp"

namespace rh {

enum class AntiAliasing { Off, Fxaa, Msaa4 };
std::string_view antiAliasingName(AntiAliasing aa);  // "off", "fxaa", "msaa4"

struct QualityPlan {
    QualityLevel level = QualityLevel::High;  // Low, Medium or High
    float renderScale = 1;                    // of the 3D view, 0.5..1; the UI is always at 1
    AntiAliasing antiAliasing = AntiAliasing::Fxaa;
    // Props in the last stretch of their layer's distance fade out blended (else they are cut
    // where the layer ends).
    bool blendFades = true;
    // Far terrain is drawn at the coarsest level whose edges stay this short on screen.
    float terrainEdgePixels = 64;
};

// The renderer's name as GL reports it ("llvmpipe (LLVM 15.0.6, 256 bits)"): true for Mesa's
// software rasterisers and other renderers that say they are software.
bool isSoftwareRenderer(std::string_view rendererName);
// The threads a software rasteriser draws with: LP_NUM_THREADS, else one per core (at most 16).
int softwareRasterThreads();

// The level Auto picks: on a GPU High; on a software rasteriser the best level whose frames at
// this drawable size are expected to take at most 13 ms with `threads` rasteriser threads.
QualityLevel autoLevel(bool software, int width, int height, int threads);
// The plan of Low, Medium or High (Auto: pass autoLevel's pick).
QualityPlan planFor(QualityLevel level, bool software);

// The smallest and largest scale Auto's governor may choose.
inline constexpr float kMinRenderScale = 0.5f, kMaxRenderScale = 1.f;

}  // namespace rh
