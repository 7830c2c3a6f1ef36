/*
 * Builds the spinner's objects in show() and afterwards changes only the dots' opacity. update()
 * must run every frame, both to turn the ring and to keep taking the Back key; with no spinner
 * open it returns at once and leaves the key alone.
 */
#include "platform/services/loading_spinner.hpp"

#include <cmath>

#include "engine/scene/world.hpp"
#include "platform/services/services_layer.hpp"

namespace ui = services_ui;

namespace {
constexpr float kTurnSeconds = 1.0f;
constexpr float kRadius = 34;
}  // namespace

void LoadingSpinner::show(const std::string& title, const std::string& message) {
    // Removing the old spinner first keeps at most one on screen when show() is called twice.
    dismiss();
    message_ = message;
    rh::SceneObject& root =
        ui::stretched(world_, "LoadingSpinner", ui::group(world_, ui::Group::Spinner));
    root_ = rh::Ref<rh::SceneObject>(&root);
    ui::image(root, ui::kDim, {}, true);
    rh::SceneObject& panel = ui::box(world_, "Panel", root, {0, 0}, {520, 180});
    ui::image(panel, ui::kPanel, "panel");
    ui::label(world_, "Title", panel, {60, 26}, {340, 50}, title, 34);
    ui::label(world_, "Message", panel, {60, -30}, {340, 44}, message, 26, ui::kSubtle);
    rh::SceneObject& ring = ui::box(world_, "Ring", panel, {-160, 0}, {100, 100});
    for (int i = 0; i < kDots; ++i) {
        // Dot 0 sits at the top (0, 34) and dot 2 at the right (34, 0), so rising indices run
        // clockwise.
        const float a = 6.2831853f * static_cast<float>(i) / kDots;
        rh::SceneObject& dot =
            ui::box(world_, "Dot", ring, {kRadius * std::sin(a), kRadius * std::cos(a)}, {16, 16});
        ui::image(dot, ui::kAccent, "circle");
    }
    phase_ = 0;
    // A zero step sets the opacities before the first frame; it also consumes a Back press already
    // pending.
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
    phase_ = std::fmod(phase_ + dt / kTurnSeconds, 1.f);
    rh::SceneObject* ring = root->findDescendant("Ring");
    if (!ring) return;
    // The brightest dot goes round; the ones behind it fade.
    const int lead = static_cast<int>(phase_ * kDots) % kDots;
    int i = 0;
    for (rh::SceneObject* dot : ring->children()) {
        // Adding kDots keeps the remainder from going negative. At phase 0.3 the lead is 2: dot 2
        // has alpha 1, dot 1 has 0.89, and dot 3 is 7 behind with 0.23.
        const int behind = (lead - i + kDots) % kDots;
        if (auto* img = dot->get<rh::UiImage>()) img->colour.a = 1.f - 0.11f * behind;
        ++i;
    }
}
