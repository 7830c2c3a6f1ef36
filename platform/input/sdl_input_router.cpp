/*
 * Sorts each SDL event by device and passes it on as a game key, an analogue value, a pointer
 * action or a focus move. Keys from keyboard and gamepad meet in press(), which merges the
 * controls holding the same key, so the game sees one press and one release. Mouse and finger
 * positions are mapped through the stored viewport, so setViewport() has to follow the window's
 * shape. The outline flag is shared: focus keys raise it, pointer presses lower it, and it decides
 * whether Enter or A presses a button or sends Accept.
 */
#include "platform/input/sdl_input_router.hpp"

#include <algorithm>
#include <cmath>

#include "engine/scene/world.hpp"
#include "engine/ui/ui_layout.hpp"

namespace rh {
namespace {

constexpr float kDeadZone = 0.15f;

// Axis value to [-1, 1] with a dead zone around the rest position.
float axis(Sint16 raw) {
    // The lowest raw value, -32768, divides to just under -1, hence the clamp.
    float v = std::max(-1.f, static_cast<float>(raw) / 32767.f);
    float a = std::fabs(v);
    if (a < kDeadZone) return 0;
    // Rescales the travel beyond the dead zone so the output grows from 0 without a jump: 0.15
    // gives 0, 0.575 gives 0.5 and 1 gives 1, with the sign of v put back.
    return std::copysign((a - kDeadZone) / (1 - kDeadZone), v);
}

}  // namespace

SdlInputRouter::~SdlInputRouter() {
    // Pads are closed while the subsystem that owns them is still running.
    for (SDL_GameController* p : pads_) SDL_GameControllerClose(p);
    if (padsStarted_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void SdlInputRouter::startGamepads() {
    if (padsStarted_) return;
    // A failed start leaves the flag false, so a later call tries again and the destructor does
    // not quit what never started.
    padsStarted_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
}

void SdlInputRouter::setViewport(const CanvasViewport& viewport) {
    viewport_ = viewport;
    // The world gets the same extent that pointer positions are mapped to, so layout and presses
    // agree.
    setUiScreenSize(world_, viewport.canvasExtent());
}

// Each key has a bit mask of the controls holding it, and only a change between zero and non-zero
// reaches the game. Pressing the up arrow, then W, takes Up from 0 to 1 to 3; letting go of the
// arrow leaves 2, still held, and letting go of W gives 0 and sends the one keyUp.
void SdlInputRouter::press(Key key, Source source, bool down) {
    unsigned& h = holders_[static_cast<std::size_t>(key)];
    const unsigned bit = 1u << source;
    const bool was = h != 0;
    h = down ? (h | bit) : (h & ~bit);
    if (!was && h) world_.input().keyDown(key);
    if (was && !h) world_.input().keyUp(key);
}

// Clearing the masks also covers releases that arrive later: press() then finds the key already up
// and sends no second keyUp.
void SdlInputRouter::releaseAll() {
    for (std::size_t i = 0; i < holders_.size(); ++i)
        if (holders_[i]) {
            holders_[i] = 0;
            world_.input().keyUp(static_cast<Key>(i));
        }
    stickX_ = stickY_ = triggerLeft_ = triggerRight_ = 0;
    world_.input().setAnalogue(0, 0);
}

// Drops only the gamepad's bits, so a key also held on the keyboard stays down.
void SdlInputRouter::releaseGamepad() {
    for (Key k : {Key::Up, Key::Down, Key::Left, Key::Right}) press(k, PadDirection, false);
    press(Key::Accept, PadA, false);
    press(Key::Back, PadB, false);
    press(Key::Pause, PadStart, false);
    stickX_ = stickY_ = triggerLeft_ = triggerRight_ = 0;
    world_.input().setAnalogue(0, 0);
}

// Not a plain query: when the focused button can no longer be pressed, the outline is switched off
// and stays off until the next focus key, even if that button comes back.
SceneObject* SdlInputRouter::focusOutline() {
    if (!outline_) return nullptr;
    SceneObject* f = focus_.focused(world_);
    if (!f) outline_ = false;
    return f;
}

bool SdlInputRouter::onKey(const SDL_KeyboardEvent& k, bool down) {
    const SDL_Scancode sc = k.keysym.scancode;
    // Focus keys act on presses and their auto-repeats.
    if (down && sc == SDL_SCANCODE_TAB) {
        // With no button to focus, move() returns false and Tab hides the outline; the arrows
        // below only ever raise it.
        outline_ = focus_.move(world_, (k.keysym.mod & KMOD_SHIFT) ? -1 : 1);
        return true;
    }
    // No return here, so the same press goes on to the switch as a driving key. It stands before
    // the repeat check so that a held arrow keeps moving the focus.
    if (down && (sc == SDL_SCANCODE_UP || sc == SDL_SCANCODE_DOWN)) {
        if (focus_.move(world_, sc == SDL_SCANCODE_UP ? -1 : 1)) outline_ = true;
    }
    if (sc == SDL_SCANCODE_RETURN || sc == SDL_SCANCODE_KP_ENTER) {
        // After a button press Accept is never set, so the matching key-up finds no bit to clear
        // and sends nothing. Repeats are kept out, or holding Enter would press the button again
        // and again.
        if (down && !k.repeat && focusOutline() && focus_.activate(world_)) return true;
        if (!k.repeat) press(Key::Accept, KeyEnter, down);
        return true;
    }
    if (k.repeat) return true;  // held keys are already down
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
    switch (button) {
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: {
            const bool up = button == SDL_CONTROLLER_BUTTON_DPAD_UP;
            // The focus moves before the direction key is sent, and only on the press; the release
            // just clears the held bit.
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
            // As with Enter, a press spent on a button leaves Accept untouched, and its release
            // then has no effect.
            if (down && focusOutline() && focus_.activate(world_)) return true;
            press(Key::Accept, PadA, down);
            return true;
        case SDL_CONTROLLER_BUTTON_B:
            press(Key::Back, PadB, down);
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
            return;
    }
    // The triggers win over the stick unless their difference is exactly 0: right 1 and left 0.25
    // give 0.75, while two resting or equally pulled triggers hand over to the stick.
    float throttle = triggerRight_ - triggerLeft_;
    if (throttle == 0) throttle = -stickY_;  // stick up is negative y
    world_.input().setAnalogue(throttle, stickX_);
}

void SdlInputRouter::pointer(Vec2 p, bool down) {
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
            // Movement counts only as a drag with the left button held; plain hovering is not
            // routed.
            if (e.motion.which == SDL_TOUCH_MOUSEID || !(e.motion.state & SDL_BUTTON_LMASK))
                return false;
            pointer_.move(world_, viewport_.windowToCanvas(static_cast<float>(e.motion.x),
                                                           static_cast<float>(e.motion.y)));
            return true;
        case SDL_MOUSEWHEEL: {
            // Down and right step to the next entries; "flipped" devices report the other way.
            int notches = e.wheel.x - e.wheel.y;
            // One notch down has y = -1 and so gives 0 - (-1) = 1, the next entry.
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
            pointer_.wheel(world_,
                           viewport_.windowToCanvas(static_cast<float>(e.wheel.mouseX),
                                                    static_cast<float>(e.wheel.mouseY)),
                           notches);
            return true;
        }
        case SDL_FINGERMOTION:
            // Other fingers' events are reported as handled but change nothing, so a second touch
            // cannot move the pointer.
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
            // Only the finger that started the press can end it; after that the next finger to
            // land takes over.
            if (!touchDown_ || e.tfinger.fingerId != finger_) return true;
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
            if (SDL_GameController* p = SDL_GameControllerOpen(e.cdevice.which)) pads_.push_back(p);
            return true;
        case SDL_CONTROLLERDEVICEREMOVED:
            std::erase_if(pads_, [&](SDL_GameController* p) {
                // For a removed device SDL passes the instance id, whereas the added event carries
                // a device index, so each open pad is asked for its id.
                if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(p)) != e.cdevice.which)
                    return false;
                SDL_GameControllerClose(p);
                return true;
            });
            // The held bits do not say which pad set them, so removing one lets go of all gamepad
            // input.
            releaseGamepad();
            return true;
        default:
            return false;
    }
}

}  // namespace rh
