/*
 * Turns a world's UI objects into triangles and draws them in as few batches as the order allows.
 * Each frame needs prepare() and then draw(): the first stores the viewport, lists the showing
 * objects, finds the last one that hides all below it and fetches sprites and text; the second
 * appends vertices for the list from that object on and empties it. Vertices gather in one shared
 * array with one current program, texture and blending state, and a change of state flushes what
 * is queued. init() has to succeed before either. The free functions at the top work out label
 * sizes without a pass.
 */
#include "platform/gl/ui_pass.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>

#include "engine/scene/world.hpp"
#include "engine/ui/ui_layout.hpp"
#include "engine/ui/ui_pointer.hpp"
#include "engine/ui/widgets.hpp"

namespace rh {
namespace {

// There is no offset, so canvas units have their origin at the window's centre. At scale 2 on a
// drawable 1920 wide, uScale.x is 4 / 1920 and x = 480 lands on 1, the right edge.
const char* kVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColour;
uniform vec2 uScale;  // canvas units to clip space
out vec2 vUv;
out vec4 vColour;
void main() {
    vUv = aUv;
    vColour = vec4(aColour.rgb * aColour.a, aColour.a);  // premultiplied, as the pictures are
    gl_Position = vec4(aPosition * uScale, 0.0, 1.0);
}
)";

// A software rasteriser runs every fetch of a shader for every pixel, so plain rectangles
// (dimmers, bars, lines) get a program without any texture. Everything else is one program that
// samples one texture: pictures are premultiplied, and the text atlas hands its coverage out in
// all four channels, which is premultiplied white. Each program (and each blending state it is
// drawn with) is compiled by the driver on its first draw, so the first frame pays for one.
const char* kPlainFragment = R"(#version 330 core
in vec4 vColour;
out vec4 fragColour;
void main() {
    fragColour = vColour;
}
)";

// Both factors are premultiplied, so their product is too, which is what the blend function set in
// draw() expects.
const char* kTexturedFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColour;
uniform sampler2D uImage;
out vec4 fragColour;
void main() {
    fragColour = texture(uImage, vUv) * vColour;
}
)";

constexpr Colour kFocusColour{1.0f, 0.82f, 0.2f, 1};
constexpr float kFocusWidth = 4;  // canvas units
// Opaque images at least this share of the window are drawn without blending; smaller ones stay
// in the blended batch (a batch break would cost more than the blending saves).
constexpr float kUnblendedShare = 0.2f;
constexpr Colour kShadow{0, 0, 0, 0.45f};
constexpr float kPolylineStepPixels = 4;  // points of a line nearer than this on screen merge

// Centre leaves the switch for the last return, which also serves a value outside the enum.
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

// The middle part of a picture with the rectangle's proportions.
UvRect coverPart(UvRect uv, Vec2 rect, int width, int height) {
    // A side of zero would divide by zero below, so such input gets the whole picture back.
    if (rect.x <= 0 || rect.y <= 0 || width <= 0 || height <= 0) return uv;
    const float wanted = rect.x / rect.y;
    const float picture = static_cast<float>(width) / static_cast<float>(height);
    // For a 200 x 100 rectangle and a square picture, wanted is 2 and keep is 0.5, so the part
    // runs from 0.25 to 0.75 of the height.
    if (wanted > picture) {  // wider than the picture: cut its top and bottom
        const float keep = picture / wanted;
        return uv.part(0, (1 - keep) / 2, 1, (1 + keep) / 2);
    }
    // For a 100 x 200 rectangle and a square picture, keep is 0.5 and the part runs from 0.25 to
    // 0.75 of the width. Equal proportions also come here, with keep = 1 and nothing cut.
    const float keep = wanted / picture;  // narrower: cut its sides
    return uv.part((1 - keep) / 2, 0, (1 + keep) / 2, 1);
}

// The x, y and z parts of a unit quaternion are all zero when nothing is turned; the small
// threshold lets rounding errors pass as unturned. Only the object's own local rotation is tested.
bool isRotated(const SceneObject& obj) {
    Quat q = obj.localRotation();
    return std::fabs(q.z) > 1e-5f || std::fabs(q.x) > 1e-5f || std::fabs(q.y) > 1e-5f;
}

// Whether any of the rectangle lies on a window `half` its size across (canvas units).
bool onScreen(const CanvasRect& r, Vec2 half) {
    // The window spans -half to half on both axes, and a rectangle that only touches its edge
    // still counts.
    return r.max.x >= -half.x && r.min.x <= half.x && r.max.y >= -half.y && r.min.y <= half.y;
}

// What the text cache is asked for to show a label at a window scale.
TextRequest labelRequest(const SceneObject& obj, const UiLabel& label, float s) {
    // Asks for the size before any text group shrinks it: those factors exist only inside a pass,
    // after fitTextGroups().
    const LabelSetting set = labelSetting(obj, label, s);
    return {label.text,       set.pixelSize, set.wrapPixels,
            set.heightPixels, set.bold,      textAlign(label.align)};
}

}  // namespace

// The margin is in canvas units, the other sizes in window pixels. A 200 x 50 box with font size
// 20 at scale 2 gives margin 6, pixelSize 40, wrapPixels (200 - 12) * 2 = 376 and heightPixels
// 100.
LabelSetting labelSetting(const SceneObject& obj, const UiLabel& label, float s) {
    const Vec2 box = uiSize(obj);
    LabelSetting l;
    l.margin = std::clamp(box.y * 0.12f, 2.f, 10.f);
    l.pixelSize = static_cast<int>(std::lround(label.fontSize * s));
    // A box narrower than its two margins would give a negative width, hence the floor of one
    // pixel.
    l.wrapPixels = std::max(1, static_cast<int>(std::lround((box.x - 2 * l.margin) * s)));
    l.heightPixels = std::max(1, static_cast<int>(std::lround(box.y * s)));
    // A label that belongs to a button is bold whatever its own flag says. The cast is there
    // because uiButtonOf() takes a non-const object; the result is only compared with null.
    l.bold = label.bold || uiButtonOf(const_cast<SceneObject*>(&obj)) != nullptr;
    return l;
}

// Changes the world as well as reading it: the screen size is set first, before any rectangle is
// asked for. Labels under a covering image are listed too, unlike in prepare(), and equal requests
// are not merged.
std::vector<TextRequest> shownLabelTexts(World& world, const CanvasViewport& viewport) {
    const Vec2 extent = viewport.canvasExtent();
    setUiScreenSize(world, extent);
    const float s = viewport.scale();
    std::vector<TextRequest> out;
    if (s <= 0) return out;
    for (SceneObject* obj : uiDrawOrder(world)) {
        const auto* label = obj->get<UiLabel>();
        if (!label || !label->enabled() || label->text.empty() || uiAlpha(*obj) <= 0.001f) continue;
        if (onScreen(uiCanvasRect(*obj), {extent.x * 0.5f, extent.y * 0.5f}))
            out.push_back(labelRequest(*obj, *label, s));
    }
    return out;
}

UiPass::UiPass(const std::filesystem::path& assetsRoot)
    : assetsRoot_(assetsRoot), sprites_(assetsRoot / "sprites") {}

// Deleting GL objects needs the context to be current still, so the pass has to go before the
// context does.
UiPass::~UiPass() {
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

// Takes over work done ahead before anything is built or opened. Returns false when a program
// fails to build or the fonts fail to open; a failed program leaves the buffers unmade.
bool UiPass::init(std::string* error, const ProgramBinaryCache* programCache, UiWorkAhead ahead) {
    if (ahead.sprites) sprites_.takeDecodedAhead(std::move(ahead.sprites));
    if (ahead.texts) text_.takeAhead(*ahead.texts);
    if (!programs_[Plain].build("ui-plain", kVertex, kPlainFragment, error, programCache) ||
        !programs_[Textured].build("ui", kVertex, kTexturedFragment, error, programCache))
        return false;
    for (int i : {Plain, Textured}) {
        scaleUniforms_[i] = programs_[i].uniform("uScale");
        // glUniform1i writes to the program in use, so the program is bound first. The sampler
        // reads unit 0, while flush() binds to whichever unit is active, so unit 0 has to be the
        // active one when drawing.
        glUseProgram(programs_[i].id());
        if (i == Textured) glUniform1i(programs_[i].uniform("uImage"), 0);
    }

    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenBuffers(1, &vbo_);
    // glVertexAttribPointer records the buffer bound at that moment in the vertex array, so both
    // have to be bound before the calls below.
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const auto stride = static_cast<GLsizei>(sizeof(UiVertex));
    // Locations 0, 1 and 2 match the layout in kVertex. Each pointer names only the first float of
    // its group, so x y, u v and r g b a have to stay adjacent and in that order in UiVertex.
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
    vertices_.reserve(4096);
    // Queued vertices hold coordinates into the atlas as it is now, so they are drawn before its
    // contents are thrown away. The callback keeps `this`: the pass must not move to another
    // address after init().
    text_.beforeAtlasReset = [this] { flush(); };

    return text_.open(regularFontFile(assetsRoot_), boldFontFile(assetsRoot_), error);
}

// Call this before appending vertices, never after: whatever is queued gets drawn with the old
// state. Going from plain to textured flushes even when the texture is the one used last.
void UiPass::use(GLuint texture, bool blend) {
    if (program_ == Textured && texture == texture_ && blend == blend_) return;
    flush();
    program_ = Textured;
    texture_ = texture;
    blend_ = blend;
}

// texture_ is left alone, since plain batches neither bind nor sample one; the uv of their
// vertices has no effect.
void UiPass::usePlain(bool blend) {
    if (program_ == Plain && blend == blend_) return;
    flush();
    program_ = Plain;
    blend_ = blend;
}

// An empty queue returns before touching GL, so changes of state with nothing between them cost no
// draw call. It also makes the atlas callback harmless during prepare(), when nothing is queued.
// Otherwise it relies on the vertex array and buffer that draw() has bound.
void UiPass::flush() {
    if (vertices_.empty()) return;
    blend_ ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
    // boundProgram_ is what GL has in use and program_ what the queue wants; they differ until the
    // first flush after a switch.
    if (program_ != boundProgram_) {
        glUseProgram(programs_[program_].id());
        boundProgram_ = program_;
    }
    if (program_ == Textured) glBindTexture(GL_TEXTURE_2D, texture_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(UiVertex)),
                 vertices_.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
    vertices_.clear();
    if (drawCalls_) ++*drawCalls_;
}

bool UiPass::visible(const CanvasRect& r) const {
    return onScreen(r, screenHalf_);
}

// True only if nothing beneath the image can show through. It reads screenHalf_, so prepare() sets
// that first. Run-time pictures and rotated images are turned down outright, as is a partial fill
// or a combined alpha under 0.999.
bool UiPass::coversWindow(const SceneObject& obj, float alpha) {
    const auto* image = obj.get<UiImage>();
    if (!image || !image->enabled() || image->picture || isRotated(obj)) return false;
    if (image->colour.a * alpha < 0.999f) return false;
    if (image->fill != UiImage::Fill::None && image->fillAmount < 1) return false;
    CanvasRect r = uiCanvasRect(obj);
    // Lets an edge fall short by a rounding error: with a half-width of 400, min.x may be as high
    // as -399.5.
    const float slack = 0.5f;
    if (r.min.x > -screenHalf_.x + slack || r.max.x < screenHalf_.x - slack ||
        r.min.y > -screenHalf_.y + slack || r.max.y < screenHalf_.y - slack)
        return false;
    if (image->sprite.empty()) return true;
    const SpriteTexture* s = sprites_.get(image->sprite);
    return !s || s->opaque;  // a missing sprite draws a plain rectangle
}

// Returns true when the UI hides everything behind it, so the caller need not draw that. The list
// holds plain pointers to scene objects, which have to stay alive until draw() has run.
bool UiPass::prepare(World& world, const CanvasViewport& viewport) {
    viewport_ = viewport;
    if (world.activeScene() != scene_) {
        // The text cache is not told about the very first scene, as there is none before it to
        // leave.
        if (!scene_.empty()) text_.sceneChanged();
        scene_ = world.activeScene();
        // Stays set until the end of draw(), which hands it to the sprite cache for the scene's
        // first frame.
        firstOfScene_ = true;
    }
    Vec2 extent = viewport.canvasExtent();
    screenHalf_ = {extent.x * 0.5f, extent.y * 0.5f};
    items_.clear();
    firstItem_ = 0;
    const std::vector<SceneObject*> order = uiDrawOrder(world);
    for (SceneObject* obj : order) {
        auto* image = obj->get<UiImage>();
        auto* line = obj->get<UiPolyline>();
        auto* label = obj->get<UiLabel>();
        if (!(image && image->enabled()) && !(line && line->enabled()) &&
            !(label && label->enabled()))
            continue;
        float alpha = uiAlpha(*obj);
        if (alpha <= 0.001f) continue;
        // Taken before the push, so it is the covering object's own index. If item 6 of 10 is the
        // last to cover the window, items 0 to 5 are neither fetched nor drawn.
        if (coversWindow(*obj, alpha)) firstItem_ = items_.size();
        items_.push_back({obj, alpha});
    }
    // Pictures and text new this frame go into their atlases now, before anything of the frame
    // is drawn: written while queued drawing still reads the atlas, the driver would wait for
    // that drawing to finish.
    const float s = viewport.scale();
    // Has to come before the loop, since settingOf() reads the factors found here. It gets the
    // whole draw order, not items_, so that faded labels count.
    fitTextGroups(order, s);
    for (std::size_t i = firstItem_; i < items_.size(); ++i) {
        const SceneObject& obj = *items_[i].object;
        if (auto* image = obj.get<UiImage>(); image && image->enabled() && !image->sprite.empty())
            sprites_.get(image->sprite);
        if (auto* label = obj.get<UiLabel>();
            label && label->enabled() && s > 0 && visible(uiCanvasRect(obj))) {
            const LabelSetting set = settingOf(obj, *label, s);
            // The result is dropped; the call is made so that the text is there in time. Its
            // arguments have to match those in drawLabel(), or drawing would ask for a different
            // text in the middle of the frame.
            text_.get(label->text, set.pixelSize, set.bold, set.wrapPixels, textAlign(label->align),
                      set.heightPixels);
        }
    }
    // The test is repeated because firstItem_ is 0 both when the first item covers the window and
    // when none does.
    return !items_.empty() && coversWindow(*items_[firstItem_].object, items_[firstItem_].alpha);
}

// Gives all labels of a group the shrink factor of the one that fits worst. With two 40-pixel
// labels, one fitting at 40 and one at 30, the factors are 1 and 0.75, and both are drawn at 30.
// The factor is shared, not the size: a 20-pixel label in that group becomes 15.
void UiPass::fitTextGroups(const std::vector<SceneObject*>& order, float scale) {
    // Cleared even when the scale is unusable, so no factor is left for an object of an earlier
    // frame.
    groupFactors_.clear();
    if (scale <= 0) return;
    // Every active label of a group counts, faded out or not, so a row keeps its size while its
    // buttons fade in one by one.
    std::unordered_map<const SceneObject*, float> factors;
    std::vector<std::pair<const SceneObject*, const SceneObject*>> members;  // label, group
    for (SceneObject* obj : order) {
        const auto* label = obj->get<UiLabel>();
        if (!label || !label->enabled() || label->text.empty()) continue;
        // The search starts at the label itself and stops at the nearest group above it, so an
        // inner group wins over an outer one.
        const SceneObject* group = obj;
        while (group && !group->get<UiTextGroup>()) group = group->parent();
        if (!group) continue;
        const LabelSetting set = labelSetting(*obj, *label, scale);
        const int fitted = text_.sizeOnLines(label->text, set.pixelSize, set.bold, set.wrapPixels,
                                             set.heightPixels);
        // Capped at 1 so a group only ever shrinks; the divisor is kept from being zero for tiny
        // fonts.
        const float f = std::min(1.f, static_cast<float>(fitted) / std::max(1, set.pixelSize));
        auto [it, added] = factors.emplace(group, f);
        if (!added) it->second = std::min(it->second, f);
        members.emplace_back(obj, group);
    }
    // A second pass, because a group's smallest factor is known only after its last label has been
    // seen.
    for (auto [label, group] : members) groupFactors_[label] = factors[group];
}

// Labels outside a group have no entry and keep their size. The product is rounded down so as not
// to exceed the fitted size: 33 * 0.75 = 24.75 gives 24. The wrap width and height still describe
// the unshrunk box.
LabelSetting UiPass::settingOf(const SceneObject& obj, const UiLabel& label, float scale) const {
    LabelSetting set = labelSetting(obj, label, scale);
    if (auto it = groupFactors_.find(&obj); it != groupFactors_.end() && it->second < 1)
        set.pixelSize = std::max(1, static_cast<int>(std::floor(set.pixelSize * it->second)));
    return set;
}

void UiPass::drawImage(const SceneObject& obj, float alpha) {
    const UiImage& image = *obj.get<UiImage>();
    Colour c = image.colour;
    c.a *= alpha;
    if (c.a <= 0.001f) return;
    CanvasRect rect = uiCanvasRect(obj);
    // The rectangle is the one before turning, so for a rotated image it cannot tell whether the
    // quad is off the window.
    if (!visible(rect) && !isRotated(obj)) return;
    // A picture made at run time (a downloaded advert) has a texture of its own.
    if (GLuint picture = image.picture ? pictures_.get(image.picture) : 0) {
        // With no texture to be had (0), control falls to the sprite path below. This path uses
        // the whole picture, always blends, and returns before slices, cover and rotation.
        use(picture, true);
        // At scale 2 a picture 300 x 250 pixels large takes at most 150 x 125 canvas units.
        if (image.neverEnlarged)
            rect = notEnlarged(rect,
                               {static_cast<float>(image.picture->width),
                                static_cast<float>(image.picture->height)},
                               viewport_.scale());
        appendFilledImage(vertices_, rect, c, {}, image.fill, image.fillAmount);
        return;
    }
    // Null both for an image without a sprite and for a sprite that cannot be had; either is drawn
    // as a plain rectangle in the image's colour.
    const SpriteTexture* sprite = image.sprite.empty() ? nullptr : sprites_.get(image.sprite);
    const SpriteTexture& tex = sprite ? *sprite : sprites_.white();
    // A plain rectangle samples the middle of the white picture only.
    UvRect uv = sprite ? tex.uv : tex.uv.part(0.5f, 0.5f, 0.5f, 0.5f);
    if (sprite && image.cover) uv = coverPart(uv, rect.extent(), tex.width, tex.height);
    const bool filledWhole = image.fill == UiImage::Fill::None || image.fillAmount >= 1;
    Vec2 e = rect.extent();
    const Vec2 window{screenHalf_.x * 2, screenHalf_.y * 2};
    // Unblended drawing ignores alpha, so the texture, the combined colour and the fill all have
    // to qualify.
    const bool opaque = tex.opaque && c.a >= 0.999f && filledWhole;
    // In a window of 1600 x 900 canvas units the limit is 288000: an image of 700 x 450 passes,
    // one of 600 x 450 does not.
    const bool large = e.x * e.y >= kUnblendedShare * window.x * window.y;
    if (!sprite)
        usePlain(!(opaque && large));
    else
        use(tex.id, !(opaque && large));

    // Read after use() or usePlain(), whose flush may empty the array and leave an earlier index
    // pointing past its end.
    const std::size_t first = vertices_.size();
    if (sprite && image.slice.any())
        appendNineSlice(vertices_, rect, c, uv,
                        {static_cast<float>(tex.width), static_cast<float>(tex.height)},
                        image.slice, image.slicePixelSize, image.fill, image.fillAmount);
    else
        appendFilledImage(vertices_, rect, c, uv, image.fill, image.fillAmount);
    // Turns only this image's vertices, about its pivot, and only by the z angle.
    if (isRotated(obj))
        rotateVertices(vertices_, first, uiPivotOnCanvas(obj), obj.localEuler().z * kDegToRad);
}

void UiPass::drawPolyline(const SceneObject& obj, float alpha) {
    const UiPolyline& line = *obj.get<UiPolyline>();
    Colour c = line.colour;
    c.a *= alpha;
    if (c.a <= 0.001f || line.points.size() < 2) return;
    CanvasRect rect = uiCanvasRect(obj);
    if (!visible(rect)) return;
    const float s = viewport_.scale();
    if (s <= 0) return;
    std::vector<Vec2> points;
    points.reserve(line.points.size());
    // Points are fractions of the rectangle from its bottom-left corner. With min (100, 50) and
    // extent (200, 100), the point (0.5, 0.25) becomes (200, 75).
    Vec2 e = rect.extent();
    for (Vec2 p : line.points) points.push_back({rect.min.x + p.x * e.x, rect.min.y + p.y * e.y});
    // The soft edge is one window pixel whatever the scale; the core loses half of it.
    const float feather = 1 / s;
    // feather is one pixel in canvas units, so the step is four pixels: 2 units at scale 2.
    thinPolyline(points, kPolylineStepPixels * feather);
    const SpriteTexture& white = sprites_.white();
    usePlain(true);
    appendPolyline(vertices_, points, std::max(line.width - feather, feather * 0.5f), feather, c,
                   white.uv);
}

void UiPass::drawLabel(const SceneObject& obj, float alpha) {
    const UiLabel& label = *obj.get<UiLabel>();
    Colour c = label.colour;
    c.a *= alpha;
    if (c.a <= 0.001f) return;
    const float s = viewport_.scale();
    if (s <= 0) return;
    CanvasRect rect = uiCanvasRect(obj);
    if (!visible(rect)) return;
    // Rasterised at the window's scale only; an element's own scale (press and pop animations)
    // stretches the quad instead, so animating it does not rasterise the text every frame.
    const LabelSetting set = settingOf(obj, label, s);
    const TextAlign align = textAlign(label.align);
    const TextTexture* t =
        text_.get(label.text, set.pixelSize, set.bold, set.wrapPixels, align, set.heightPixels);
    if (!t) return;

    Vec2 k = uiScale(obj);
    // Texture pixels become canvas units and then take the element's scale: 200 pixels at scale 2
    // and k.x = 1.1 are 110 units. fabs keeps the size positive for a mirrored element.
    float w = static_cast<float>(t->width) / s * std::fabs(k.x);
    float h = static_cast<float>(t->height) / s * std::fabs(k.y);
    const float inset = set.margin * std::fabs(k.x);
    float x = align == TextAlign::Left    ? rect.min.x + inset
              : align == TextAlign::Right ? rect.max.x - inset - w
                                          : rect.centre().x - w * 0.5f;
    // Text taller than its box sticks out equally above and below.
    float top = rect.centre().y + h * 0.5f;
    // Whole pixels keep unscaled text sharp.
    Vec2 px = viewport_.canvasToPixels({x, top});
    // Only the corner is rounded; rounding the size as well would stretch the text away from one
    // texel per pixel.
    Vec2 snapped = viewport_.pixelsToCanvas({std::round(px.x), std::round(px.y)});
    // Comes after text_.get(), which may reset the atlas and flush what is queued.
    use(t->id, true);
    if (label.shadow) {
        Colour sc = kShadow;
        // The shadow fades along with the label: at half alpha it is 0.225.
        sc.a *= c.a;
        // About two canvas units, rounded to whole pixels and at least one, so the shadow stays as
        // sharp as the text. At scale 1.3 that is 3 pixels; at 0.2 it is 1.
        const float d = std::max(1.f, std::round(2 * s)) / s;
        appendQuad(vertices_,
                   {{snapped.x + d, snapped.y - h - d}, {snapped.x + w + d, snapped.y - d}}, sc,
                   t->uv);
    }
    const CanvasRect drawn{{snapped.x, snapped.y - h}, {snapped.x + w, snapped.y}};
    appendQuad(vertices_, drawn, c, t->uv);
    // The record keeps a pointer to the object, so it is good only while that object lives; the
    // next draw() clears the list.
    if (recordLabels_)
        drawnLabels_.push_back({&obj, label.text, set.pixelSize, set.wrapPixels, set.bold, rect,
                                drawn, static_cast<float>(t->size) / s, t->lines});
}

// Sizes here are in window pixels, so the overlay does not grow with the canvas scale. It has no
// box, hence the wrap width of 0.
void UiPass::drawOverlay(const std::string& text) {
    const int pixelSize = viewport_.drawableHeight >= 1080 ? 22 : 15;
    const TextTexture* t = text_.get(text, pixelSize, false, 0, TextAlign::Left);
    if (!t) return;
    const float s = viewport_.scale();
    // At the bottom's middle: the corners hold the back and pause buttons and the HUD's plates.
    const float margin = 8;
    // Pixel y counts up from the bottom, so the text's lower edge sits 8 pixels above the
    // window's. The floor keeps x whole: text 301 wide on 1920 starts at 809, not 809.5.
    Vec2 topLeft = viewport_.pixelsToCanvas(
        {std::floor((static_cast<float>(viewport_.drawableWidth) - static_cast<float>(t->width)) /
                    2),
         margin + static_cast<float>(t->height)});
    float w = static_cast<float>(t->width) / s, h = static_cast<float>(t->height) / s;
    float pad = 6 / s;
    const SpriteTexture& white = sprites_.white();
    usePlain(true);
    appendQuad(vertices_,
               {{topLeft.x - pad, topLeft.y - h - pad}, {topLeft.x + w + pad, topLeft.y + pad}},
               {0, 0, 0, 0.6f}, white.uv.part(0.5f, 0.5f, 0.5f, 0.5f));
    // The backdrop has to be queued first to lie underneath; this switch of program then draws it.
    use(t->id, true);
    appendQuad(vertices_, {{topLeft.x, topLeft.y - h}, {topLeft.x + w, topLeft.y}}, {1, 1, 1, 1},
               t->uv);
}

// `focused` and `overlay` may be null. drawCalls is added to, not reset.
void UiPass::draw(const SceneObject* focused, const std::string* overlay, int& drawCalls) {
    drawCalls_ = &drawCalls;
    drawnLabels_.clear();
    const float s = viewport_.scale();
    // Uniform values belong to a program, so both programs get the scale, afresh each frame as the
    // window may have changed size.
    for (int i : {Plain, Textured}) {
        glUseProgram(programs_[i].id());
        glUniform2f(scaleUniforms_[i], 2 * s / static_cast<float>(viewport_.drawableWidth),
                    2 * s / static_cast<float>(viewport_.drawableHeight));
    }
    // True because the loop above ends on Textured; change its order and this has to change too.
    boundProgram_ = Textured;
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // Not turned back on at the end, so a pass that needs depth testing has to enable it itself.
    glDisable(GL_DEPTH_TEST);
    glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Set directly, without use(), as nothing is queued yet. flush() applies the texture and
    // blending itself, so they need not match GL's state here.
    texture_ = sprites_.white().id;
    program_ = Textured;
    blend_ = true;

    for (std::size_t i = firstItem_; i < items_.size(); ++i) {
        const SceneObject& obj = *items_[i].object;
        const float alpha = items_[i].alpha;
        // Within one object the image lies lowest, then the line, then the label.
        if (auto* image = obj.get<UiImage>(); image && image->enabled()) drawImage(obj, alpha);
        if (auto* line = obj.get<UiPolyline>(); line && line->enabled()) drawPolyline(obj, alpha);
        if (auto* label = obj.get<UiLabel>(); label && label->enabled()) drawLabel(obj, alpha);
    }
    if (focused) {
        // A rounded ring just outside the focused element.
        CanvasRect r = uiCanvasRect(*focused);
        const float grow = kFocusWidth;
        const CanvasRect ring{{r.min.x - grow, r.min.y - grow}, {r.max.x + grow, r.max.y + grow}};
        // The borders of 32 sprite pixels at 0.5 units a pixel make corners of 16 canvas units.
        // Without the sprite a square outline takes its place.
        if (const SpriteTexture* frame = sprites_.get("focus")) {
            use(frame->id, true);
            appendNineSlice(vertices_, ring, kFocusColour, frame->uv,
                            {static_cast<float>(frame->width), static_cast<float>(frame->height)},
                            {32, 32, 32, 32}, 0.5f);
        } else {
            usePlain(true);
            appendOutline(vertices_, ring, kFocusColour, kFocusWidth, sprites_.white().uv);
        }
    }
    if (overlay) drawOverlay(*overlay);
    // Has to come before the caches end their frame below, as queued vertices still refer to their
    // textures.
    flush();
    glDisable(GL_BLEND);
    glBindVertexArray(0);
    // Drops the object pointers, so draw() without a new prepare() shows no items.
    items_.clear();
    text_.endFrame();
    sprites_.endFrame(firstOfScene_);
    firstOfScene_ = false;
    pictures_.dropUnused();
}

}  // namespace rh
