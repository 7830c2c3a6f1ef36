// Prompts that follow the device: a label (or anything else) that names the controls of the
// device the player used last, and switches the moment another device is used, paused or not.
//
//   rh::followDevice(closeLabel, rh::Control::Accept);            // "Enter" or "A"
//   rh::followDevice(label, "Accelerate: Up / W", "Accelerate: RT");
//   rh::followDevice(object, [&](rh::InputDevice d) { ... });      // anything else
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/input/input.hpp"
#include "engine/scene/component.hpp"

namespace rh {

class SceneObject;
class UiLabel;

// The controls the game names on screen.
enum class Control { Accept, Back, Pause, Brake, Throttle, Reverse, Steer, NextButton };

// The control's short name on the device's keys or buttons: Enter / A, Esc / B, P / Start,
// Space / X, Up / RT, Down / LT, Left / Right / Left stick, Tab / D-pad.
std::string_view controlGlyph(Control control, InputDevice device);

// Calls `show` with the last device when it becomes active and on every change of device while
// active.
class DevicePrompt : public Component {
  public:
    RH_COMPONENT(DevicePrompt)
    std::function<void(InputDevice)> show;

    void onActivate() override;
    void onDeactivate() override;
    void onDestroy() override { onDeactivate(); }
    std::string inspectJson() const override;

  private:
    void apply(InputDevice device);
    Event<InputDevice>::Id subscription_ = 0;
    InputDevice shown_ = InputDevice::Keyboard;
};

// The label shows `keyboardText` or `controllerText`.
DevicePrompt& followDevice(UiLabel& label, std::string keyboardText, std::string controllerText);
// The label shows the control's glyph.
DevicePrompt& followDevice(UiLabel& label, Control control);
DevicePrompt& followDevice(SceneObject& object, std::function<void(InputDevice)> show);

}  // namespace rh
