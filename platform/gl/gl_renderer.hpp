// The windowed build's FrameRenderer: OpenGL 3.3 core through libepoxy. render(world) clears the
// frame, draws the 3D scene and then the UI (see scene_pass.hpp and ui_pass.hpp); the window
// presents it afterwards. Needs the window's GL context to be current on the calling thread.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/render/frame_renderer.hpp"
#include "engine/scene/ref.hpp"
#include "platform/gl/frame_overlay.hpp"
#include "platform/window/canvas_viewport.hpp"

namespace rh {

class SceneObject;
class UiPass;

struct RenderStats {
    int drawCalls = 0;  // this frame: scene meshes and UI batches
    std::uint64_t triangles = 0;
    double cpuMs = 0;  // time spent in render()
    std::size_t cachedMeshes = 0, cachedTexts = 0;
    bool cameraFound = false;
};

class GlRenderer final : public FrameRenderer {
  public:
    // Fonts from <assetsRoot>/fonts, sprites from <assetsRoot>/sprites; built shader programs are
    // kept in programCache for the next start (empty: not kept). Null with *error when the UI
    // shader cannot be built or the fonts cannot be opened.
    static std::unique_ptr<GlRenderer> create(const std::filesystem::path& assetsRoot,
                                              std::string* error,
                                              const std::filesystem::path& programCache = {});
    ~GlRenderer() override;

    void setViewport(const CanvasViewport& viewport);
    const CanvasViewport& viewport() const;
    // The UI element that gets the keyboard focus outline (none when null or destroyed).
    void setFocus(Ref<SceneObject> focused);
    void render(World& world) override;
    // Writes the frame drawn last (call before the swap). False with *error on failure.
    bool saveScreenshot(const std::filesystem::path& png, std::string* error = nullptr);

    FrameOverlay& overlay();
    UiPass& uiPass();
    const RenderStats& stats() const;

  private:
    GlRenderer();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace rh
