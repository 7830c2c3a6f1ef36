// The settings page's display section: under its caption, three rows like the page's own (460 x
// 64, 12 apart), each a button showing a choice and its value: quality, fullscreen, the
// frame-time overlay (see DisplaySettingsHandler, which the buttons report to).
#pragma once

namespace rh {
class SceneObject;
}
namespace ui {
class Kit;
}

// Builds into the page's slot for it: 460 wide, the caption's 30 and a gap of 4 on top of the
// three rows, laid out from the slot's centre.
void buildDisplaySettingsSection(ui::Kit& kit, rh::SceneObject& slot);
