/*
 * Builds the UI elements that scene code assembles into pages. Nearly everything starts as an
 * object from node or stretched, which fix its anchors; image, textOn and button then add the
 * components that draw it or take presses. A sprite's name alone decides whether a picture is
 * drawn with nine-slice borders. The tall functions describe a second shape relative to the wide
 * one, so the wide position has to be set before they are called.
 */
#include "scenes/ui_kit.hpp"

#include <unordered_map>

#include "engine/scene/world.hpp"
#include "game/frontend/button_effects.hpp"
#include "game/localisation/observers.hpp"

namespace ui {
namespace {

constexpr float kUnitsPerPixel = 0.5f;  // the kit's pictures are drawn at twice the detail

// Nine-slice borders of the kit's frames, in sprite pixels (see tools/generate_art.py).
struct Frame {
    rh::UiImage::Slice slice;
    // Canvas units covered by one border pixel: at the default 0.5 a 32-pixel border comes out 16
    // units wide.
    float unitsPerPixel = kUnitsPerPixel;
};

// Returns null for a sprite without borders. The table is static, so a returned pointer stays
// valid.
const Frame* frameOf(const std::string& sprite) {
    // Pills: borders far larger than any height, shrunk to half the height, so the ends are
    // always half discs.
    static const std::unordered_map<std::string, Frame> frames = {
        {"panel", {{32, 32, 32, 32}}},          {"button", {{32, 32, 32, 40}}},
        {"button_dim", {{32, 32, 32, 40}}},     {"pill", {{32, 32, 32, 32}, 50}},
        {"pill_frame", {{32, 32, 32, 32}, 50}}, {"card", {{40, 88, 40, 40}}},
        {"card_locked", {{40, 88, 40, 40}}},
    };
    auto it = frames.find(sprite);
    return it == frames.end() ? nullptr : &it->second;
}

// The button picture's face sits above its lip: captions centre on the face.
constexpr float kLipUnits = 5;

}  // namespace

SceneObject& Kit::node(const std::string& name, SceneObject* parent, Vec2 anchor, Vec2 pos,
                       Vec2 size, Vec2 pivot) {
    SceneObject& o = world_.createUiObject(name, parent);
    o.ui().anchorMin = o.ui().anchorMax = anchor;
    o.ui().anchoredPosition = pos;
    o.ui().size = size;
    o.ui().pivot = pivot;
    return o;
}

// With the anchors on opposite corners, size is what is added to the parent's own size: zero
// matches it exactly, and a negative size leaves a border.
SceneObject& Kit::stretched(const std::string& name, SceneObject* parent) {
    SceneObject& o = world_.createUiObject(name, parent);
    o.ui().anchorMin = {0, 0};
    o.ui().anchorMax = {1, 1};
    o.ui().size = {0, 0};
    return o;
}

SceneObject& Kit::screen(const std::string& name, SceneObject* parent) {
    SceneObject& o = stretched(name, parent);
    o.ui().screenSpace = true;
    return o;
}

SceneObject& Kit::holder(const std::string& name, SceneObject& parent, Vec2 corner, Vec2 offset) {
    SceneObject& o = node(name, &parent, corner, offset, {0, 0});
    o.ui().screenSpace = true;
    return o;
}

// The shift is stored as the difference from the wide position, so moving the object later moves
// both shapes. A wide y of -196 with a tall y of -214 stores -18. One positive component in size
// replaces both wide ones.
rh::UiShape& Kit::tall(SceneObject& o, Vec2 anchor, Vec2 pos, Vec2 size, Vec2 pivot) {
    rh::UiShape& t = o.ui().tallShape();
    t.anchorMin = t.anchorMax = anchor;
    t.pivot = pivot;
    if (size.x > 0 || size.y > 0) t.size = size;
    t.shift = {pos.x - o.ui().anchoredPosition.x, pos.y - o.ui().anchoredPosition.y};
    t.screenSpace = false;
    return t;
}

rh::UiShape& Kit::tallHolder(SceneObject& o, Vec2 corner, Vec2 offset) {
    rh::UiShape& t = tall(o, corner, offset);
    t.screenSpace = true;
    return t;
}

rh::UiShape& Kit::tallStretched(SceneObject& o, Vec2 inset) {
    rh::UiShape& t = o.ui().tallShape();
    t.anchorMin = {0, 0};
    t.anchorMax = {1, 1};
    // The inset comes off both sides, hence twice: an inset of 10 makes the element 20 units
    // smaller each way.
    t.size = {-2 * inset.x, -2 * inset.y};
    t.shift = {-o.ui().anchoredPosition.x, -o.ui().anchoredPosition.y};
    t.screenSpace = false;
    return t;
}

void Kit::oneTextSize(SceneObject& row) {
    if (!row.get<rh::UiTextGroup>()) row.add<rh::UiTextGroup>();
}

// Borders are looked up here once, from the name passed in; assigning another sprite to the
// returned image later leaves the old borders in place.
rh::UiImage& Kit::image(SceneObject& o, Colour colour, const std::string& sprite, bool raycast) {
    auto& img = o.add<rh::UiImage>();
    img.colour = colour;
    img.sprite = sprite;
    img.raycastTarget = raycast;
    if (const Frame* f = frameOf(sprite)) {
        img.slice = f->slice;
        img.slicePixelSize = f->unitsPerPixel;
    }
    return img;
}

rh::UiImage& Kit::sliced(SceneObject& o, const std::string& sprite, Colour colour, bool raycast) {
    return image(o, colour, sprite, raycast);
}

rh::UiImage& Kit::icon(SceneObject& parent, const std::string& sprite, Vec2 pos, float size,
                       Colour colour, const std::string& name) {
    return image(box(name, parent, pos, {size, size}), colour, sprite);
}

SceneObject& Kit::dimmer(SceneObject& parent, const std::string& name, Colour colour) {
    SceneObject& d = screen(name, &parent);
    image(d, colour, {}, true);
    return d;
}

// The width alone picks the layout: at zero or less the label fills its parent, the height is
// ignored and pos shifts it from there.
rh::UiLabel& Kit::label(SceneObject& parent, const std::string& name, const std::string& text,
                        float fontSize, Vec2 pos, Vec2 size, Colour colour,
                        rh::UiLabel::Align align) {
    SceneObject& o = size.x > 0 ? box(name, parent, pos, size) : stretched(name, &parent);
    if (size.x <= 0) o.ui().anchoredPosition = pos;
    return textOn(o, text, fontSize, colour, align);
}

rh::UiLabel& Kit::textOn(SceneObject& o, const std::string& text, float fontSize, Colour colour,
                         rh::UiLabel::Align align) {
    auto& l = o.add<rh::UiLabel>();
    l.text = text;
    l.fontSize = fontSize;
    l.colour = colour;
    l.align = align;
    return l;
}

rh::UiLabel& Kit::text(SceneObject& parent, const std::string& name, const std::string& key,
                       float fontSize, Vec2 pos, Vec2 size, Colour colour, rh::UiLabel::Align align,
                       std::vector<std::string> args) {
    rh::UiLabel& l = label(parent, name, {}, fontSize, pos, size, colour, align);
    localize(l, key, std::move(args));
    return l;
}

rh::UiLabel& Kit::title(SceneObject& page, const std::string& key, float y) {
    rh::UiLabel& l = text(page, "PageTitle", key, kTitleSize, {0, y}, {760, 76});
    l.bold = true;
    l.shadow = true;
    return l;
}

SceneObject& Kit::button(const std::string& name, SceneObject& parent, Vec2 anchor, Vec2 pos,
                         Vec2 size, const std::string& caption, rh::Component& handler,
                         const ButtonLook& look) {
    SceneObject& o = node(name, &parent, anchor, pos, size);
    image(o, look.colour, look.sprite, true);
    o.add<rh::UiButton>().handler = rh::Ref<rh::Component>(&handler);
    o.add<ButtonClickAnimation>();
    // Matches by prefix, so "button_dim" gets the lip allowance as well, while pills and cards
    // centre on their full height.
    const float face = look.sprite.rfind("button", 0) == 0 ? kLipUnits : 0;
    const float glyph = std::min(size.y * 0.5f, 40.f);
    if (!look.icon.empty()) {
        // Measured from the button's centre. A 300 x 76 button has a 38-unit glyph at x = -150 +
        // 16 + 19 + 4 = -111, which spans 20 to 58 units from the left edge.
        const float x = caption.empty() ? 0 : -size.x * 0.5f + kGap + glyph * 0.5f + 4;
        icon(o, look.icon, {x, face * 0.5f}, caption.empty() ? size.y * 0.56f : glyph);
    }
    if (!caption.empty()) {
        const float left = look.icon.empty() ? 0 : kGap + glyph + 4;
        rh::UiLabel& l = look.captionIsKey ? text(o, "Caption", caption, look.fontSize)
                                           : label(o, "Caption", caption, look.fontSize);
        // The label was made without a size, so it is stretched and these negative values trim it.
        // In the 300 x 76 example left is 58: the caption loses 58 units of width and moves right
        // by 29, so it starts where the glyph ends and still reaches the right edge.
        l.object().ui().size = {-left, -face};
        l.object().ui().anchoredPosition = {left * 0.5f, face * 0.5f};
    }
    return o;
}

SceneObject& Kit::iconButton(const std::string& name, SceneObject& parent, Vec2 anchor, Vec2 pos,
                             float size, const std::string& glyph, rh::Component& handler,
                             Colour colour) {
    ButtonLook look;
    look.colour = colour;
    look.icon = glyph;
    return button(name, parent, anchor, pos, {size, size}, "", handler, look);
}

// Call it on a finished button, with its real tall width. The glyph is anchored to the centre, so
// it moves by half the change in width to stay the same distance from the left edge: from 300 to
// 400 wide, -111 becomes -161. A glyph without a caption is already centred and stays put.
rh::UiShape& tallButton(SceneObject& button, Vec2 anchor, Vec2 pos, Vec2 size) {
    const Vec2 wideSize = button.ui().size;
    Kit kit(button.world());
    rh::UiShape& shape = kit.tall(button, anchor, pos, size);
    SceneObject* glyph = button.child("Icon");
    if (glyph && button.child("Caption")) {
        const Vec2 at = glyph->ui().anchoredPosition;
        kit.tall(*glyph, kCentre, {at.x - (size.x - wideSize.x) * 0.5f, at.y});
    }
    return shape;
}

}  // namespace ui
