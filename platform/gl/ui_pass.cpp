#include "platform/gl/ui_pass.hpp"

#include <cmath>
#include <cstddef>

#include "engine/scene/world.hpp"
#include "engine/ui/ui_layout.hpp"
#include "engine/ui/ui_pointer.hpp"
#include "engine/ui/widgets.hpp"
#include "platform/gl/gl_texture.hpp"

namespace rh {
namespace {

const char* kVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColour;
uniform vec2 uScale;  // canvas units to clip space
out vec2 vUv;
out vec4 vColour;
void main() {
    vUv = aUv;
    vColour = aColour;
    gl_Position = vec4(aPosition * uScale, 0.0, 1.0);
}
)";

const char* kFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColour;
uniform sampler2D uTexture;
out vec4 fragColour;
void main() {
    fragColour = texture(uTexture, vUv) * vColour;
}
)";

constexpr Colour kFocusColour{1.0f, 0.82f, 0.2f, 1};
constexpr float kFocusWidth = 4;  // canvas units

TextAlign textAlign(UiLabel::Align a) {
    switch (a) {
        case UiLabel::Align::Left:
            return TextAlign::Left;
        case UiLabel::Align::Right:
            return TextAlign::Right;
        case UiLabel::Align::Centre:
            break;
    }
    return TextAlign::Centre;
}

}  // namespace

UiPass::UiPass(const std::filesystem::path& assetsRoot)
    : assetsRoot_(assetsRoot), sprites_(assetsRoot / "sprites") {}

UiPass::~UiPass() {
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (white_) glDeleteTextures(1, &white_);
}

bool UiPass::init(std::string* error, const ProgramBinaryCache* programCache) {
    if (!program_.build("ui", kVertex, kFragment, error, programCache)) return false;
    scaleUniform_ = program_.uniform("uScale");
    glUseProgram(program_.id());
    glUniform1i(program_.uniform("uTexture"), 0);

    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenBuffers(1, &vbo_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const auto stride = static_cast<GLsizei>(sizeof(UiVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(UiVertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(UiVertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(UiVertex, r)));
    glBindVertexArray(0);

    static const unsigned char kWhite[4] = {255, 255, 255, 255};
    TextureUpload u;
    u.width = u.height = 1;
    u.pixels = kWhite;
    white_ = uploadTexture(u);
    vertices_.reserve(1024);

    const std::filesystem::path fonts = assetsRoot_ / "fonts";
    return text_.open(fonts / "DejaVuSans.ttf", fonts / "DejaVuSans-Bold.ttf", error);
}

void UiPass::useTexture(GLuint id) {
    if (id == texture_) return;
    flush();
    texture_ = id;
}

void UiPass::flush() {
    if (vertices_.empty()) return;
    glBindTexture(GL_TEXTURE_2D, texture_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(UiVertex)),
                 vertices_.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
    vertices_.clear();
    if (drawCalls_) ++*drawCalls_;
}

void UiPass::drawLabel(const SceneObject& obj, float alpha) {
    const UiLabel& label = *obj.get<UiLabel>();
    const float s = viewport_.scale();
    if (s <= 0) return;
    // Rasterised at the window's scale only; an element's own scale (press and pop animations)
    // stretches the quad instead, so animating it does not rasterise the text every frame.
    int pixelSize = static_cast<int>(std::lround(label.fontSize * s));
    int wrap = static_cast<int>(std::lround(uiSize(obj).x * s));
    TextAlign align = textAlign(label.align);
    bool bold = uiButtonOf(const_cast<SceneObject*>(&obj)) != nullptr;
    const int height = static_cast<int>(std::lround(uiSize(obj).y * s));
    const TextTexture* t = text_.get(label.text, pixelSize, bold, wrap, align, height);
    if (!t) return;

    CanvasRect rect = uiCanvasRect(obj);
    Vec2 k = uiScale(obj);
    float w = static_cast<float>(t->width) / s * std::fabs(k.x);
    float h = static_cast<float>(t->height) / s * std::fabs(k.y);
    float x = align == TextAlign::Left    ? rect.min.x
              : align == TextAlign::Right ? rect.max.x - w
                                          : rect.centre().x - w * 0.5f;
    float top = rect.centre().y + h * 0.5f;
    // Whole pixels keep unscaled text sharp.
    Vec2 px = viewport_.canvasToPixels({x, top});
    Vec2 snapped = viewport_.pixelsToCanvas({std::round(px.x), std::round(px.y)});
    Colour c = label.colour;
    c.a *= alpha;
    useTexture(t->id);
    const CanvasRect drawn{{snapped.x, snapped.y - h}, {snapped.x + w, snapped.y}};
    appendQuad(vertices_, drawn, c);
    if (recordLabels_)
        drawnLabels_.push_back({&obj, label.text, pixelSize, wrap, bold, rect, drawn});
}

void UiPass::drawOverlay(const std::string& text) {
    const int pixelSize = viewport_.drawableHeight >= 1080 ? 22 : 15;
    const TextTexture* t = text_.get(text, pixelSize, false, 0, TextAlign::Left);
    if (!t) return;
    const float s = viewport_.scale();
    const float margin = 8;
    Vec2 topLeft =
        viewport_.pixelsToCanvas({margin, static_cast<float>(viewport_.drawableHeight) - margin});
    float w = static_cast<float>(t->width) / s, h = static_cast<float>(t->height) / s;
    float pad = 6 / s;
    useTexture(white_);
    appendQuad(vertices_,
               {{topLeft.x - pad, topLeft.y - h - pad}, {topLeft.x + w + pad, topLeft.y + pad}},
               {0, 0, 0, 0.6f});
    useTexture(t->id);
    appendQuad(vertices_, {{topLeft.x, topLeft.y - h}, {topLeft.x + w, topLeft.y}}, {1, 1, 1, 1});
}

void UiPass::draw(World& world, const CanvasViewport& viewport, const SceneObject* focused,
                  const std::string* overlay, int& drawCalls) {
    viewport_ = viewport;
    drawCalls_ = &drawCalls;
    drawnLabels_.clear();
    const float s = viewport.scale();
    glUseProgram(program_.id());
    glUniform2f(scaleUniform_, 2 * s / static_cast<float>(viewport.drawableWidth),
                2 * s / static_cast<float>(viewport.drawableHeight));
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glActiveTexture(GL_TEXTURE0);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    texture_ = white_;

    for (SceneObject* obj : uiDrawOrder(world)) {
        auto* image = obj->get<UiImage>();
        auto* label = obj->get<UiLabel>();
        if (!(image && image->enabled()) && !(label && label->enabled())) continue;
        float alpha = uiAlpha(*obj);
        if (alpha <= 0.001f) continue;
        if (image && image->enabled() && image->colour.a * alpha > 0.001f) {
            const SpriteTexture* sprite =
                image->sprite.empty() ? nullptr : sprites_.get(image->sprite);
            useTexture(sprite ? sprite->id : white_);
            Colour c = image->colour;
            c.a *= alpha;
            appendFilledImage(vertices_, uiCanvasRect(*obj), c, image->fill, image->fillAmount);
        }
        if (label && label->enabled() && label->colour.a * alpha > 0.001f) drawLabel(*obj, alpha);
    }
    if (focused) {
        useTexture(white_);
        CanvasRect r = uiCanvasRect(*focused);
        const float grow = kFocusWidth;
        appendOutline(vertices_,
                      {{r.min.x - grow, r.min.y - grow}, {r.max.x + grow, r.max.y + grow}},
                      kFocusColour, kFocusWidth);
    }
    if (overlay) drawOverlay(*overlay);
    flush();
    glDisable(GL_BLEND);
    glBindVertexArray(0);
    text_.endFrame();
}

}  // namespace rh
