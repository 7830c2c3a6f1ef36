/*
 * Finds or builds the objects of the device layer. group() is the way in: it looks the root up by
 * name in the world, creates it with its groups when absent, and returns the wanted one, so no
 * pointer is kept between calls. The builders rest on each other: box() is node() at the centre,
 * label() is textOn() over a box(), and button() combines box(), image(), stretched() and
 * textOn().
 */
#include "platform/services/services_layer.hpp"

#include <algorithm>

#include "engine/scene/world.hpp"

namespace services_ui {
namespace {

constexpr const char* kLayerName = "DeviceLayer";
// Indexed by the value of Group, so both must keep the same order; layer() also creates the groups
// in this order.
constexpr const char* kGroupNames[] = {"Adverts", "Spinner", "Alert", "Toasts"};
// The kit's pictures are drawn at twice the detail of the canvas; pills keep half discs at
// their ends at any height (borders far larger than the height, shrunk evenly to fit).
constexpr float kUnitsPerPixel = 0.5f;
constexpr float kPillUnitsPerPixel = 50;
constexpr float kLipUnits = 5;  // the button picture's face sits above its lip

rh::SceneObject* child(rh::SceneObject& parent, std::string_view name) {
    for (rh::SceneObject* c : parent.children())
        if (!c->destroyed() && c->name() == name) return c;
    return nullptr;
}

rh::SceneObject& layer(rh::World& world) {
    for (rh::SceneObject* r : world.rootObjects())
        if (r->name() == kLayerName) return *r;
    rh::SceneObject& root = world.createUiObject(kLayerName);
    root.surviveSceneLoads();
    root.ui().anchorMin = {0, 0};
    root.ui().anchorMax = {1, 1};
    root.ui().size = {0, 0};
    root.ui().screenSpace = true;  // backdrops and dimmers cover the whole window, any shape
    root.add<rh::UiCanvas>().sortOrder = kLayerSortOrder;
    for (const char* name : kGroupNames) stretched(world, name, root);
    return root;
}

}  // namespace

rh::SceneObject& group(rh::World& world, Group g) {
    rh::SceneObject& root = layer(world);
    const char* name = kGroupNames[static_cast<int>(g)];
    // A group destroyed since the layer was made is not found by child() and is built anew.
    if (rh::SceneObject* c = child(root, name)) return *c;
    return stretched(world, name, root);
}

rh::SceneObject& stretched(rh::World& world, const std::string& name, rh::SceneObject& parent) {
    rh::SceneObject& o = world.createUiObject(name, &parent);
    o.ui().anchorMin = {0, 0};
    o.ui().anchorMax = {1, 1};
    // With the anchors at opposite corners, size is the difference from the parent's, so zero
    // fills it; button() sets negative values to inset its caption.
    o.ui().size = {0, 0};
    return o;
}

rh::SceneObject& node(rh::World& world, const std::string& name, rh::SceneObject& parent,
                      rh::Vec2 anchor, rh::Vec2 pos, rh::Vec2 size, rh::Vec2 pivot) {
    rh::SceneObject& o = world.createUiObject(name, &parent);
    o.ui().anchorMin = o.ui().anchorMax = anchor;
    o.ui().anchoredPosition = pos;
    o.ui().size = size;
    o.ui().pivot = pivot;
    return o;
}

rh::SceneObject& box(rh::World& world, const std::string& name, rh::SceneObject& parent,
                     rh::Vec2 centre, rh::Vec2 size) {
    return node(world, name, parent, kCentre, centre, size);
}

rh::UiShape& tall(rh::SceneObject& o, rh::Vec2 anchor, rh::Vec2 pos, rh::Vec2 size,
                  rh::Vec2 pivot) {
    rh::UiShape& t = o.ui().tallShape();
    t.anchorMin = t.anchorMax = anchor;
    t.pivot = pivot;
    // One positive side is enough for both to be taken: {200, 0} would set a height of zero.
    if (size.x > 0 || size.y > 0) t.size = size;
    // Relative to the wide position, so that must be set before this call: pos.y 140 over an
    // anchored y of 100 stores 40. Code that moves the object later has to rewrite the shift, as
    // ToastStack::layout() does.
    t.shift = {pos.x - o.ui().anchoredPosition.x, pos.y - o.ui().anchoredPosition.y};
    return t;
}

rh::UiImage& image(rh::SceneObject& o, rh::Colour colour, const std::string& sprite, bool raycast) {
    auto& img = o.add<rh::UiImage>();
    img.colour = colour;
    img.sprite = sprite;
    img.raycastTarget = raycast;
    // Scales the slice borders: 32 pixels at 0.5 come to 16 units.
    img.slicePixelSize = kUnitsPerPixel;
    if (sprite == "panel" || sprite == "pill") img.slice = {32, 32, 32, 32};
    if (sprite == "button") img.slice = {32, 32, 32, 40};
    if (sprite == "card") img.slice = {40, 88, 40, 40};
    // Has to come after the general value above, which it replaces.
    if (sprite == "pill") img.slicePixelSize = kPillUnitsPerPixel;
    return img;
}

rh::UiLabel& textOn(rh::SceneObject& o, const std::string& text, float fontSize, rh::Colour colour,
                    rh::UiLabel::Align align) {
    auto& l = o.add<rh::UiLabel>();
    l.text = text;
    l.fontSize = fontSize;
    l.colour = colour;
    l.align = align;
    return l;
}

rh::UiLabel& label(rh::World& world, const std::string& name, rh::SceneObject& parent,
                   rh::Vec2 centre, rh::Vec2 size, const std::string& text, float fontSize,
                   rh::Colour colour) {
    return textOn(box(world, name, parent, centre, size), text, fontSize, colour);
}

rh::SceneObject& button(rh::World& world, const std::string& name, rh::SceneObject& parent,
                        rh::Vec2 centre, rh::Vec2 size, const std::string& caption,
                        rh::Component& handler, rh::Colour colour, const std::string& icon,
                        float fontSize) {
    rh::SceneObject& o = box(world, name, parent, centre, size);
    image(o, colour, "button", true);
    o.add<rh::UiButton>().handler = rh::Ref<rh::Component>(&handler);
    // For a button 300 x 76 with an icon, glyph is 38 and left is 16 + 38 + 4 = 58. The icon's
    // centre lies at -150 + 16 + 19 + 4 = -111, so it ends at -92, just where the caption's area
    // begins.
    const float glyph = std::min(size.y * 0.5f, 40.f);
    const float left = icon.empty() ? 0 : kGap + glyph + 4;
    if (!icon.empty())
        image(box(world, "Icon", o, {-size.x * 0.5f + kGap + glyph * 0.5f + 4, kLipUnits * 0.5f},
                  {glyph, glyph}),
              kText, icon);
    rh::SceneObject& text = stretched(world, "Label", o);
    // Narrowing by left and moving by half of it keeps the right edge in place and shifts only the
    // left one; the same with kLipUnits lifts the bottom edge off the lip.
    text.ui().size = {-left, -kLipUnits};
    text.ui().anchoredPosition = {left * 0.5f, kLipUnits * 0.5f};
    textOn(text, caption, fontSize).bold = true;
    return o;
}

void oneTextSize(rh::SceneObject& row) {
    if (!row.get<rh::UiTextGroup>()) row.add<rh::UiTextGroup>();
}

}  // namespace services_ui
