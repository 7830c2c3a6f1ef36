// A small key cap beside a button that names its control on the device the player used last
// ("Enter" or "A", "Esc" or "B"), switching at once when the other device is used.
//
//   promptKeyCap(world, panel, {450, 276}, rh::Control::Back);
#pragma once

#include "engine/core/math.hpp"
#include "engine/input/device_prompt.hpp"

namespace rh {
class SceneObject;
class World;
}  // namespace rh

// 56 x 36 units, centred at `centre` in `parent` (a sibling of the button, not inside it).
rh::SceneObject& promptKeyCap(rh::World& world, rh::SceneObject& parent, rh::Vec2 centre,
                              rh::Control control);
