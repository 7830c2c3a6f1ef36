/*
 * Draws a world into the window only when something visible has changed. Each render lays the UI
 * out, settles the quality plan and scale, and folds what the picture depends on into a digest; a
 * digest equal to the last one skips the drawing. Otherwise the scene goes through a scaled target
 * and the UI is drawn over it. The viewport has to be set before render, since layout, plan and
 * target are all sized from it, and create fixes the software flag that the plans depend on.
 */
#include "platform/gl/gl_renderer.hpp"

#include <epoxy/gl.h>

#include <chrono>

#include "engine/core/log.hpp"
#include "engine/scene/world.hpp"
#include "engine/ui/ui_layout.hpp"
#include "platform/gl/frame_digest.hpp"
#include "platform/gl/program_binary_cache.hpp"
#include "platform/gl/render_scale_governor.hpp"
#include "platform/gl/scene_pass.hpp"
#include "platform/gl/scene_target.hpp"
#include "platform/gl/screenshot.hpp"
#include "platform/gl/ui_digest.hpp"
#include "platform/gl/ui_pass.hpp"

namespace rh {

struct GlRenderer::Impl {
    Impl(const std::filesystem::path& assets, const std::filesystem::path& programCache)
        : programs(programCache), ui(assets) {
        scene.setProgramCache(&programs);
    }
    // Declared before the scene because the scene is given a pointer to it: members are destroyed
    // in reverse order, so the cache outlives its user.
    ProgramBinaryCache programs;
    CanvasViewport viewport;
    ScenePass scene;
    SceneTarget target;
    UiPass ui;
    QualityLevel chosen = QualityLevel::Auto;
    QualityPlan plan;
    RenderScaleGovernor governor;
    // Zero until the first plan has been chosen, which setQuality and render both rely on.
    int planWidth = 0, planHeight = 0;  // the drawable size Auto picked its level for
    std::string rendererName;
    bool software = false;
    void choosePlan(int width, int height);
    // Under Auto the governor's scale counts and plan.renderScale is ignored, so the two may
    // differ.
    float scale() const {
        return chosen == QualityLevel::Auto ? governor.scale() : plan.renderScale;
    }
    FrameOverlay overlay;
    RenderStats stats;
    Ref<SceneObject> focus;
    std::uint64_t frames = 0;
    std::uint64_t lastDigest = 0;
    // Starts true so that the first frame is drawn whatever its digest is.
    bool mustDraw = true;
};

// Under Auto the plan's level becomes a concrete one: Low for a software renderer, with no
// smoothing, no fades and 96-pixel terrain edges, or High for any other. Choosing under Auto also
// restarts the governor, so the scale it had reached is lost.
void GlRenderer::Impl::choosePlan(int width, int height) {
    planWidth = width;
    planHeight = height;
    // The thread count only feeds the software cost estimate in autoStartScale; other renderers
    // start at full scale without it.
    const int threads = software ? softwareRasterThreads() : 0;
    const bool automatic = chosen == QualityLevel::Auto;
    plan = planFor(automatic ? autoLevel(software) : chosen, software);
    // Auto's level chooses the smoothing and the fades; its scale may go up to the window's.
    if (automatic)
        governor.reset(autoStartScale(plan, software, width, height, threads),
                       renderScaleStep(software), kMinRenderScale);
    scene.setBlendFades(plan.blendFades);
    scene.setMaxEdgePixels(plan.terrainEdgePixels);
}

GlRenderer::GlRenderer() = default;
GlRenderer::~GlRenderer() = default;

std::unique_ptr<GlRenderer> GlRenderer::create(const std::filesystem::path& assetsRoot,
                                               std::string* error,
                                               const std::filesystem::path& programCache,
                                               UiWorkAhead ahead) {
    // The constructor is private, so make_unique cannot be used here.
    std::unique_ptr<GlRenderer> r(new GlRenderer());
    r->impl_ = std::make_unique<Impl>(assetsRoot, programCache);
    if (!r->impl_->ui.init(error, &r->impl_->programs, std::move(ahead))) return nullptr;
    auto text = [](GLenum name) {
        const GLubyte* s = glGetString(name);
        // glGetString may return null, from which a std::string must not be built.
        return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
    };
    Log::info("OpenGL " + text(GL_VERSION) + " on " + text(GL_RENDERER));
    r->impl_->rendererName = text(GL_RENDERER);
    // Set before any plan is chosen, because choosePlan reads it; the first render or setQuality
    // call comes after this.
    r->impl_->software = isSoftwareRenderer(r->impl_->rendererName);
    r->impl_->target.setSoftware(r->impl_->software);
    return r;
}

void GlRenderer::setViewport(const CanvasViewport& viewport) {
    impl_->viewport = viewport;
}

const CanvasViewport& GlRenderer::viewport() const {
    return impl_->viewport;
}

void GlRenderer::setFocus(Ref<SceneObject> focused) {
    impl_->focus = std::move(focused);
}

void GlRenderer::invalidate() {
    impl_->mustDraw = true;
}

void GlRenderer::render(World& world) {
    auto start = std::chrono::steady_clock::now();
    Impl& m = *impl_;
    const CanvasViewport& v = m.viewport;
    // Skipped frames count too, so meshes that are gone are freed on every 30th call even while
    // the picture stands still.
    if (++m.frames % 30 == 0) m.scene.meshes().dropExpired();

    // Screen-space UI lays out against this window from now on (the input router says so too,
    // before the frame; this covers renderers driven without one).
    setUiScreenSize(world, v.canvasExtent());
    setUiPixelScale(world, v.scale());
    // An opaque UI image over the whole window replaces the clear and the 3D view.
    const bool covered = m.ui.prepare(world, v);
    // On the first frame the stored size is still 0 x 0, so this also picks Auto's first plan. It
    // has to run before the scale is read below. Fixed levels do not depend on the size and keep
    // their plan.
    if (m.chosen == QualityLevel::Auto &&
        (v.drawableWidth != m.planWidth || v.drawableHeight != m.planHeight))
        m.choosePlan(v.drawableWidth, v.drawableHeight);
    const float scale = m.scale();
    int sceneWidth = 0, sceneHeight = 0;
    SceneTarget::scaledSize(v.drawableWidth, v.drawableHeight, scale, &sceneWidth, &sceneHeight);
    // Whatever can change the picture has to be added here: an input left out could change without
    // the window being redrawn, unless invalidate() or a redraw request forces it.
    FrameDigest digest;
    digest.add(covered);
    digest.add(scale);
    digest.add(static_cast<int>(m.plan.antiAliasing));
    if (!covered) digest.add(m.scene.prepare(world, sceneWidth, sceneHeight));
    digest.add(uiDigest(world));
    digest.add(v.drawableWidth);
    digest.add(v.drawableHeight);
    digest.add(v.windowWidth);
    digest.add(v.windowHeight);
    const SceneObject* focus = m.focus.get();
    digest.add(focus);
    // The focused element's rectangle is added as well, so the frame is redrawn when that element
    // moves or changes size while keeping the focus.
    if (focus && focus->hasUi()) {
        CanvasRect r = uiCanvasRect(*focus);
        digest.add(r.min);
        digest.add(r.max);
    }
    const std::string* overlay = m.overlay.visible() ? &m.overlay.text() : nullptr;
    digest.add(overlay != nullptr);
    if (overlay) digest.add(*overlay);
    digest.add(world.redrawEpoch());
    const bool same = !m.mustDraw && digest.value() == m.lastDigest;
    m.lastDigest = digest.value();
    // One invalidate() forces one draw; after that the digest decides again.
    m.mustDraw = false;
    m.stats.drawn = !same;
    if (!same) {  // else the counts stay those of the picture on screen
        // Stays as constructed when the UI covers the window, so the stats then count UI draws
        // only.
        SceneStats scene;
        if (!covered) {
            m.target.begin(v.drawableWidth, v.drawableHeight, scale, m.plan.antiAliasing,
                           &m.programs);
            m.scene.draw(scene);
            m.target.finish();
        } else {
            // The scene target is not begun on this path, so the window's framebuffer and full
            // viewport are set here for the UI pass. No clear is needed, as the opaque image
            // covers every pixel.
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            glViewport(0, 0, v.drawableWidth, v.drawableHeight);
        }
        int uiDraws = 0;
        m.ui.draw(focus, overlay, uiDraws);
        m.stats.drawCalls = scene.drawCalls + uiDraws;
        m.stats.triangles = scene.triangles;
        m.stats.cameraFound = scene.cameraFound;
    }
    // Cache sizes and the time are refreshed for skipped frames too, unlike the counts above.
    m.stats.cachedMeshes = m.scene.meshes().size();
    m.stats.cachedTexts = m.ui.texts().size();
    // Elapsed time on the calling thread; the GL may still be working on the commands when it is
    // taken.
    std::chrono::duration<double, std::milli> ms = std::chrono::steady_clock::now() - start;
    m.stats.cpuMs = ms.count();
}

// Takes its size from the current viewport, so the viewport must not change between the render and
// this call.
bool GlRenderer::saveScreenshot(const std::filesystem::path& png, std::string* error) {
    return writeFramebufferPng(impl_->viewport.drawableWidth, impl_->viewport.drawableHeight, png,
                               error);
}

void GlRenderer::setQuality(QualityLevel level) {
    // Auto is the initial level, so without the width test asking for Auto before the first frame
    // would return with no plan chosen. Once there is a plan, repeating the same level leaves the
    // governor's scale alone.
    if (level == impl_->chosen && impl_->planWidth > 0) return;
    impl_->chosen = level;
    impl_->choosePlan(impl_->viewport.drawableWidth, impl_->viewport.drawableHeight);
}

QualityLevel GlRenderer::quality() const {
    return impl_->chosen;
}

const QualityPlan& GlRenderer::plan() const {
    return impl_->plan;
}

float GlRenderer::renderScale() const {
    return impl_->scale();
}

void GlRenderer::noteFrameTime(double ms) {
    // Times measured at a fixed level are dropped, since the governor's scale is not in use then.
    if (impl_->chosen == QualityLevel::Auto) impl_->governor.note(ms);
}

const std::string& GlRenderer::rendererName() const {
    return impl_->rendererName;
}

bool GlRenderer::software() const {
    return impl_->software;
}

UiPass& GlRenderer::uiPass() {
    return impl_->ui;
}

FrameOverlay& GlRenderer::overlay() {
    return impl_->overlay;
}

const RenderStats& GlRenderer::stats() const {
    return impl_->stats;
}

}  // namespace rh
