/*
 * Routes SDL events into held keys, analogue values, pointer presses and focus moves for one
 * World. handle picks a routine by event type; keyboard and pad buttons end in press, which merges
 * all controls of a key into one held state, while axis values are stored first and then feed both
 * the analogue input and the stick's direction keys. Window and finger positions go through
 * viewport_, so setViewport has to follow each change of the window before pointer events land
 * where the UI is drawn. The outline_ flag ties focus to confirmation: Enter and A press a button
 * only while its outline is showing.
 */
#include "platform/input/sdl_input_router.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/log.hpp"
#include "engine/scene/world.hpp"
#include "engine/simulation/vehicle.hpp"
#include "engine/ui/ui_layout.hpp"
#include "engine/ui/widgets.hpp"

namespace rh {
namespace {

constexpr float kDeadZone = 0.15f;
// The stick holds a direction key from this far over, and lets go of it below kStickOff, so a
// stick resting near the threshold does not chatter.
constexpr float kStickOn = 0.6f, kStickOff = 0.4f;

// Gives -1, 0 or 1 with a memory: between the two thresholds the direction already held stays. A
// value of 0.5 gives 0 when coming from rest, but 1 after the stick has been past 0.6, until it
// falls below 0.4.
int stickDirection(float value, int held) {
    const float a = std::fabs(value);
    if (a >= kStickOn) return value > 0 ? 1 : -1;
    if (a < kStickOff) return 0;
    return held;
}

// One controllable car that nothing else drives is enough. stickDirections asks this before it
// moves the focus.
bool drivingVehicle(const World& world) {
    for (const CarController* car : world.findComponents<CarController>())
        if (car->canControl && !car->externalDrive) return true;
    return false;
}

// The on-screen "Pause" button's press, wherever it is drawn: the screen that owns it decides
// whether it pauses (a level being driven) or does nothing.
void pressPauseButton(World& world) {
    // Stops at the first enabled, interactable match, so one call clicks at most one button and
    // the list is not walked further once the click has run.
    for (UiButton* b : world.findComponents<UiButton>())
        if (b->nameSent() == "Pause" && b->enabled() && uiButtonInteractable(*b)) {
            b->click();
            return;
        }
}

// Axis value to [-1, 1] with a dead zone around the rest position.
float axis(Sint16 raw) {
    // The raw range is lopsided: -32768 / 32767 is just under -1, so it is clamped.
    float v = std::max(-1.f, static_cast<float>(raw) / 32767.f);
    float a = std::fabs(v);
    if (a < kDeadZone) return 0;
    // Rescales what is left beyond the dead zone so the output starts at 0 instead of jumping to
    // 0.15: an input of 0.575 gives (0.575 - 0.15) / 0.85 = 0.5, and full tilt still gives 1.
    return std::copysign((a - kDeadZone) / (1 - kDeadZone), v);
}

}  // namespace

SdlInputRouter::~SdlInputRouter() {
    // The pads are closed while the subsystem that owns them is still running. It is quit only if
    // startGamepads got it started, which keeps SDL's count of starts and quits balanced.
    for (SDL_GameController* p : pads_) SDL_GameControllerClose(p);
    if (padsStarted_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void SdlInputRouter::startGamepads() {
    if (padsStarted_) return;
    // A failed start leaves the flag false, so a later call tries again.
    padsStarted_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
}

void SdlInputRouter::setViewport(const CanvasViewport& viewport) {
    viewport_ = viewport;
    // The layout gets the extent of the same viewport that maps the pointer; if the two differed,
    // presses would miss the buttons as drawn.
    setUiScreenSize(world_, viewport.canvasExtent());
}

// Each source owns one bit of the key's entry in holders_, and the input hears only of the change
// from no bits to some and back. With the Up arrow (bit 0) and W (bit 1) both down the entry is 3;
// letting go of the arrow leaves 2 and sends nothing, letting go of W sends keyUp. Releasing a
// source that holds nothing has no effect.
void SdlInputRouter::press(Key key, Source source, bool down) {
    unsigned& h = holders_[static_cast<std::size_t>(key)];
    const unsigned bit = 1u << source;
    const bool was = h != 0;
    h = down ? (h | bit) : (h & ~bit);
    if (!was && h) world_.input().keyDown(key);
    if (was && !h) world_.input().keyUp(key);
}

void SdlInputRouter::releaseAll() {
    for (std::size_t i = 0; i < holders_.size(); ++i)
        if (holders_[i]) {
            // Clears the bits of all sources at once. When a control that was still down is let go
            // later, press finds nothing held and sends no second keyUp.
            holders_[i] = 0;
            world_.input().keyUp(static_cast<Key>(i));
        }
    stickX_ = stickY_ = triggerLeft_ = triggerRight_ = 0;
    world_.input().setAnalogue(0, 0);
}

// Drops only the pad's sources, so a key also held on the keyboard stays down. All pads share
// these bits and stick values, so this lets go for every connected pad.
void SdlInputRouter::releaseGamepad() {
    for (Key k : {Key::Up, Key::Down, Key::Left, Key::Right}) {
        press(k, PadDirection, false);
        press(k, PadStick, false);
    }
    press(Key::Accept, PadA, false);
    press(Key::Back, PadB, false);
    press(Key::Brake, PadX, false);
    press(Key::Pause, PadStart, false);
    stickX_ = stickY_ = triggerLeft_ = triggerRight_ = 0;
    // Without this the next push in the same direction would look unchanged to stickDirections and
    // press no key.
    stickDirX_ = stickDirY_ = 0;
    world_.input().setAnalogue(0, 0);
}

void SdlInputRouter::used(InputDevice device) {
    world_.input().noteDevice(device);
}

void SdlInputRouter::onPadAdded(int deviceIndex) {
    // An added event carries a device index, a removed event an instance id. Pads are compared by
    // instance id because it stays the same while a pad is connected, whereas indices shift.
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    for (SDL_GameController* p : pads_)
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(p)) == id) return;  // known
    SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
    if (!pad) {
        Log::warning(std::string("controller: cannot open it: ") + SDL_GetError());
        return;
    }
    pads_.push_back(pad);
    // Must follow the push_back, since controllers() is the size of pads_.
    world_.input().setControllersConnected(controllers());
    const char* name = SDL_GameControllerName(pad);
    Log::info(std::string("controller connected: ") + (name ? name : "unnamed"));
}

void SdlInputRouter::onPadRemoved(SDL_JoystickID instance) {
    const std::size_t before = pads_.size();
    std::erase_if(pads_, [&](SDL_GameController* p) {
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(p)) != instance) return false;
        // Closed inside the predicate, just before its pointer is erased, so pads_ holds open pads
        // only.
        SDL_GameControllerClose(p);
        return true;
    });
    if (pads_.size() == before) return;  // one we never opened
    world_.input().setControllersConnected(controllers());
    Log::info("controller removed");
    // The keys are let go before the Pause click, so whatever the click sets off runs with no pad
    // key held.
    releaseGamepad();
    pressPauseButton(world_);
}

void SdlInputRouter::stickDirections() {
    // Only a change of direction does anything, so the stream of axis events from a held stick
    // neither repeats key presses nor runs the focus through the buttons.
    const int x = stickDirection(stickX_, stickDirX_);
    const int y = stickDirection(-stickY_, stickDirY_);  // stick up is negative y
    if (x != stickDirX_) {
        // Both keys are set from the new direction, so a flick from right straight to left presses
        // Left and releases Right in the same call.
        press(Key::Left, PadStick, x < 0);
        press(Key::Right, PadStick, x > 0);
        stickDirX_ = x;
    }
    if (y != stickDirY_) {
        // While a truck takes the controls the stick drives it and leaves the focus alone.
        if (y != 0 && !drivingVehicle(world_) && focus_.move(world_, y > 0 ? -1 : 1))
            outline_ = true;
        press(Key::Up, PadStick, y > 0);
        press(Key::Down, PadStick, y < 0);
        stickDirY_ = y;
    }
}

// Also drops the outline once the focused button can no longer take the focus. onKey and
// onPadButton use the result as their test for pressing a button instead of sending Accept.
SceneObject* SdlInputRouter::focusOutline() {
    if (!outline_) return nullptr;
    SceneObject* f = focus_.focused(world_);
    if (!f) outline_ = false;
    return f;
}

bool SdlInputRouter::onKey(const SDL_KeyboardEvent& k, bool down) {
    const SDL_Scancode sc = k.keysym.scancode;
    if (down) used(InputDevice::Keyboard);
    // Focus keys act on presses and their auto-repeats.
    if (down && sc == SDL_SCANCODE_TAB) {
        // Assigned rather than only set: when no button can take the focus, Tab also hides the
        // outline.
        outline_ = focus_.move(world_, (k.keysym.mod & KMOD_SHIFT) ? -1 : 1);
        return true;
    }
    if (down && (sc == SDL_SCANCODE_UP || sc == SDL_SCANCODE_DOWN)) {
        // No return here: the first press goes on to the switch and holds the driving key too,
        // while auto-repeats move the focus and then stop at the repeat check.
        if (focus_.move(world_, sc == SDL_SCANCODE_UP ? -1 : 1)) outline_ = true;
    }
    if (sc == SDL_SCANCODE_RETURN || sc == SDL_SCANCODE_KP_ENTER) {
        // When a button takes the press, Accept is never marked as held, so the matching release
        // below changes nothing. If the activation fails, the press falls through to Accept.
        if (down && !k.repeat && focusOutline() && focus_.activate(world_)) return true;
        if (!k.repeat) press(Key::Accept, KeyEnter, down);
        return true;
    }
    if (k.repeat) return true;  // held keys are already down
    // Scancodes name positions on the keyboard, so WASD keeps its shape on other layouts.
    switch (sc) {
        case SDL_SCANCODE_UP:
            press(Key::Up, Arrows, down);
            return true;
        case SDL_SCANCODE_DOWN:
            press(Key::Down, Arrows, down);
            return true;
        case SDL_SCANCODE_LEFT:
            press(Key::Left, Arrows, down);
            return true;
        case SDL_SCANCODE_RIGHT:
            press(Key::Right, Arrows, down);
            return true;
        case SDL_SCANCODE_W:
            press(Key::Up, Letters, down);
            return true;
        case SDL_SCANCODE_S:
            press(Key::Down, Letters, down);
            return true;
        case SDL_SCANCODE_A:
            press(Key::Left, Letters, down);
            return true;
        case SDL_SCANCODE_D:
            press(Key::Right, Letters, down);
            return true;
        case SDL_SCANCODE_SPACE:
            press(Key::Brake, KeySpace, down);
            return true;
        case SDL_SCANCODE_P:
            press(Key::Pause, KeyP, down);
            return true;
        case SDL_SCANCODE_ESCAPE:
            press(Key::Back, KeyEscape, down);
            return true;
        default:
            return false;
    }
}

bool SdlInputRouter::onPadButton(Uint8 button, bool down) {
    if (down) used(InputDevice::Controller);
    switch (button) {
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: {
            const bool up = button == SDL_CONTROLLER_BUTTON_DPAD_UP;
            // Unlike the stick, the D-pad moves the focus even while a vehicle is being driven.
            if (down && focus_.move(world_, up ? -1 : 1)) outline_ = true;
            press(up ? Key::Up : Key::Down, PadDirection, down);
            return true;
        }
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            press(Key::Left, PadDirection, down);
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            press(Key::Right, PadDirection, down);
            return true;
        case SDL_CONTROLLER_BUTTON_A:
            // Same rule as Enter: a press taken by a button leaves PadA unheld, and its release is
            // then harmless.
            if (down && focusOutline() && focus_.activate(world_)) return true;
            press(Key::Accept, PadA, down);
            return true;
        case SDL_CONTROLLER_BUTTON_B:
            press(Key::Back, PadB, down);
            return true;
        case SDL_CONTROLLER_BUTTON_X:
            press(Key::Brake, PadX, down);
            return true;
        case SDL_CONTROLLER_BUTTON_START:
            press(Key::Pause, PadStart, down);
            return true;
        default:
            return false;
    }
}

void SdlInputRouter::onPadAxis(Uint8 which, Sint16 value) {
    switch (which) {
        case SDL_CONTROLLER_AXIS_LEFTX:
            stickX_ = axis(value);
            break;
        case SDL_CONTROLLER_AXIS_LEFTY:
            stickY_ = axis(value);
            break;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
            triggerLeft_ = std::max(0.f, axis(value));
            break;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
            triggerRight_ = std::max(0.f, axis(value));
            break;
        default:
            // Other axes, such as the right stick, neither steer nor count as using the
            // controller.
            return;
    }
    // Only a push out of the dead zone counts as using the controller: a resting stick's
    // noise must not take the prompts from the keyboard.
    if (axis(value) != 0) used(InputDevice::Controller);
    // Right 1 and left 0.25 give 0.75. Triggers at rest or pulled equally cancel to 0, and then
    // the stick decides: pushed up to -0.8 it gives 0.8.
    float throttle = triggerRight_ - triggerLeft_;
    if (throttle == 0) throttle = -stickY_;  // stick up is negative y
    world_.input().setAnalogue(throttle, stickX_);
    stickDirections();
}

// Mouse and touch count as Keyboard for the last device used, noted on the press only. The outline
// is hidden on press and release alike.
void SdlInputRouter::pointer(Vec2 p, bool down) {
    if (down) used(InputDevice::Keyboard);
    outline_ = false;
    down ? pointer_.down(world_, p) : pointer_.up(world_, p);
}

bool SdlInputRouter::handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            return onKey(e.key, e.type == SDL_KEYDOWN);
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Touch arrives as finger events; SDL's mouse copies of it are ignored.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT)
                return false;
            pointer(viewport_.windowToCanvas(static_cast<float>(e.button.x),
                                             static_cast<float>(e.button.y)),
                    e.type == SDL_MOUSEBUTTONDOWN);
            return true;
        case SDL_MOUSEMOTION:
            // Motion is passed on only while the left button is down, so plain hovering never
            // reaches the pointer.
            if (e.motion.which == SDL_TOUCH_MOUSEID || !(e.motion.state & SDL_BUTTON_LMASK))
                return false;
            pointer_.move(world_, viewport_.windowToCanvas(static_cast<float>(e.motion.x),
                                                           static_cast<float>(e.motion.y)));
            return true;
        case SDL_MOUSEWHEEL: {
            // Down and right step to the next entries; "flipped" devices report the other way.
            used(InputDevice::Keyboard);
            // SDL's wheel y is positive away from the user, hence the minus: one notch down is y =
            // -1 and gives +1.
            int notches = e.wheel.x - e.wheel.y;
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
            pointer_.wheel(world_,
                           viewport_.windowToCanvas(static_cast<float>(e.wheel.mouseX),
                                                    static_cast<float>(e.wheel.mouseY)),
                           notches);
            return true;
        }
        case SDL_FINGERMOTION:
            // Other fingers' events are swallowed as handled. Finger positions are fractions of
            // the window, not pixels, so they need their own mapping.
            if (!touchDown_ || e.tfinger.fingerId != finger_) return true;
            pointer_.move(world_, viewport_.normalisedToCanvas(e.tfinger.x, e.tfinger.y));
            return true;
        case SDL_FINGERDOWN:
            if (touchDown_) return true;  // one finger drives the pointer
            touchDown_ = true;
            finger_ = e.tfinger.fingerId;
            pointer(viewport_.normalisedToCanvas(e.tfinger.x, e.tfinger.y), true);
            return true;
        case SDL_FINGERUP:
            if (!touchDown_ || e.tfinger.fingerId != finger_) return true;
            // Frees the pointer for the next finger to land; a finger already resting on the
            // screen does not take over.
            touchDown_ = false;
            pointer(viewport_.normalisedToCanvas(e.tfinger.x, e.tfinger.y), false);
            return true;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            return onPadButton(e.cbutton.button, e.type == SDL_CONTROLLERBUTTONDOWN);
        case SDL_CONTROLLERAXISMOTION:
            onPadAxis(e.caxis.axis, e.caxis.value);
            return true;
        case SDL_CONTROLLERDEVICEADDED:
            onPadAdded(e.cdevice.which);
            return true;
        case SDL_CONTROLLERDEVICEREMOVED:
            onPadRemoved(e.cdevice.which);
            return true;
        default:
            return false;
    }
}

}  // namespace rh
