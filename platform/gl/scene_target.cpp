/*
 * Gives the 3D view somewhere to be drawn each frame and then brings the result into the window.
 * begin() picks one of three routes: straight into the window, into the window with a copy taken
 * for a smoothing pass, or into a framebuffer at the scaled size. It records the choice in
 * copied_, offscreen_, multisampled_ and aa_, and finish() reads these to copy, resolve, smooth or
 * stretch. So the two are called in pairs, with the drawing between them and the same GL context
 * current. Textures and buffers are kept from frame to frame and remade only when the size or kind
 * changes.
 */
#include "platform/gl/scene_target.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/log.hpp"

namespace rh {
namespace {

// No vertex buffer is needed, as the corners come from gl_VertexID: (-1,-1), (3,-1) and (-1,3).
// The parts outside the window are clipped, and vUv runs from 0 to 1 over what remains.
const char* kFxaaVertex = R"(#version 330 core
out vec2 vUv;
void main() {
    // One triangle over the whole window.
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vUv = p * 0.5 + 0.5;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

// Fast approximate anti-aliasing: where the luma of the four diagonal neighbours says an edge
// crosses the pixel, blend along the edge's direction; flat areas (most of a frame) read five
// texels and stop.
const char* kFxaaFragment = R"(#version 330 core
uniform sampler2D uScene;
uniform vec2 uTexel;  // one texel of uScene in uv
in vec2 vUv;
out vec4 fragColour;
float luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
void main() {
    vec3 m = texture(uScene, vUv).rgb;
    float lM = luma(m);
    float lNW = luma(texture(uScene, vUv + vec2(-0.5, 0.5) * uTexel).rgb);
    float lNE = luma(texture(uScene, vUv + vec2(0.5, 0.5) * uTexel).rgb);
    float lSW = luma(texture(uScene, vUv + vec2(-0.5, -0.5) * uTexel).rgb);
    float lSE = luma(texture(uScene, vUv + vec2(0.5, -0.5) * uTexel).rgb);
    float lMin = min(lM, min(min(lNW, lNE), min(lSW, lSE)));
    float lMax = max(lM, max(max(lNW, lNE), max(lSW, lSE)));
    if (lMax - lMin < max(0.05, lMax * 0.125)) {
        fragColour = vec4(m, 1.0);
        return;
    }
    vec2 dir = vec2(-((lNW + lNE) - (lSW + lSE)), (lNW + lSW) - (lNE + lSE));
    float reduce = max((lNW + lNE + lSW + lSE) * (0.25 / 8.0), 1.0 / 128.0);
    float rcp = 1.0 / (min(abs(dir.x), abs(dir.y)) + reduce);
    dir = clamp(dir * rcp, -8.0, 8.0) * uTexel;
    vec3 a = 0.5 * (texture(uScene, vUv - dir * (1.0 / 6.0)).rgb +
                    texture(uScene, vUv + dir * (1.0 / 6.0)).rgb);
    vec3 b = a * 0.5 + 0.25 * (texture(uScene, vUv - dir * 0.5).rgb +
                               texture(uScene, vUv + dir * 0.5).rgb);
    float lB = luma(b);
    fragColour = vec4((lB < lMin || lB > lMax) ? a : b, 1.0);
}
)";

// The software rasteriser's smoothing: where the luma steps across the pixel (a second
// difference up-down or left-right over a threshold), blend it towards the two neighbours across
// the step. Five plain texel reads, a third of what the FXAA pass costs there.
const char* kSmoothFragment = R"(#version 330 core
uniform sampler2D uScene;
in vec2 vUv;
out vec4 fragColour;
float luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
void main() {
    ivec2 last = textureSize(uScene, 0) - 1;
    ivec2 p = min(ivec2(vUv * vec2(last + 1)), last);
    vec3 m = texelFetch(uScene, p, 0).rgb;
    vec3 n = texelFetch(uScene, min(p + ivec2(0, 1), last), 0).rgb;
    vec3 s = texelFetch(uScene, max(p - ivec2(0, 1), ivec2(0)), 0).rgb;
    vec3 e = texelFetch(uScene, min(p + ivec2(1, 0), last), 0).rgb;
    vec3 w = texelFetch(uScene, max(p - ivec2(1, 0), ivec2(0)), 0).rgb;
    float lM = luma(m);
    float across = abs(luma(n) + luma(s) - 2.0 * lM);
    float along = abs(luma(e) + luma(w) - 2.0 * lM);
    vec3 neighbours = across > along ? (n + s) * 0.5 : (e + w) * 0.5;
    float k = clamp((max(across, along) - 0.04) * 3.0, 0.0, 0.5);
    fragColour = vec4(mix(m, neighbours, k), 1.0);
}
)";

// A colour texture w x h of RGBA8, filtered linearly and clamped at its edges.
GLuint colourTexture(int w, int h) {
    // Only storage is made here, its contents undefined until drawn or copied into. The filter has
    // to be set because GL's default minifying filter expects mip levels, and a texture without
    // them would be incomplete and could not be sampled.
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    return t;
}

}  // namespace

// Deletes GL objects, so the context that made them must still be current.
SceneTarget::~SceneTarget() {
    release();
    releaseCopy();
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

// The scale is held between 0.1 and 1, so the view is never larger than the window, and each side
// is at least 1 pixel even for a window of zero size. Halves round up: 1366 x 768 at 0.75 gives
// 1024.5 x 576, hence 1025 x 576.
void SceneTarget::scaledSize(int width, int height, float scale, int* w, int* h) {
    scale = std::clamp(scale, 0.1f, 1.f);
    *w = std::max(1, static_cast<int>(std::lround(static_cast<float>(width) * scale)));
    *h = std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * scale)));
}

// Zeroing the names makes a second call harmless, and fbo_ == 0 is what tells allocate() that it
// must build again.
void SceneTarget::release() {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (colour_) glDeleteTextures(1, &colour_);
    if (depth_) glDeleteRenderbuffers(1, &depth_);
    if (msFbo_) glDeleteFramebuffers(1, &msFbo_);
    if (msColour_) glDeleteRenderbuffers(1, &msColour_);
    if (msDepth_) glDeleteRenderbuffers(1, &msDepth_);
    fbo_ = colour_ = depth_ = msFbo_ = msColour_ = msDepth_ = 0;
    targetW_ = targetH_ = 0;
}

// Returns at once when the target held already has this size and kind, which is the usual case
// from frame to frame. Otherwise everything is rebuilt, and on failure nothing is kept. Leaves the
// window's framebuffer bound, so begin() binds the target afterwards.
bool SceneTarget::allocate(int w, int h, bool multisampled) {
    if (fbo_ && w == targetW_ && h == targetH_ && multisampled == multisampled_) return true;
    release();
    colour_ = colourTexture(w, h);
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour_, 0);
    // With multisampling the 3D view is drawn into msFbo_, and fbo_ only receives the resolved
    // colour, so it needs no depth buffer.
    if (!multisampled) {
        glGenRenderbuffers(1, &depth_);
        glBindRenderbuffer(GL_RENDERBUFFER, depth_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    }
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (complete && multisampled) {
        glGenRenderbuffers(1, &msColour_);
        glBindRenderbuffer(GL_RENDERBUFFER, msColour_);
        // Colour and depth must have the same sample count, here 4, or the framebuffer is not
        // complete.
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, 4, GL_RGBA8, w, h);
        glGenRenderbuffers(1, &msDepth_);
        glBindRenderbuffer(GL_RENDERBUFFER, msDepth_);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, 4, GL_DEPTH_COMPONENT24, w, h);
        glGenFramebuffers(1, &msFbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, msFbo_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msColour_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, msDepth_);
        complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        release();
        return false;
    }
    targetW_ = w;
    targetH_ = h;
    multisampled_ = multisampled;
    return true;
}

// Builds the shader on first use. A failed build is remembered for each pass separately, so it is
// neither retried nor logged every frame, and the other pass can still work.
bool SceneTarget::passReady(AntiAliasing aa, const ProgramBinaryCache* programs) {
    const bool smooth = aa == AntiAliasing::Smooth;
    Pass& pass = smooth ? smooth_ : fxaa_;
    if (pass.program.valid()) return true;
    if (pass.failed) return false;
    std::string error;
    if (!pass.program.build(smooth ? "smooth" : "fxaa", kFxaaVertex,
                            smooth ? kSmoothFragment : kFxaaFragment, &error, programs)) {
        pass.failed = true;
        Log::error("the smoothing pass is off: " + error);
        return false;
    }
    // glUniform1i writes to the program in use, so this comes first. Unit 0 is the one smooth()
    // binds its texture to.
    glUseProgram(pass.program.id());
    glUniform1i(pass.program.uniform("uScene"), 0);
    // Only the FXAA shader declares uTexel. For the other pass the write in smooth() has no
    // effect, as GL ignores location -1.
    pass.texel = pass.program.uniform("uTexel");
    // Empty, but a core profile context refuses to draw without a vertex array bound.
    if (!vao_) glGenVertexArrays(1, &vao_);
    return true;
}

void SceneTarget::begin(int width, int height, float scale, AntiAliasing aa,
                        const ProgramBinaryCache* programs) {
    width_ = width;
    height_ = height;
    int w = 0, h = 0;
    scaledSize(width, height, scale, &w, &h);
    if ((aa == AntiAliasing::Fxaa || aa == AntiAliasing::Smooth) && !passReady(aa, programs))
        aa = AntiAliasing::Off;
    // Stored after the fallback above, so finish() never chooses a pass whose program did not
    // build.
    aa_ = aa;
    // At the window's size a smoothing pass reads a copy of the window's picture: one colour
    // buffer more, not a colour and a depth buffer.
    copied_ = w == width && h == height && (aa == AntiAliasing::Fxaa || aa == AntiAliasing::Smooth);
    if (copied_) {
        // The window and its own depth buffer are drawn into on this route, so a target left from
        // another setting would only hold memory.
        release();
        offscreen_ = false;
        if (copyW_ != w || copyH_ != h) {
            releaseCopy();
            copy_ = colourTexture(w, h);
            copyW_ = w;
            copyH_ = h;
        }
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, width, height);
        return;
    }
    releaseCopy();
    // With no anti-aliasing at scale 1 this is false and the window is drawn into directly. A
    // smaller scale, or MSAA at any scale, makes it true, unless an earlier allocation failed.
    offscreen_ = !failed_ && (aa != AntiAliasing::Off || w != width || h != height);
    if (offscreen_ && !allocate(w, h, aa == AntiAliasing::Msaa4)) {
        failed_ =
            true;  // asked again only by a new renderer: a driver that refused once will again
        offscreen_ = false;
        Log::error("the 3D view has no framebuffer of its own: drawn at the window's size");
    }
    if (!offscreen_) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, width, height);
        return;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, multisampled_ ? msFbo_ : fbo_);
    glViewport(0, 0, targetW_, targetH_);
}

// Depth test and blending are turned off so that the triangle replaces every pixel of the window,
// and they stay off on return. The texel size comes from the source texture, which may be smaller
// than the window.
void SceneTarget::smooth(GLuint texture, int w, int h) {
    const Pass& pass = aa_ == AntiAliasing::Smooth ? smooth_ : fxaa_;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width_, height_);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glUseProgram(pass.program.id());
    glUniform2f(pass.texel, 1.f / static_cast<float>(w), 1.f / static_cast<float>(h));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
}

void SceneTarget::releaseCopy() {
    if (copy_) glDeleteTextures(1, &copy_);
    copy_ = 0;
    copyW_ = copyH_ = 0;
}

void SceneTarget::finish() {
    if (copied_) {
        // Clearing the flag makes a second finish() without a begin() do nothing; offscreen_ is
        // cleared below for the same reason.
        copied_ = false;
        glBindTexture(GL_TEXTURE_2D, copy_);
        // Copies from the framebuffer bound for reading, which begin() set to the window. The copy
        // is needed because a shader cannot sample the window's own buffer.
        glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, copyW_, copyH_);
        smooth(copy_, copyW_, copyH_);
        return;
    }
    if (!offscreen_) return;
    offscreen_ = false;
    if (multisampled_) {
        // Resolve the samples, into the window when the sizes agree.
        const bool direct = targetW_ == width_ && targetH_ == height_;
        glBindFramebuffer(GL_READ_FRAMEBUFFER, msFbo_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, direct ? 0 : fbo_);
        // A multisampled blit cannot change size, so source and destination match here. A scaled
        // view takes two steps: at 0.5 in a 1280 x 720 window, 640 x 360 is resolved into fbo_,
        // then stretched below.
        glBlitFramebuffer(0, 0, targetW_, targetH_, 0, 0, targetW_, targetH_, GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
        if (!direct) {
            glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
            glBlitFramebuffer(0, 0, targetW_, targetH_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT,
                              GL_LINEAR);
        }
    } else if (aa_ == AntiAliasing::Fxaa || aa_ == AntiAliasing::Smooth) {
        smooth(colour_, targetW_, targetH_);
    } else {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        // A software rasteriser doubles a half-size view much faster without filtering.
        const bool doubling = software_ && targetW_ * 2 == width_ && targetH_ * 2 == height_;
        // Doubling needs an exact half: a 1280 wide window at 0.5 has a 640 wide view and
        // qualifies, but 1281 rounds to 641, whose double is 1282, so it is filtered.
        glBlitFramebuffer(0, 0, targetW_, targetH_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT,
                          doubling ? GL_NEAREST : GL_LINEAR);
    }
    // The blits left separate read and draw bindings; this sets both back to the window.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width_, height_);
}

}  // namespace rh
