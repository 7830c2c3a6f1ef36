// Where the 3D view is drawn: straight into the window when it is drawn at the window's size
// (a smoothing pass then reads a copy of it), else into a target of its own (at the render
// scale; multisampled for MSAA),
// which finish() puts into the window: resolved, smoothed (FXAA or the lighter edge blend) or
// stretched with a linear filter (a software rasteriser's half-size view: doubled). The UI is drawn
// afterwards, into the window at its own resolution.
#pragma once

#include <epoxy/gl.h>

#include <string>

#include "platform/gl/gl_program.hpp"
#include "platform/gl/quality_plan.hpp"

namespace rh {

class ProgramBinaryCache;

class SceneTarget {
  public:
    SceneTarget() = default;
    ~SceneTarget();
    SceneTarget(const SceneTarget&) = delete;
    SceneTarget& operator=(const SceneTarget&) = delete;

    // The 3D view's size in pixels for a window of width x height at this scale.
    static void scaledSize(int width, int height, float scale, int* w, int* h);
    // Binds the framebuffer the 3D view of a `width` x `height` window is drawn into and sets the
    // viewport to it. Falls back to the window (and says so once) when a target cannot be made.
    void begin(int width, int height, float scale, AntiAliasing aa,
               const ProgramBinaryCache* programs);
    // Puts the 3D view into the window; the window's framebuffer is bound afterwards, its whole
    // size the viewport.
    void finish();
    // True between begin() and finish() when the 3D view has a framebuffer of its own.
    bool offscreen() const { return offscreen_; }
    // A software rasteriser draws: a half-size view is doubled without filtering.
    void setSoftware(bool software) { software_ = software; }

  private:
    bool allocate(int w, int h, bool multisampled);
    void release();
    bool passReady(AntiAliasing aa, const ProgramBinaryCache* programs);
    // Draws the smoothing pass over the window from `texture` (w x h).
    void smooth(GLuint texture, int w, int h);
    void releaseCopy();

    int width_ = 0, height_ = 0;     // the window's
    int targetW_ = 0, targetH_ = 0;  // the 3D view's
    bool multisampled_ = false;
    AntiAliasing aa_ = AntiAliasing::Off;
    bool offscreen_ = false, failed_ = false;
    GLuint fbo_ = 0, colour_ = 0, depth_ = 0;  // single-sampled, colour a texture
    GLuint msFbo_ = 0, msColour_ = 0, msDepth_ = 0;
    // A copy of the window's picture for a smoothing pass at the window's size.
    bool copied_ = false;
    GLuint copy_ = 0;
    int copyW_ = 0, copyH_ = 0;
    bool software_ = false;
    struct Pass {
        GlProgram program;
        GLint texel = -1;
        bool failed = false;
    };
    Pass fxaa_, smooth_;
    GLuint vao_ = 0;
};

}  // namespace rh
