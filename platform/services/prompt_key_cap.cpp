/*
 * Builds the cap as a pill image with a label stretched over it; the label's text is left to
 * rh::followDevice, so none is set here.
 */
#include "platform/services/prompt_key_cap.hpp"

#include "engine/scene/world.hpp"
#include "platform/services/services_layer.hpp"

namespace ui = services_ui;

namespace {
constexpr rh::Colour kKeyCap{0.05f, 0.07f, 0.11f, 0.9f};
}

rh::SceneObject& promptKeyCap(rh::World& world, rh::SceneObject& parent, rh::Vec2 centre,
                              rh::Control control) {
    rh::SceneObject& cap = ui::box(world, "KeyCap", parent, centre, {56, 36});
    rh::UiImage& img = ui::image(cap, kKeyCap, "pill");
    img.slice = {32, 32, 32, 32};
    img.slicePixelSize = 50;  // borders shrink to half the height: round ends
    // Added directly instead of through ui::textOn, so colour and alignment are not set here.
    auto& l = ui::stretched(world, "Glyph", cap).add<rh::UiLabel>();
    l.fontSize = 18;
    l.bold = true;
    rh::followDevice(l, control);
    return cap;
}
