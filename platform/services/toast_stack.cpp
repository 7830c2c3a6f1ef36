#include "platform/services/toast_stack.hpp"

#include <algorithm>
#include <cmath>

#include "engine/scene/world.hpp"
#include "engine/ui/widgets.hpp"
#include "platform/services/services_layer.hpp"

namespace ui = services_ui;

namespace {

constexpr float kFontSize = 26;
constexpr float kLineHeight = 34;
constexpr float kPadding = 28;  // at each end, inside the round ends
constexpr float kGap = 10;
// The newest toast's bottom edge, from the window's bottom: clear above a bottom row of buttons
// (kMargin from the edge, kButtonHeight high) with a gap.
constexpr float kBottom = ui::kMargin + ui::kButtonHeight + 2 * 22;
constexpr float kMaxWidth = 1280 - 2 * ui::kMargin, kTallMaxWidth = 720 - 2 * ui::kMargin;

// The UI has no text measuring: an estimate of the width the text takes, by its characters.
float textWidth(const std::string& text) {
    std::size_t chars = 0;
    for (unsigned char c : text) chars += (c & 0xC0) != 0x80;
    return 0.5f * kFontSize * static_cast<float>(chars);
}

// The pill for the text in a window `widest` units wide at most: one line where it fits,
// else as many as it takes.
rh::Vec2 toastSize(float text, float widest) {
    const float inside = widest - 2 * kPadding;
    const float lines = std::max(1.f, std::ceil(text / inside));
    const float width = lines > 1 ? widest : std::max(240.f, text + 2 * kPadding + 8);
    return {width, 26 + lines * kLineHeight};
}

}  // namespace

void ToastStack::show(const std::string& text) {
    rh::SceneObject& parent = ui::group(world_, ui::Group::Toasts);
    const float width = textWidth(text);
    const rh::Vec2 size = toastSize(width, kMaxWidth);
    rh::SceneObject& o =
        ui::node(world_, "Toast", parent, ui::kBottom, {0, kBottom}, size, {0.5f, 0});
    ui::tall(o, ui::kBottom, {0, kBottom}, toastSize(width, kTallMaxWidth), {0.5f, 0});
    // A passing message over whatever page is up: it may lie across the page for its seconds.
    o.ui().overlapsOnPurpose = true;
    rh::UiImage& pill = ui::image(o, ui::kToast, size.y > 70 ? "panel" : "pill");
    pill.raycastTarget = false;
    o.add<rh::UiOpacityGroup>().alpha = 0;
    rh::SceneObject& t = ui::stretched(world_, "Text", o);
    t.ui().size = {-2 * kPadding, 0};
    auto& label = t.add<rh::UiLabel>();
    label.text = text;
    label.fontSize = kFontSize;
    label.colour = ui::kText;
    toasts_.push_back({rh::Ref<rh::SceneObject>(&o), text, 0});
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

// The newest at the bottom, older ones stacked above it (by their height in each shape).
void ToastStack::layout() {
    float y = kBottom, tallY = kBottom;
    for (auto it = toasts_.rbegin(); it != toasts_.rend(); ++it) {
        rh::SceneObject* o = it->object.get();
        if (!o) continue;
        rh::UiRect& r = o->ui();
        r.anchoredPosition.y = y;
        if (r.tall) r.tall->shift.y = tallY - y;
        y += r.size.y + kGap;
        tallY += (r.tall ? r.tall->size.y : r.size.y) + kGap;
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
