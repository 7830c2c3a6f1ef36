// A message box for a windowed start that fails before any window exists: a player who started
// the game from a desktop sees no terminal.
#pragma once

#include <string>

namespace rh {

// Shows the text and waits for the player to close the box; does nothing without a display.
void showStartError(const std::string& text);

}  // namespace rh
