/*
 * Keeps the visible messages in a list, oldest first, each with its age and a reference to its
 * object. show() adds one at the bottom, and update() must run every frame to fade it in, hold it,
 * fade it out and remove it. layout() restacks the rest whenever the list changes.
 */
#include "platform/services/toast_stack.hpp"

#include <algorithm>

#include "engine/scene/world.hpp"
#include "engine/ui/widgets.hpp"
#include "platform/services/services_layer.hpp"

namespace {

constexpr float kHeight = 56;
constexpr float kGap = 10;
constexpr float kBottom = -360 + 64;  // centre of the newest toast, near the bottom edge
constexpr float kFontSize = 26;

// The UI has no text measuring: an estimate of the width the text takes.
float widthFor(const std::string& text) {
    // The size counts bytes, so accented text gets a wider box. Ten bytes give 183.2, raised to
    // 200; twenty give 318.4; from 83 on the width stays at 1160.
    return std::clamp(48.f + 0.52f * kFontSize * static_cast<float>(text.size()), 200.f, 1160.f);
}

}  // namespace

void ToastStack::show(const std::string& text) {
    rh::SceneObject& parent = services_ui::group(world_, services_ui::Group::Toasts);
    rh::SceneObject& o =
        services_ui::box(world_, "Toast", parent, {0, kBottom}, {widthFor(text), kHeight});
    services_ui::image(o, {0.08f, 0.09f, 0.11f, 0.9f});
    // The toast starts invisible, and the following updates raise its alpha.
    o.add<rh::UiOpacityGroup>().alpha = 0;
    auto& label = services_ui::stretched(world_, "Text", o).add<rh::UiLabel>();
    label.text = text;
    label.fontSize = kFontSize;
    toasts_.push_back({rh::Ref<rh::SceneObject>(&o), text, 0});
    // The limit removes the oldest toasts at once, without their fade-out.
    while (toasts_.size() > kMaxShown) {
        if (rh::SceneObject* old = toasts_.front().object.get()) world_.destroy(*old);
        toasts_.erase(toasts_.begin());
    }
    layout();
}

void ToastStack::update(float dt) {
    bool changed = false;
    for (Toast& t : toasts_) {
        t.age += dt;
        rh::SceneObject* o = t.object.get();
        if (!o) continue;
        const float life = kShownSeconds + 2 * kFadeSeconds;
        // The smaller of the time since the start and the time left drives both fades: halfway
        // through either fade alpha is 0.5, and in between it is clamped to 1.
        const float alpha = std::clamp(std::min(t.age, life - t.age) / kFadeSeconds, 0.f, 1.f);
        if (auto* g = o->get<rh::UiOpacityGroup>()) g->alpha = alpha;
        if (t.age >= life) {
            world_.destroy(*o);
            changed = true;
        }
    }
    // The age is tested as well as the reference, so removal does not depend on when the world
    // clears a destroyed object. Toasts whose object went away by other means are dropped too.
    const auto gone = std::remove_if(toasts_.begin(), toasts_.end(), [](const Toast& t) {
        return !t.object || t.age >= kShownSeconds + 2 * kFadeSeconds;
    });
    if (gone != toasts_.end()) {
        toasts_.erase(gone, toasts_.end());
        changed = true;
    }
    if (changed) layout();
}

void ToastStack::layout() {
    float y = kBottom;
    // Walking backwards puts the newest toast lowest: centres are at -296, -230, -164 and so on,
    // 66 apart.
    for (auto it = toasts_.rbegin(); it != toasts_.rend(); ++it) {
        if (rh::SceneObject* o = it->object.get()) o->ui().anchoredPosition.y = y;
        y += kHeight + kGap;
    }
}

// Lists the texts oldest first, leaving out toasts whose object is gone but which update() has not
// yet removed.
std::vector<std::string> ToastStack::texts() const {
    std::vector<std::string> out;
    for (const Toast& t : toasts_)
        if (t.object) out.push_back(t.text);
    return out;
}
