/*
 * Keeps on-screen prompts in step with the input device used last. A prompt subscribes to the
 * input's device event on activation, and both that event and the activation itself go through
 * apply(), which calls the show callback and requests a redraw. The followDevice overloads for
 * labels build such a callback and pass it to the one for objects.
 */
#include "engine/input/device_prompt.hpp"

#include <array>

#include "engine/core/json.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/world.hpp"
#include "engine/ui/widgets.hpp"

namespace rh {
namespace {

struct Glyphs {
    std::string_view keyboard, controller;
};
// In Control's order.
constexpr std::array<Glyphs, 8> kGlyphs = {{
    {"Enter", "A"},
    {"Esc", "B"},
    {"P", "Start"},
    {"Space", "X"},
    {"Up / W", "RT"},
    {"Down / S", "LT"},
    {"Left / Right", "Left stick"},
    {"Tab", "D-pad"},
}};

}  // namespace

std::string_view controlGlyph(Control control, InputDevice device) {
    const Glyphs& g = kGlyphs[static_cast<std::size_t>(control)];
    return device == InputDevice::Controller ? g.controller : g.keyboard;
}

void DevicePrompt::onActivate() {
    // followDevice calls this again on an active prompt, so the guard prevents a second
    // subscription. Event ids start at 1, which leaves 0 to mean none.
    if (!subscription_)
        subscription_ = world().input().deviceChanged().subscribe(
            [this](InputDevice device) { apply(device); });
    // The event reports changes only, so the current device is applied here.
    apply(world().input().lastDevice());
}

void DevicePrompt::onDeactivate() {
    // The handler captures this, so it must not outlive the component. Resetting the id makes the
    // later call from onDestroy harmless.
    if (subscription_) world().input().deviceChanged().unsubscribe(subscription_);
    subscription_ = 0;
}

void DevicePrompt::apply(InputDevice device) {
    shown_ = device;
    if (show) show(device);
    world().requestRedraw();
}

std::string DevicePrompt::inspectJson() const {
    JsonWriter j;
    j.field("device", inputDeviceName(shown_));
    return j.str();
}

DevicePrompt& followDevice(SceneObject& object, std::function<void(InputDevice)> show) {
    // An object has its prompt reused: a second call replaces the callback instead of adding to
    // it.
    DevicePrompt* prompt = object.get<DevicePrompt>();
    if (!prompt) prompt = &object.add<DevicePrompt>();
    prompt->show = std::move(show);
    if (prompt->isActive()) prompt->onActivate();  // show it now with the new texts
    return *prompt;
}

DevicePrompt& followDevice(UiLabel& label, std::string keyboardText, std::string controllerText) {
    Ref<UiLabel> ref(&label);
    return followDevice(
        label.object(), [ref, keyboardText = std::move(keyboardText),
                         controllerText = std::move(controllerText)](InputDevice d) {
            // The label is looked up at each call, and a null result skips the update.
            if (UiLabel* l = ref.get())
                l->text = d == InputDevice::Controller ? controllerText : keyboardText;
        });
}

DevicePrompt& followDevice(UiLabel& label, Control control) {
    return followDevice(label, std::string(controlGlyph(control, InputDevice::Keyboard)),
                        std::string(controlGlyph(control, InputDevice::Controller)));
}

}  // namespace rh
