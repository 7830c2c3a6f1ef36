/*
 * Shows a modal panel with a title, a message and a ring of dots whose brightness travels round.
 * show() builds the objects, update() has to be called with the elapsed seconds to turn the ring,
 * and dismiss() removes them. The dots stay where they are; phase_ alone decides how bright each
 * one is.
 */
#include "platform/services/loading_spinner.hpp"

#include <cmath>

#include "engine/scene/world.hpp"
#include "platform/services/services_layer.hpp"

namespace ui = services_ui;

namespace {
constexpr float kTurnSeconds = 1.0f;
constexpr float kRadius = 36;
constexpr rh::Vec2 kPanelSize{580, 200}, kTallPanelSize{620, 220};
}  // namespace

void LoadingSpinner::show(const std::string& title, const std::string& message) {
    // Showing again replaces the open spinner, so two never stack up.
    dismiss();
    message_ = message;
    rh::SceneObject& root =
        ui::stretched(world_, "LoadingSpinner", ui::group(world_, ui::Group::Spinner));
    root_ = rh::Ref<rh::SceneObject>(&root);
    ui::image(root, ui::kHeavyDimmer, {}, true);
    rh::SceneObject& panel = ui::box(world_, "Panel", root, {0, 0}, kPanelSize);
    ui::tall(panel, ui::kCentre, {0, 0}, kTallPanelSize);
    ui::image(panel, ui::kPanel, "panel");
    // The ring at the left, the title over the message at the right of it.
    rh::SceneObject& ring =
        ui::node(world_, "Ring", panel, {0, 0.5f}, {ui::kMargin + 56, 0}, {112, 112});
    for (int i = 0; i < kDots; ++i) {
        // Sine for x and cosine for y start the ring at the top and run clockwise: dot 0 is at (0,
        // 36), dot 2 at (36, 0). update() relies on this creation order.
        const float a = 6.2831853f * static_cast<float>(i) / kDots;
        rh::SceneObject& dot =
            ui::box(world_, "Dot", ring, {kRadius * std::sin(a), kRadius * std::cos(a)}, {18, 18});
        ui::image(dot, ui::kOrange, "circle");
    }
    const float left = ui::kMargin + 112 + ui::kGap;
    auto text = [&](const std::string& name, const std::string& s, float y, float height,
                    float size, rh::Colour colour) -> rh::UiLabel& {
        rh::UiLabel& l = ui::label(world_, name, panel, {0, 0}, {0, 0}, s, size, colour);
        rh::SceneObject& o = l.object();
        o.ui().anchorMin = {0, 0.5f};
        o.ui().anchorMax = {1, 0.5f};
        o.ui().pivot = {0, 0.5f};
        o.ui().anchoredPosition = {left, y};
        // With the left pivot, the negative width ends the text one margin short of the panel's
        // right edge.
        o.ui().size = {-left - ui::kMargin, height};
        l.align = rh::UiLabel::Align::Left;
        return l;
    };
    text("Title", title, 26, 52, 34, ui::kText).bold = true;
    text("Message", message, -28, 44, 26, ui::kTextMuted);
    phase_ = 0;
    // Sets the fade before the first frame, when all dots would otherwise be equally bright.
    update(0);
}

void LoadingSpinner::dismiss() {
    if (rh::SceneObject* root = root_.get()) world_.destroy(*root);
    root_.reset();
}

void LoadingSpinner::update(float dt) {
    rh::SceneObject* root = root_.get();
    if (!root) return;
    rh::Input& input = world_.input();
    input.consumePress(rh::Key::Back);
    // Wraps to stay below 1: 0.9 plus a quarter turn becomes 0.15.
    phase_ = std::fmod(phase_ + dt / kTurnSeconds, 1.f);
    rh::SceneObject* ring = root->findDescendant("Ring");
    if (!ring) return;
    // The brightest dot goes round; the ones behind it fade.
    const int lead = static_cast<int>(phase_ * kDots) % kDots;
    int i = 0;
    for (rh::SceneObject* dot : ring->children()) {
        // Adding kDots keeps the remainder from going negative: lead 1 and dot 3 give 6, an alpha
        // of 0.34. The dimmest of eight has 0.23; more than ten dots would push it below zero.
        const int behind = (lead - i + kDots) % kDots;
        if (auto* img = dot->get<rh::UiImage>()) img->colour.a = 1.f - 0.11f * behind;
        ++i;
    }
}
