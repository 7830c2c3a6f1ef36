// Device-neutral input state for one frame. The platform layer (keyboard, gamepad) and the
// automation console feed it; game code reads it during the frame.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string_view>

#include "engine/core/event.hpp"

namespace rh {

enum class Key {
    Back,    // Escape / gamepad B: the device's back key
    Pause,   // P
    Up,      // throttle (arrow up / W / gamepad trigger)
    Down,    // reverse (arrow down / S)
    Left,    // steer left, carousel left
    Right,   // steer right, carousel right
    Brake,   // space
    Accept,  // Enter / gamepad A
    Count
};

std::string_view keyName(Key key);
std::optional<Key> keyFromName(std::string_view name);  // case-insensitive

// What the player last used: the keyboard (and the mouse or a touch screen) or a controller.
// On-screen prompts name the controls of that device.
enum class InputDevice { Keyboard, Controller };
std::string_view inputDeviceName(InputDevice device);                   // "keyboard", "controller"
std::optional<InputDevice> inputDeviceFromName(std::string_view name);  // case-insensitive

class Input {
  public:
    // Called by the runtime at the start of each frame: applies queued presses and releases.
    void beginFrame();

    bool held(Key key) const { return held_[index(key)]; }
    bool pressed(Key key) const { return pressed_[index(key)]; }  // went down this frame
    // Driving axes in [-1, 1]; analogue devices set them, keys contribute when no device does.
    float throttle() const;
    float steer() const;
    void setAnalogue(float throttle, float steer);

    // The key's press of this frame was taken by a modal overlay: pressed() reads false for the
    // rest of the frame, and a key still held does not read as pressed again next frame.
    void consumePress(Key key) { pressed_[index(key)] = false; }

    // Device side: state changes take effect at the next beginFrame.
    void keyDown(Key key);
    void keyUp(Key key);
    // Holds a key for `frames` frames from the next frame on (console).
    void holdFor(Key key, int frames);

    // A modal element (an open list) sees key presses before the game: while a filter is set,
    // each press is offered to it in beginFrame, and a press it takes (returns true for) reads
    // as not pressed for the whole frame. Setting one replaces the previous one.
    void setPressFilter(std::function<bool(Key)> filter) { pressFilter_ = std::move(filter); }
    void clearPressFilter() { pressFilter_ = nullptr; }

    // The device the player used last (the keyboard until a controller is used). The device
    // side reports every use; a change raises deviceChanged at once, even while the game is
    // paused, so prompts switch on the same frame.
    InputDevice lastDevice() const { return lastDevice_; }
    void noteDevice(InputDevice device);
    Event<InputDevice>& deviceChanged() { return deviceChanged_; }
    // Controllers plugged in now (the device side keeps it up to date).
    int controllersConnected() const { return controllers_; }
    void setControllersConnected(int count) { controllers_ = count; }

  private:
    static std::size_t index(Key k) { return static_cast<std::size_t>(k); }
    static constexpr std::size_t N = static_cast<std::size_t>(Key::Count);
    std::array<bool, N> held_{}, pressed_{}, deviceHeld_{}, queuedDown_{};
    std::array<int, N> scriptedFrames_{};
    float analogueThrottle_ = 0, analogueSteer_ = 0;
    std::function<bool(Key)> pressFilter_;
    InputDevice lastDevice_ = InputDevice::Keyboard;
    Event<InputDevice> deviceChanged_;
    int controllers_ = 0;
};

}  // namespace rh
