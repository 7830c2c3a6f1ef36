// The windowed build's FrameRenderer: OpenGL 3.3 core through libepoxy. render(world) clears the
// frame, draws the 3D scene and then the UI (see scene_pass.hpp and ui_pass.hpp); the window
// presents it afterwards. A frame that would look exactly like the last one drawn (same camera,
// items, UI, viewport, focus and overlay; World::requestRedraw() not called) is not drawn again,
// so a still page costs next to nothing. The quality level sets the 3D view's render scale,
// smoothing and fades (see quality_plan.hpp); the UI is always drawn at the window's resolution.
// Under Auto the level is picked for the renderer and the window's size (again when the size
// changes) and the render scale follows the frame times given to noteFrameTime. Needs the
// window's GL context to be current on the calling thread.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/app/display_settings.hpp"
#include "engine/render/frame_renderer.hpp"
#include "engine/scene/ref.hpp"
#include "platform/gl/frame_overlay.hpp"
#include "platform/gl/quality_plan.hpp"
#include "platform/gl/ui_work_ahead.hpp"
#include "platform/window/canvas_viewport.hpp"

namespace rh {

class SceneObject;
class UiPass;

struct RenderStats {
    int drawCalls = 0;  // the last frame drawn: scene meshes and UI batches
    std::uint64_t triangles = 0;
    double cpuMs = 0;  // time spent in render()
    std::size_t cachedMeshes = 0, cachedTexts = 0;
    bool cameraFound = false;
    // False when the frame would have looked exactly like the last one drawn and was skipped:
    // the picture in the window is still right, there is nothing new to present.
    bool drawn = false;
};

class GlRenderer final : public FrameRenderer {
  public:
    // Fonts from <assetsRoot>/fonts, sprites from <assetsRoot>/sprites; built shader programs are
    // kept in programCache for the next start (empty: not kept); the first frame's pictures and
    // texts may have been prepared ahead. Null with *error when the UI shader cannot be built or
    // the fonts cannot be opened.
    static std::unique_ptr<GlRenderer> create(const std::filesystem::path& assetsRoot,
                                              std::string* error,
                                              const std::filesystem::path& programCache = {},
                                              UiWorkAhead ahead = {});
    ~GlRenderer() override;

    void setViewport(const CanvasViewport& viewport);
    const CanvasViewport& viewport() const;
    // The UI element that gets the keyboard focus outline (none when null or destroyed).
    void setFocus(Ref<SceneObject> focused);
    // Draws the frame, unless it would look exactly like the last one drawn (see stats().drawn).
    void render(World& world) override;
    // The next render draws whatever it finds: after the picture was lost (an exposed window) or
    // when the frame is to be read back.
    void invalidate();
    // Writes the frame drawn last (call before the swap). False with *error on failure.
    bool saveScreenshot(const std::filesystem::path& png, std::string* error = nullptr);

    // Low, Medium, High or Auto (the default).
    void setQuality(QualityLevel level);
    QualityLevel quality() const;
    // The plan in effect (Auto: the level it picked) and the 3D view's scale now.
    const QualityPlan& plan() const;
    float renderScale() const;
    // How long a drawn frame took, event pump to presented, in ms: Auto's scale follows it.
    void noteFrameTime(double ms);
    // The GL renderer's name, and whether it is a software rasteriser.
    const std::string& rendererName() const;
    bool software() const;

    FrameOverlay& overlay();
    UiPass& uiPass();
    const RenderStats& stats() const;

  private:
    GlRenderer();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace rh
