// The settings page's display section: a panel under the sound and language panel with three
// buttons, quality, fullscreen and the frame-time overlay, each a caption over its value (see
// DisplaySettingsHandler, which the buttons report to).
#pragma once

namespace rh {
class SceneObject;
}
namespace ui {
class Kit;
}

// `group` is the page's fading panel group; the section sits in its lower part.
void buildDisplaySettingsSection(ui::Kit& kit, rh::SceneObject& group);
