// Turns SDL events into the runtime's input: keys and gamepad into rh::Input, mouse and touch
// into UiPointer presses at the canvas point, and Tab / Up / Down / Enter (gamepad D-pad or left
// stick, and A) into focus moves and presses of on-screen buttons.
//
//   keyboard  arrows or WASD: Up Down Left Right   Space: Brake   P: Pause   Escape: Back
//             Enter: Accept   Tab / Shift+Tab: next / previous button
//   gamepad   left stick x: steer; right minus left trigger (else the stick's y): throttle;
//             D-pad or the stick pushed well over: Up Down Left Right   A: Accept   B: Back
//             X: Brake   Start: Pause
//
// Arrow keys always reach rh::Input as driving keys; Up / Down (arrows, D-pad and stick, not
// W / S) move the focus too while at least one button can take it. Enter (A) presses the focused
// button instead of sending Accept; with no focus shown it sends Accept. Left / Right never move
// the focus (carousels use them). The focus outline shows after a focus key and hides on a
// pointer press.
//
// Every key, click, touch, button or stick push tells rh::Input which device was used last.
// Controllers are picked up and dropped as they are plugged in and out (the ones plugged in
// at start arrive the same way); one pulled out lets go of everything it held and presses the
// on-screen "Pause" button, as a player would, which pauses a level being driven.
#pragma once

#include <SDL.h>

#include <array>
#include <vector>

#include "engine/input/input.hpp"
#include "engine/ui/ui_pointer.hpp"
#include "platform/input/focus_navigator.hpp"
#include "platform/window/canvas_viewport.hpp"

namespace rh {

class SdlInputRouter {
  public:
    explicit SdlInputRouter(World& world) : world_(world) {}
    ~SdlInputRouter();
    SdlInputRouter(const SdlInputRouter&) = delete;
    SdlInputRouter& operator=(const SdlInputRouter&) = delete;

    // Starts SDL's gamepad support; pads already plugged in arrive as device events.
    void startGamepads();
    // The window's shape for pointer mapping and for the UI's screen-space layout.
    void setViewport(const CanvasViewport& viewport);
    // True when the event was input (and has been routed).
    bool handle(const SDL_Event& e);
    // Lets go of every held key and stick (the window lost the focus).
    void releaseAll();
    int controllers() const { return static_cast<int>(pads_.size()); }
    // The object to outline as focused, or null.
    SceneObject* focusOutline();
    FocusNavigator& focus() { return focus_; }

  private:
    // Every physical control that can hold a key; a key is held while any of its controls is.
    enum Source : unsigned {
        Arrows,
        Letters,
        KeySpace,
        KeyP,
        KeyEscape,
        KeyEnter,
        PadDirection,
        PadStick,
        PadA,
        PadB,
        PadX,
        PadStart,
    };
    void press(Key key, Source source, bool down);
    void releaseGamepad();
    void used(InputDevice device);
    void onPadAdded(int deviceIndex);
    void onPadRemoved(SDL_JoystickID instance);
    // The stick pushed well over (or back) on one axis holds (releases) a direction key.
    void stickDirections();
    bool onKey(const SDL_KeyboardEvent& k, bool down);
    bool onPadButton(Uint8 button, bool down);
    void onPadAxis(Uint8 axis, Sint16 value);
    void pointer(Vec2 canvasPoint, bool down);

    World& world_;
    CanvasViewport viewport_;
    FocusNavigator focus_;
    UiPointer pointer_;
    bool outline_ = false;
    std::array<unsigned, static_cast<std::size_t>(Key::Count)> holders_{};
    float stickX_ = 0, stickY_ = 0, triggerLeft_ = 0, triggerRight_ = 0;
    int stickDirX_ = 0, stickDirY_ = 0;  // -1, 0, 1: the direction the stick holds
    bool touchDown_ = false;
    SDL_FingerID finger_ = 0;
    bool padsStarted_ = false;
    std::vector<SDL_GameController*> pads_;
};

}  // namespace rh
