// What each quality level draws, and the level Auto picks for a machine. A GPU draws this game's
// frames in a fraction of the budget: High there resolves four samples a pixel. A software
// rasteriser pays for every pixel of every pass, the smoothing pass as much as the 3D view or
// more, so its levels trade smoothing for speed and its render scale is the window's or half of
// it (drawn at half and doubled, the one upscale cheaper than drawing every pixel). No level
// changes how far any layer is drawn: cull distances are the scene's.
#pragma once

#include <string_view>

#include "engine/app/display_settings.hpp"

namespace rh {

enum class AntiAliasing {
    Off,
    Smooth,  // a light edge blend across the strongest neighbour step (software Medium)
    Fxaa,    // fast approximate anti-aliasing along the edge's direction
    Msaa4,   // four samples a pixel, resolved (GPUs)
};
std::string_view antiAliasingName(AntiAliasing aa);  // "off", "smooth", "fxaa", "msaa4"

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

// The plan of Low, Medium or High (Auto: pass autoLevel's pick).
QualityPlan planFor(QualityLevel level, bool software);
// The level Auto picks: on a GPU High; on a software rasteriser Low (a smoothing pass does not
// fit a level's memory budget there), whose render scale Auto then governs.
QualityLevel autoLevel(bool software);
// The render scale Auto starts at: the window's own when frames at this drawable size, with
// `threads` rasteriser threads, are expected within kAutoBudgetMs there, else the smallest one
// the renderer uses.
float autoStartScale(const QualityPlan& plan, bool software, int width, int height, int threads);
// Auto's scales: software 0.5 or 1 (see above), a GPU any of 0.5..1 in steps of 0.05.
float renderScaleStep(bool software);

inline constexpr float kMinRenderScale = 0.5f, kMaxRenderScale = 1.f;
// What Auto expects a frame to take at most: the rest of 16.6 ms is kept for a busy machine.
inline constexpr double kAutoBudgetMs = 13;

}  // namespace rh
