/*
 * Builds the shared overlay layer on demand and supplies the pieces its dialogs are made of. The
 * layer is found by name among the world's root objects, so no pointer to it is kept here. Callers
 * ask group() for their parent object, then hang boxes, images, labels and buttons below it; the
 * world creates and owns them all.
 */
#include "platform/services/services_layer.hpp"

#include "engine/scene/world.hpp"

namespace services_ui {
namespace {

constexpr const char* kLayerName = "DeviceLayer";
// The order must match the Group enum, whose value is used as the index; it is also the order in
// which the groups are created and so drawn.
constexpr const char* kGroupNames[] = {"Adverts", "Spinner", "Alert", "Toasts"};

// Objects already marked destroyed are skipped, so group() makes a new one instead of returning
// one that is about to vanish.
rh::SceneObject* child(rh::SceneObject& parent, std::string_view name) {
    for (rh::SceneObject* c : parent.children())
        if (!c->destroyed() && c->name() == name) return c;
    return nullptr;
}

rh::SceneObject& layer(rh::World& world) {
    for (rh::SceneObject* r : world.rootObjects())
        if (r->name() == kLayerName) return *r;
    rh::SceneObject& root = world.createUiObject(kLayerName);
    // Without this the next scene load would take the layer away, along with any open toast or
    // alert.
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
    if (rh::SceneObject* c = child(root, name)) return *c;
    return stretched(world, name, root);
}

// Anchors at opposite corners with zero extra size make the object fill its parent and follow its
// size.
rh::SceneObject& stretched(rh::World& world, const std::string& name, rh::SceneObject& parent) {
    rh::SceneObject& o = world.createUiObject(name, &parent);
    o.ui().anchorMin = {0, 0};
    o.ui().anchorMax = {1, 1};
    o.ui().size = {0, 0};
    return o;
}

rh::SceneObject& box(rh::World& world, const std::string& name, rh::SceneObject& parent,
                     rh::Vec2 centre, rh::Vec2 size) {
    rh::SceneObject& o = world.createUiObject(name, &parent);
    o.ui().anchoredPosition = centre;
    o.ui().size = size;
    return o;
}

// With raycast false the picture lets the pointer through, which suits decoration; backdrops and
// buttons pass true.
rh::UiImage& image(rh::SceneObject& o, rh::Colour colour, const std::string& sprite, bool raycast) {
    auto& img = o.add<rh::UiImage>();
    img.colour = colour;
    img.sprite = sprite;
    img.raycastTarget = raycast;
    // The game's panel and button pictures are nine-slices drawn at twice the UI's detail.
    if (sprite == "panel") img.slice = {32, 32, 32, 32};
    // The button's border is 40 on one side, not 32, so the two sprites need separate slices.
    if (sprite == "button") img.slice = {32, 32, 32, 40};
    img.slicePixelSize = 0.5f;
    return img;
}

rh::UiLabel& label(rh::World& world, const std::string& name, rh::SceneObject& parent,
                   rh::Vec2 centre, rh::Vec2 size, const std::string& text, float fontSize,
                   rh::Colour colour) {
    auto& l = box(world, name, parent, centre, size).add<rh::UiLabel>();
    l.text = text;
    l.fontSize = fontSize;
    l.colour = colour;
    return l;
}

rh::SceneObject& button(rh::World& world, const std::string& name, rh::SceneObject& parent,
                        rh::Vec2 centre, rh::Vec2 size, const std::string& caption,
                        rh::Component& handler, rh::Colour colour) {
    rh::SceneObject& o = box(world, name, parent, centre, size);
    image(o, colour, "button", true);
    // The button refers to the handler without owning it, so the component has to live as long as
    // presses should reach it.
    o.add<rh::UiButton>().handler = rh::Ref<rh::Component>(&handler);
    auto& l = stretched(world, "Label", o).add<rh::UiLabel>();
    l.text = caption;
    // The caption scales with the button's height: 50 units give a font size of 21.
    l.fontSize = size.y * 0.42f;
    return o;
}

}  // namespace services_ui
