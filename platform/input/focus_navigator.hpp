// Keyboard and gamepad focus over on-screen buttons. The buttons that can take the focus are the
// active, interactable, visible ones that a pointer could press (top-most at their centre), in
// draw order; moving past either end wraps. Activating the focused button presses it like a
// pointer at its centre (press effects, then the click).
#pragma once

#include <vector>

#include "engine/scene/ref.hpp"
#include "engine/ui/ui_pointer.hpp"

namespace rh {

class FocusNavigator {
  public:
    static void focusable(const World& world, std::vector<UiButton*>& out);

    // Next (+1) or previous (-1) button; from no focus, +1 takes the first and -1 the last.
    // False when no button can take the focus.
    bool move(World& world, int step);
    // Presses the focused button; false when there is none (or it can no longer be pressed).
    bool activate(World& world);
    // The focused button's object, or null once it can no longer take the focus (the focus is
    // then dropped).
    SceneObject* focused(const World& world);
    void clear() { focus_.reset(); }

  private:
    Ref<UiButton> focus_;
    std::vector<UiButton*> scratch_;
    UiPointer pointer_;
};

}  // namespace rh
