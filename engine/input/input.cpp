/*
 * Combines device keys, scripted holds and analogue axes into the input state of a frame. keyDown,
 * keyUp and holdFor only record requests; beginFrame turns them into held and pressed flags, then
 * offers new presses to the filter. Device changes bypass this and are raised at once.
 */
#include "engine/input/input.hpp"

#include <algorithm>
#include <cctype>
#include <string>

namespace rh {
namespace {
// Must follow the order of Key, since both lookups convert between index and enum value.
constexpr std::array<std::string_view, static_cast<std::size_t>(Key::Count)> kNames = {
    "back", "pause", "up", "down", "left", "right", "brake", "accept"};
}

std::string_view keyName(Key key) {
    return kNames[static_cast<std::size_t>(key)];
}

namespace {
std::string lowered(std::string_view name) {
    std::string lower(name);
    // The unsigned char parameter matters: tolower is undefined for negative values other than
    // EOF.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}
}  // namespace

std::optional<Key> keyFromName(std::string_view name) {
    const std::string lower = lowered(name);
    for (std::size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == lower) return static_cast<Key>(i);
    return std::nullopt;
}

std::string_view inputDeviceName(InputDevice device) {
    return device == InputDevice::Controller ? "controller" : "keyboard";
}

std::optional<InputDevice> inputDeviceFromName(std::string_view name) {
    const std::string lower = lowered(name);
    if (lower == "keyboard") return InputDevice::Keyboard;
    if (lower == "controller") return InputDevice::Controller;
    return std::nullopt;
}

void Input::noteDevice(InputDevice device) {
    if (device == lastDevice_) return;
    // Stored before the raise, so handlers that read lastDevice() see the new device.
    lastDevice_ = device;
    deviceChanged_.raise(device);
}

void Input::beginFrame() {
    for (std::size_t i = 0; i < N; ++i) {
        bool scripted = scriptedFrames_[i] > 0;
        if (scripted) --scriptedFrames_[i];
        bool now = deviceHeld_[i] || scripted || queuedDown_[i];
        // A press is the step from not held to held. With holdFor(key, 2) on an idle key, the next
        // frame reads pressed and held, the second only held, and the third neither.
        pressed_[i] = now && !held_[i];
        held_[i] = now;
        queuedDown_[i] = false;
    }
    if (!pressFilter_) return;
    const auto filter = pressFilter_;  // the filter may replace or clear itself
    // Only pressed_ is cleared. held_ stays set, so a key kept down does not count as a new press
    // next frame.
    for (std::size_t i = 0; i < N; ++i)
        if (pressed_[i] && filter(static_cast<Key>(i))) pressed_[i] = false;
}

float Input::throttle() const {
    // An axis at exactly 0 hands over to the keys, where Up and Down together cancel to 0.
    if (analogueThrottle_ != 0) return analogueThrottle_;
    return (held(Key::Up) ? 1.f : 0.f) - (held(Key::Down) ? 1.f : 0.f);
}

float Input::steer() const {
    if (analogueSteer_ != 0) return analogueSteer_;
    return (held(Key::Right) ? 1.f : 0.f) - (held(Key::Left) ? 1.f : 0.f);
}

void Input::setAnalogue(float throttle, float steer) {
    analogueThrottle_ = std::clamp(throttle, -1.f, 1.f);
    analogueSteer_ = std::clamp(steer, -1.f, 1.f);
}

void Input::keyDown(Key key) {
    deviceHeld_[index(key)] = true;
    queuedDown_[index(key)] = true;  // a press and release within one frame still counts
}

void Input::keyUp(Key key) {
    // queuedDown_ is left alone, so a quick tap still reaches beginFrame.
    deviceHeld_[index(key)] = false;
}

void Input::holdFor(Key key, int frames) {
    // The longer hold wins and they do not add up: with 5 frames left, asking for 3 keeps 5.
    scriptedFrames_[index(key)] = std::max(scriptedFrames_[index(key)], frames);
}

}  // namespace rh
