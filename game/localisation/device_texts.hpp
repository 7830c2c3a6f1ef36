// A localised label whose words follow the device the player used last: its own table key for
// the keyboard, another for a controller ("HINT_BRAKE" reads "Brake: Space", "HINT_BRAKE_PAD"
// "Brake: X"). It switches the moment the other device is used, and keeps following the
// language as every localised label does.
//
//   followDeviceKeys(kit.text(o, "Label", "HINT_BRAKE", size, pos, box), "HINT_BRAKE_PAD");
#pragma once

#include <string>

namespace rh {
class DevicePrompt;
class UiLabel;
}  // namespace rh

// `label` must already show a table key (localize(), Kit::text); that key stays the keyboard's,
// and shows for the controller too when `controllerKey` has no text.
rh::DevicePrompt& followDeviceKeys(rh::UiLabel& label, std::string controllerKey);
